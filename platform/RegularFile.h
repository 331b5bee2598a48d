#pragma once

// Opening a file the program reads: only a regular file (links followed) is read, and never more
// than a cap. A FIFO, a device or a folder is refused without blocking (a FIFO is opened without
// waiting for a writer and then refused), and a file that grows past the cap while being read
// is refused too, so no reader can hang or grow without bound on what a path points to.

#include <QByteArray>
#include <QString>

#include "platform/ReadLimits.h"

enum class FileReadError {
    None,
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, socket or device
    TooLarge,    // more bytes than the cap
    Failed,      // cannot be opened or read
};

// An open regular file, read in pieces up to its cap; closed with the object.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens `path` for reading at most `cap` bytes; None when it may be read.
    FileReadError Open(const QString& path, qint64 cap = ReadLimits::kFileBytes);
    // The size the file had when opened.
    qint64 Size() const { return m_size; }
    // Reads up to `max` bytes: the count, 0 at the end, -1 on an error or when the file holds
    // more than the cap (Error() then says which).
    qint64 Read(char* to, qint64 max);
    FileReadError Error() const { return m_error; }

private:
    int m_fd = -1;
    qint64 m_cap = 0;
    qint64 m_size = 0;
    qint64 m_read = 0;
    FileReadError m_error = FileReadError::None;
};

struct FileBytes {
    FileReadError error = FileReadError::None;
    QByteArray bytes;  // empty unless error is None
};

// The whole content of the regular file at `path`, at most `cap` bytes.
FileBytes ReadRegularFile(const QString& path, qint64 cap = ReadLimits::kFileBytes);
