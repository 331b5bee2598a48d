/*
 * Holds the contents and geometry of a grid: cells, row heights, column widths, merged areas and
 * pictures. A cell keeps its text and the id of a look shared through InternTable, so a new colour
 * or font swaps the id. Rows get cell storage at their first write and read as blank until then. A
 * merged area is recorded in each row it crosses, by distances instead of row numbers, so areas
 * can shift with their rows. Row tops, column lefts and waiting row fits are worked out on demand,
 * so const reads may update them.
 */
#include "grid/GridModel.h"

#include <algorithm>

#include "grid/InternTable.h"

namespace {

const GridCell kBlankCell{};

}  // namespace

size_t qHash(const GridCellLook& look, size_t seed) {
    return qHashMulti(seed, look.imageKey, look.fontName, std::bit_cast<quint32>(look.fontSize),
                      look.backColor, look.foreColor, look.fontBold);
}

const GridCellLook& GridCell::look() const { return InternTable<GridCellLook>::Shared().At(m_look); }

namespace {

// The last changes of looks made on this thread, by the look changed, the part and its new value.
// A grid sets the same parts to the same values on cell after cell of the same look (a row's
// colours, row after row), and these find the resulting look without the shared table's lock.
// Plain zeroed data, so that the thread's copy needs no set-up on each use.
struct LookChange {
    quint32 from;
    quint32 part;  // 0: an unused slot
    // The new value as 32 bits: a name's id, a colour, a bool or the bits of a float.
    quint32 value;
    quint32 to;
};
constexpr size_t kLookChangeSlots = 256;
constinit thread_local LookChange t_lookChanges[kLookChangeSlots]{};

// Gives a slot from 0 to 255. The modulo keeps the low 8 bits, so the upper half is folded in
// first. When two changes share a slot, the later one replaces the earlier.
size_t LookChangeSlot(quint32 from, quint32 part, quint32 value) {
    const quint32 mixed = from * 0x9E3779B1u ^ part * 0x85EBCA6Bu ^ value * 0xC2B2AE35u;
    return (mixed ^ mixed >> 16) % kLookChangeSlots;
}

}  // namespace

// Moves the cell to the look that differs in one part. A remembered change gives the new id at
// once; otherwise the look is copied, changed and interned. Giving 1,000 cells of one look the
// same colour in a row interns at most once, at the first cell. `value` must identify the new
// value fully, since a hit never runs `change`.
template <typename Change>
void GridCell::changeLook(LookPart part, quint32 value, Change&& change) {
    // One is added so that a part numbered 0 cannot match an unused slot.
    const quint32 tag = static_cast<quint32>(part) + 1;
    LookChange& slot = t_lookChanges[LookChangeSlot(m_look, tag, value)];
    if (slot.part == tag && slot.from == m_look && slot.value == value) {
        m_look = slot.to;
        return;
    }
    GridCellLook next = look();
    change(next);
    const quint32 to = next == look() ? m_look : InternTable<GridCellLook>::Shared().Intern(next);
    // Recorded before m_look moves on, because the slot needs the old id as its `from`.
    slot = LookChange{m_look, tag, value, to};
    m_look = to;
}

void GridCell::setImageKey(const QString& key) {
    const GridName name(key);
    changeLook(LookPart::Image, name.id(), [&](GridCellLook& l) { l.imageKey = name; });
}

void GridCell::setFontName(const QString& family) {
    const GridName name(family);
    changeLook(LookPart::FontName, name.id(), [&](GridCellLook& l) { l.fontName = name; });
}

void GridCell::setFontSize(float points) {
    changeLook(LookPart::FontSize, std::bit_cast<quint32>(points),
               [&](GridCellLook& l) { l.fontSize = points; });
}

void GridCell::setFontBold(bool bold) {
    changeLook(LookPart::FontBold, bold, [&](GridCellLook& l) { l.fontBold = bold; });
}

void GridCell::setBackColor(quint32 bgr) {
    changeLook(LookPart::BackColor, bgr, [&](GridCellLook& l) { l.backColor = bgr; });
}

void GridCell::setForeColor(quint32 bgr) {
    changeLook(LookPart::ForeColor, bgr, [&](GridCellLook& l) { l.foreColor = bgr; });
}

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

// With 10 rows, a limit of 3 gives row 3 (four rows printed), while -1 or 10 gives row 9. An empty
// grid gives -1.
int GridPageSetup::lastPrintedRow(int rows) const {
    if (rows <= 0) return -1;
    if (printRowLimit < 0 || printRowLimit >= rows) return rows - 1;
    return printRowLimit;
}

