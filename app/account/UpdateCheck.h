#pragma once

// The update popup of the main window. Constructed at start-up with the main window; it waits
// for the window's first painted frame and then a few seconds more, so start-up stays fast. Only
// then, and only when PortalHost is set, it loads the web-page plugin and lets the hidden popup
// load the update page; the popup shows itself when the page's "updateok" contains "true". It
// sits at (client right - 351, client bottom - 254) of the main window in screen coordinates,
// 350 x 230, and follows the window while it is shown. Without PortalHost nothing is loaded and
// nothing is requested.

#include <QObject>
#include <QPointer>

class AccountEvents;
class IServicePages;
class QWidget;

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 3000;

    UpdateCheck(QWidget* mainWindow, AccountEvents& events, int delayMs = kDefaultDelayMs);

    // The popup once the check has started; null before, and without PortalHost or plugin.
    QWidget* Popup() const { return m_popup; }
    // Places the popup against the main window (also done on the window's moves and resizes).
    void PlacePopup();
    // True once the check has run (or decided not to).
    bool Started() const { return m_started; }

signals:
    void started();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void CreatePopup(IServicePages& pages, const QString& host);
    void Finish();

    QWidget* m_mainWindow;
    AccountEvents& m_events;
    int m_delayMs;
    bool m_painted = false;
    bool m_starting = false;  // the plugin is loaded, the engine and the popup come on later turns
    bool m_started = false;
    QPointer<QWidget> m_popup;
};
