/*
 * Shows a cell model as a scrollable grid with a current cell, a selection, and one line edit that
 * serves whichever cell is being edited. Calls from the program and input from the user change the
 * model and then go through Changed, which records that the layout is out of date and queues a
 * repaint. UpdateScrollBars settles column widths and scroll ranges, and positions taken from
 * Geometry hold only once that has run. Painting can itself change row heights, so paintEvent
 * restores the scroll position before it draws and records it again afterwards. Signal handlers
 * may delete the grid, so code that goes on after a commit first checks a QPointer to it.
 */
#include "grid/CGrid1.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>

#include "grid/GridExcelExport.h"
#include "grid/GridPrinter.h"

namespace {

// Pixels on either side of a column's right edge where a press in the fixed rows starts a resize.
constexpr int kResizeGrip = 3;

// Packs the held buttons into one number: left 1, right 2, middle 4, so left and right together
// give 3.
int MouseButtonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Shift counts 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
int ModifierBits(Qt::KeyboardModifiers mods) {
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
           (mods & Qt::AltModifier ? 4 : 0);
}

// Shift is left out of the modifier test because capitals are typed with it. Keys such as Return
// or Backspace can carry a control character as their text; the test of the first character turns
// those down.
bool IsTypedText(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

CGrid1::CGrid1(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // A click or focus request on the viewport lands on the grid itself, so key events arrive in
    // keyPressEvent here.
    viewport()->setFocusProxy(this);
    // Moves are reported with no button held as well; the resize cursor and the MouseMove signal
    // depend on it.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the exposed
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(GridModel::kDefaultColWidth / 2);

    // As a child of the viewport the editor is clipped to it and placed in viewport coordinates,
    // whereas CellRect answers in the grid's own.
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #217346; padding: 0; background: white; }"));
    // The line edit keeps a few pixels of its own beside the text (and room for the caret at the
    // right); these margins put the text where the cell draws it, so that it does not jump when
    // editing starts.
    m_editor->setTextMargins(GridPainter::kPaddingX - 3, 0, GridPainter::kPaddingX - 6, 0);
    m_editor->hide();
    // The filter sees the editor's keys and its loss of focus before the line edit does.
    m_editor->installEventFilter(this);
}

CGrid1::~CGrid1() {
    // The editor is destroyed with the viewport after this point; its focus loss must not commit.
    m_editor->removeEventFilter(this);
    m_editRow = m_editCol = -1;
}

// ---- redraw -----------------------------------------------------------------------------------

void CGrid1::Changed(Change kind) {
    // The flag is set even while redrawing is off, so the next Refresh, or a position query such
    // as CellRect, knows that the scroll ranges are stale.
    if (kind == Change::Layout) m_layoutDirty = true;
    if (!m_autoRedraw) return;
    // Tests the flag, not `kind`: a content change that follows an unprocessed layout change
    // settles that one too.
    if (m_layoutDirty) {
        UpdateScrollBars();
        PlaceEditor();
    }
    // Many changes between two paints ask for a single update; paintEvent clears the flag.
    if (!m_repaintPending) {
        m_repaintPending = true;
        viewport()->update();
    }
}

void CGrid1::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (on) Refresh();
}

// Works while automatic redraw is off too, which makes it the way to show a batch of changes
// without switching redraw back on.
void CGrid1::Refresh() {
    UpdateScrollBars();
    PlaceEditor();
    m_repaintPending = true;
    viewport()->update();
}

// A snapshot of model, viewport size and scroll position. Take a new one after a change to one of
// them, as the callers do after UpdateScrollBars.
GridViewGeometry CGrid1::Geometry() const {
    return GridViewGeometry(m_model, viewport()->size(),
                            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void CGrid1::UpdateScrollBars() {
    // Widening comes first because the column widths decide the horizontal range computed below.
    WidenForWholeText();
    // Cleared before the ranges are set: setRange can move the scroll value, which runs
    // scrollContentsBy and PlaceEditor, and from there CellRect would start this method again if
    // the flag were still set.
    m_layoutDirty = false;
    const GridViewGeometry g = Geometry();
    verticalScrollBar()->setRange(0, g.maxScrollY());
    verticalScrollBar()->setPageStep(g.pageHeight());
    verticalScrollBar()->setSingleStep(std::max(1, m_model.defaultRowHeight()));
    horizontalScrollBar()->setRange(0, g.maxScrollX());
    horizontalScrollBar()->setPageStep(g.pageWidth());
}

void CGrid1::paintEvent(QPaintEvent* event) {
    // Cleared at the start, so that a change made during this paint can queue another one.
    m_repaintPending = false;
    // Rows fitted above the view since it was placed (printing, an export) leave it where it was.
    KeepAnchor();
    // Texts set since the last layout may need wider columns. That has to be settled before the
    // geometry for this paint is taken.
    if (!m_wholeTextPending.isEmpty()) {
        UpdateScrollBars();
        PlaceEditor();
    }
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::white);
    const GridViewGeometry g = Geometry();
    // An empty area tells the painter that there is no current cell.
    const GridArea current =
        m_model.isValidCell(m_curRow, m_curCol) ? m_model.cellArea(m_curRow, m_curCol) : GridArea{};
    m_painter.paint(p, m_model, g, event->rect(), current, m_selection);
    // Rows fitted for this paint changed the grid's height.
    if (m_model.lateFitCount() != m_lateFitsSeen) {
        m_lateFitsSeen = m_model.lateFitCount();
        UpdateScrollBars();
        PlaceEditor();
    }
    // Taken last, after the ranges are final, so that only rows fitted after this paint count as a
    // shift to be undone by KeepAnchor.
    TakeAnchor();
}

void CGrid1::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    RevealPending();
    PlaceEditor();
}

void CGrid1::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
    RevealPending();
}

