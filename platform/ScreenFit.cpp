#include "platform/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// A window manager's title bar and border, for a window it has not framed yet: a little more
// than most draw, so that a window near the screen's size is kept inside rather than cut.
constexpr QMargins kTypicalFrame(4, 32, 4, 4);

// The position along one axis that keeps [pos, pos + size) inside [low, low + extent), or, when
// it is longer, keeps its start (the title bar, the left border) inside.
int Clamp(int pos, int size, int low, int extent) {
    return std::max(low, std::min(pos, low + extent - size));
}

bool Fits(const QSize& size, const QRect& available) {
    return size.width() <= available.width() && size.height() <= available.height();
}

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves a window to `placement`; the frame goes where asked whether the window has been framed
// already or not, as the client area is set.
bool Apply(QWidget* window, const FramePlacement& placement, const QMargins& margins) {
    const QRect client = placement.frame.marginsRemoved(margins);
    if (placement.maximized) {
        window->setGeometry(client);
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return true;
    }
    if (client != window->geometry()) window->setGeometry(client);
    return false;
}

bool IsFitted(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window the program shows; not one the user brings back from the task bar.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!IsFitted(widget)) return false;
            // A window the program placed is fitted before it appears. Any other is placed as it
            // appears (a dialog centres itself over its parent, a message box takes its size then),
            // and fitted right after.
            if (widget->testAttribute(Qt::WA_Moved)) {
                FitToScreen(widget);
            } else {
                QTimer::singleShot(0, widget, [widget] {
                    if (widget->isVisible() && IsFitted(widget)) FitToScreen(widget);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

FramePlacement FitFrame(const QRect& available, const QRect& frame, const QSize& minimumFrame) {
    if (available.isEmpty()) return {frame, false};
    if (!Fits(frame.size(), available) && Fits(minimumFrame, available)) return {available, true};
    QRect placed = frame;
    placed.moveTo(Clamp(frame.x(), frame.width(), available.x(), available.width()),
                  Clamp(frame.y(), frame.height(), available.y(), available.height()));
    return {placed, false};
}

QRect CentredFrame(const QRect& available, const QSize& clientSize, const QMargins& frameMargins) {
    const QSize size = clientSize.grownBy(frameMargins);
    const QPoint offset((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
    return QRect(available.topLeft() + offset, size);
}

QMargins FrameMarginsOf(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    if (const QWindow* handle = window->windowHandle()) {
        if (!handle->frameMargins().isNull()) return handle->frameMargins();
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QWindow* handle = other->windowHandle();
        if (handle && !handle->frameMargins().isNull()) return handle->frameMargins();
    }
    return kTypicalFrame;
}

bool FitToScreen(QWidget* window) {
    const QMargins margins = FrameMarginsOf(window);
    const QRect available = AvailableArea(window);
    const QRect frame = window->geometry().marginsAdded(margins);
    // A window that is neither placed by the program nor a dialog goes where the window manager
    // puts it; only its size is the program's to fit.
    const bool placed = window->testAttribute(Qt::WA_Moved) || qobject_cast<const QDialog*>(window);
    if (!placed && Fits(frame.size(), available)) return false;
    const QSize minimumFrame = window->minimumSize().grownBy(margins);
    return Apply(window, FitFrame(available, frame, minimumFrame), margins);
}

bool CentreOnScreen(QWidget* window, const QSize& clientSize) {
    const QMargins margins = FrameMarginsOf(window);
    const QRect available = AvailableArea(window);
    const QSize minimumFrame = window->minimumSize().grownBy(margins);
    return Apply(window, FitFrame(available, CentredFrame(available, clientSize, margins), minimumFrame),
                 margins);
}

void InstallScreenFit() {
    static const char* const kInstalled = "pellinvaleScreenFit";
    if (!qApp || qApp->property(kInstalled).toBool()) return;
    qApp->setProperty(kInstalled, true);
    qApp->installEventFilter(new ScreenFitFilter(qApp));
}
