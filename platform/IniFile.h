#pragma once

// The program's settings file (Tarvello.ini): sections of "key=value" lines. Section and key
// names compare without regard to case; keys keep their file order; values are kept verbatim
// (commas, Chinese text) except that the blanks (spaces, tabs) at a value's ends are dropped,
// alike when it is written and when it is read, and a line break inside a written value becomes
// a blank, since a value is one line. Lines that are not keys (comments, blank lines) survive a
// rewrite. Every write goes to disk at once through a temporary file and a rename, so a crash
// never leaves a truncated file. All instances that name the same path share one in-process
// lock, so threads may read and write at the same time without losing a key; every write also
// holds an advisory lock on "<file>.lock" from reading the file to replacing it, so two running
// programs writing the same file lose nothing either.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct IniFileShared;

// One change of a write: a key set to a value, or removed.
struct IniChange {
    QString section;
    QString key;
    QString value;
    bool remove = false;
};

class CIniFile {
public:
    explicit CIniFile(QString path);

    const QString& path() const { return m_path; }

    // The value, or `fallback` when the section or key is absent.
    QString GetString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Writes one key (the section is created at the end of the file when missing; a new key goes
    // after the section's last key). False when the file could not be written or a name cannot
    // be stored (empty, or holding "=", "]" or a line break).
    bool SetString(const QString& section, const QString& key, const QString& value);
    // Writes several keys of one section in a single rewrite of the file.
    bool SetStrings(const QString& section, const QList<QPair<QString, QString>>& values);
    // Removes one key; true when the file is as wanted afterwards (also when the key was absent).
    bool DeleteKey(const QString& section, const QString& key);
    // Several changes, to any sections, in a single rewrite of the file: all of them reach the
    // file or none does. Removing an absent key changes nothing.
    bool Write(const QList<IniChange>& changes);
    // The lock file beside `path` that writers hold.
    static QString LockFileOf(const QString& path);
    // The keys of a section in file order.
    QStringList GetKeys(const QString& section) const;
    // The (key, value) pairs of a section in file order.
    QList<QPair<QString, QString>> GetSection(const QString& section) const;

private:
    QString m_path;
    IniFileShared* m_shared;  // lock and parsed copy, shared by all instances naming the same file
};