// Carries out the scroll that EnsureVisible put off while the grid was hidden. It goes to the cell
// that is current now, which may differ from the one first asked for.
void CGrid1::RevealPending() {
    if (!m_revealPending || !isVisible()) return;
    m_revealPending = false;
    EnsureVisible(m_curRow, m_curCol);
}

void CGrid1::scrollContentsBy(int, int) {
    // A scroll makes the new position the one to hold on to. The whole viewport is then repainted,
    // because the fixed rows and columns stay in place while the body moves.
    TakeAnchor();
    PlaceEditor();
    viewport()->update();
}

void CGrid1::FitRowsAround(const GridArea& area, int height) {
    // Whether the area ends up at the top or the bottom of the screen, the rows that share the
    // screen with it are the ones measured; rows further off keep their present heights.
    int covered = 0;
    // The sum only decides where to stop; asking for a row's height is what gets the row measured.
    // With a height of 600 and rows of 20 the walk covers 30 rows upwards from the area's last
    // row, and the next loop 30 downwards from its first.
    for (int r = area.row2; r >= m_model.fixedRows() && covered < height; --r) covered += m_model.rowHeight(r);
    covered = 0;
    for (int r = area.row1; r < m_model.rows() && covered < height; ++r) covered += m_model.rowHeight(r);
}

void CGrid1::TakeAnchor() {
    // The content position of the first pixel below the fixed rows. With 40 pixels of fixed rows
    // and a scroll value of 110 this is 150; if the row there starts at 140, the offset kept is
    // 10.
    const int y = Geometry().fixedHeight() + verticalScrollBar()->value();
    m_anchorRow = m_model.rowAtY(y);
    m_anchorOffset = m_anchorRow >= 0 ? y - m_model.rowTop(m_anchorRow) : 0;
    m_anchorFits = m_model.lateFitCount();
}

void CGrid1::KeepAnchor() {
    // No row was fitted since the anchor was taken, so the scroll value still points at the same
    // content.
    if (m_model.lateFitCount() == m_anchorFits) return;
    m_anchorFits = m_model.lateFitCount();
    m_lateFitsSeen = m_anchorFits;
    // The range must include the new heights first, since setValue cuts its argument to the range.
    UpdateScrollBars();
    // InsertRows and RemoveRows set the anchor to -1, because a row number kept from before no
    // longer names the same row.
    if (m_anchorRow < 0 || m_anchorRow >= m_model.rows()) return;
    const int anchorRow = m_anchorRow;
    // Reverses TakeAnchor. If the anchored row now starts at 170 instead of 140, with offset 10
    // and 40 pixels of fixed rows, the value becomes 140 and the same line stays at the top.
    const int value = m_model.rowTop(anchorRow) + m_anchorOffset - Geometry().fixedHeight();
    verticalScrollBar()->setValue(value);
    PlaceEditor();
}

// ---- shape ------------------------------------------------------------------------------------

void CGrid1::SetRows(int rows) {
    m_model.setRows(rows);
    // The edited row is gone, so its unfinished text is dropped without a commit.
    if (m_editRow >= m_model.rows()) CloseEditor();
    ClampCurrent();
    Changed(Change::Layout);
}

void CGrid1::SetCols(int cols) {
    m_model.setCols(cols);
    if (m_editCol >= m_model.cols()) CloseEditor();
    ClampCurrent();
    Changed(Change::Layout);
}

void CGrid1::SetFixedRows(int rows) {
    m_model.setFixedRows(rows);
    Changed(Change::Layout);
}

void CGrid1::SetFixedCols(int cols) {
    m_model.setFixedCols(cols);
    Changed(Change::Layout);
}

void CGrid1::AddRow() { InsertRows(m_model.rows(), 1); }

void CGrid1::InsertRows(int row, int count) {
    if (count <= 0) return;
    // A row at or past the end appends, which is how AddRow uses it.
    row = std::clamp(row, 0, m_model.rows());
    m_model.insertRows(row, count);
    m_anchorRow = -1;
    // The edit and the current cell stay with their content: with two rows inserted at 3, an edit
    // in row 5 goes on in row 7. A position of -1 is below `row` and stays as it is.
    if (m_editRow >= row) m_editRow += count;
    if (m_curRow >= row) m_curRow += count;
    ClampCurrent();
    Changed(Change::Layout);
}

void CGrid1::RemoveRow(int row) { RemoveRows(row, 1); }

void CGrid1::RemoveRows(int row, int count) {
    if (row < 0 || row >= m_model.rows() || count <= 0) return;
    // Trimmed to the rows that exist, so the shifts below use the number really removed.
    count = std::min(count, m_model.rows() - row);
    m_model.removeRows(row, count);
    m_anchorRow = -1;
    // An edit inside the removed block ends without a commit; CloseEditor sets the edit row to -1,
    // which keeps the next line from shifting it.
    if (m_editRow >= row && m_editRow < row + count) CloseEditor();
    if (m_editRow >= row + count) m_editRow -= count;
    // With rows 3 to 5 removed, a current row 7 becomes 4 and a current row 4 becomes 3, the first
    // row after the gap. ClampCurrent then handles a gap at the end of the grid.
    if (m_curRow >= row + count) {
        m_curRow -= count;
    } else if (m_curRow >= row) {
        m_curRow = row;
    }
    ClampCurrent();
    Changed(Change::Layout);
}

