#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for as long as it lives,
// so that a test never reads or writes the real user's files.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // The Documents folder under this home (created).
    QString documents() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[6];
};
