/*
 * Splits web addresses and sends two kinds of form post through SendHttpRequest. WinHttpPostText
 * takes its base address apart with ParseHttpUrl, rebuilds the request URL from the pieces and
 * hands the reply back as text. PostForTemplateFile puts its host straight into the URL and lets
 * the decoded reply reach the disk only after the completeness check. The calls share no state, so
 * their order does not matter.
 */
#include "core/WebRequests.h"

#include <QUrl>

#include "core/HttpClient.h"
#include "core/TemplateFormat.h"
#include "platform/TextFile.h"

namespace {
constexpr qsizetype kMaxUrlPart = 255;
}

ParsedHttpUrl ParseHttpUrl(const QString& url) {
    ParsedHttpUrl parsed;
    const QUrl split(url.trimmed(), QUrl::StrictMode);
    // An address without a scheme, such as "example.com/x", parses as a bare path; its empty host
    // ends the split here.
    if (!split.isValid() || split.host().isEmpty()) return parsed;
    const QString scheme = split.scheme().toLower();
    int defaultPort = 0;
    if (scheme == QLatin1String("http")) {
        parsed.scheme = kUrlSchemeHttp;
        defaultPort = 80;
    } else if (scheme == QLatin1String("https")) {
        parsed.scheme = kUrlSchemeHttps;
        defaultPort = 443;
    } else {
        return parsed;
    }
    // Host, path and query are taken in encoded form, so the length limit counts encoded
    // characters: a Chinese character in the path takes nine ("%E4%B8%BB").
    parsed.host = split.host(QUrl::FullyEncoded);
    parsed.port = split.port(defaultPort);
    parsed.path = split.path(QUrl::FullyEncoded);
    if (split.hasQuery()) parsed.query = QStringLiteral("?") + split.query(QUrl::FullyEncoded);
    // Returning a fresh value drops the parts already filled in, so scheme is 0 again, which
    // callers test.
    if (parsed.host.size() > kMaxUrlPart || parsed.path.size() > kMaxUrlPart ||
        parsed.query.size() > kMaxUrlPart)
        return {};
    return parsed;
}

bool WinHttpPostText(const QString& baseAddress, const QString& path, const QByteArray& body, QString& reply,
                     const HttpTimeouts& timeouts) {
    reply.clear();
    const ParsedHttpUrl base = ParseHttpUrl(baseAddress);
    if (base.scheme == 0) return false;
    HttpRequest request;
    request.method = "POST";
    const QString scheme = base.scheme == kUrlSchemeHttps ? QStringLiteral("https") : QStringLiteral("http");
    // Without brackets the port could not be told from the address: "::1" with port 443 becomes
    // "[::1]:443".
    const QString host = base.host.contains(u':') ? u'[' + base.host + u']' : base.host;  // IPv6 literal
    // Any path or query in the base address is dropped here.
    request.url = MakeHttpUrl(scheme, host + u':' + QString::number(base.port), path);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"User-Agent", "Raw HTML Reader"}};
    request.body = body;
    request.timeouts = timeouts;
    const HttpReply answer = SendHttpRequest(request);
    if (!answer.Succeeded()) return false;
    QByteArray text = answer.body;
    Utf8ToAnsi(text);
    reply = Utf8ToWide(text);
    return true;
}

bool PostForTemplateFile(const QString& host, const QString& path, const QString& body,
                         const QString& targetPath) {
    if (targetPath.isEmpty()) return false;
    HttpRequest request;
    request.method = "POST";
    request.url = MakeHttpUrl(QStringLiteral("http"), host, path);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "tarvello"}};
    const qsizetype nul = body.indexOf(QChar(0));
    request.body = (nul < 0 ? body : body.left(nul)).toUtf8();
    const HttpReply reply = SendHttpRequest(request);
    if (!reply.Succeeded()) return false;
    QString text = DecodeTextBytes(reply.body);
    if (!IsCompleteTemplateText(text)) return false;
    // The reply is stored line by line, each line with its line end.
    if (!text.endsWith(u'\n')) text.append(u'\n');
    return WriteTextFile(targetPath, text);
}

QString Utf8ToWide(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// The array can grow: a lone byte FF becomes the three bytes EF BF BD.
void Utf8ToAnsi(QByteArray& bytes) { bytes = QString::fromUtf8(bytes).toUtf8(); }

// For single values, not a whole body, since "&" and "=" are encoded too: "a b&c" gives
// "a%20b%26c".
QByteArray PercentEncoded(const QString& value) { return QUrl::toPercentEncoding(value); }
