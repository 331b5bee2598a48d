#include "assoc/FileChanges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "assoc/AssocFiles.h"

namespace {

// Large enough for the icon, the largest file the program writes.
constexpr qint64 kMaxKeptSize = 16 * 1024 * 1024;

// The outermost missing folder on the way to `folder`, or empty when it exists.
QString OutermostMissing(const QString& folder) {
    QString missing;
    for (QString dir = QDir::cleanPath(folder); !QFileInfo::exists(dir); dir = QFileInfo(dir).path()) {
        missing = dir;
        if (QFileInfo(dir).path() == dir) break;
    }
    return missing;
}

// Removes the folders from `folder` up to and including `outermost`, as long as they are empty.
void RemoveMadeFolders(const QString& folder, const QString& outermost) {
    for (QString dir = QDir::cleanPath(folder); dir.startsWith(outermost); dir = QFileInfo(dir).path()) {
        if (!QDir().rmdir(dir) || dir == outermost) break;
    }
}

}  // namespace

QString FileChanges::Write(const QString& path, const QByteArray& bytes) {
    const bool known =
        std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.path == path; });
    if (!known) {
        Kept kept{path, std::nullopt, OutermostMissing(QFileInfo(path).absolutePath())};
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            QByteArray old;
            const QString error = AssocFiles::ReadSmall(path, kMaxKeptSize, &old);
            if (!error.isEmpty()) return error;
            kept.bytes = std::move(old);
        }
        m_kept.push_back(std::move(kept));
    }
    return AssocFiles::WriteReplacing(path, bytes);
}

void FileChanges::Undo() {
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        if (it->bytes)
            AssocFiles::WriteReplacing(it->path, *it->bytes);
        else
            QFile::remove(it->path);
        if (!it->madeFolder.isEmpty()) RemoveMadeFolders(QFileInfo(it->path).absolutePath(), it->madeFolder);
    }
    m_kept.clear();
}
