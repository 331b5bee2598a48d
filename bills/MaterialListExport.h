#pragma once

// The workbook exports of the two material lists: each copies its list grid cell by cell into a
// new workbook through CExcelAutomation, with the merged title, borders, column widths and row
// heights of its own. Headless: they read only the grid model, so tests and the page share them.
//
// `step` is called before every grid row and every cell; when it returns false the export stops
// there and saves the workbook as far as it was written (the page passes ExportProgress::Step).
// The result says whether the workbook was written at `path`; on false an older file there is
// left as it was. Quantities, prices and amounts become number cells that show as the list shows
// them (see CExcelAutomation); every other text stays text.

#include <QString>
#include <functional>

class GridModel;

using ExportStepFunction = std::function<bool()>;

bool ExportAuxMaterialList(const GridModel& grid, const QString& path, const ExportStepFunction& step);
// `showLoss` off hides the loss column (worksheet column 6).
bool ExportMainMaterialList(const GridModel& grid, const QString& path, bool showLoss,
                            const ExportStepFunction& step);

// A cell's label: the text before its first ":" (else before its first "："), without blanks;
// empty when it has neither.
QString CellLabel(const QString& text);