// Works in one pass from left to right: "Page &P of &N" on page 2 of 5 becomes "Page 2 of 5", and
// "&&P" becomes "&P". An & before another character or at the end is copied as it stands.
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
    if (count > rows())
        insertRows(rows(), count - rows());
    else if (count < rows())
        removeRows(count, rows() - count);
}

// Rows with storage must hold exactly cols() cells, since cell() indexes them after checking only
// against the grid's shape. Fewer columns also cut merged areas; more columns do not widen them.
void GridModel::setCols(int count) {
    count = std::max(count, 0);
    if (count == cols()) return;
    m_colWidths.resize(count, kDefaultColWidth);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].cells.empty()) m_rows[r].cells.resize(static_cast<size_t>(count));
    }
    clipMergesToShape();
    invalidateColGeometry();
}

// Rebuilds a whole area from the record of one of its rows. Rows 2 to 4 merged are stored as up 0,
// down 2 in row 2, then up 1 and up 2 with down 0. From row 4 the anchor is 4 - 2 = 2, and its
// record supplies down 2, hence rows 2 to 4.
GridArea GridModel::areaOf(int row, const RowMerge& m) const {
    const int anchor = row - m.up;
    int down = m.down;
    if (m.up > 0) {
        for (const RowMerge& a : m_rows[static_cast<size_t>(anchor)].merges) {
            if (a.up == 0 && a.col1 == m.col1) {
                down = a.down;
                break;
            }
        }
    }
    return GridArea{anchor, m.col1, anchor + down, m.col2};
}

// Adds or removes the area's record in each of its rows. Removal looks for the anchor by row
// number, so it must run before rows are inserted or erased.
void GridModel::placeMerge(const GridArea& a, bool add) {
    for (int r = a.row1; r <= a.row2; ++r) {
        std::vector<RowMerge>& merges = m_rows[static_cast<size_t>(r)].merges;
        if (add) {
            merges.push_back(RowMerge{a.col1, a.col2, r - a.row1, r == a.row1 ? a.row2 - a.row1 : 0});
        } else {
            std::erase_if(merges, [&](const RowMerge& m) { return m.col1 == a.col1 && r - m.up == a.row1; });
        }
    }
}

namespace {

// The areas listed once each (several rows of one area name it several times).
void Distinct(std::vector<GridArea>& areas) {
    auto byAnchor = [](const GridArea& x, const GridArea& y) {
        return std::pair(x.row1, x.col1) < std::pair(y.row1, y.col1);
    };
    // Sorted first because std::unique drops only neighbouring equals. The anchor is enough to
    // tell areas apart, as they never overlap.
    std::sort(areas.begin(), areas.end(), byAnchor);
    areas.erase(std::unique(areas.begin(), areas.end(),
                            [](const GridArea& x, const GridArea& y) { return x.row1 == y.row1 && x.col1 == y.col1; }),
                areas.end());
}

}  // namespace

// With rows 2 to 4 merged, two rows inserted at 3 make the area rows 2 to 6. Inserted at 2, where
// its `up` is 0, they push it down whole to rows 4 to 6.
void GridModel::insertRows(int row, int count) {
    if (count <= 0) return;
    row = std::clamp(row, 0, rows());
    // Areas holding both the row above and the row at the insertion grow over the new rows.
    std::vector<GridArea> growing;
    if (row < rows()) {
        for (const RowMerge& m : m_rows[static_cast<size_t>(row)].merges) {
            if (m.up > 0) growing.push_back(areaOf(row, m));
        }
    }
    // Taken out while the row numbers still match, then put back below with the new extent.
    for (const GridArea& a : growing) placeMerge(a, false);
    m_rows.insert(static_cast<size_t>(row), static_cast<size_t>(count), Row{});
    m_heights.insert(m_heights.begin() + row, static_cast<size_t>(count), m_defaultRowHeight);
    for (GridArea a : growing) {
        a.row2 += count;
        placeMerge(a, true);
    }
    m_totalHeight += count * m_defaultRowHeight;
    invalidateRowGeometry(row);
}

void GridModel::removeRow(int row) { removeRows(row, 1); }

