/*
 * Carries out the main window's commands that lead to the web service: feedback chat, contact page
 * and the menu of further products. Hosts and links are read from the settings at each use, and an
 * address must pass IsWebAddress before it is opened or listed. Feedback is the only command that
 * sends a request itself; its reply is reduced to a plain number before it enters a link. The menu
 * and its handler both work from Products, so command numbers mean the same in each.
 */
#include "app/account/AccountLinks.h"

#include <QMenu>
#include <QWidget>

#include "app/account/AccountAddresses.h"
#include "core/CAppData.h"
#include "core/ResponsiveRequest.h"
#include "core/ServiceHosts.h"
#include "platform/IniFile.h"
#include "platform/Notice.h"
#include "skin/Skin.h"

namespace {

const QString kCheckNetwork = QStringLiteral("网络异常，请检查网络");
const QString kTryLater = QStringLiteral("网络异常，请稍后再试");
// Used twice: as the limit of the request and again in ContactNumberFromReply, which can also be
// called with bytes from elsewhere.
constexpr qsizetype kMaxReplyBytes = 4096;
constexpr int kRequestMs = 5000;

QString ServiceSetting(const QString& key) {
    return CIniFile(ServiceSettingsPath()).GetString(QStringLiteral("service"), key).trimmed();
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// The notice covers an unusable address, such as one built from an empty host; a browser that
// fails to start is not reported.
void OpenOrNotify(const QUrl& address) {
    if (!IsWebAddress(address)) {
        ShowNotice(kCheckNetwork);
        return;
    }
    OpenWebPage(address);
}

void OpenChat(const QString& number) {
    const QString link = ServiceSetting(QStringLiteral("ChatLink"));
    // replace works in place, hence the copy of the link. StrictMode makes a malformed link
    // invalid instead of repairing it, and then the contact page opens.
    const QUrl chat(QString(link).replace(QStringLiteral("%1"), number), QUrl::StrictMode);
    if (!link.isEmpty() && IsWebAddress(chat)) {
        OpenWebPage(chat);
        return;
    }
    OpenOrNotify(ContactPageUrl(ServiceHost(ServiceEndpoint::PortalHost)));
}

}  // namespace

std::optional<QString> AccountLinks::ContactNumberFromReply(const QByteArray& reply) {
    if (reply.size() > kMaxReplyBytes) return std::nullopt;
    // Line ends inside the text fail the digit check below; only the blanks around it go.
    const QByteArray text = reply.trimmed();
    // Counted after trimming, so line ends around a number of 20 digits do not count against it.
    if (text.isEmpty() || text.size() > 20) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return QString::fromLatin1(text);
}

QList<AccountLinks::Product> AccountLinks::Products() {
    QList<Product> products;
    for (int i = 0; i < kProductCount; ++i) {
        const QString entry = ServiceSetting(QStringLiteral("MoreProduct%1").arg(i + 1));
        const qsizetype bar = entry.indexOf(u'|');
        // -1 means no bar and 0 an empty caption; both leave the entry out.
        if (bar <= 0) continue;
        const QUrl address(entry.mid(bar + 1).trimmed(), QUrl::StrictMode);
        if (!IsWebAddress(address)) continue;
        // The command follows the setting's number, not the place in the list: MoreProduct3 gets
        // 1246 + 2 = 1248 even when the first two are not configured.
        products.append({kFirstProductCommand + i, entry.left(bar).trimmed(), address});
    }
    return products;
}

void AccountLinks::OnFeedback() {
    const QUrl url = FeedbackContactUrl(ServiceHost(ServiceEndpoint::AccountHost));
    // Checked before the request is built, so without a host nothing is sent.
    if (!url.isValid()) {
        ShowNotice(kCheckNetwork);
        return;
    }
    HttpRequest request;
    request.url = url;
    request.timeouts = {kRequestMs, kRequestMs};
    request.maxReplyBytes = kMaxReplyBytes;
    const HttpReply reply = SendHttpRequestWhileResponsive(request);
    if (!reply.Succeeded()) {
        ShowNotice(kCheckNetwork);
        return;
    }
    const std::optional<QString> number = ContactNumberFromReply(reply.body);
    // The service answered here, but not with a number, hence the other notice.
    if (!number) {
        ShowNotice(kTryLater);
        return;
    }
    OpenChat(*number);
}

void AccountLinks::OnContactPage() { OpenOrNotify(ContactPageUrl(ServiceHost(ServiceEndpoint::PortalHost))); }

bool AccountLinks::ShowMoreProducts(QWidget* mainWindow, CMessageTarget* owner) {
    const QList<Product> products = Products();
    if (products.isEmpty()) return false;
    QMenu menu(mainWindow);
    for (const Product& product : products) menu.addAction(product.caption)->setData(product.command);
    // right() is the last pixel inside, so adding 1 gives the width: a window 1000 wide puts the
    // menu at x = 870, before the change to screen coordinates.
    const QPoint at = mainWindow->mapToGlobal(QPoint(mainWindow->rect().right() + 1 - 130, 75));
    return dsTrackPopupMenu(&menu, 0, at.x(), at.y(), owner);
}

bool AccountLinks::OnMoreProduct(int command) {
    // The settings are read again, so an entry removed since the menu was shown gives false.
    for (const Product& product : Products())
        if (product.command == command) return OpenWebPage(product.address);
    return false;
}
