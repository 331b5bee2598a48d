/*
 * Works out where a prompt goes, falling back from the main window to the primary screen's
 * available area, then to the origin.
 */
#include "prompts/PromptPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

QWidget* MainWindowOf(QWidget* parent) {
    if (parent) return parent->window();
    return QApplication::activeWindow();
}

QPoint CentredOver(const QWidget* main, QSize size) {
    if (main) {
        // For a window at x 100, 1015 wide, a 415 wide prompt lands at 100 + 600 / 2 = 400.
        return QPoint(main->x() + (main->width() - size.width()) / 2,
                      main->y() + (main->height() - size.height()) / 2);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return QPoint(area.x() + (area.width() - size.width()) / 2,
                  area.y() + (area.height() - size.height()) / 2);
}