void GridModel::removeRows(int row, int count) {
    if (row < 0 || row >= rows() || count <= 0) return;
    count = std::min(count, rows() - row);
    const int last = row + count - 1;
    std::vector<GridArea> touched;
    for (int r = row; r <= last; ++r) {
        const Row& removed = m_rows[static_cast<size_t>(r)];
        m_totalHeight -= m_heights[static_cast<size_t>(r)];
        for (const RowMerge& m : removed.merges) touched.push_back(areaOf(r, m));
    }
    Distinct(touched);
    for (const GridArea& a : touched) placeMerge(a, false);
    m_rows.erase(static_cast<size_t>(row), static_cast<size_t>(row + count));
    m_heights.erase(m_heights.begin() + row, m_heights.begin() + row + count);
    // Each area loses the removed rows it held and moves up by those above it.
    for (GridArea a : touched) {
        // With rows 3 and 4 removed, an area over rows 2 to 6 has 0 above and 2 inside and becomes
        // 2 to 4; one over 4 to 6 has 1 above and 1 inside and becomes 3 to 4.
        const int removedAbove = std::clamp(a.row1 - row, 0, count);
        const int removedInside = std::max(0, std::min(last, a.row2) - std::max(row, a.row1) + 1);
        a.row1 -= removedAbove;
        a.row2 -= removedAbove + removedInside;
        // An area removed entirely now ends above its own first row and is dropped, as is one
        // reduced to a single cell.
        if (!a.isEmpty() && !a.isSingleCell()) placeMerge(a, true);
    }
    invalidateRowGeometry(row);
}

const GridCell& GridModel::cell(int row, int col) const {
    if (!isValidCell(row, col)) return kBlankCell;
    const Row& r = m_rows[static_cast<size_t>(row)];
    return r.cells.empty() ? kBlankCell : r.cells[static_cast<size_t>(col)];
}

// The first write to a row gives it cells for all columns. Fetch the pointer again after the row
// or column count changes, as that can move the cells.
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
            row.cells[static_cast<size_t>(c)].setImageKey(QString());
        }
    }
}

// Name and size fall back separately. Bold is an or, so a cell cannot turn off a bold default
// font.
GridFont GridModel::effectiveFont(int row, int col) const {
    const GridCellLook& c = cell(row, col).look();
    return GridFont{c.fontName.isEmpty() ? m_defaultFont.name : c.fontName.toString(),
                    c.fontSize > 0 ? c.fontSize : m_defaultFont.size, c.fontBold || m_defaultFont.bold};
}

quint32 GridModel::effectiveBackColor(int row, int col) const {
    const quint32 own = cell(row, col).backColor();
    if (own != kGridDefaultColor) return own;
    return isFixedCell(row, col) ? m_fixedBackColor : m_backColor;
}

quint32 GridModel::effectiveForeColor(int row, int col) const {
    const quint32 own = cell(row, col).foreColor();
    return own != kGridDefaultColor ? own : m_foreColor;
}

// The two directions are resolved apart, so a code that sets just the vertical part still gets the
// default horizontal one: centred in fixed cells, left elsewhere.
int GridModel::effectiveAlignment(int row, int col) const {
    const int code = cell(row, col).alignment;
    int horizontal = code & GridAlign::kHorizontalMask;
    int vertical = code & GridAlign::kVerticalMask;
    if (horizontal == 0) horizontal = isFixedCell(row, col) ? GridAlign::kCentre : GridAlign::kLeft;
    if (vertical == 0) vertical = GridAlign::kMiddle;
    return horizontal | vertical;
}

int GridModel::rowHeight(int row) const {
    if (row < 0 || row >= rows()) return 0;
    fitIfPending(row);
    return m_heights[static_cast<size_t>(row)];
}

// Marks the row and measures nothing; the fit runs when rowHeight or rowAtY next reaches the row.
// `skipCol` is handed to the measure, and a later call replaces an earlier one's.
void GridModel::fitRowLater(int row, int skipCol) {
    if (row < 0 || row >= rows()) return;
    m_rows[static_cast<size_t>(row)].fitSkipCol = skipCol;
}

bool GridModel::isRowFitPending(int row) const {
    return row >= 0 && row < rows() && m_rows[static_cast<size_t>(row)].fitSkipCol != kNoFitPending;
}

void GridModel::fitIfPending(int row) const {
    const Row& r = m_rows[static_cast<size_t>(row)];
    if (r.fitSkipCol == kNoFitPending) return;
    const int skipCol = r.fitSkipCol;
    r.fitSkipCol = kNoFitPending;  // before measuring: the measure may read the row's height
    ++m_lateFits;
    const int height = m_rowMeasure ? m_rowMeasure(*this, row, skipCol) : 0;
    int& own = m_heights[static_cast<size_t>(row)];
    // A result of 0 or less, or having no measure at all, leaves the height as it is.
    if (height <= 0 || height == own) return;
    m_totalHeight += height - own;
    own = height;
    invalidateRowGeometry(row);
}

