/*
 * Sends a detailed bill to the conversion service and brings the workbook back.
 * ExportForConversion writes the text to a file, Upload posts that file, DownloadUrlFromReply
 * turns the reply into an address, and Download fetches it into the target; a step runs only when
 * the one before it succeeded. The static builders supply the pieces around the file's bytes and
 * must be joined in order with one boundary. The object itself holds only time-outs, while the
 * stop flag is shared through g_appData. CheckNetwork stands apart from this chain.
 */
#include "bills/CHttpTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "bills/ConversionExportFile.h"
#include "core/CAppData.h"
#include "core/ResponsiveRequest.h"
#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kUploadPage[] = "/ecshop2/Payadmin/index.php?g=api&m=AppExcel&a=xmltoexcel&clientfile=";

bool IsHttpScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The host of a host setting that may carry a port ("127.0.0.1:8080").
QString HostOf(const QString& hostAndPort) {
    // The scheme is put in front only so that QUrl can split off a port. Text that strict parsing
    // rejects gives an empty host, which DownloadUrlFromReply takes as no address.
    return QUrl(QStringLiteral("http://") + hostAndPort.trimmed(), QUrl::StrictMode).host();
}

// Covers everything up to the space (0x20) and also 0x7F, so an address with a line break or blank
// inside is refused before QUrl parses it.
bool HasControlOrBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

bool HasWorkbookSignature(const QByteArray& body) {
    static const QByteArray zip("PK\x03\x04", 4);
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return body.startsWith(zip) || body.startsWith(compound);
}

}  // namespace

bool CHttpTransfer::CheckNetwork(const QString& url) {
    const QUrl target(url.trimmed(), QUrl::StrictMode);
    if (url.trimmed().isEmpty() || !target.isValid() || target.host().isEmpty()) return false;
    if (!IsHttpScheme(target.scheme())) return false;
    HttpRequest request;
    request.url = target;
    request.timeouts = kCheckTimeouts;
    return SendHttpRequestWhileResponsive(request).Succeeded();
}

QByteArray CHttpTransfer::BuildContentTypeHeader(const QByteArray& boundary) {
    return "Content-Type: multipart/form-data; boundary=" + boundary + kCrLf;
}

QByteArray CHttpTransfer::BuildFilePartHeader(const QByteArray& boundary, const QString& uploadName) {
    QByteArray out;
    out += "--" + boundary + kCrLf;
    out +=
        "Content-Disposition: form-data; name=\"message\"; filename=\"" + uploadName.toUtf8() + "\"" + kCrLf;
    out += QByteArray("Content-Type: image/x-png") + kCrLf;
    out += QByteArray("Content-Transfer-Encoding: binary") + kCrLf;
    // The empty line ends the part's headers; without it the file's first bytes would be read as
    // another header line.
    out += kCrLf;
    return out;
}

QByteArray CHttpTransfer::BuildTrailer(const QByteArray& boundary) {
    // In multipart data this line end belongs to the boundary that follows, not to the file, so
    // the receiver gets the content without extra bytes.
    QByteArray out = kCrLf;
    out += "--" + boundary + kCrLf;
    out += QByteArray("Content-Disposition: form-data; name=\"upload\"") + kCrLf;
    out += kCrLf;
    out += QByteArray("hello") + kCrLf;
    out += "--" + boundary + "--" + kCrLf;
    return out;
}

QString CHttpTransfer::UploadName(const QString& localPath) {
    const QString name = QFileInfo(localPath).fileName();
    // The last dot counts: "bill.v2.zov" gives "qzt.zov", and a name without a dot gives plain
    // "qzt". The rest of the local name is not sent.
    const qsizetype dot = name.lastIndexOf(u'.');
    return QStringLiteral("qzt") + (dot < 0 ? QString() : name.mid(dot));
}

QString CHttpTransfer::UploadPath(const QString& account, int number) {
    // The number follows the account with no separator, so account "ab" and number 7 end the path
    // in "ab7.zov".
    return QString::fromLatin1(kUploadPage) + QString::fromLatin1(PercentEncoded(account)) +
           QString::number(number) + QStringLiteral(".zov");
}

