#include "grid/GridModel.h"

#include <algorithm>

namespace {

const GridCell kBlankCell{};

}  // namespace

GridArea GridArea::normalized() const {
    return GridArea{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

int GridPageSetup::option(GridPrintOption id) const {
    auto it = options.find(static_cast<int>(id));
    return it == options.end() ? defaultOption(id) : it->second;
}

int GridPageSetup::defaultOption(GridPrintOption id) {
    switch (id) {
        case GridPrintOption::GridLines:
        case GridPrintOption::CellColours:
        case GridPrintOption::Images:
        case GridPrintOption::FixedCols:
        case GridPrintOption::Orientation:
            return 1;
        default:
            return 0;
    }
}

int GridPageSetup::lastPrintedRow(int rows) const {
    if (rows <= 0) return -1;
    if (printRowLimit < 0 || printRowLimit >= rows) return rows - 1;
    return printRowLimit;
}

QString GridPageSetup::expandPageFields(const QString& text, int page, int pageCount) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] != u'&' || (next != u'P' && next != u'N' && next != u'&')) {
            out += text[i];
            continue;
        }
        if (next == u'P') out += QString::number(page);
        if (next == u'N') out += QString::number(pageCount);
        if (next == u'&') out += u'&';
        ++i;  // the field's letter is used up
    }
    return out;
}

GridModel::GridModel(int rows, int cols) {
    setCols(cols);
    setRows(rows);
}

void GridModel::setRows(int count) {
    count = std::max(count, 0);
    if (count > rows()) {
        insertRows(rows(), count - rows());
        return;
    }
    if (count == rows()) return;
    m_rows.resize(count);
    clipMergesToShape();
    invalidateRowGeometry();
}

void GridModel::setCols(int count) {
    count = std::max(count, 0);
    if (count == cols()) return;
    m_colWidths.resize(count, kDefaultColWidth);
    for (Row& row : m_rows) {
        if (!row.cells.empty()) row.cells.resize(count);
    }
    clipMergesToShape();
    invalidateColGeometry();
}

void GridModel::insertRows(int row, int count) {
    if (count <= 0) return;
    row = std::clamp(row, 0, rows());
    m_rows.insert(m_rows.begin() + row, static_cast<size_t>(count), Row{{}, m_defaultRowHeight});
    for (GridArea& a : m_merges) {
        if (row <= a.row1) {
            a.row1 += count;
            a.row2 += count;
        } else if (row <= a.row2) {
            a.row2 += count;
        }
    }
    invalidateRowGeometry();
    invalidateMergeIndex();
}

void GridModel::removeRow(int row) { removeRows(row, 1); }

void GridModel::removeRows(int row, int count) {
    if (row < 0 || row >= rows() || count <= 0) return;
    count = std::min(count, rows() - row);
    const int last = row + count - 1;
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    // Each area loses the removed rows it held and moves up by those above it.
    for (GridArea& a : m_merges) {
        const int removedAbove = std::clamp(a.row1 - row, 0, count);
        const int removedInside = std::max(0, std::min(last, a.row2) - std::max(row, a.row1) + 1);
        a.row1 -= removedAbove;
        a.row2 -= removedAbove + removedInside;
    }
    std::erase_if(m_merges, [](const GridArea& a) { return a.isEmpty() || a.isSingleCell(); });
    invalidateRowGeometry();
    invalidateMergeIndex();
}

const GridCell& GridModel::cell(int row, int col) const {
    if (!isValidCell(row, col)) return kBlankCell;
    const Row& r = m_rows[static_cast<size_t>(row)];
    return r.cells.empty() ? kBlankCell : r.cells[static_cast<size_t>(col)];
}

GridCell* GridModel::mutableCell(int row, int col) {
    if (!isValidCell(row, col)) return nullptr;
    Row& r = m_rows[static_cast<size_t>(row)];
    if (r.cells.empty()) r.cells.resize(static_cast<size_t>(cols()));
    return &r.cells[static_cast<size_t>(col)];
}

