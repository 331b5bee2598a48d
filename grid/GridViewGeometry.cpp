/*
 * Maps between a grid's layout coordinates, as the model measures them, and window coordinates,
 * for one viewport size and scroll position. The constructor measures the fixed rows and columns
 * once; the hit tests and the pane split use those sizes to tell where scrolling begins. The model
 * is held by reference and read again by later calls, so it must outlive the object, and a change
 * to its fixed part calls for a new object.
 */
#include "grid/GridViewGeometry.h"

#include <algorithm>

namespace {

// Rows (or columns) of [first, end) whose span meets [from, to) in layout coordinates, found by
// binary search over the layout so that the work does not grow with the size of the grid.
template <typename TopOf, typename IndexAt>
std::pair<int, int> IndexRange(int first, int end, int from, int to, TopOf topOf, IndexAt indexAt) {
    if (first >= end || from >= to) return {0, 0};
    from = std::max(from, topOf(first));
    to = std::min(to, topOf(end));
    if (from >= to) return {0, 0};
    const int lo = indexAt(from);
    // `to` is exclusive, so its last pixel picks hi, and hi + 1 makes the result half-open again.
    // With rows 20 high, first 1, end 10 and [25, 65), pixels 25 and 64 lie in rows 1 and 3, which
    // gives {1, 4}.
    const int hi = indexAt(to - 1);
    if (lo < 0 || hi < 0) return {0, 0};
    return {std::max(lo, first), std::min(hi + 1, end)};
}

}  // namespace

GridViewGeometry::GridViewGeometry(const GridModel& model, QSize viewport, QPoint scroll)
    : m_model(model), m_viewport(viewport), m_scroll(scroll) {
    m_fixedHeight = model.rowTop(std::min(model.fixedRows(), model.rows()));
    m_fixedWidth = model.colLeft(std::min(model.fixedCols(), model.cols()));
}

// Both sizes include the fixed columns, which therefore cancel out: a total of 1000 in a window of
// 600 leaves 400.
int GridViewGeometry::maxScrollX() const { return std::max(0, m_model.totalWidth() - m_viewport.width()); }

int GridViewGeometry::maxScrollY() const { return std::max(0, m_model.totalHeight() - m_viewport.height()); }

int GridViewGeometry::pageWidth() const { return std::max(1, m_viewport.width() - m_fixedWidth); }

int GridViewGeometry::pageHeight() const { return std::max(1, m_viewport.height() - m_fixedHeight); }

int GridViewGeometry::clientX(int col) const {
    return m_model.colLeft(col) - (col >= m_model.fixedCols() ? m_scroll.x() : 0);
}

int GridViewGeometry::clientY(int row) const {
    return m_model.rowTop(row) - (row >= m_model.fixedRows() ? m_scroll.y() : 0);
}

QRect GridViewGeometry::areaRect(const GridArea& area) const {
    // Measured in layout coordinates: for an area that starts in a fixed column and ends in a
    // scrolling one, the difference of two clientX values would be short by the scroll offset.
    const int width = m_model.colLeft(area.col2 + 1) - m_model.colLeft(area.col1);
    const int height = m_model.rowTop(area.row2 + 1) - m_model.rowTop(area.row1);
    if (width <= 0 || height <= 0) return {};
    return QRect(clientX(area.col1), clientY(area.row1), width, height);
}

int GridViewGeometry::rowAt(int y) const {
    if (y < 0 || y >= m_viewport.height()) return -1;
    if (y < m_fixedHeight) return m_model.rowAtY(y);
    const int row = m_model.rowAtY(y + m_scroll.y());
    return row >= m_model.fixedRows() ? row : -1;
}

int GridViewGeometry::colAt(int x) const {
    if (x < 0 || x >= m_viewport.width()) return -1;
    if (x < m_fixedWidth) return m_model.colAtX(x);
    const int col = m_model.colAtX(x + m_scroll.x());
    return col >= m_model.fixedCols() ? col : -1;
}

std::array<GridViewGeometry::Pane, 4> GridViewGeometry::panes() const {
    const int fixedRows = std::min(m_model.fixedRows(), m_model.rows());
    const int fixedCols = std::min(m_model.fixedCols(), m_model.cols());
    const int fh = std::min(m_fixedHeight, m_viewport.height());
    const int fw = std::min(m_fixedWidth, m_viewport.width());
    const int vw = m_viewport.width();
    const int vh = m_viewport.height();

    auto rowTop = [this](int r) { return m_model.rowTop(r); };
    auto rowAtY = [this](int y) { return m_model.rowAtY(y); };
    auto colLeft = [this](int c) { return m_model.colLeft(c); };
    auto colAtX = [this](int x) { return m_model.colAtX(x); };

    struct Band {
        int first, end, clipFrom, clipTo, shift;
    };
    // A band's shift turns its clip into layout coordinates: with fh 40, vh 300 and a scroll of
    // 100, the second row band covers layout [140, 400).
    const Band rowBands[2] = {{0, fixedRows, 0, fh, 0}, {fixedRows, m_model.rows(), fh, vh, m_scroll.y()}};
    const Band colBands[2] = {{0, fixedCols, 0, fw, 0}, {fixedCols, m_model.cols(), fw, vw, m_scroll.x()}};

    std::array<Pane, 4> out;
    int i = 0;
    for (const Band& rb : rowBands) {
        for (const Band& cb : colBands) {
            Pane& p = out[static_cast<size_t>(i++)];
            // This QRect constructor takes inclusive corners, hence the - 1; a band with clipFrom
            // == clipTo gives an empty rectangle.
            p.clip = QRect(QPoint(cb.clipFrom, rb.clipFrom), QPoint(cb.clipTo - 1, rb.clipTo - 1));
            p.offset = QPoint(-cb.shift, -rb.shift);
            std::tie(p.firstRow, p.endRow) =
                IndexRange(rb.first, rb.end, rb.clipFrom + rb.shift, rb.clipTo + rb.shift, rowTop, rowAtY);
            std::tie(p.firstCol, p.endCol) =
                IndexRange(cb.first, cb.end, cb.clipFrom + cb.shift, cb.clipTo + cb.shift, colLeft, colAtX);
        }
    }
    return out;
}
