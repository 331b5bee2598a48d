#pragma once

// The project header cells of the three bill grids, kept in one table: the title cell (1, 1) and
// the six labelled cells of rows 2 and 3, each holding its label followed by its value
// ("项目地址:" and the address). The cover page of a print, the reset of the labels, the start
// page and the bill-list page all place their texts through this table.

#include <QString>
#include <array>
#include <optional>

class CGrid1;
class GridModel;

enum class BillKind { DetailBill, AuxList, MainList };

// What a header cell shows: the project name or a labelled field of the project header (设计师 and
// 造价员 are the head's writer and contact-phone fields).
enum class HeaderSlot { Name, Address, Customer, Model, Area, Designer, CostClerk };

struct BillHeaderCell {
    const char* label;  // UTF-8, with its colon; empty for the title
    int row;
    int col;
    HeaderSlot slot;
};

// Every bill shows the project name in its visible title (1, 1) and in the hidden cell (0, 1)
// that printing and the exports read.
constexpr int kBillNameRow = 0;
constexpr int kBillTitleRow = 1;
constexpr int kBillTitleCol = 1;

// The six labelled cells in cover order: 项目地址:, 客户姓名:, 居室户型:, 建筑面积:, 设计师:, 造价员:.
const std::array<BillHeaderCell, 6>& BillHeaderCells(BillKind kind);

// The cell that carries `label` (with its colon) in `kind`; row -1 when the bill has none.
BillHeaderCell FindBillHeaderCell(BillKind kind, const QString& label);

// The title or labelled header cell anchored at (row, col) of `kind`; none for any other cell.
std::optional<BillHeaderCell> BillHeaderCellAt(BillKind kind, int row, int col);

// A header value: the cell's text with every occurrence of its label removed.
QString BillHeaderValue(const GridModel& grid, const BillHeaderCell& cell);

// Writes the six bare labels into their cells of one bill; a grid too small for a cell leaves it out.
void WriteBillHeaderLabels(CGrid1& grid, BillKind kind);

// Writes "新工程" into cell (1, 1) and the six bare labels into their cells, for the auxiliary
// list, the main-material list and the detailed bill in this order. A grid too small for a cell
// leaves that cell out.
void ResetBillTitleCells(CGrid1& auxList, CGrid1& mainList, CGrid1& detailBill);

// Locks or unlocks the item rows and foot lines of one bill, the cells that only the program
// writes while the bill is shown: the detailed bill and the auxiliary list rows 4 to rows - 4 in
// columns 1 to cols - 1 and column 1 of their three foot rows, the main list rows 5 to rows - 3
// and column 1 of its two foot rows. Ranges are clipped to the grid and a foot cell above the
// first item row is left out, so a grid with fewer rows than a range needs keeps its header.
void SetBillItemCellsLocked(CGrid1& grid, BillKind kind, bool locked);

// Marks the user's cells of the three bills editable again: the foot lines and the item rows of
// the detailed bill and the auxiliary list (rows 4 to rows - 4, and the three foot rows' column 1),
// the main list's rows 5 to rows - 3 and its two foot rows' column 1. Ranges are clipped to the
// grid: a grid with fewer rows than a range needs is left as it is.
void UnlockBillCells(CGrid1& detailBill, CGrid1& auxList, CGrid1& mainList);