void CGrid1::SetRowHeight(int row, int height) {
    m_model.setRowHeight(row, height);
    Changed(Change::Layout);
}

void CGrid1::SetDefaultRowHeight(int height) {
    m_model.setDefaultRowHeight(height);
    Changed(Change::Layout);
}

void CGrid1::AutoFitRow(int row) {
    if (row < 0 || row >= m_model.rows()) return;
    // The row gets the greatest text height among its shown columns. If nothing was measured the
    // height stays 0 and the row is left alone, since 0 would hide it.
    int height = 0;
    for (int c = 0; c < m_model.cols(); ++c) {
        if (m_model.colWidth(c) == 0) continue;
        const GridArea area = m_model.cellArea(row, c);
        // An area merged over several rows has no single row to fit; an area is measured once.
        if (area.row1 != area.row2 || area.col1 != c) continue;
        // The distance between two column edges, so a cell merged over several columns is measured
        // at its full width.
        const int width = m_model.colLeft(area.col2 + 1) - m_model.colLeft(area.col1);
        height = std::max(height, m_painter.textHeight(m_model, row, c, width));
    }
    if (height > 0) SetRowHeight(row, height);
}

void CGrid1::FitRowLater(int row, int skipCol) {
    m_model.fitRowLater(row, skipCol);
    Changed(Change::Layout);
}

void CGrid1::SetColWidth(int col, int width) {
    // A shown column already holds its numbers (every change of a text widens from its own
    // cells), so only a column made narrower or shown again looks at its rows.
    const int before = m_model.colWidth(col);
    // A width of 0 hides the column and is taken as given. Otherwise the width grows until each
    // cell's minimum is met: 20 asked for where one cell needs 34 gives 34.
    if (width > 0 && col >= 0 && col < m_model.cols() && (before == 0 || width < before)) {
        for (int r = 0; r < m_model.rows(); ++r)
            width = std::max(width, m_painter.minimumWidth(m_model, r, col, width));
    }
    m_model.setColWidth(col, width);
    Changed(Change::Layout);
}

// Only collects the area; the measuring waits for WidenForWholeText, which UpdateScrollBars calls.
// Call it after the new text is in the model, because the quick test reads the cell.
void CGrid1::KeepTextWhole(const GridArea& area) {
    // A merge can only lessen what a cell needs, and a column made narrower or shown again looks
    // at its rows itself (SetColWidth): a fit now holds until the cell changes again.
    if (area.isSingleCell() && m_model.isValidCell(area.row1, area.col1) &&
        m_painter.surelyFitsWhole(m_model, area.row1, area.col1, m_model.colWidth(area.col1)))
        return;
    // One rectangle around everything pending: cell (2,1) followed by (5,3) gives rows 2 to 5 and
    // columns 1 to 3. The cells between them are looked at too, and those that fit change nothing.
    // The reference is to the member being replaced, but the new area is complete before it is
    // assigned.
    const GridArea& p = m_wholeTextPending;
    m_wholeTextPending = p.isEmpty() ? area
                                     : GridArea{std::min(p.row1, area.row1), std::min(p.col1, area.col1),
                                                std::max(p.row2, area.row2), std::max(p.col2, area.col2)};
}

bool CGrid1::WidenForWholeText() {
    if (m_wholeTextPending.isEmpty()) return false;
    const GridArea area = m_wholeTextPending;
    m_wholeTextPending = GridArea{};
    // Rows and columns may have been removed since the area was noted, so it is cut to the present
    // grid.
    const int firstRow = std::max(area.row1, 0);
    const int lastRow = std::min(area.row2, m_model.rows() - 1);
    const int firstCol = std::max(area.col1, 0);
    const int lastCol = std::min(area.col2, m_model.cols() - 1);
    // Guards the vector size below, which would otherwise be zero or less. An empty range of rows
    // needs no such test; its loop just does not run.
    if (firstCol > lastCol) return false;
    // Row by row, each row's cells side by side in memory; a column's answer does not depend on
    // the order its cells are looked at in (each cell either fits or names what it needs).
    std::vector<int> needed(static_cast<size_t>(lastCol - firstCol + 1));
    for (int c = firstCol; c <= lastCol; ++c) needed[static_cast<size_t>(c - firstCol)] = m_model.colWidth(c);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            int& room = needed[static_cast<size_t>(c - firstCol)];
            // A hidden column has room 0 and stays hidden whatever its cells need.
            if (room > 0) room = std::max(room, m_painter.minimumWidth(m_model, r, c, room));
        }
    }
    bool widened = false;
    for (int c = firstCol; c <= lastCol; ++c) {
        const int width = needed[static_cast<size_t>(c - firstCol)];
        if (width == m_model.colWidth(c)) continue;
        m_model.setColWidth(c, width);
        widened = true;
    }
    return widened;
}

// ---- handles' access --------------------------------------------------------------------------

GridCell* CGrid1::CellForEdit(int row, int col) {
    // Gives null when the model has no such cell to change, so callers test the result.
    GridCell* cell = m_model.mutableCell(row, col);
    // Runs before the caller has written to the cell. That works because the repaint is only
    // queued here and the paint comes after the write.
    if (cell) Changed(Change::Content);
    return cell;
}

