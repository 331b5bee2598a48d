#pragma once

// Writes a grid into an .xlsx workbook of one sheet, as the grid shows it: every row (the fixed
// header rows included) and every column after the fixed ones, so that grid column fixedCols()
// becomes column A. Texts go in as text, never as formulas or numbers; merged areas, column widths,
// row heights, hidden rows and columns, fills, fonts, alignment, wrapping and the grid lines (as
// thin borders) come along. Images stay out.

#include <QString>

class GridModel;

// Writes the workbook to a temporary file beside `path` and renames it over `path` once it is
// complete; false, and no file left behind, when the workbook cannot be written.
bool ExportGridToExcel(const GridModel& model, const QString& path);

// Column width in the sheet's character units for a width in pixels (0 for a hidden column).
double ExcelColumnWidth(int pixels);
// Row height in points for a height in pixels (96 pixels per inch).
double ExcelRowHeight(int pixels);
