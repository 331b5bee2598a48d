#pragma once

// Label bitmaps for the table grid: a short text drawn onto a copy of a shipped bitmap.

#include <QImage>
#include <QPoint>
#include <QString>

// Draws `text` in black with a transparent background onto a copy of the bitmap at `sourcePath`,
// with the top left of its line at `origin` and a line height of `fontHeight` pixels. Returns the
// drawn image, of the source's size in true colour; a null image when the source cannot be read.
//
// Labels live only in memory: the grid that shows them keeps its own copy and nothing outside the
// program reads them, so no file is written. Each source bitmap is read once per run.
QImage DrawLabelBitmap(const QString& sourcePath, const QString& text, int fontHeight, QPoint origin);
// Whether DrawLabelBitmap can draw on the bitmap at `sourcePath` (read once, as there).
bool LabelBackgroundReadable(const QString& sourcePath);