void GridModel::setText(int row, int col, const QString& text) {
    if (GridCell* c = mutableCell(row, col)) c->text = text;
}

void GridModel::clear(const GridArea& area) {
    const GridArea a = area.normalized();
    const int lastRow = std::min(a.row2, rows() - 1);
    const int lastCol = std::min(a.col2, cols() - 1);
    for (int r = std::max(a.row1, 0); r <= lastRow; ++r) {
        Row& row = m_rows[static_cast<size_t>(r)];
        if (row.cells.empty()) continue;
        for (int c = std::max(a.col1, 0); c <= lastCol; ++c) {
            row.cells[static_cast<size_t>(c)].text.clear();
            row.cells[static_cast<size_t>(c)].imageKey.clear();
        }
    }
}

GridFont GridModel::effectiveFont(int row, int col) const {
    const GridCell& c = cell(row, col);
    return GridFont{c.fontName.isEmpty() ? m_defaultFont.name : c.fontName,
                    c.fontSize > 0 ? c.fontSize : m_defaultFont.size, c.fontBold || m_defaultFont.bold};
}

quint32 GridModel::effectiveBackColor(int row, int col) const {
    const quint32 own = cell(row, col).backColor;
    if (own != kGridDefaultColor) return own;
    return isFixedCell(row, col) ? m_fixedBackColor : m_backColor;
}

quint32 GridModel::effectiveForeColor(int row, int col) const {
    const quint32 own = cell(row, col).foreColor;
    return own != kGridDefaultColor ? own : m_foreColor;
}

int GridModel::effectiveAlignment(int row, int col) const {
    const int code = cell(row, col).alignment;
    int horizontal = code & GridAlign::kHorizontalMask;
    int vertical = code & GridAlign::kVerticalMask;
    if (horizontal == 0) horizontal = isFixedCell(row, col) ? GridAlign::kCentre : GridAlign::kLeft;
    if (vertical == 0) vertical = GridAlign::kMiddle;
    return horizontal | vertical;
}

int GridModel::rowHeight(int row) const {
    return row >= 0 && row < rows() ? m_rows[static_cast<size_t>(row)].height : 0;
}

void GridModel::setRowHeight(int row, int height) {
    if (row < 0 || row >= rows()) return;
    m_rows[static_cast<size_t>(row)].height = std::max(height, 0);
    invalidateRowGeometry();
}

int GridModel::colWidth(int col) const {
    return col >= 0 && col < cols() ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void GridModel::setColWidth(int col, int width) {
    if (col < 0 || col >= cols()) return;
    m_colWidths[static_cast<size_t>(col)] = std::max(width, 0);
    invalidateColGeometry();
}

void GridModel::rebuildRowTops() const {
    m_rowTops.resize(m_rows.size() + 1);
    int y = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rowTops[i] = y;
        y += m_rows[i].height;
    }
    m_rowTops[m_rows.size()] = y;
    m_rowTopsValid = true;
}

void GridModel::rebuildColLefts() const {
    m_colLefts.resize(m_colWidths.size() + 1);
    int x = 0;
    for (size_t i = 0; i < m_colWidths.size(); ++i) {
        m_colLefts[i] = x;
        x += m_colWidths[i];
    }
    m_colLefts[m_colWidths.size()] = x;
    m_colLeftsValid = true;
}

int GridModel::rowTop(int row) const {
    if (!m_rowTopsValid) rebuildRowTops();
    return m_rowTops[static_cast<size_t>(std::clamp(row, 0, rows()))];
}

int GridModel::colLeft(int col) const {
    if (!m_colLeftsValid) rebuildColLefts();
    return m_colLefts[static_cast<size_t>(std::clamp(col, 0, cols()))];
}

