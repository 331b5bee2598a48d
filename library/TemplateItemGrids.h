#pragma once

// The two grids that show one construction item of a template: the item grid (category, name,
// unit, loss, description and the three unit prices) and the material grid (a header row and up
// to 29 material rows). The start page previews an item in them; the template item editor edits
// one in the same layout.

#include <QString>

#include "core/Records.h"

class CGrid1;

constexpr int kMaterialGridLastRow = 30;
constexpr int kMaterialGridColumns = 12;

// 6 x 6 cells, row 0 and column 0 hidden: labels, merges and the locked label cells.
void SetUpItemGrid(CGrid1& grid);
// 31 x 12 cells, row 0 and column 0 hidden, row 1 the locked header.
void SetUpMaterialGrid(CGrid1& grid);
// Loads the five images of the material grid ("Choose", "Choose_No", "car", "carNo", "del")
// from the icon folder of `programDir`; a missing file leaves its key without a picture.
void LoadMaterialGridImages(CGrid1& grid, const QString& programDir);

// Writes the values of an item into the item grid (labels stay) and fits its rows.
void WriteItemGrid(CGrid1& grid, const ConstructionItem& item);
// Fits each row of the item grid to its wrapped texts, no lower than a grid's default row, so a
// long description shows whole lines; the grid scrolls when the rows outgrow it.
void FitItemGridRows(CGrid1& grid);
// Gives the item grid the height its rows take, at least `minHeight`, and lets the material grid
// below it begin `gap` pixels lower and end at `materialBottom`; both keep their left edge and
// width. The material grid keeps room for a few rows; beyond that the item grid scrolls.
void StackItemGrids(CGrid1& itemGrid, CGrid1& materialGrid, int minHeight, int gap, int materialBottom);
// Writes one material into row `row` of the material grid.
void WriteMaterialGridRow(CGrid1& grid, int row, const MaterialLine& line);
// Centres and wraps the cells of a material row and fits its height (at least 25 pixels).
void FitMaterialGridRow(CGrid1& grid, int row);
// Empties row `row` of the material grid: empty texts and "carNo" in the last image column.
void ClearMaterialGridRow(CGrid1& grid, int row);
