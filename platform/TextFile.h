#pragma once

// The program's text files: UTF-8 with a byte-order mark and CRLF line ends on writing; on
// reading the byte-order mark is optional and CRLF or CR line ends are folded to "\n".
// Files are read whole. Writes replace the target atomically (temporary file, then rename),
// so a failed write leaves the old file as it was.

#include <QByteArray>
#include <QString>

// Reads a whole text file; false when it cannot be opened (text is then empty).
bool ReadTextFile(const QString& path, QString& text);
// Writes text: "\n" (and an existing "\r\n") become "\r\n"; false on any failure.
bool WriteTextFile(const QString& path, const QString& text);
// Decodes file bytes as above (mark dropped, line ends folded).
QString DecodeTextBytes(const QByteArray& bytes);
// Encodes text as written by WriteTextFile.
QByteArray EncodeTextBytes(const QString& text);
// Writes raw bytes atomically; false on any failure, and the old file stays.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
