#pragma once

// Label bitmaps for the table grid: a short text drawn onto a copy of a shipped bitmap.

#include <QImage>
#include <QPoint>
#include <QString>

// Draws `text` in black with a transparent background onto the bitmap at `sourcePath`, with the
// top left of its line at `origin` and a line height of `fontHeight` pixels, and writes the result
// as a bitmap file of the source's size to `targetPath` (a temporary file renamed over it, so a
// reader never sees half a bitmap). Returns the drawn image; a null image, and no file written,
// when the source cannot be read or the target cannot be written.
//
// Labels are scratch pictures, drawn again whenever they are missing: the file is not forced to
// disk, and each source bitmap is read once per run.
QImage DrawLabelBitmap(const QString& sourcePath, const QString& targetPath, const QString& text,
                       int fontHeight, QPoint origin);