// Raises no CellEdited: that signal is kept for changes the user makes, in CommitEdit and
// ClearCurrentCell.
void CGrid1::SetCellText(int row, int col, const QString& text) {
    if (GridCell* cell = CellForEdit(row, col)) {
        cell->text = text;
        KeepTextWhole(GridArea{row, col, row, col});
    }
}

void CGrid1::MergeCells(const GridArea& area) {
    m_model.merge(area);
    // A merge may swallow the current cell; this moves it to the merged area's first cell and
    // makes the selection cover the area.
    ClampCurrent();
    Changed(Change::Content);
}

void CGrid1::ClearCells(const GridArea& area) {
    m_model.clear(area);
    Changed(Change::Content);
}

bool CGrid1::AddImage(const QString& key, const QImage& image) {
    if (image.isNull()) return false;
    m_model.addImage(key, image);
    Changed(Change::Content);
    return true;
}

CGridCell CGrid1::CellFromPoint(int x, int y) {
    // With redraw off a layout change leaves the ranges stale, and the scroll values used for the
    // lookup would be stale with them.
    if (m_layoutDirty) UpdateScrollBars();
    // The point comes in the grid's coordinates, while the geometry counts from the viewport's
    // corner.
    const QPoint p = QPoint(x, y) - viewport()->pos();
    const GridViewGeometry g = Geometry();
    const int row = g.rowAt(p.y());
    const int col = g.colAt(p.x());
    if (row < 0 || col < 0) return CGridCell();
    // A point in a merged area answers with the area's first cell, the one that stands for it
    // elsewhere too.
    const GridArea area = m_model.cellArea(row, col);
    return CGridCell(this, area.row1, area.col1);
}

QRect CGrid1::CellRect(int row, int col) {
    if (!m_model.isValidCell(row, col)) return {};
    if (m_layoutDirty) UpdateScrollBars();
    const QRect r = Geometry().areaRect(m_model.cellArea(row, col));
    return r.isEmpty() ? r : r.translated(viewport()->pos());
}

bool CGrid1::ExportToExcel(const QString& path, bool, bool) { return ExportGridToExcel(m_model, path); }

void CGrid1::PrintPreview() { PrintPreviewGrid(m_model, this); }

// ---- current cell -----------------------------------------------------------------------------

void CGrid1::SetCurrentCell(int row, int col) { SetCurrent(row, col, true); }

// Makes the cell current and shrinks the selection to it. Mouse handlers pass false for `scroll`,
// so that the cell under the pointer does not move away during a click.
void CGrid1::SetCurrent(int row, int col, bool scroll) {
    if (!m_model.isValidCell(row, col)) return;
    const GridArea area = m_model.cellArea(row, col);
    if (IsEditing() && (m_editRow != area.row1 || m_editCol != area.col1)) {
        // CommitEdit raises CellEdited, whose handler may delete the grid or remove the target
        // row; both are checked before going on.
        QPointer<CGrid1> self(this);
        CommitEdit();
        if (!self || !m_model.isValidCell(row, col)) return;
    }
    // Looked up again, since that handler may also have changed the merges.
    const GridArea now = m_model.cellArea(row, col);
    m_curRow = now.row1;
    m_curCol = now.col1;
    m_selection = now;
    if (scroll) EnsureVisible(m_curRow, m_curCol);
    Changed(Change::Content);
}

void CGrid1::SelectArea(const GridArea& area) {
    const GridArea a = area.normalized();
    if (!m_model.isValidCell(a.row1, a.col1)) return;
    // Comes before the selection is set below, because SetCurrent resets the selection to a single
    // cell or merged area.
    SetCurrent(a.row1, a.col1, true);
    GridArea clipped{a.row1, a.col1, std::min(a.row2, m_model.rows() - 1),
                     std::min(a.col2, m_model.cols() - 1)};
    // The selection covers at least the whole current area: selecting row 2 alone, where the cell
    // is merged over rows 2 to 4, selects down to row 4.
    const GridArea cur = m_model.cellArea(m_curRow, m_curCol);
    clipped.row2 = std::max(clipped.row2, cur.row2);
    clipped.col2 = std::max(clipped.col2, cur.col2);
    m_selection = clipped;
    Changed(Change::Content);
}

void CGrid1::ClampCurrent() {
    // Both at -1 means there is no current cell, and a change of shape does not create one.
    if (m_curRow < 0 && m_curCol < 0) return;
    if (m_model.rows() == 0 || m_model.cols() == 0) {
        m_curRow = m_curCol = -1;
        m_selection = GridArea{};
        return;
    }
    m_curRow = std::clamp(m_curRow, 0, m_model.rows() - 1);
    m_curCol = std::clamp(m_curCol, 0, m_model.cols() - 1);
    // The clamped position may lie inside a merged area, so the current cell moves to its first
    // cell. A selection of several cells shrinks to it as well.
    m_selection = m_model.cellArea(m_curRow, m_curCol);
    m_curRow = m_selection.row1;
    m_curCol = m_selection.col1;
}

