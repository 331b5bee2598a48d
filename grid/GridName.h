#pragma once

// A name that many grid cells repeat from a small set (image keys, font families, room names):
// the 4-byte id of the name in the process's table of names (see InternTable) instead of a
// string of its own. The same text always gets the same id, so names compare by id; the empty
// name is id 0.
//
// It reads like a QString where cells are used: assign a QString, test isEmpty(), compare with a
// QString or another name, and pass it where a QString is taken.

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

class GridName {
public:
    GridName() = default;
    // Both conversions are implicit, so that a cell's name is set and read as a QString.
    GridName(const QString& name) : m_id(name.isEmpty() ? 0 : Intern(name)) {}

    bool isEmpty() const { return m_id == 0; }
    quint32 id() const { return m_id; }  // equal names, equal ids
    void clear() { m_id = 0; }

    // The text of the name; "" for the empty name. The reference stays valid for the life of the
    // process and may be read from any thread.
    const QString& toString() const;
    operator const QString&() const { return toString(); }

    bool operator==(const GridName&) const = default;
    friend bool operator==(const GridName& name, const QString& text) { return name.toString() == text; }
    friend size_t qHash(const GridName& name, size_t seed = 0) { return qHash(name.m_id, seed); }

private:
    static quint32 Intern(const QString& name);

    quint32 m_id = 0;
};
