#pragma once

// The program's text files: UTF-8 with a byte-order mark and CRLF line ends on writing; on
// reading the byte-order mark is optional and CRLF or CR line ends are folded to "\n".
// Files are read whole. Writes replace the target atomically (temporary file, then rename),
// so a failed write leaves the old file as it was. The temporary file is the target's name with
// ".tmp" added; one left behind by a crash is reused and renamed away by the next save of that
// target, and a process never touches another's temporary file while it is being written.

#include <QByteArray>
#include <QString>

#include "platform/RegularFile.h"

// Reads a whole text file: only a regular file of at most ReadLimits::kFileBytes; false, with
// the reason in `error` when given, otherwise (text is then empty).
bool ReadTextFile(const QString& path, QString& text, FileReadError* error = nullptr);
// Writes text: "\n" (and an existing "\r\n") become "\r\n"; false on any failure.
bool WriteTextFile(const QString& path, const QString& text);
// Decodes file bytes as above (mark dropped, line ends folded); a large text is decoded on several
// cores. `notUtf8`, when given, tells whether bytes that are not UTF-8 were read as U+FFFD (a
// character cut off by the end of the bytes does not count).
QString DecodeTextBytes(const QByteArray& bytes, bool* notUtf8 = nullptr);
// Encodes text as written by WriteTextFile.
QByteArray EncodeTextBytes(const QString& text);
// Writes raw bytes atomically; false on any failure, and the old file stays.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// The temporary file that writing `path` uses.
QString TemporaryFileOf(const QString& path);
// Decodes bytes as a file is read: in pieces of `pieceSize` bytes (the reader's buffer), which
// gives exactly what DecodeTextBytes gives. For tests of the piece boundaries.
QString DecodeTextInPieces(const QByteArray& bytes, qsizetype pieceSize);

// An exclusive advisory lock (flock) on `lockPath`, created when missing, held for the object's
// life. Another process taking the same lock waits until it is released. Threads of one process
// each take their own lock too (every instance opens the file afresh).
class FileLock {
public:
    explicit FileLock(const QString& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