void CGrid1::EnsureVisible(int row, int col) {
    if (!m_model.isValidCell(row, col)) return;
    // A hidden grid has no real window size yet: scroll once it is shown.
    if (!isVisible()) {
        m_revealPending = true;
        return;
    }
    const GridArea a = m_model.cellArea(row, col);
    const QSize view = viewport()->size();
    // Rows are measured before positions are read, or the scroll target would be computed from
    // heights that change at the next paint.
    FitRowsAround(a, view.height());
    if (m_layoutDirty || m_model.lateFitCount() != m_lateFitsSeen) {
        m_lateFitsSeen = m_model.lateFitCount();
        UpdateScrollBars();
    }
    const GridViewGeometry g = Geometry();
    // Fixed rows do not scroll, so a cell in them needs no vertical move; fixed columns are
    // treated the same way further down.
    if (a.row1 >= m_model.fixedRows()) {
        // `top` is the scroll value that puts the area right under the fixed rows, `bottom` the
        // one that puts its lower edge at the viewport's. With 20 fixed pixels, a view of 220 and
        // a row from 500 to 520 they are 480 and 300, so a view at 0 moves to 300. An area from
        // 500 to 800 gives 480 and 580; the smaller one is used, which shows its start.
        const int top = m_model.rowTop(a.row1) - g.fixedHeight();
        const int bottom = m_model.rowTop(a.row2 + 1) - view.height();
        QScrollBar* v = verticalScrollBar();
        if (top < v->value())
            v->setValue(top);
        else if (bottom > v->value())
            v->setValue(std::min(top, bottom));
    }
    if (a.col1 >= m_model.fixedCols()) {
        const int left = m_model.colLeft(a.col1) - g.fixedWidth();
        const int right = m_model.colLeft(a.col2 + 1) - view.width();
        QScrollBar* h = horizontalScrollBar();
        if (left < h->value())
            h->setValue(left);
        else if (right > h->value())
            h->setValue(std::min(left, right));
    }
}

bool CGrid1::IsRowInView(int row, int col) {
    if (!m_model.isValidCell(row, col) || !isVisible()) return false;
    if (m_layoutDirty) UpdateScrollBars();
    const QRect r = Geometry().areaRect(m_model.cellArea(row, col));
    // A body row has to begin below the fixed rows, or it is partly covered by them.
    // QRect::bottom() is the last pixel inside, so in a view of 200 pixels a bottom of 199 still
    // counts as shown.
    const int top = row >= m_model.fixedRows() ? Geometry().fixedHeight() : 0;
    return !r.isEmpty() && r.top() >= top && r.bottom() < viewport()->height();
}

void CGrid1::ScrollRowToTop(int row) {
    if (row < m_model.fixedRows() || row >= m_model.rows()) return;
    if (m_layoutDirty) UpdateScrollBars();
    // Value 0 shows the first body row at the top. The scroll bar cuts the value to its range, so
    // rows near the end may stop lower down.
    verticalScrollBar()->setValue(m_model.rowTop(row) - Geometry().fixedHeight());
}

int CGrid1::NextVisibleRow(int from, int step) const {
    // `from` itself is tried first and `step` gives the direction. Size 0 means hidden; -1 means
    // there is nothing shown on that side.
    for (int r = from; r >= 0 && r < m_model.rows(); r += step) {
        if (m_model.rowHeight(r) > 0) return r;
    }
    return -1;
}

int CGrid1::NextVisibleCol(int from, int step) const {
    for (int c = from; c >= 0 && c < m_model.cols(); c += step) {
        if (m_model.colWidth(c) > 0) return c;
    }
    return -1;
}

void CGrid1::MoveCurrent(int dRow, int dCol, bool wrap) {
    // Without a current cell the first key goes to the first shown body cell, whatever its
    // direction.
    if (!m_model.isValidCell(m_curRow, m_curCol)) {
        const int row = NextVisibleRow(m_model.fixedRows(), 1);
        const int col = NextVisibleCol(m_model.fixedCols(), 1);
        if (row >= 0 && col >= 0) SetCurrent(row, col, true);
        return;
    }
    const GridArea area = m_model.cellArea(m_curRow, m_curCol);
    // From the body the keys never reach the fixed header rows and columns.
    const int minRow = m_curRow >= m_model.fixedRows() ? m_model.fixedRows() : 0;
    const int minCol = m_curCol >= m_model.fixedCols() ? m_model.fixedCols() : 0;
    int row = m_curRow;
    int col = m_curCol;
    // The step starts from the edge of the merged area: from an area over rows 3 to 5, Down goes
    // to row 6 and Up to row 2.
    if (dRow != 0) row = NextVisibleRow(dRow > 0 ? area.row2 + 1 : area.row1 - 1, dRow);
    if (dCol != 0) col = NextVisibleCol(dCol > 0 ? area.col2 + 1 : area.col1 - 1, dCol);
    // True both for -1, past the last column, and for a column inside the fixed ones. With one
    // fixed column out of five, Tab from (3,4) goes to (4,1), and Backtab from there returns to
    // (3,4).
    if (col < minCol && wrap) {
        // Tab past the end of a row goes on at the start of the next one (and back).
        row = NextVisibleRow(dCol > 0 ? area.row2 + 1 : area.row1 - 1, dCol);
        col = dCol > 0 ? NextVisibleCol(m_model.fixedCols(), 1) : NextVisibleCol(m_model.cols() - 1, -1);
    }
    // Also turns down -1, so a move past the edge of the grid leaves the current cell where it is.
    if (row >= minRow && col >= minCol) SetCurrent(row, col, true);
}

