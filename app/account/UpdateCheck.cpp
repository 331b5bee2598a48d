#include "app/account/UpdateCheck.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/account/AccountAddresses.h"
#include "app/account/AccountEvents.h"
#include "app/account/ServicePagesLoader.h"
#include "app/account/web/ServicePages.h"
#include "core/ServiceHosts.h"
#include "skin/Skin.h"

namespace {
constexpr int kBreatheMs = 10;
}  // namespace

UpdateCheck::UpdateCheck(QWidget* mainWindow, AccountEvents& events, int delayMs)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_events(events), m_delayMs(delayMs) {
    mainWindow->installEventFilter(this);
}

bool UpdateCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainWindow) {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(m_delayMs, this, &UpdateCheck::Start);
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_popup &&
                   m_popup->isVisible()) {
            PlacePopup();
        }
    }
    return QObject::eventFilter(watched, event);
}

void UpdateCheck::PlacePopup() {
    if (!m_popup) return;
    const QRect client = m_mainWindow->rect();
    m_popup->setGeometry(
        QRect(m_mainWindow->mapToGlobal(QPoint(client.right() + 1 - 351, client.bottom() + 1 - 254)),
              QSize(350, 230)));
}

void UpdateCheck::Start() {
    if (m_started || m_starting) return;
    const QString host = ServiceHost(ServiceEndpoint::PortalHost);
    IServicePages* pages = host.isEmpty() ? nullptr : LoadServicePages();
    if (!pages) {
        Finish();
        return;
    }
    // Loading the web-page plugin, starting the web engine and creating the page each hold the
    // window for a while. Between them the window takes what waits for it (input, painting,
    // timers), so that they do not add up to one long freeze: a call queued without delay would
    // run before any of that.
    m_starting = true;
    QTimer::singleShot(kBreatheMs, this, [this, pages, host] {
        pages->StartEngine();
        QTimer::singleShot(kBreatheMs, this, [this, pages, host] { CreatePopup(*pages, host); });
    });
}

void UpdateCheck::CreatePopup(IServicePages& pages, const QString& host) {
    ServicePageSetup setup;
    setup.address = UpdatePageUrl(host);
    setup.serviceHost = host;
    setup.skin = dsSkinWindow;
    setup.onPageEvent = [this](const QString& id, const QVariantMap& values) {
        return m_events.OnUpdatePageEvent(id, PageValuesFrom(values)) == PageAction::CloseWindow;
    };
    setup.onDocumentComplete = [this](const QVariantMap& values) {
        const bool show = AccountEvents::UpdateAvailable(PageValuesFrom(values).updateok);
        if (show) PlacePopup();
        return show;
    };
    m_popup = pages.CreateUpdatePopup(m_mainWindow, setup);
    PlacePopup();
    Finish();
}

void UpdateCheck::Finish() {
    m_starting = false;
    m_started = true;
    emit started();
}
