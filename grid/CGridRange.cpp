/*
 * Applies one change to a rectangle of cells. The corners are put in order on construction, and
 * the setters hand a small function to ForEachCell, which runs it on the cells that exist. Merge
 * and Clear pass the whole rectangle to the grid instead.
 */
#include "grid/CGridRange.h"

#include <algorithm>

#include "grid/CGrid1.h"

CGridRange::CGridRange(CGrid1* grid, int row1, int col1, int row2, int col2)
    : m_grid(grid), m_area(GridArea{row1, col1, row2, col2}.normalized()) {}

void CGridRange::ForEachCell(const std::function<void(GridCell&)>& change) {
    if (!m_grid) return;
    // The rectangle is cut to the grid at each call, so it may reach outside: rows -1 to 99 on a
    // grid of 10 rows visit rows 0 to 9.
    const int lastRow = std::min(m_area.row2, m_grid->GetRows() - 1);
    const int lastCol = std::min(m_area.col2, m_grid->GetCols() - 1);
    for (int r = std::max(m_area.row1, 0); r <= lastRow; ++r) {
        for (int c = std::max(m_area.col1, 0); c <= lastCol; ++c) {
            if (GridCell* cell = m_grid->CellForEdit(r, c)) change(*cell);
        }
    }
}

void CGridRange::SetLocked(bool locked) {
    ForEachCell([&](GridCell& c) { c.locked = locked; });
}

void CGridRange::SetBackColor(quint32 bgr) {
    ForEachCell([&](GridCell& c) { c.setBackColor(bgr); });
}

void CGridRange::SetForeColor(quint32 bgr) {
    ForEachCell([&](GridCell& c) { c.setForeColor(bgr); });
}

void CGridRange::SetAlignment(int code) {
    ForEachCell([&](GridCell& c) { c.alignment = code; });
}

void CGridRange::SetWrapText(bool wrap) {
    ForEachCell([&](GridCell& c) { c.wrapText = wrap; });
    // Called once after the loop, when all cells have their new setting, rather than once per
    // cell.
    if (m_grid) m_grid->KeepTextWhole(m_area);
}

void CGridRange::SetFontName(const QString& name) {
    ForEachCell([&](GridCell& c) { c.setFontName(name); });
    if (m_grid) m_grid->KeepTextWhole(m_area);
}

void CGridRange::SetFontSize(float points) {
    ForEachCell([&](GridCell& c) { c.setFontSize(points); });
    if (m_grid) m_grid->KeepTextWhole(m_area);
}

void CGridRange::SetFontBold(bool bold) {
    ForEachCell([&](GridCell& c) { c.setFontBold(bold); });
    if (m_grid) m_grid->KeepTextWhole(m_area);
}

void CGridRange::Merge() {
    if (m_grid) m_grid->MergeCells(m_area);
}

void CGridRange::Clear() {
    if (m_grid) m_grid->ClearCells(m_area);
}
