/*
 * Turns clicks reported by the service's pages into actions: signing in, opening a site or closing
 * the window. An element id and the page's values come in, and the returned PageAction tells the
 * caller whether the window stays. A sign-in changes both the account in CAppData and the
 * remembered sign-in, then tells the main window through onSignedIn. The web sites open only when
 * PortalHost is configured; otherwise a notice is shown.
 */
#include "app/account/AccountEvents.h"

#include "app/account/AccountAddresses.h"
#include "app/account/RememberedSignIn.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "platform/Notice.h"

namespace {

const QString kNetworkNotice = QStringLiteral("网络异常，请检查网络");

bool IsCloseButton(const QString& id) { return id == u"ButtonOK" || id == u"ButtonCancel"; }

}  // namespace

PageValues PageValuesFrom(const QVariantMap& values) {
    PageValues page;
    // A key that is absent leaves the target alone, so loginok and updateok stay "f"; a key that
    // is present but empty replaces the default.
    const auto take = [&values](const char* key, QString& target) {
        const auto it = values.constFind(QLatin1String(key));
        if (it != values.constEnd()) target = it->toString();
    };
    take("name", page.name);
    take("password", page.password);
    take("loginok", page.loginok);
    take("updateok", page.updateok);
    return page;
}

AccountEvents::AccountEvents(CAppData& data) : m_data(data) {}

bool AccountEvents::UpdateAvailable(const QString& updateok) {
    return updateok.contains(QStringLiteral("true"));
}

bool AccountEvents::IsUsableName(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    // The untrimmed name is checked, so a tab in front of "ann" refuses it, while plain blanks
    // around it pass and are kept.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

PageAction AccountEvents::OnSignInPageEvent(const QString& elementId, const PageValues& values) {
    if (IsCloseButton(elementId)) return PageAction::CloseWindow;
    if (elementId == u"clientlogin") return SignIn(values);
    // Opening the site falls through to None, so the sign-in window stays open behind the browser.
    if (elementId == u"clienturl") OpenSignedInSite();
    return PageAction::None;
}

PageAction AccountEvents::OnUpdatePageEvent(const QString& elementId, const PageValues&) {
    if (IsCloseButton(elementId)) return PageAction::CloseWindow;
    if (elementId == u"clientupdate") {
        // The popup hides even when no host is configured and only the notice was shown.
        OpenDownloadPage();
        return PageAction::CloseWindow;
    }
    return PageAction::None;
}

PageAction AccountEvents::SignIn(const PageValues& values) {
    // A refused sign-in returns before anything is changed. The flags are substrings of one text:
    // "true" signs in without automatic sign-in, "true,auto" with it.
    if (!values.loginok.contains(QStringLiteral("true")) || !IsUsableName(values.name))
        return PageAction::None;
    m_data.m_account = values.name;
    RememberedSignIn::Store(values.name, values.password, values.loginok.contains(QStringLiteral("auto")));
    // Called last, so that the handler finds m_account set and the sign-in already stored. The
    // callback is optional.
    if (onSignedIn) onSignedIn(values.name);
    return PageAction::CloseWindow;
}

void AccountEvents::OpenSignedInSite() {
    const RememberedSignIn::Values remembered = RememberedSignIn::Read();
    // Only a stamp that is still valid makes the remembered account the current one; otherwise
    // m_account stays as it is.
    if (RememberedSignIn::IsStampValid(remembered.auth,
                                       RememberedSignIn::DayStamp(RememberedSignIn::Today())))
        m_data.m_account = remembered.account;
    const QString host = ServiceHost(ServiceEndpoint::PortalHost);
    if (host.isEmpty()) {
        ShowNotice(kNetworkNotice);
        return;
    }
    OpenWebPage(AutoSignInUrl(host, remembered.account, remembered.password));
}

void AccountEvents::OpenDownloadPage() {
    const QString host = ServiceHost(ServiceEndpoint::PortalHost);
    if (host.isEmpty()) {
        ShowNotice(kNetworkNotice);
        return;
    }
    OpenWebPage(DownloadPageUrl(host));
}
