#pragma once

// The window-manager hints that make the progress strip a helper of the main window rather than
// a window of its own: no taskbar or pager entry, and kept above the windows it lies over. Qt
// has no flag for the first two, so on X they are set as _NET_WM_STATE atoms before the window
// is first mapped (Qt keeps atoms that are already there when it adds its own). Elsewhere
// (offscreen, Wayland) there is no such property and nothing happens.

class QWidget;

void MarkAsStripWindow(QWidget* window);
