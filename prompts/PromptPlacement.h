#pragma once

// Where the program's prompts appear: centred over the main window.

#include <QPoint>
#include <QSize>

class QWidget;

// The window a prompt is centred over: the parent's top-level window, else the active window.
QWidget* MainWindowOf(QWidget* parent);

// Top-left position that centres a window of `size` over `main` (over the screen without one).
QPoint CentredOver(const QWidget* main, QSize size);