void CGrid1::MoveByPage(int direction) {
    if (!m_model.isValidCell(m_curRow, m_curCol)) return MoveCurrent(direction, 0);
    const int bodyTop = m_model.rowTop(m_model.fixedRows());
    const int bodyBottom = m_model.totalHeight() - 1;
    if (bodyBottom < bodyTop) return;  // no visible row to page through
    const int page = Geometry().pageHeight();
    // Goes by pixels, as rows differ in height. Clamping to the body makes a page past the end
    // land on the last row: with a total height of 1000, a row at 900 and a page of 200, 1100
    // becomes 999.
    const int y = m_model.rowTop(m_curRow) + direction * page;
    const int row = m_model.rowAtY(std::clamp(y, bodyTop, bodyBottom));
    if (row < 0) return;
    QScrollBar* v = verticalScrollBar();
    // The view moves by the same page, so the current cell keeps about the same place on the
    // screen; SetCurrent then only corrects what is left.
    v->setValue(v->value() + direction * page);
    SetCurrent(row, m_curCol, true);
}

void CGrid1::MoveToEdge(bool end, bool wholeGrid) {
    // Home stops at the first shown column after the fixed ones. The row changes only for the
    // whole grid, or when there is no current row.
    const int col = end ? NextVisibleCol(m_model.cols() - 1, -1) : NextVisibleCol(m_model.fixedCols(), 1);
    int row = m_curRow;
    if (wholeGrid || row < 0)
        row = end ? NextVisibleRow(m_model.rows() - 1, -1) : NextVisibleRow(m_model.fixedRows(), 1);
    if (row >= 0 && col >= 0) SetCurrent(row, col, true);
}

// ---- editing ----------------------------------------------------------------------------------

bool CGrid1::IsEditable(int row, int col) const {
    // A hidden row or column is ruled out because the editor would have no rectangle to stand in.
    return m_model.isValidCell(row, col) && !m_model.cell(row, col).locked && m_model.rowHeight(row) > 0 &&
           m_model.colWidth(col) > 0;
}

