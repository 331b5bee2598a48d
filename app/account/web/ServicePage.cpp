/*
 * Hosts one service page and reports to its owner what happens there. Navigate starts a load,
 * whose progress keeps a stall timer from firing; the end of the load and each change of address
 * are checked against the service host before a signal goes out. Clicks travel from the injected
 * script through the web channel and PageBridge to OnBridgeClick, which checks the host again.
 * ReadValues fetches the same values on request, and an event filter on the view and its focus
 * proxy holds back unwanted input.
 */
#include "app/account/web/ServicePage.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/account/web/PageBridge.h"

namespace {

// The page's console may print anything the page holds; it is dropped.
class QuietPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

// An id that the page lacks is left out of the result, so the receiver can tell a missing element
// from an empty one.
constexpr char kValuesScript[] = R"JS(
(function () {
    function valueOf(id) {
        var e = document.getElementById(id);
        if (!e) return null;
        return (typeof e.value === 'string') ? e.value : e.textContent;
    }
    var values = {};
    ['name', 'password', 'loginok', 'updateok'].forEach(function (id) {
        var v = valueOf(id);
        if (v !== null) values[id] = v;
    });
    return values;
})()
)JS";

// Listening in the capture phase sees a click before the clicked element's own handlers can stop
// it. The walk up the parents lets a click on a label inside a button count for the button. Clicks
// before the channel is ready are dropped.
constexpr char kClickScript[] = R"JS(
(function () {
    var ids = ['ButtonOK', 'ButtonCancel', 'clientlogin', 'clienturl', 'clientupdate'];
    var bridge = null;
    new QWebChannel(qt.webChannelTransport, function (channel) { bridge = channel.objects.bridge; });
    document.addEventListener('click', function (event) {
        if (!bridge) return;
        for (var e = event.target; e && e !== document; e = e.parentNode) {
            if (e.id && ids.indexOf(e.id) >= 0) {
                bridge.pageEvent(e.id, %VALUES%);
                return;
            }
        }
    }, true);
})();
)JS";

// The library text comes first because the click script uses QWebChannel. The values script
// replaces %VALUES% as an expression, so it is evaluated afresh at each click. If the library
// cannot be read, the page still loads but forwards no clicks.
QString ChannelScript() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString click = QString::fromLatin1(kClickScript);
    click.replace(QStringLiteral("%VALUES%"), QString::fromLatin1(kValuesScript).trimmed());
    return QString::fromUtf8(file.readAll()) + u'\n' + click;
}

}  // namespace

ServicePage::ServicePage(QWidget* parent, ServicePageSetup setup)
    : QWidget(parent), m_setup(std::move(setup)) {
    m_profile = new QWebEngineProfile(this);  // no storage name: off the record
    m_page = new QuietPage(m_profile, this);
    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    auto* bridge = new PageBridge(this);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("bridge"), bridge);
    // The channel and the script must name the same world; otherwise the script would not find
    // qt.webChannelTransport. The page's own scripts run in another world and do not see it.
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("pellinvale-bridge"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(ChannelScript());
    m_page->scripts().insert(script);
    connect(bridge, &PageBridge::clicked, this, &ServicePage::OnBridgeClick);

    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(m_setup.stallMs);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] { m_page->triggerAction(QWebEnginePage::Stop); });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_stallTimer.start();
        GuardInput();
    });
    // Restarting on progress limits the silence, not the whole load: with 5000 ms, a page that
    // advances every 4 seconds may go on loading.
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int) { m_stallTimer.start(); });
    connect(m_page, &QWebEnginePage::loadFinished, this, &ServicePage::OnLoadFinished);
    connect(m_page, &QWebEnginePage::urlChanged, this, &ServicePage::OnUrlChanged);
    m_view->installEventFilter(this);
}

// QObject deletes children in the order they were added, which would take the profile, made first,
// before the page.
ServicePage::~ServicePage() {
    // The view and the page must go before their profile.
    delete m_view;
    delete m_page;
}

void ServicePage::Navigate() {
    m_stallTimer.start();
    m_view->load(m_setup.address);
}

bool ServicePage::OnHost() const { return IsOnServiceHost(m_page->url(), m_setup.serviceHost); }

void ServicePage::OnLoadFinished(bool ok) {
    m_stallTimer.stop();
    GuardInput();
    // Checks the page's present address, since redirects may have ended somewhere other than the
    // address requested.
    if (ok && OnHost()) emit loadedOnHost();
}

void ServicePage::OnUrlChanged(const QUrl& url) {
    if (url.isEmpty()) return;
    const bool offHost = !IsOnServiceHost(url, m_setup.serviceHost);
    // Only the step from on to off the host counts: service, other, other emits once, and a return
    // followed by another departure emits again. As m_offHost starts false, a first address off
    // the host counts too.
    const bool departed = offHost && !m_offHost;
    m_offHost = offHost;
    if (departed) emit leftHost();
}

void ServicePage::OnBridgeClick(const QString& elementId, const QVariantMap& values) {
    // The click arrives asynchronously, so the main frame may have moved on since it was made.
    if (!OnHost()) return;
    emit pageClicked(elementId, values);
}

void ServicePage::ReadValues(std::function<void(const QVariantMap&)> done) {
    // Returns at once; done runs later, with an empty map when the script yields no object.
    m_page->runJavaScript(QString::fromLatin1(kValuesScript), QWebEngineScript::ApplicationWorld,
                          [done = std::move(done)](const QVariant& result) { done(result.toMap()); });
}

// The web view takes its input through a focus proxy that may be replaced during loads, so this is
// called again at several points. Installing the same filter twice does not make it run twice.
void ServicePage::GuardInput() {
    if (QWidget* proxy = m_view->focusProxy()) proxy->installEventFilter(this);
}

// Returning true swallows the event before the web view sees it.
bool ServicePage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return true;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
            break;
        case QEvent::ContextMenu:
            return true;
        // A new child may bring a new focus proxy, which needs the filter as well.
        case QEvent::ChildAdded:
            GuardInput();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
