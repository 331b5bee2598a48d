#pragma once

// A dark, translucent layer over an owner window's client area while the owner is busy. Mouse
// input passes through it; it touches no other window. Its window exists only between Show()
// and Hide().

#include <QColor>
#include <QPointer>

class QWidget;

class CMaskWindow {
public:
    CMaskWindow() = default;
    ~CMaskWindow();
    CMaskWindow(const CMaskWindow&) = delete;
    CMaskWindow& operator=(const CMaskWindow&) = delete;

    // Lays the layer over `owner`; false for a null owner.
    bool Show(QWidget* owner);
    // Removes the layer; nothing happens when none is shown.
    void Hide();

    // The layer while it is shown, else null.
    QWidget* Window() const { return m_window; }

    QColor m_color = Qt::black;
    int m_alpha = 100;  // of 255; Show() uses 150

private:
    QPointer<QWidget> m_window;
};
