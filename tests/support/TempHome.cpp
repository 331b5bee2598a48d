/*
 * Saves six environment variables, points them into a temporary folder with its subfolders already
 * made, and puts them back on destruction. Names and saved values are paired by index, so both
 * arrays must keep the same length and order.
 */
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>

namespace {
const char* const kVariables[6] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                   "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"};
}

TempHome::TempHome() {
    for (int i = 0; i < 6; ++i) m_saved[i] = qgetenv(kVariables[i]);
    const QString root = m_dir.path();
    QDir(root).mkpath(".config");
    QDir(root).mkpath(".local/share");
    QDir(root).mkpath(".cache");
    QDir(root).mkpath("runtime");
    QDir(root).mkpath("Documents");
    // The XDG rules require a runtime folder that only its owner can access, and Qt checks this.
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + "/Documents").toUtf8());
}

TempHome::~TempHome() {
    for (int i = 0; i < 6; ++i) {
        // A null value means the variable was not set; it is removed again, since an empty value
        // would not be the same.
        if (m_saved[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}

QString TempHome::documents() const { return m_dir.path() + "/Documents"; }
