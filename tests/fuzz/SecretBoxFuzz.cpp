// Opens arbitrary stored values under a real key: nothing may crash or read out of range, and a
// value only opens when it is a sealed form.
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "platform/SecretBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const SecretBox box(dir.filePath(QStringLiteral("fuzz.key")));
    static const QString sealed = box.Seal(QStringLiteral("seed"));  // creates the key
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes),
                                QStringLiteral("sb1:") + QString::fromLatin1(bytes)}) {
        const QString opened = box.Open(text);
        if (!opened.isEmpty() && !text.startsWith(QStringLiteral("sb1:"))) abort();
    }
    if (box.Open(sealed) != QStringLiteral("seed")) abort();
    return 0;
}