void GridModel::setRowHeight(int row, int height) {
    if (row < 0 || row >= rows()) return;
    // Cleared before the comparison below, so that setting the height the row already has also
    // cancels a waiting fit, which would otherwise override it later.
    m_rows[static_cast<size_t>(row)].fitSkipCol = kNoFitPending;
    int& own = m_heights[static_cast<size_t>(row)];
    height = std::max(height, 0);
    if (own == height) return;
    m_totalHeight += height - own;
    own = height;
    invalidateRowGeometry(row);
}

int GridModel::colWidth(int col) const {
    return col >= 0 && col < cols() ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void GridModel::setColWidth(int col, int width) {
    if (col < 0 || col >= cols()) return;
    m_colWidths[static_cast<size_t>(col)] = std::max(width, 0);
    invalidateColGeometry();
}

// Extends the running sums down to `row`: with 3 tops valid and row 10 asked for, heights 3 to 9
// are added. Rows waiting for a fit count with their present heights.
void GridModel::updateRowTops(int row) const {
    m_rowTops.resize(m_rows.size() + 1);
    m_rowTops[0] = 0;
    int valid = std::min(m_rowTopsValid, rows());
    for (; valid < row; ++valid) {
        m_rowTops[static_cast<size_t>(valid) + 1] =
            m_rowTops[static_cast<size_t>(valid)] + m_heights[static_cast<size_t>(valid)];
    }
    m_rowTopsValid = std::max(m_rowTopsValid, valid);
}

// Stores one entry more than there are columns, the last being the total width: widths 50, 0 and
// 30 give 0, 50, 50 and 80.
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
    row = std::clamp(row, 0, rows());
    if (row == rows()) return m_totalHeight;
    updateRowTops(row);
    return m_rowTops[static_cast<size_t>(row)];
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
    // A waiting row found at y is fitted; its top stays, but y may then lie past its new extent.
    for (;;) {
        // A row with top 80 and height 20 is found for y 95; if the fit shrinks it to 10, the next
        // pass looks further down. The loop ends because each pass clears one row's mark.
        const int row = rowAtYAsTheyStand(y);
        if (!isRowFitPending(row)) return row;
        fitIfPending(row);
    }
}

int GridModel::rowAtYAsTheyStand(int y) const {
    if (y < 0) return -1;
    // Tops are brought up to date only as far down as y: after a change far above the end, a
    // look near the change costs what lies between them, not the rest of the grid.
    updateRowTops(std::min(m_rowTopsValid, rows()));
    // The call above adds no tops; it sizes m_rowTops to rows() + 1 entries, which the writes
    // below depend on.
    int valid = std::min(m_rowTopsValid, rows());
    for (; valid < rows() && m_rowTops[static_cast<size_t>(valid)] <= y; ++valid) {
        m_rowTops[static_cast<size_t>(valid) + 1] =
            m_rowTops[static_cast<size_t>(valid)] + m_heights[static_cast<size_t>(valid)];
    }
    m_rowTopsValid = std::max(m_rowTopsValid, valid);
    // Now tops[valid] > y, or valid is the last row's end; empty spans are never chosen.
    const auto first = m_rowTops.begin();
    // Heights 20, 0 and 30 give tops 0, 20, 20 and 50: y 20 finds the 50 at index 3 and yields row
    // 2, not the hidden row 1. At y 50 no top is greater, so the result equals `valid` and becomes
    // -1.
    const int row = static_cast<int>(std::upper_bound(first, first + valid + 1, y) - first) - 1;
    return row >= valid ? -1 : row;
}

int GridModel::colAtX(int x) const {
    if (!m_colLeftsValid) rebuildColLefts();
    return SpanAt(m_colLefts, x);
}

void GridModel::clipMergesToShape() {
    const int lastCol = cols() - 1;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        // An area over columns 2 to 5 becomes 2 to 3 when four columns remain. With two left, its
        // end falls before its start and it is dropped below.
        for (RowMerge& m : row.merges) m.col2 = std::min(m.col2, lastCol);
        // A one-column area of one row is an anchor reaching nowhere.
        std::erase_if(row.merges, [](const RowMerge& m) {
            return m.col2 < m.col1 || (m.col1 == m.col2 && m.up == 0 && m.down == 0);
        });
    }
}

