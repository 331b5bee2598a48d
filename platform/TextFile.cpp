#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

}  // namespace

QString DecodeTextBytes(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark)) body = body.sliced(kUtf8Mark.size());
    const QString decoded = QString::fromUtf8(body);
    // One pass: CRLF and a lone CR both become LF (QString::replace of a two-character
    // pattern grows quadratically on large files).
    QString text(decoded.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const QChar* in = decoded.constData();
    const qsizetype n = decoded.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == u'\r') {
            out[written++] = u'\n';
            if (i + 1 < n && in[i + 1] == u'\n') ++i;
        } else {
            out[written++] = in[i];
        }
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
