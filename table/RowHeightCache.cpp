#include "table/RowHeightCache.h"

#include <QHashFunctions>
#include <algorithm>
#include <optional>

#include "grid/CGrid1.h"

namespace {

// Non-empty, and printable ASCII only: drawn in the cell's own font without fallback faces.
bool IsPlainAscii(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    }
    return true;
}

}  // namespace

int RowHeightCache::CellHeight(const GridModel& model, int row, int col, int width) {
    const GridCell& cell = model.cell(row, col);
    // A picture can be replaced under its key: such cells are measured each time.
    if (!cell.imageKey().isEmpty()) return m_painter.textHeight(model, row, col, width);
    const GridFont font = model.effectiveFont(row, col);
    // An unwrapped text is one line whatever the width, and a line of plain ASCII is as tall as
    // any other in the same font: amounts and prices, different in nearly every row, share one.
    const bool plainLine = !cell.wrapText && IsPlainAscii(cell.text);
    const Key key{plainLine ? QString() : cell.text, font.name, qRound(font.size * 100), plainLine ? 0 : width,
                  cell.wrapText, font.bold, plainLine};
    const auto found = m_heights.constFind(key);
    if (found != m_heights.constEnd()) return *found;
    if (m_heights.size() >= kMaxEntries) m_heights.clear();
    const int height = m_painter.textHeight(model, row, col, width);
    m_heights.insert(key, height);
    return height;
}

template <typename AreaOf>
int RowHeightCache::Height(const GridModel& model, int row, AreaOf&& areaOf) {
    if (row < 0 || row >= model.rows()) return 0;
    int height = 0;
    for (int c = 0; c < model.cols(); ++c) {
        if (model.colWidth(c) == 0) continue;
        const std::optional<GridArea> area = areaOf(model, c);
        // An area merged over several rows has no single row to fit; an area is measured once.
        if (!area || area->row1 != area->row2 || area->col1 != c) continue;
        const int width = model.colLeft(area->col2 + 1) - model.colLeft(area->col1);
        height = std::max(height, CellHeight(model, row, c, width));
    }
    return height;
}

void RowHeightCache::FitRow(CGrid1& grid, int row) {
    const int height = Height(grid.Model(), row,
                              [row](const GridModel& model, int c) { return std::optional(model.cellArea(row, c)); });
    if (height > 0) grid.SetRowHeight(row, height);
}

int RowHeightCache::HeightIgnoringMerges(const GridModel& model, int row, int skipCol) {
    return Height(model, row, [row, skipCol](const GridModel&, int c) {
        return c == skipCol ? std::nullopt : std::optional(GridArea{row, c, row, c});
    });
}

void RowHeightCache::FitRowIgnoringMerges(CGrid1& grid, int row, int skipCol) {
    const int height = HeightIgnoringMerges(grid.Model(), row, skipCol);
    if (height > 0) grid.SetRowHeight(row, height);
}