// Dissolves the areas it overlaps, except one starting at the same cell, which is joined in: rows
// 2 to 4 by columns 1 to 3, merged again as rows 2 to 5 by columns 1 to 2, gives rows 2 to 5 by
// columns 1 to 3. Merging a single cell inside an area, other than its anchor, dissolves that
// area.
void GridModel::merge(const GridArea& area) {
    GridArea a = area.normalized();
    a.row1 = std::max(a.row1, 0);
    a.col1 = std::max(a.col1, 0);
    a.row2 = std::min(a.row2, rows() - 1);
    a.col2 = std::min(a.col2, cols() - 1);
    if (a.isEmpty()) return;
    std::optional<GridArea> sameAnchor;
    for (const RowMerge& m : m_rows[static_cast<size_t>(a.row1)].merges) {
        if (m.up == 0 && m.col1 == a.col1) {
            sameAnchor = areaOf(a.row1, m);
            a.row2 = std::max(a.row2, sameAnchor->row2);
            a.col2 = std::max(a.col2, sameAnchor->col2);
            break;
        }
    }
    // An area growing downwards over its own columns (a run getting one more row) overlaps
    // nothing in its old rows, since areas never overlap: only the new rows are looked at.
    if (sameAnchor && sameAnchor->col2 == a.col2) {
        if (sameAnchor->row2 == a.row2) return;
        std::vector<GridArea> overlapped;
        for (int r = sameAnchor->row2 + 1; r <= a.row2; ++r) {
            for (const RowMerge& m : m_rows[static_cast<size_t>(r)].merges) {
                if (m.col1 <= a.col2 && a.col1 <= m.col2) overlapped.push_back(areaOf(r, m));
            }
        }
        Distinct(overlapped);
        for (const GridArea& old : overlapped) placeMerge(old, false);
        // The old rows below the anchor keep their records, because areaOf reads the extent from
        // the anchor row.
        for (RowMerge& m : m_rows[static_cast<size_t>(a.row1)].merges) {
            if (m.up == 0 && m.col1 == a.col1) m.down = a.row2 - a.row1;
        }
        for (int r = sameAnchor->row2 + 1; r <= a.row2; ++r) {
            m_rows[static_cast<size_t>(r)].merges.push_back(RowMerge{a.col1, a.col2, r - a.row1, 0});
        }
        return;
    }
    std::vector<GridArea> overlapped;
    for (int r = a.row1; r <= a.row2; ++r) {
        for (const RowMerge& m : m_rows[static_cast<size_t>(r)].merges) {
            if (m.col1 <= a.col2 && a.col1 <= m.col2) overlapped.push_back(areaOf(r, m));
        }
    }
    Distinct(overlapped);
    for (const GridArea& old : overlapped) placeMerge(old, false);
    if (!a.isSingleCell()) placeMerge(a, true);
}

std::vector<GridArea> GridModel::mergedAreas() const {
    std::vector<GridArea> areas;
    for (int r = 0; r < rows(); ++r) {
        for (const RowMerge& m : m_rows[static_cast<size_t>(r)].merges) {
            if (m.up == 0) areas.push_back(areaOf(r, m));
        }
    }
    // Records within a row stand in the order they were added, so the columns need sorting.
    std::sort(areas.begin(), areas.end(), [](const GridArea& x, const GridArea& y) {
        return std::pair(x.row1, x.col1) < std::pair(y.row1, y.col1);
    });
    return areas;
}

std::optional<GridArea> GridModel::mergedAreaAt(int row, int col) const {
    if (!isValidCell(row, col)) return std::nullopt;
    for (const RowMerge& m : m_rows[static_cast<size_t>(row)].merges) {
        if (col >= m.col1 && col <= m.col2) return areaOf(row, m);
    }
    return std::nullopt;
}

GridArea GridModel::cellArea(int row, int col) const {
    if (auto a = mergedAreaAt(row, col)) return *a;
    return GridArea{row, col, row, col};
}

void GridModel::addImage(const QString& key, const QImage& image) { m_images[key] = image; }

// Stored pictures come first, then the image source. What the source draws is stored under its
// key; a null picture is not, so the source is asked again at the next call.
const QImage* GridModel::image(const QString& key) const {
    auto it = m_images.find(key);
    if (it != m_images.end()) return &it->second;
    if (!m_imageSource) return nullptr;
    QImage drawn = m_imageSource(key);
    if (drawn.isNull()) return nullptr;
    return &m_images.emplace(key, std::move(drawn)).first->second;
}
