#pragma once

// The detailed bill's grid as the bill-list page shows it before the budget has rows: 17 columns,
// six header rows (a hidden row for the project name, the title, two rows of project fields and
// two rows of column captions) and three foot rows (price per square metre, project total,
// signatures). The header rows are the grid's fixed rows. The budget table inserts its rows
// between them, so that budget row i is bill row i + 6 and the foot rows always follow the last
// item row.
//
// The two summary foot lines are written by the budget table after every change and by the
// bill-list page when it shows the bill, both through WriteDetailSummaryLines, so that their text
// is assembled in one place.

#include <QString>
#include <array>

class CGrid1;

constexpr int kDetailBillCols = 17;
constexpr int kDetailBillHeaderRows = 6;
constexpr int kDetailBillFootRows = 3;

// Lays the grid out from scratch (any earlier content is dropped), with the foot rows showing a
// total of 0.
void LayoutDetailBillGrid(CGrid1& grid);

// Ends a bill that has six header rows with its three foot rows: the grid keeps rows 0 to 5 and
// gets rows 6, 7 and 8, each merged over columns 1 to `lastCol`, 30 pixels high, holding the three
// texts in column 1. Used by the detailed bill and the auxiliary-material list.
void WriteBillFootRows(CGrid1& grid, int lastCol, const std::array<QString, 3>& texts);

// The title rows every bill starts with: row 0 hidden (its cell (0, 1) carries the project name
// for the print header and the workbooks, "新工程" until a project names it), row 1 the title "新工程" merged over columns 1 to lastCol,
// bold 13-point 微软雅黑, centred, 35 pixels high.
void LayoutBillTitleRows(CGrid1& grid, int lastCol);

// Rewrites the first two foot lines of the detailed bill (grid rows rows - 3 and rows - 2): the
// price per square metre and the project total split into materials (total - labour) and labour.
// Both rows are white. A grid too short to have foot rows below its header is left as it is.
void WriteDetailSummaryLines(CGrid1& grid, double pricePerSquareMetre, double total, double labor);

// Grid rows of the foot lines for a budget of `budgetRows` rows.
constexpr int DetailPriceRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows; }
constexpr int DetailTotalRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows + 1; }
constexpr int DetailSignatureRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows + 2; }
