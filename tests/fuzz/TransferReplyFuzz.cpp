// Runs arbitrary upload replies through the download-address check and arbitrary bodies through
// the download acceptance. An accepted address always lies on the data host, over http or https;
// an accepted body is a complete, bounded workbook.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "bills/CHttpTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto url =
        CHttpTransfer::DownloadUrlFromReply(QString::fromUtf8(bytes), QStringLiteral("127.0.0.1:8080"));
    if (url) {
        if (url->host() != QLatin1String("127.0.0.1")) abort();
        if (url->scheme() != QLatin1String("http") && url->scheme() != QLatin1String("https")) abort();
        if (!url->userInfo().isEmpty()) abort();
    }
    HttpReply reply;
    reply.status = size > 0 ? 100 + data[0] * 2 : 200;
    reply.body = bytes.mid(1);
    if (CHttpTransfer::IsAcceptedDownload(reply)) {
        if (reply.status < 200 || reply.status >= 300) abort();
        if (!reply.body.startsWith("PK\x03\x04") && !reply.body.startsWith("\xD0\xCF\x11\xE0")) abort();
    }
    return 0;
}
