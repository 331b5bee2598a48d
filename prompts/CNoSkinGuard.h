#pragma once

// Keeps one window out of the skin for the guard's lifetime: while it carries the no-skin
// property, dsSkinWindow leaves it with the platform look. A window that carried the property
// already keeps it when the guard ends.

#include <QPointer>

class QWidget;

class CNoSkinGuard {
public:
    explicit CNoSkinGuard(QWidget* window);
    ~CNoSkinGuard();
    CNoSkinGuard(const CNoSkinGuard&) = delete;
    CNoSkinGuard& operator=(const CNoSkinGuard&) = delete;

private:
    QPointer<QWidget> m_window;  // the window whose property this guard set, if any
};
