/*
 * Applies each edit to two grids that show the same budget rows, the table and the detail grid.
 * Callers count rows as the table does, and the detail grid's rows are reached by adding
 * kDetailOffset. Either grid may be absent, and the detail grid takes only columns up to
 * BudgetCol::kLastMirrored. Most edits go through ForSides, which applies these rules;
 * GridWriteBatch switches redrawing off around a group of edits.
 */
#include "table/BudgetGridMirror.h"

#include <algorithm>

#include "grid/CGrid1.h"
#include "table/RowHeightCache.h"

// Calls `fn` for the table first and then for the detail grid, each time with the row offset and
// the columns to use there. A range that runs past kLastMirrored is cut for the detail grid, and
// one that starts past it skips that grid. Row operations pass columns 0, 0 and ignore them. `fn`
// can run twice, so it is not forwarded as an rvalue.
template <typename Fn>
void BudgetGridMirror::ForSides(Side side, int col1, int col2, Fn&& fn) {
    if (m_table && side != Side::Detail) fn(*m_table, 0, col1, col2);
    const int lastDetailCol = std::min(col2, BudgetCol::kLastMirrored);
    if (m_detail && side != Side::Table && col1 <= lastDetailCol)
        fn(*m_detail, kDetailOffset, col1, lastDetailCol);
}

void BudgetGridMirror::InsertRow(int g, int height) {
    ForSides(Side::Both, 0, 0, [&](CGrid1& grid, int offset, int, int) {
        grid.InsertRows(g + offset, 1);
        // The height is set after the insertion, when the index names the new row; before it, the
        // row that was there would be resized. A negative height sets none.
        if (height >= 0) grid.SetRowHeight(g + offset, height);
    });
}

void BudgetGridMirror::RemoveRow(int g) {
    ForSides(Side::Both, 0, 0, [&](CGrid1& grid, int offset, int, int) { grid.RemoveRow(g + offset); });
}

void BudgetGridMirror::RemoveRows(int g, int count) {
    ForSides(Side::Both, 0, 0, [&](CGrid1& grid, int offset, int, int) { grid.RemoveRows(g + offset, count); });
}

void BudgetGridMirror::SetText(int g, int col, const QString& text) {
    ForSides(Side::Both, col, col,
             [&](CGrid1& grid, int offset, int, int) { grid.SetCellText(g + offset, col, text); });
}

void BudgetGridMirror::SetTableText(int g, int col, const QString& text) {
    if (m_table) m_table->SetCellText(g, col, text);
}

void BudgetGridMirror::SetDetailText(int g, int col, const QString& text) {
    // This bypasses ForSides, so it repeats the column limit that keeps table-only columns out of
    // the detail grid.
    if (m_detail && col <= BudgetCol::kLastMirrored) m_detail->SetCellText(DetailRow(g), col, text);
}

void BudgetGridMirror::SetTexts(int g, const RowTexts& texts, std::initializer_list<int> cols) {
    // A column number is also the index into `texts`, so each entry of `cols` must be valid for
    // both.
    for (int col : cols) SetText(g, col, texts[static_cast<size_t>(col)]);
}

void BudgetGridMirror::SetBackColor(int g, int col1, int col2, quint32 bgr, Side side) {
    ForSides(side, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        grid.EditCells(GridArea{g + offset, c1, g + offset, c2}, [bgr](GridCell& c) { c.setBackColor(bgr); });
    });
}

void BudgetGridMirror::SetAlignment(int g, int col1, int col2, int code, Side side) {
    ForSides(side, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        grid.EditCells(GridArea{g + offset, c1, g + offset, c2}, [code](GridCell& c) { c.alignment = code; });
    });
}

void BudgetGridMirror::SetWrapText(int g, int col1, int col2, bool wrap, Side side) {
    ForSides(side, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        const GridArea area{g + offset, c1, g + offset, c2};
        grid.EditCells(area, [wrap](GridCell& c) { c.wrapText = wrap; });
        // Wrapped text never widens a column.
        if (!wrap) grid.KeepTextWhole(area);
    });
}

void BudgetGridMirror::SetLocked(int g, int col1, int col2, bool locked, Side side) {
    ForSides(side, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        grid.EditCells(GridArea{g + offset, c1, g + offset, c2},
                       [locked](GridCell& c) { c.locked = locked; });
    });
}

void BudgetGridMirror::EditLooks(int g, int col1, int col2,
                                 const std::function<void(GridCell&, int)>& change) {
    // The callback runs over each grid separately, so a mirrored cell's change is made twice. A
    // callback that counts or accumulates would see both passes.
    ForSides(Side::Both, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        grid.EditCells(GridArea{g + offset, c1, g + offset, c2}, change);
    });
}

void BudgetGridMirror::Merge(int g1, int col1, int g2, int col2, Side side) {
    ForSides(side, col1, col2, [&](CGrid1& grid, int offset, int c1, int c2) {
        // Both corners move by the same offset. A merge reaching past kLastMirrored is narrower in
        // the detail grid than in the table.
        grid.Range(g1 + offset, c1, g2 + offset, c2).Merge();
    });
}

void BudgetGridMirror::AutoFitRow(int g) {
    ForSides(Side::Both, 0, 0, [&](CGrid1& grid, int offset, int, int) {
        // The shared height cache does the fitting when there is one; otherwise the grid measures
        // the row itself.
        if (m_heights)
            m_heights->FitRow(grid, g + offset);
        else
            grid.AutoFitRow(g + offset);
    });
}

void BudgetGridMirror::FitRowsIgnoringMergesLater(const std::vector<std::pair<int, int>>& rows) {
    // The measure outlives this call and may outlive the page: it holds its cache itself.
    std::shared_ptr<RowHeightCache> heights = m_heights ? m_heights : std::make_shared<RowHeightCache>();
    ForSides(Side::Both, 0, 0, [&](CGrid1& grid, int offset, int, int) {
        // Capturing the shared pointer by value keeps the cache alive as long as a grid holds the
        // measure. The measure is installed before the rows are queued below.
        grid.SetRowMeasure([heights](const GridModel& model, int row, int skipCol) {
            return heights->HeightIgnoringMerges(model, row, skipCol);
        });
        for (const auto& [g, skipCol] : rows) grid.FitRowLater(g + offset, skipCol);
    });
}

// Only grids that are redrawing now are held. In a nested batch the inner one finds redrawing off
// and holds nothing, so redrawing resumes when the outer batch ends.
GridWriteBatch::GridWriteBatch(const BudgetGridMirror& mirror) {
    CGrid1* grids[2] = {mirror.Table(), mirror.Detail()};
    for (int i = 0; i < 2; ++i) {
        if (grids[i] && grids[i]->GetAutoRedraw()) {
            grids[i]->SetAutoRedraw(false);
            m_held[i] = grids[i];
        }
    }
}

// The held pointers do not own their grids, so both grids must outlive the batch.
GridWriteBatch::~GridWriteBatch() {
    for (CGrid1* grid : m_held) {
        if (grid) grid->SetAutoRedraw(true);
    }
}