namespace {

// Index i with starts[i] <= v < starts[i + 1], or -1; empty spans are never chosen.
int SpanAt(const std::vector<int>& starts, int v) {
    if (starts.size() < 2 || v < starts.front() || v >= starts.back()) return -1;
    auto it = std::upper_bound(starts.begin(), starts.end(), v);
    return static_cast<int>(it - starts.begin()) - 1;
}

}  // namespace

int GridModel::rowAtY(int y) const {
    if (!m_rowTopsValid) rebuildRowTops();
    return SpanAt(m_rowTops, y);
}

int GridModel::colAtX(int x) const {
    if (!m_colLeftsValid) rebuildColLefts();
    return SpanAt(m_colLefts, x);
}

void GridModel::clipMergesToShape() {
    for (GridArea& a : m_merges) {
        a.row2 = std::min(a.row2, rows() - 1);
        a.col2 = std::min(a.col2, cols() - 1);
    }
    std::erase_if(m_merges, [](const GridArea& a) { return a.isEmpty() || a.isSingleCell(); });
    invalidateMergeIndex();
}

void GridModel::merge(const GridArea& area) {
    GridArea a = area.normalized();
    a.row1 = std::max(a.row1, 0);
    a.col1 = std::max(a.col1, 0);
    a.row2 = std::min(a.row2, rows() - 1);
    a.col2 = std::min(a.col2, cols() - 1);
    if (a.isEmpty()) return;
    auto sameAnchor = std::find_if(m_merges.begin(), m_merges.end(),
                                   [&](const GridArea& m) { return m.row1 == a.row1 && m.col1 == a.col1; });
    if (sameAnchor != m_merges.end()) {
        a.row2 = std::max(a.row2, sameAnchor->row2);
        a.col2 = std::max(a.col2, sameAnchor->col2);
    }
    std::erase_if(m_merges, [&](const GridArea& m) { return m.intersects(a); });
    if (!a.isSingleCell()) m_merges.push_back(a);
    invalidateMergeIndex();
}

void GridModel::rebuildMergeIndex() const {
    const size_t n = m_rows.size();
    m_mergeRowStart.assign(n + 1, 0);
    for (const GridArea& a : m_merges) {
        for (int r = a.row1; r <= a.row2; ++r) ++m_mergeRowStart[static_cast<size_t>(r) + 1];
    }
    for (size_t i = 0; i < n; ++i) m_mergeRowStart[i + 1] += m_mergeRowStart[i];
    m_mergeIds.assign(static_cast<size_t>(m_mergeRowStart[n]), 0);
    std::vector<int> fill(m_mergeRowStart.begin(), m_mergeRowStart.end() - 1);
    for (size_t id = 0; id < m_merges.size(); ++id) {
        for (int r = m_merges[id].row1; r <= m_merges[id].row2; ++r) {
            m_mergeIds[static_cast<size_t>(fill[static_cast<size_t>(r)]++)] = static_cast<int>(id);
        }
    }
    m_mergeIndexValid = true;
}

std::optional<GridArea> GridModel::mergedAreaAt(int row, int col) const {
    if (m_merges.empty() || !isValidCell(row, col)) return std::nullopt;
    if (!m_mergeIndexValid) rebuildMergeIndex();
    const int end = m_mergeRowStart[static_cast<size_t>(row) + 1];
    for (int i = m_mergeRowStart[static_cast<size_t>(row)]; i < end; ++i) {
        const GridArea& a = m_merges[static_cast<size_t>(m_mergeIds[static_cast<size_t>(i)])];
        if (a.contains(row, col)) return a;
    }
    return std::nullopt;
}

GridArea GridModel::cellArea(int row, int col) const {
    if (auto a = mergedAreaAt(row, col)) return *a;
    return GridArea{row, col, row, col};
}

void GridModel::addImage(const QString& key, const QImage& image) { m_images[key] = image; }

const QImage* GridModel::image(const QString& key) const {
    auto it = m_images.find(key);
    return it == m_images.end() ? nullptr : &it->second;
}
