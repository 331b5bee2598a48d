#pragma once

// One page of the web service in a window of the program: a web view in an off-the-record
// profile whose main frame gets a script, in a world of its own, that forwards clicks on the
// known buttons with the page's current values through a web channel. A click counts, and a
// finished load is reported, only while the main frame is on the configured service host. A
// main frame that goes off the host (a redirect, a link, a script) is reported at once, so that
// no page of another host stays shown in a window of the program, where it could pass for the
// service (there is no address bar). The page has no context menu; Enter, Escape and the right
// button do nothing. A load that shows no progress for `stallMs` is stopped.

#include <QTimer>
#include <QWidget>

#include "app/account/web/ServicePages.h"

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

class ServicePage : public QWidget {
    Q_OBJECT
public:
    ServicePage(QWidget* parent, ServicePageSetup setup);
    ~ServicePage() override;

    void Navigate();
    // Reads "name", "password", "loginok" and "updateok" (an element's value, else its text).
    void ReadValues(std::function<void(const QVariantMap&)> done);
    const ServicePageSetup& setup() const { return m_setup; }
    QWebEngineView* view() const { return m_view; }

signals:
    void loadedOnHost();
    // The main frame went to an address off the service host (once per departure).
    void leftHost();
    void pageClicked(const QString& elementId, const QVariantMap& values);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLoadFinished(bool ok);
    void OnUrlChanged(const QUrl& url);
    void OnBridgeClick(const QString& elementId, const QVariantMap& values);
    void GuardInput();
    bool OnHost() const;

    ServicePageSetup m_setup;
    QWebEngineProfile* m_profile = nullptr;
    QWebEnginePage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    QTimer m_stallTimer;
    bool m_offHost = false;
};
