#include "prompts/CMaskWindow.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kShownAlpha = 150;

// A child laid over the whole owner and kept on top of its other children: the dimming is
// drawn by the owner's own painting, so it needs no window-system support for translucency.
class MaskLayer : public QWidget {
public:
    MaskLayer(QWidget* owner, const QColor& fill) : QWidget(owner), m_fill(fill) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(owner->rect());
        owner->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

private:
    QColor m_fill;
};

}  // namespace

CMaskWindow::~CMaskWindow() { Hide(); }

bool CMaskWindow::Show(QWidget* owner) {
    if (!owner) return false;
    Hide();
    m_color = Qt::black;
    m_alpha = kShownAlpha;
    QColor fill = m_color;
    fill.setAlpha(m_alpha);
    m_window = new MaskLayer(owner, fill);
    m_window->raise();
    m_window->show();
    return true;
}

void CMaskWindow::Hide() { delete m_window; }
