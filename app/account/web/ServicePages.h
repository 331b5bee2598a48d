#pragma once

// The interface of the web-page plugin. The program never links the web engine: it loads the
// plugin from the program folder when a service page is first needed and talks to it only
// through this header. Everything the pages need comes in through ServicePageSetup (address,
// the host the page must be on, the skinning call) and every page event goes out through it, so
// the plugin holds no state of the program.

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtPlugin>
#include <functional>

class QDialog;
class QWidget;

struct ServicePageSetup {
    QUrl address;         // the page to open
    QString serviceHost;  // "host" or "host:port": the page is shown and heard only while it is there
    std::function<void(QWidget* window, int kind, const QString& element, int flag)> skin;
    // A click on "ButtonOK", "ButtonCancel", "clientlogin", "clienturl" or "clientupdate" with the
    // page's values ("name", "password", "loginok", "updateok" when present). True closes the
    // window (the sign-in window as its Cancel; the popup hides).
    std::function<bool(const QString& elementId, const QVariantMap& values)> onPageEvent;
    // The page finished loading on the service host (update popup): true shows the popup.
    std::function<bool(const QVariantMap& values)> onDocumentComplete;
    // The sign-in page went to an address off the service host: it is hidden at once, and this
    // is called (after the navigation's own handling) so that the program can tell the user.
    std::function<void()> onLeftHost;
    int stallMs = 5000;  // a load without progress for this long is stopped and stays hidden
};

class IServicePages {
public:
    virtual ~IServicePages() = default;
    // The sign-in window (720 x 518) with its page hidden until the page has loaded on the host.
    virtual QDialog* CreateSignInWindow(QWidget* parent, const ServicePageSetup& setup) = 0;
    // The update popup (350 x 230), hidden; its page starts loading at once.
    virtual QWidget* CreateUpdatePopup(QWidget* parent, const ServicePageSetup& setup) = 0;
    // Starts the web engine, the longest part of making the first page, so that a caller can let
    // the window take events between it and the page. Pages start it themselves when it is not.
    virtual void StartEngine() = 0;
};

#define PELLINVALE_SERVICE_PAGES_IID "org.pellinvale.ServicePages/3"
Q_DECLARE_INTERFACE(IServicePages, PELLINVALE_SERVICE_PAGES_IID)

// True when `address` is an http or https address on `serviceHost`: the same host (letter case
// aside) and, when the setting names a port, the same port.
inline bool IsOnServiceHost(const QUrl& address, const QString& serviceHost) {
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    const QUrl service(QStringLiteral("http://") + serviceHost.trimmed());
    if (service.host().isEmpty() || address.host().compare(service.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int port = service.port(-1);
    return port < 0 || address.port(scheme == QLatin1String("https") ? 443 : 80) == port;
}
