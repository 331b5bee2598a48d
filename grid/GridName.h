#pragma once

// A name that many grid cells repeat from a small set (image keys, font families, room names):
// four bytes in the cell instead of a string of its own. Every grid and thread of the process
// shares one table of the names met so far; the same text always gets the same id, so names
// compare by id, and the empty name is id 0 without a table entry. A name's text stays in the
// table for the life of the process, which is what keeps the ids this small: the set of names is
// bounded by the icons, fonts and labels the program uses, not by the number of cells.
//
// It reads like a QString where cells are used: assign a QString, test isEmpty(), compare with a
// QString or another name, and pass it where a QString is taken.

#include <QString>
#include <QtGlobal>

class GridName {
public:
    GridName() = default;
    // Both conversions are implicit, so that a cell's name is set and read as a QString.
    GridName(const QString& name) : m_id(name.isEmpty() ? 0 : Intern(name)) {}

    bool isEmpty() const { return m_id == 0; }
    void clear() { m_id = 0; }

    // The text of the name; "" for the empty name. The reference stays valid for the life of the
    // process and may be read from any thread.
    const QString& toString() const;
    operator const QString&() const { return toString(); }

    bool operator==(const GridName&) const = default;
    friend bool operator==(const GridName& name, const QString& text) { return name.toString() == text; }

private:
    static quint32 Intern(const QString& name);

    quint32 m_id = 0;
};
