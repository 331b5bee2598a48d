#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

}  // namespace

QString DecodeTextBytes(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark)) body = body.sliced(kUtf8Mark.size());
    QString text = QString::fromUtf8(body);
    // In place, line by line from the first CR on: CRLF and a lone CR both become LF.
    // (QString::replace of a two-character pattern grows quadratically on large files, and a
    // second buffer of a large file costs more in fresh pages than the folding itself.)
    qsizetype cr = text.indexOf(u'\r');
    if (cr < 0) return text;
    char16_t* chars = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype written = cr;
    while (cr >= 0) {
        chars[written++] = u'\n';
        const qsizetype lineStart = cr + 1 < n && chars[cr + 1] == u'\n' ? cr + 2 : cr + 1;
        cr = lineStart < n ? text.indexOf(u'\r', lineStart) : -1;
        const qsizetype lineEnd = cr < 0 ? n : cr;
        std::memmove(chars + written, chars + lineStart, sizeof(char16_t) * (lineEnd - lineStart));
        written += lineEnd - lineStart;
    }
    text.truncate(written);
    return text;
}

QByteArray EncodeTextBytes(const QString& text) {
    // One pass: every line end (LF or CRLF) is written as CRLF.
    QString crlf;
    crlf.reserve(text.size() + text.size() / 16 + 16);
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const bool crlfPair = in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n';
        if (crlfPair || in[i] == u'\n') {
            if (crlfPair) ++i;
            crlf.append(u'\r');
            crlf.append(u'\n');
        } else {
            crlf.append(in[i]);
        }
    }
    return kUtf8Mark + crlf.toUtf8();
}

bool ReadTextFile(const QString& path, QString& text) {
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    text = DecodeTextBytes(bytes);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text) {
    return WriteFileAtomically(path, EncodeTextBytes(text));
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
