#pragma once

// Paths that are not regular files, for the readers' refusals: a FIFO (which blocks a reader
// that opens it plainly until a writer comes) and a link to an endless device.

#include <sys/stat.h>

#include <QFile>
#include <QString>

inline bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

inline bool LinkToEndlessDevice(const QString& path) {
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A regular file of `size` bytes that costs no disk (a hole).
inline bool MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}
