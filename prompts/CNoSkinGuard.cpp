/*
 * Marks a window with the no-skin property for the guard's lifetime; a null or already marked
 * window is left untouched.
 */
#include "prompts/CNoSkinGuard.h"

#include <QVariant>
#include <QWidget>

#include "skin/Skin.h"

CNoSkinGuard::CNoSkinGuard(QWidget* window) {
    if (!window || window->property(kNoSkinProperty).isValid()) return;
    window->setProperty(kNoSkinProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
    m_window = window;
}

CNoSkinGuard::~CNoSkinGuard() {
    if (m_window) m_window->setProperty(kNoSkinProperty, QVariant());
}
