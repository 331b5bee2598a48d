/*
 * Creates the sign-in window from the web-page plugin, fills in its address and connects its
 * events to AccountEvents. Create returns null after showing a notice when the host or the plugin
 * is missing; Run shows the window modally and deletes it afterwards.
 */
#include "app/account/SignInWindow.h"

#include <QDialog>
#include <memory>

#include "app/account/AccountAddresses.h"
#include "app/account/AccountEvents.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/ServicePagesLoader.h"
#include "app/account/web/ServicePages.h"
#include "core/ServiceHosts.h"
#include "platform/Notice.h"
#include "skin/Skin.h"

QDialog* SignInWindow::Create(QWidget* parent, AccountEvents& events) {
    const QString host = ServiceHost(ServiceEndpoint::AccountHost);
    // The host is tested first, so that the plugin is not loaded when there is no page to show.
    IServicePages* pages = host.isEmpty() ? nullptr : LoadServicePages();
    if (!pages) {
        ShowNotice(QStringLiteral("网络异常，请检查网络"));
        return nullptr;
    }
    RememberedSignIn::Values remembered = RememberedSignIn::Read();
    ServicePageSetup setup;
    setup.address = SignInPageUrl(host, remembered.account, remembered.password);
    // Must follow the building of the address, since it overwrites the password's characters.
    remembered.password.fill(u'\0');
    setup.serviceHost = host;
    setup.skin = dsSkinWindow;
    // A page that left the service host was hidden: the same notice as a window that cannot load.
    setup.onLeftHost = [] { ShowNotice(QStringLiteral("网络异常，请检查网络")); };
    // events is captured by reference and has to outlive the window. The result true asks for the
    // window to close.
    setup.onPageEvent = [&events](const QString& id, const QVariantMap& values) {
        return events.OnSignInPageEvent(id, PageValuesFrom(values)) == PageAction::CloseWindow;
    };
    return pages->CreateSignInWindow(parent, setup);
}

int SignInWindow::Run(QWidget* parent, AccountEvents& events) {
    std::unique_ptr<QDialog> window(Create(parent, events));
    // Without a window the result is 0, the same value as QDialog::Rejected, so callers see a
    // cancelled sign-in.
    return window ? window->exec() : 0;
}
