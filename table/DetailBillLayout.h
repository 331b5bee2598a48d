#pragma once

// The detailed bill's grid as the bill-list page shows it before the budget has rows: 17 columns,
// six header rows (a hidden row for the project name, the title, two rows of project fields and
// two rows of column captions) and three foot rows (price per square metre, project total,
// signatures). The budget table inserts its rows between them, so that budget row i is bill row
// i + 6 and the foot rows always follow the last item row.

class CGrid1;

constexpr int kDetailBillCols = 17;
constexpr int kDetailBillHeaderRows = 6;
constexpr int kDetailBillFootRows = 3;

// Lays the grid out from scratch (any earlier content is dropped), with the foot rows showing a
// total of 0.
void LayoutDetailBillGrid(CGrid1& grid);

// Grid rows of the foot lines for a budget of `budgetRows` rows.
constexpr int DetailPriceRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows; }
constexpr int DetailTotalRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows + 1; }
constexpr int DetailSignatureRow(int budgetRows) { return budgetRows + kDetailBillHeaderRows + 2; }
