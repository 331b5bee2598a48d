#pragma once

// File helpers of the association program. Each returns an empty text on success and one
// line saying what failed otherwise.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace AssocFiles {

// Writes `bytes` to a temporary file beside `path` (whose folder is made when missing) and
// renames it over `path`.
QString WriteReplacing(const QString& path, const QByteArray& bytes);
// Reads a whole file of at most `maxSize` bytes into `bytes`.
QString ReadSmall(const QString& path, qint64 maxSize, QByteArray* bytes);
// Copies `source` over `target` through a temporary file beside the target.
QString CopyReplacing(const QString& source, const QString& target);
// Runs a program found on the PATH with `arguments` and waits for it; failing when it is
// missing, does not start, or exits with a code other than 0.
QString RunTool(const QString& program, const QStringList& arguments);

}  // namespace AssocFiles
