#pragma once

// Writes the budget into two grids at once: the table grid, where row index i of the budget is
// grid row i + 3, and the detailed bill, where it is row i + 6 (table row g is bill row g + 3).
// Columns 1 to 16 mean the same in both; column 17 exists only in the table. Every call takes a
// table grid row; either grid may be missing, and calls on a missing grid do nothing.

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "table/BudgetTexts.h"

class CGrid1;
class RowHeightCache;
class GridCell;

class BudgetGridMirror {
public:
    static constexpr int kTableFirstRow = 3;  // table grid row of budget row 0
    static constexpr int kDetailOffset = 3;   // detailed-bill row = table row + this

    // Which grid a call writes.
    enum class Side { Both, Table, Detail };

    // `heights`, when given, remembers text heights for AutoFitRow across operations.
    BudgetGridMirror(CGrid1* table, CGrid1* detail, std::shared_ptr<RowHeightCache> heights = nullptr)
        : m_table(table), m_detail(detail), m_heights(std::move(heights)) {}

    CGrid1* Table() const { return m_table; }
    CGrid1* Detail() const { return m_detail; }

    void InsertRow(int g, int height = -1);
    void RemoveRow(int g);
    void RemoveRows(int g, int count);

    // Text of a cell in both grids (the bill only for columns up to 16).
    void SetText(int g, int col, const QString& text);
    void SetTableText(int g, int col, const QString& text);
    void SetDetailText(int g, int col, const QString& text);
    void SetTexts(int g, const RowTexts& texts, std::initializer_list<int> cols);

    // Looks of the columns col1..col2 of row g; in the bill clipped to column 16.
    void SetBackColor(int g, int col1, int col2, quint32 bgr, Side side = Side::Both);
    void SetAlignment(int g, int col1, int col2, int code, Side side = Side::Both);
    void SetWrapText(int g, int col1, int col2, bool wrap, Side side = Side::Both);
    void SetLocked(int g, int col1, int col2, bool locked, Side side = Side::Both);
    // Any looks of the columns col1..col2 of row g in one pass per grid: `change` gets each cell
    // and its column. It must not change texts, wrapping or fonts (see CGrid1::KeepTextWhole).
    void EditLooks(int g, int col1, int col2, const std::function<void(GridCell& cell, int col)>& change);
    // Merges rows g1..g2 over col1..col2.
    void Merge(int g1, int col1, int g2, int col2, Side side = Side::Both);
    // Fits the row's height to its texts in both grids.
    void AutoFitRow(int g);
    // Fits each (row g, skipCol)'s height as AutoFitRow would if none of its cells were merged,
    // leaving out column skipCol (-1: none); each grid does it only once the row's height is
    // needed there (painted, printed, exported or scrolled into view).
    void FitRowsIgnoringMergesLater(const std::vector<std::pair<int, int>>& rows);

private:
    int DetailRow(int g) const { return g + kDetailOffset; }
    // Calls fn(grid, row offset, first column, last column) for each grid of the side that holds
    // part of the columns.
    template <typename Fn>
    void ForSides(Side side, int col1, int col2, Fn&& fn);

    CGrid1* m_table;
    CGrid1* m_detail;
    std::shared_ptr<RowHeightCache> m_heights;
};

// Holds back repainting and scroll-bar updates of both grids while one operation writes many
// cells; the grids catch up once when it ends. Grids that were already held stay held.
class GridWriteBatch {
public:
    explicit GridWriteBatch(const BudgetGridMirror& mirror);
    ~GridWriteBatch();
    GridWriteBatch(const GridWriteBatch&) = delete;
    GridWriteBatch& operator=(const GridWriteBatch&) = delete;

private:
    CGrid1* m_held[2] = {nullptr, nullptr};
};