// A null `initialText` keeps the cell's text for editing; a given one replaces it. When this cell
// is already being edited the call returns true and leaves the editor's text alone.
bool CGrid1::StartEdit(const QString* initialText) {
    if (!IsEditable(m_curRow, m_curCol)) return false;
    if (IsEditing()) {
        if (m_editRow == m_curRow && m_editCol == m_curCol) return true;
        CancelEdit();
    }
    // Recorded before EnsureVisible, so the calls of PlaceEditor during that scroll already follow
    // the right cell.
    m_editRow = m_curRow;
    m_editCol = m_curCol;
    EnsureVisible(m_editRow, m_editCol);
    m_editor->setFont(m_painter.font(m_model.effectiveFont(m_editRow, m_editCol)));
    const Qt::Alignment align = GridPainter::qtAlignment(m_model.effectiveAlignment(m_editRow, m_editCol));
    m_editor->setAlignment((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    m_editor->setText(initialText ? *initialText : m_model.text(m_editRow, m_editCol));
    // Placed before it is shown, so the editor does not appear for a moment at its previous cell.
    PlaceEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void CGrid1::PlaceEditor() {
    if (!IsEditing()) return;
    // CellRect answers in the grid's coordinates, so it is moved back to the viewport's. The last
    // pixel at the right and bottom is left uncovered.
    const QRect r = CellRect(m_editRow, m_editCol).translated(-viewport()->pos()).adjusted(0, 0, -1, -1);
    // A cell scrolled partly under the fixed rows or columns shows only the part beside them.
    const GridViewGeometry g = Geometry();
    const QRect pane(QPoint(m_editCol >= m_model.fixedCols() ? g.fixedWidth() : 0,
                            m_editRow >= m_model.fixedRows() ? g.fixedHeight() : 0),
                     viewport()->rect().bottomRight());
    const QRect shown = r.intersected(pane);
    if (r.isEmpty() || shown.isEmpty()) {
        // Parked outside the view rather than hidden: hiding would take the keyboard focus away
        // and end the edit, while here the user can scroll off and back.
        m_editor->setGeometry(QRect(-10, -10, 1, 1));
        return;
    }
    // The editor keeps the full cell size and only its mask is cut, so the text does not shift.
    // The mask is in the editor's own coordinates: for a cell starting at x 30 beside 50 pixels of
    // fixed columns it starts at 20.
    m_editor->setGeometry(r);
    if (shown == r)
        m_editor->clearMask();
    else
        m_editor->setMask(QRegion(shown.translated(-r.topLeft())));
}

void CGrid1::CloseEditor() {
    if (!IsEditing()) return;
    // Cleared before the focus moves and the editor hides. Both send it a FocusOut, and
    // eventFilter must find no edit open then, or the text would be committed.
    m_editRow = m_editCol = -1;
    // Keep the keyboard in the grid when the editor had it, not in some other widget.
    if (m_editor->hasFocus()) setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

void CGrid1::CommitEdit() {
    if (!IsEditing()) return;
    const int row = m_editRow;
    const int col = m_editCol;
    const QString text = m_editor->text();
    // Closed before the signal, so that a handler which calls SetCurrentCell does not commit the
    // same edit a second time.
    CloseEditor();
    if (!m_model.isValidCell(row, col) || m_model.cell(row, col).locked) return;
    // Unchanged text counts as no edit, and CellEdited is not raised.
    if (m_model.text(row, col) == text) return;
    m_model.setText(row, col, text);
    KeepTextWhole(GridArea{row, col, row, col});
    Changed(Change::Layout);
    // Comes last because the handler may delete the grid; no member may be touched after it, and
    // callers that go on check a QPointer.
    emit CellEdited(row, col);
}

void CGrid1::CancelEdit() { CloseEditor(); }

void CGrid1::ClearCurrentCell() {
    if (!IsEditable(m_curRow, m_curCol) || m_model.text(m_curRow, m_curCol).isEmpty()) return;
    m_model.setText(m_curRow, m_curCol, QString());
    Changed(Change::Content);
    emit CellEdited(m_curRow, m_curCol);
}

// Returns true for a key the line edit must not see. Left, Right, Home and End fall through to it,
// so they move the caret and not the current cell.
bool CGrid1::HandleEditorKey(QKeyEvent* e) {
    QPointer<CGrid1> self(this);
    auto commitThen = [&](auto move) {
        CommitEdit();
        // The move runs only if the grid outlived the CellEdited handler.
        if (self) move();
        return true;
    };
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return commitThen([&] { MoveCurrent(1, 0); });
        case Qt::Key_Tab:
            return commitThen([&] { MoveCurrent(0, 1, true); });
        case Qt::Key_Backtab:
            return commitThen([&] { MoveCurrent(0, -1, true); });
        case Qt::Key_Up:
            return commitThen([&] { MoveCurrent(-1, 0); });
        case Qt::Key_Down:
            return commitThen([&] { MoveCurrent(1, 0); });
        case Qt::Key_PageUp:
            return commitThen([&] { MoveByPage(-1); });
        case Qt::Key_PageDown:
            return commitThen([&] { MoveByPage(1); });
        case Qt::Key_Escape:
            CancelEdit();
            return true;
        default:
            return false;
    }
}

// ---- focus ------------------------------------------------------------------------------------

bool CGrid1::OwnsWidget(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

void CGrid1::HandleFocusLeft(Qt::FocusReason reason) {
    // Hidden, or its window is closing: the page may be half destroyed, so raise nothing and drop
    // the unfinished edit (the page's data still match the cell).
    if (!isVisible()) {
        CancelEdit();
        return;
    }
    QPointer<CGrid1> self(this);
    // A menu popping up or another program taking the focus leaves the edit open.
    if (IsEditing() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        CommitEdit();
        if (!self) return;
    }
    // Raised without an open edit as well, and also for a popup or a switch of window, where the
    // edit stays open.
    emit GridEvent27(m_curRow, m_curCol);
}

void CGrid1::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Qt has already set the new focus widget by now. Focus passing to the editor, a child of the
    // grid, does not count as leaving.
    if (!OwnsWidget(QApplication::focusWidget())) HandleFocusLeft(event->reason());
}

bool CGrid1::event(QEvent* event) {
    // Tab moves between cells, not out of the grid.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // QWidget::event would use Tab to change the focus before keyPressEvent saw it, so the
            // key is handed over here.
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CGrid1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editor) return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The hook comes first and can take a key from the editor; keyPressEvent gives it the same
        // priority.
        if (m_keyHook && m_keyHook(key)) return true;
        return HandleEditorKey(key);
    }
    if (event->type() == QEvent::FocusOut && IsEditing() && !OwnsWidget(QApplication::focusWidget())) {
        HandleFocusLeft(static_cast<QFocusEvent*>(event)->reason());
    }
    // The line edit still has to process its own FocusOut and other events, so they are passed on.
    return false;
}

// ---- keyboard ---------------------------------------------------------------------------------

void CGrid1::keyPressEvent(QKeyEvent* e) {
    // Text that reaches the grid while the editor is open (typed ahead of the focus) belongs to
    // it; other keys the editor passes on come here and are handled as usual.
    if (IsEditing() && IsTypedText(e) && !m_forwardingKey) {
        QPointer<CGrid1> self(this);
        // A key the editor ignores goes up to its parents and arrives here again. The flag lets it
        // through to the normal handling below instead of sending it to the editor without end.
        m_forwardingKey = true;
        QCoreApplication::sendEvent(m_editor, e);
        if (self) m_forwardingKey = false;
        return;
    }
    if (m_keyHook && m_keyHook(e)) return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Up:
            return MoveCurrent(-1, 0);
        case Qt::Key_Down:
            return MoveCurrent(1, 0);
        case Qt::Key_Left:
            return MoveCurrent(0, -1);
        case Qt::Key_Right:
            return MoveCurrent(0, 1);
        case Qt::Key_Tab:
            return MoveCurrent(0, 1, true);
        case Qt::Key_Backtab:
            return MoveCurrent(0, -1, true);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return MoveCurrent(1, 0);
        case Qt::Key_PageUp:
            return MoveByPage(-1);
        case Qt::Key_PageDown:
            return MoveByPage(1);
        case Qt::Key_Home:
            return MoveToEdge(false, ctrl);
        case Qt::Key_End:
            return MoveToEdge(true, ctrl);
        case Qt::Key_F2:
            StartEdit();
            return;
        case Qt::Key_Delete:
            return ClearCurrentCell();
        case Qt::Key_Backspace: {
            const QString empty;  // starts the cell over, as typing does
            StartEdit(&empty);
            return;
        }
        default:
            break;
    }
    if (IsTypedText(e)) {
        // Typing replaces the cell's text, as in any spreadsheet.
        const QString text = e->text();
        // Fails on a locked or missing cell; the key then goes to the base class like an unhandled
        // one.
        if (StartEdit(&text)) return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void CGrid1::inputMethodEvent(QInputMethodEvent* event) {
    // Composed (Chinese) input opens the editor on the current cell and continues there.
    if (!IsEditing() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        const QString empty;
        if (!StartEdit(&empty)) return;
    }
    // The same event goes on to the editor, so the first composed character is not lost when it
    // was the one that opened it.
    if (IsEditing()) QCoreApplication::sendEvent(m_editor, event);
}

QVariant CGrid1::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && m_model.isValidCell(m_curRow, m_curCol)) {
        // Tells the input method where to put its candidate window. The cast is needed because
        // CellRect may bring the scroll bars up to date first.
        return const_cast<CGrid1*>(this)->CellRect(m_curRow, m_curCol);
    }
    if (query == Qt::ImEnabled) return true;
    return QAbstractScrollArea::inputMethodQuery(query);
}

