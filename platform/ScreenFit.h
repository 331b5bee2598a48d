#pragma once

// Keeps every top-level window on the screen: inside the screen's available area (the screen
// less its panels), title bar included. Where a window goes is a pure function of that area and
// the frame the window wants, so tests check it without a display; the functions below apply it
// to a widget, and InstallScreenFit applies it to every window and dialog as it is shown,
// the framework's own dialogs (file, print, print preview) included.
//
// A frame that fits keeps its size and moves no more than it must; a window larger than the area
// opens maximized at the available size when it can shrink that far; one that cannot keeps its
// size with its title bar on the screen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

struct FramePlacement {
    QRect frame;             // the window's outer rectangle, title bar and borders included
    bool maximized = false;  // the window takes the whole available area
};

// `frame` is where the window wants to be; `minimumFrame` the smallest frame it can take.
FramePlacement FitFrame(const QRect& available, const QRect& frame, const QSize& minimumFrame);

// The frame of a window with a client area of `clientSize`, centred in `available`.
QRect CentredFrame(const QRect& available, const QSize& clientSize, const QMargins& frameMargins);

// The window manager's frame around a top-level window: its own once it has one, else that of
// another window on screen, else a typical title bar and border.
QMargins FrameMarginsOf(const QWidget* window);

// Fits a top-level window to the available area of its screen. Returns true when it was maximized.
bool FitToScreen(QWidget* window);

// Gives a hidden top-level window a client area of `clientSize` centred on its screen, then fits
// it. Returns true when it was maximized.
bool CentreOnScreen(QWidget* window, const QSize& clientSize);

// Fits every ordinary window and dialog when the program shows it; once per application.
void InstallScreenFit();
