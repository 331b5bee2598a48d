/*
 * Maps the header fields of the bills to grid cells and uses that map to write labels, find cells
 * and read values; it also locks the item and foot rows. The detailed bill has its own column
 * layout, while the two lists share one. Writes and locks are checked against the grid's size
 * first, so a short grid is changed only where it has the cells.
 */
#include "table/BillHeaderCells.h"

#include <algorithm>

#include "grid/CGrid1.h"
#include "grid/GridModel.h"

namespace {

// Rows and columns count from 0. Both tables keep the same field order and rows and differ only in
// columns: 1, 5 and 12 here, 1, 4 and 7 for the lists.
constexpr std::array<BillHeaderCell, 6> kDetailBillCells{{
    {"项目地址:", 2, 1, HeaderSlot::Address},
    {"客户姓名:", 3, 1, HeaderSlot::Customer},
    {"居室户型:", 2, 5, HeaderSlot::Model},
    {"建筑面积:", 3, 5, HeaderSlot::Area},
    {"设计师:", 2, 12, HeaderSlot::Designer},
    {"造价员:", 3, 12, HeaderSlot::CostClerk},
}};

constexpr std::array<BillHeaderCell, 6> kListCells{{
    {"项目地址:", 2, 1, HeaderSlot::Address},
    {"客户姓名:", 3, 1, HeaderSlot::Customer},
    {"居室户型:", 2, 4, HeaderSlot::Model},
    {"建筑面积:", 3, 4, HeaderSlot::Area},
    {"设计师:", 2, 7, HeaderSlot::Designer},
    {"造价员:", 3, 7, HeaderSlot::CostClerk},
}};

constexpr BillHeaderCell kTitleCell{"", kBillTitleRow, kBillTitleCol, HeaderSlot::Name};

bool HoldsCell(const CGrid1& grid, int row, int col) {
    return row >= 0 && col >= 0 && row < grid.GetRows() && col < grid.GetCols();
}

void SetTextIfPresent(CGrid1& grid, int row, int col, const QString& text) {
    if (HoldsCell(grid, row, col)) {
        grid.Cell(row, col).SetText(text);
    }
}

void ResetTitleCells(CGrid1& grid, BillKind kind) {
    SetTextIfPresent(grid, 1, 1, QStringLiteral("新工程"));
    WriteBillHeaderLabels(grid, kind);
}

// Rows firstRow..lastRow in columns 1 to cols - 1; a range that ends above its start (a grid too
// short for it) is left out rather than turned round into the header rows.
void SetRowsLocked(CGrid1& grid, int firstRow, int lastRow, bool locked) {
    const int lastCol = grid.GetCols() - 1;
    // Clipping comes before the test below, so a last row beyond the grid shortens the range
    // instead of cancelling it.
    lastRow = std::min(lastRow, grid.GetRows() - 1);
    if (firstRow < 0 || lastRow < firstRow || lastCol < 1) {
        return;
    }
    grid.Range(firstRow, 1, lastRow, lastCol).SetLocked(locked);
}

// The foot lines' column 1; a grid too short to have foot rows below its header keeps its locks.
void SetFootCellsLocked(CGrid1& grid, int count, int firstItemRow, bool locked) {
    const int rows = grid.GetRows();
    for (int i = 1; i <= count; ++i) {
        // Foot rows are counted from the bottom. With 6 rows, a count of 3 and first item row 4,
        // rows 5 and 4 are set and row 3 is left alone because it belongs to the header.
        if (rows - i >= firstItemRow && HoldsCell(grid, rows - i, 1)) {
            grid.Cell(rows - i, 1).SetLocked(locked);
        }
    }
}

}  // namespace

const std::array<BillHeaderCell, 6>& BillHeaderCells(BillKind kind) {
    return kind == BillKind::DetailBill ? kDetailBillCells : kListCells;
}

BillHeaderCell FindBillHeaderCell(BillKind kind, const QString& label) {
    for (const BillHeaderCell& cell : BillHeaderCells(kind)) {
        if (QString::fromUtf8(cell.label) == label) {
            return cell;
        }
    }
    // Row -1 marks "not found". The slot is still HeaderSlot::Name, so callers must test the row
    // and not the slot.
    return {"", -1, -1, HeaderSlot::Name};
}

std::optional<BillHeaderCell> BillHeaderCellAt(BillKind kind, int row, int col) {
    // The title is not among the six labelled cells and needs its own test.
    if (row == kTitleCell.row && col == kTitleCell.col) return kTitleCell;
    for (const BillHeaderCell& cell : BillHeaderCells(kind)) {
        if (cell.row == row && cell.col == col) return cell;
    }
    return std::nullopt;
}

QString BillHeaderValue(const GridModel& grid, const BillHeaderCell& cell) {
    // Works on a copy, so removing the label leaves the grid's cell as it was.
    QString text = grid.cell(cell.row, cell.col).text;
    text.remove(QString::fromUtf8(cell.label));
    return text;
}

void WriteBillHeaderLabels(CGrid1& grid, BillKind kind) {
    for (const BillHeaderCell& cell : BillHeaderCells(kind)) {
        SetTextIfPresent(grid, cell.row, cell.col, QString::fromUtf8(cell.label));
    }
}

// All three parameters have the same type and UnlockBillCells takes the detailed bill first, so a
// call with swapped grids still compiles and writes labels into the wrong columns.
void ResetBillTitleCells(CGrid1& auxList, CGrid1& mainList, CGrid1& detailBill) {
    ResetTitleCells(auxList, BillKind::AuxList);
    ResetTitleCells(mainList, BillKind::MainList);
    ResetTitleCells(detailBill, BillKind::DetailBill);
}

void SetBillItemCellsLocked(CGrid1& grid, BillKind kind, bool locked) {
    // In a grid of 20 rows the main list has foot rows 18 and 19 and item rows 5 to 17; the other
    // bills have foot rows 17 to 19 and item rows 4 to 16. The foot count and the row subtracted
    // for the last item must change together.
    if (kind == BillKind::MainList) {
        SetFootCellsLocked(grid, 2, 5, locked);
        SetRowsLocked(grid, 5, grid.GetRows() - 3, locked);
        return;
    }
    SetFootCellsLocked(grid, 3, 4, locked);
    SetRowsLocked(grid, 4, grid.GetRows() - 4, locked);
}

void UnlockBillCells(CGrid1& detailBill, CGrid1& auxList, CGrid1& mainList) {
    SetBillItemCellsLocked(detailBill, BillKind::DetailBill, false);
    SetBillItemCellsLocked(auxList, BillKind::AuxList, false);
    SetBillItemCellsLocked(mainList, BillKind::MainList, false);
}