bool CHttpTransfer::Upload(const QUrl& url, const QString& localPath, QString& reply) {
    // Cleared before any check, so an early return cannot leave the text of an earlier upload in
    // the caller's string.
    reply.clear();
    const FileBytes file = ReadRegularFile(localPath);
    if (file.error != FileReadError::None) {
        ShowNotice(QStringLiteral("文件使用中,打开失败."));
        return false;
    }
    const QByteArray& content = file.bytes;
    // The stop flag is read once, before anything goes out.
    if (g_appData.m_exportState.load() != 0) return false;
    if (!url.isValid() || url.host().isEmpty()) return false;

    const QByteArray boundary(kBoundary);
    const QByteArray contentType = BuildContentTypeHeader(boundary);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeouts = m_timeouts;
    request.maxReplyBytes = kMaxReplyAddressBytes;
    // The header goes out exactly as built: its name and value, without the line end.
    const qsizetype colon = contentType.indexOf(':');
    // The offsets depend on BuildContentTypeHeader's layout: colon + 2 skips the colon and the one
    // blank after it, and chopped(2) drops the CRLF. A change to that layout must be matched here.
    request.headers.append({contentType.left(colon), contentType.mid(colon + 2).chopped(2)});
    request.body = BuildFilePartHeader(boundary, UploadName(localPath)) + content + BuildTrailer(boundary);
    const HttpReply answer = SendHttpRequestWhileResponsive(request);
    if (!answer.Succeeded()) return false;
    reply = Utf8ToWide(answer.body);
    return true;
}

std::optional<QUrl> CHttpTransfer::DownloadUrlFromReply(const QString& reply, const QString& dataHost) {
    const QString text = reply.trimmed();
    // The limit is compared in UTF-8 bytes, not characters, to match the unit of the limit set on
    // the upload's reply.
    if (text.isEmpty() || text.toUtf8().size() > kMaxReplyAddressBytes || HasControlOrBlank(text))
        return std::nullopt;
    const QString host = HostOf(dataHost);
    if (host.isEmpty()) return std::nullopt;
    // A path is joined to dataHost as configured, so a port in the setting is kept. The host is
    // compared again afterwards, in case the joined text parses to a different one.
    if (text.startsWith(u'/')) {
        if (text.startsWith(QStringLiteral("//"))) return std::nullopt;  // would name a host of its own
        const QUrl url = MakeHttpUrl(QStringLiteral("http"), dataHost, text);
        if (!url.isValid() || url.host().compare(host, Qt::CaseInsensitive) != 0) return std::nullopt;
        return url;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !IsHttpScheme(url.scheme()) || !url.userInfo().isEmpty()) return std::nullopt;
    // The port is not compared, so a full address may name another port on the same host. Host
    // names differ only in case without harm, hence the case-insensitive test.
    if (url.host().compare(host, Qt::CaseInsensitive) != 0) return std::nullopt;
    return url;
}

bool CHttpTransfer::IsAcceptedDownload(const HttpReply& reply) {
    return reply.Succeeded() && reply.body.size() <= kMaxDownloadBytes && HasWorkbookSignature(reply.body);
}

bool CHttpTransfer::Download(const QUrl& url, const QString& localPath) {
    if (!url.isValid() || url.host().isEmpty() || !IsHttpScheme(url.scheme())) return false;
    HttpRequest request;
    request.url = url;
    request.timeouts = m_timeouts;
    request.maxReplyBytes = kMaxDownloadBytes;
    const HttpReply reply = SendHttpRequestWhileResponsive(request);
    // The check comes before the write, so an error page answered with a 2xx status does not
    // replace an existing workbook.
    if (!IsAcceptedDownload(reply)) return false;
    return WriteFileAtomically(localPath, reply.body);
}

bool ExportForConversion(CHttpTransfer& transfer, const QString& exportText, const QString& account,
                         const QString& target) {
    const QString dataHost = ServiceHost(ServiceEndpoint::DataHost);
    if (dataHost.isEmpty()) return false;
    const QString folder = DataFolder();
    const QString exportPath = JoinPath(folder, QString::fromUtf16(kConversionExportFileName));
    // The file has to be on disk before Upload, which reads it back from exportPath.
    if (!QDir().mkpath(folder) || !WriteTextFile(exportPath, exportText)) return false;

    // The upper bound is exclusive, so the number runs from 1 to 100.
    const int number = QRandomGenerator::global()->bounded(1, 101);
    const QUrl uploadUrl =
        MakeHttpUrl(QStringLiteral("http"), dataHost, CHttpTransfer::UploadPath(account, number));
    QString reply;
    if (!transfer.Upload(uploadUrl, exportPath, reply)) return false;
    const std::optional<QUrl> downloadUrl = CHttpTransfer::DownloadUrlFromReply(reply, dataHost);
    return downloadUrl && transfer.Download(*downloadUrl, target);
}
