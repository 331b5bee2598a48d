/*
 * Joins and splits paths as plain text on "/"; only the existence test looks at the disk.
 */
#include "platform/Paths.h"

#include <QFileInfo>

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (name.isEmpty()) return folder;
    const bool folderEnds = folder.endsWith(u'/');
    const bool nameStarts = name.startsWith(u'/');
    // Both parts bring a separator, so one is cut: "a/" and "/b" give "a/b".
    if (folderEnds && nameStarts) return folder + name.mid(1);
    if (folderEnds || nameStarts) return folder + name;
    return folder + u'/' + name;
}

// Without a separator lastIndexOf gives -1, so mid(0) returns the whole text.
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString FolderOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(u'/');
    if (at < 0) return {};
    if (at == 0) return QStringLiteral("/");  // a file in the root folder
    return path.left(at);
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}
