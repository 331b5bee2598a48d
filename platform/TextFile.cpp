#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

}  // namespace

QString DecodeTextBytes(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith(kUtf8Mark)) body = body.sliced(kUtf8Mark.size());
    QString text = QString::fromUtf8(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArray EncodeTextBytes(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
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
