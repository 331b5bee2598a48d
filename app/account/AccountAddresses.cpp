/*
 * Builds the addresses of the service's pages from a host setting and opens finished ones in the
 * browser. The two sign-in addresses take their scheme from SecureScheme, which rests on
 * IsLoopbackHost; the other pages are fixed to http. The builders keep no state, so the same
 * arguments give the same address, and OpenWebPage is the one step that reaches outside the
 * program.
 */
#include "app/account/AccountAddresses.h"

#include <QDesktopServices>
#include <QHostAddress>

#include "core/CMd5A.h"
#include "core/HttpClient.h"
#include "core/WebRequests.h"

bool IsLoopbackHost(const QString& hostAndPort) {
    // The scheme is put in front only so that QUrl can split off the port: "localhost:8080" gives
    // "localhost".
    const QString host = QUrl(QStringLiteral("http://") + hostAndPort.trimmed()).host();
    if (host.isEmpty()) return false;
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses numeric addresses and resolves no names, so a name other than localhost
    // gives a null address and counts as remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString SecureScheme(const QString& hostAndPort) {
    return IsLoopbackHost(hostAndPort) ? QStringLiteral("http") : QStringLiteral("https");
}

QUrl SignInPageUrl(const QString& accountHost, const QString& account, const QString& password) {
    QString query = QStringLiteral("username=-1&pwd=-1&autologin=0");
    // Both values go into one arg call, which fills the two places in a single pass. With chained
    // calls a "%2B" in the encoded account would be taken for place 2 and receive the password.
    if (!account.isEmpty() && !password.isEmpty())
        query = QStringLiteral("username=%1&pwd=%2&autologin=0")
                    .arg(QString::fromLatin1(PercentEncoded(account)),
                         QString::fromLatin1(PercentEncoded(password)));
    return MakeHttpUrl(SecureScheme(accountHost), accountHost, QStringLiteral("/tarvello/login?") + query);
}

QUrl AutoSignInUrl(const QString& portalHost, const QString& account, const QString& password) {
    QString path = QStringLiteral("/tarvello/handle/autoLogin.php");
    if (!account.isEmpty() && !password.isEmpty()) {
        // The digest has to be taken before the fill, which overwrites this UTF-8 copy of the
        // password with zeros.
        QByteArray bytes = password.toUtf8();
        CMd5A md5;
        const QString digest = QString::fromLatin1(md5.HexDigest(bytes.constData()));
        bytes.fill('\0');
        path +=
            QStringLiteral("?Name=%1&Password=%2").arg(QString::fromLatin1(PercentEncoded(account)), digest);
    }
    return MakeHttpUrl(SecureScheme(portalHost), portalHost, path);
}

QUrl UpdatePageUrl(const QString& portalHost) {
    return MakeHttpUrl(QStringLiteral("http"), portalHost, QStringLiteral("/tarvello/update.php?ver=33"));
}

QUrl DownloadPageUrl(const QString& portalHost) {
    return MakeHttpUrl(QStringLiteral("http"), portalHost, QStringLiteral("/tarvello.php"));
}

QUrl ContactPageUrl(const QString& portalHost) {
    return MakeHttpUrl(QStringLiteral("http"), portalHost, QStringLiteral("/contact.html"));
}

QUrl FeedbackContactUrl(const QString& accountHost) {
    return MakeHttpUrl(QStringLiteral("http"), accountHost, QStringLiteral("/user/contactCusTarvello"));
}

bool OpenWebPage(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    // Other schemes, such as file, stop here before the desktop picks a program for them. A true
    // result means that the desktop took the request, not that the page loaded.
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return QDesktopServices::openUrl(address);
}
