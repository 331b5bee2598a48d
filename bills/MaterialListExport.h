#pragma once

// The workbook exports of the two material lists: each copies its list grid cell by cell into a
// new workbook through CExcelAutomation, with the merged title, borders, column widths and row
// heights of its own. Headless: they read only the grid model, so tests and the page share them.
//
// `step` is called before every grid row and every cell; when it returns false the export stops
// there and saves the workbook as far as it was written (the page passes ExportProgress::Step).
// The result says whether the workbook was written at `path`; on false an older file there is
// left as it was.

#include <QString>
#include <functional>

class GridModel;

using ExportStepFunction = std::function<bool()>;

bool ExportAuxMaterialList(const GridModel& grid, const QString& path, const ExportStepFunction& step);
// `showLoss` off hides the loss column (worksheet column 6).
bool ExportMainMaterialList(const GridModel& grid, const QString& path, bool showLoss,
                            const ExportStepFunction& step);

// The text a list cell is written with: an amount (a currency sign, "¥" or "￥", followed by a
// number) loses its sign; every other text stays as it is.
QString ExportedCellText(const QString& text);
// A cell's label: the text before its first ":" (else before its first "："), without blanks;
// empty when it has neither.
QString CellLabel(const QString& text);