// ---- mouse ------------------------------------------------------------------------------------

int CGrid1::ResizeColumnAt(QPoint pos) const {
    const GridViewGeometry g = Geometry();
    // Only the fixed rows carry grips; in the body a press near an edge selects the cell.
    if (pos.y() < 0 || pos.y() >= std::min(g.fixedHeight(), viewport()->height())) return -1;
    const int col = g.colAt(pos.x());
    const int row = g.rowAt(pos.y());
    // The grip belongs to the column under the pointer or the visible one before it (hidden
    // columns have no grip of their own). An edge inside a merged cell is no edge the user sees:
    // a press there is on the cell.
    for (int c : {col, col < 0 ? -1 : NextVisibleCol(col - 1, -1)}) {
        if (c < 0 || m_model.colWidth(c) == 0) continue;
        if (m_model.isValidCell(row, c) && m_model.cellArea(row, c).col2 > c) continue;
        // With an edge at 100 and a grip of 3, positions 97 to 103 count. 98 lies over the column
        // itself and 102 over the next one, which is why the column before is tried too.
        const int right = g.clientX(c) + m_model.colWidth(c);
        if (std::abs(pos.x() - right) <= kResizeGrip) return c;
    }
    // To the right of the last column there is no column under the pointer, yet the outer half of
    // that column's grip lies there.
    if (col < 0) {
        const int last = NextVisibleCol(m_model.cols() - 1, -1);
        if (last >= 0 && std::abs(pos.x() - (g.clientX(last) + m_model.colWidth(last))) <= kResizeGrip)
            return last;
    }
    return -1;
}

void CGrid1::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    m_lastMousePos = pos + viewport()->pos();
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    QPointer<CGrid1> self(this);
    CommitEdit();
    if (!self) return;
    if (e->button() == Qt::LeftButton) {
        // Click is raised at the release and only after a press that set this, so the release
        // after a double click stays silent.
        m_clickPending = true;
        m_resizeCol = ResizeColumnAt(pos);
        if (m_resizeCol >= 0) {
            m_resizeStartX = pos.x();
            m_resizeStartWidth = m_model.colWidth(m_resizeCol);
            return;
        }
    }
    // Looked up after the commit: a CellEdited handler may have changed the rows.
    const GridViewGeometry g = Geometry();
    const int row = g.rowAt(pos.y());
    const int col = g.colAt(pos.x());
    if (row >= 0 && col >= 0) SetCurrent(row, col, false);
}

void CGrid1::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_resizeCol >= 0) {
        // Measured from the press, not from the last move, so a width that SetColWidth held back
        // does not add up to an error. From width 80 at x 200, a pointer at 230 gives 110 and one
        // at 100 gives 0, which hides the column.
        SetColWidth(m_resizeCol, std::max(0, m_resizeStartWidth + pos.x() - m_resizeStartX));
    } else if (ResizeColumnAt(pos) >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
    const QPoint client = pos + viewport()->pos();
    emit MouseMove(MouseButtonBits(e->buttons()), ModifierBits(e->modifiers()), float(client.x()),
                   float(client.y()));
}

void CGrid1::mouseReleaseEvent(QMouseEvent* e) {
    m_lastMousePos = e->position().toPoint() + viewport()->pos();
    if (e->button() != Qt::LeftButton) return;
    QPointer<CGrid1> self(this);
    if (m_resizeCol >= 0) {
        const int col = m_resizeCol;
        // Reset before the signal, so a handler finds no resize in progress; the width reported is
        // the one the model kept, not the one dragged to.
        m_resizeCol = -1;
        emit GridEvent29(col, m_model.colWidth(col));
        if (!self) return;
    }
    if (!m_clickPending) return;
    m_clickPending = false;
    emit Click();
}

void CGrid1::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    m_lastMousePos = pos + viewport()->pos();
    // The release that ends a double click is not another Click.
    m_clickPending = false;
    if (e->button() != Qt::LeftButton || ResizeColumnAt(pos) >= 0) return;
    const GridViewGeometry g = Geometry();
    const int row = g.rowAt(pos.y());
    const int col = g.colAt(pos.x());
    if (row < 0 || col < 0) return;
    SetCurrent(row, col, false);
    // The caret goes where the text was clicked.
    if (StartEdit())
        m_editor->setCursorPosition(m_editor->cursorPositionAt(m_editor->mapFrom(viewport(), pos)));
    emit GridEvent10();
}

void CGrid1::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    emit GridEvent28();
}
