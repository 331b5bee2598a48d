#pragma once

// The spreadsheet grid every table of the program is shown in. It owns a GridModel (the content)
// and draws it: fixed rows and columns stay in place while the rest scrolls, merged areas show as
// one cell, and the user edits unlocked cells in place. Pages reach cells, ranges and columns
// through light handle objects (CGridCell, CGridRange, ...) and listen to its signals.
//
// Signals (connect with the default, direct connection; handlers may change the grid, remove
// rows, open modal dialogs or even delete the grid):
//   CellEdited(row, col)   the user committed a changed text (never for a program's SetText);
//                          it comes before the Click of the mouse press that ended the edit
//   Click()                left button released after a press on the grid; the current cell has
//                          already moved to the pressed cell. Also follows a column resize.
//   MouseMove(button, shift, x, y)  pointer moved over the cells; button bits 1 left, 2 right,
//                          4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt; x, y client pixels
//   GridEvent10()          double click on a cell
//   GridEvent20(a, b)      never raised; kept for pages that listen to it
//   GridEvent27(row, col)  the grid lost the keyboard focus; the current cell. An edit open when
//                          the focus leaves commits, unless a menu popped up, another program
//                          took the focus or the grid was hidden (then the edit is dropped)
//   GridEvent28()          the pointer left the grid
//   GridEvent29(col, width) the user resized a column (on release of the button)

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

#include "grid/CGridActiveCell.h"
#include "grid/CGridCell.h"
#include "grid/CGridColumn.h"
#include "grid/CGridImages.h"
#include "grid/CGridPageSetup.h"
#include "grid/CGridRange.h"
#include "grid/GridModel.h"
#include "grid/GridPainter.h"
#include "grid/GridViewGeometry.h"

class QLineEdit;

class CGrid1 : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CGrid1(QWidget* parent = nullptr);
    ~CGrid1() override;

    const GridModel& Model() const { return m_model; }

    // Repainting. While off, changes are only recorded; turning it on again repaints.
    void SetAutoRedraw(bool on);
    bool GetAutoRedraw() const { return m_autoRedraw; }
    void Refresh();

    // Shape. The header rows are the fixed rows.
    int GetRows() const { return m_model.rows(); }
    void SetRows(int rows);
    int GetCols() const { return m_model.cols(); }
    void SetCols(int cols);
    int GetFixedRows() const { return m_model.fixedRows(); }
    void SetFixedRows(int rows);
    int GetFixedCols() const { return m_model.fixedCols(); }
    void SetFixedCols(int cols);
    void SetHeaderRows(int rows) { SetFixedRows(rows); }
    void AddRow();
    // The current cell and an open editor follow their row when rows are inserted or removed
    // above them; removing the edited row drops the edit.
    void InsertRows(int row, int count);
    void RemoveRow(int row);
    void RemoveRows(int row, int count);  // one pass, as RemoveRow for each
    int GetRowHeight(int row) const { return m_model.rowHeight(row); }
    void SetRowHeight(int row, int height);  // 0 hides the row
    void SetDefaultRowHeight(int height);    // height of rows added from now on
    // Sets the row's height to what its texts need (wrapped where the cell wraps); cells of
    // areas merged over several rows are left out.
    void AutoFitRow(int row);
    // Fits the row with the measure given to SetRowMeasure only once its height is needed (it is
    // painted, printed, exported or scrolled into view); see GridModel::fitRowLater.
    void FitRowLater(int row, int skipCol);
    void SetRowMeasure(GridModel::RowMeasure measure) { m_model.setRowMeasure(std::move(measure)); }
    // Pictures drawn when first shown; see GridModel::setImageSource.
    void SetImageSource(GridModel::ImageSource source) { m_model.setImageSource(std::move(source)); }
    int GetColWidth(int col) const { return m_model.colWidth(col); }
    // 0 hides the column. A shown column is never made narrower than its one-line numbers need in
    // the smallest font they shrink to (see KeepTextWhole).
    void SetColWidth(int col, int width);
    // Called after a text or font of `area` changed: before the grid is next laid out or painted,
    // the columns of the area are widened where a one-line number would not show whole even in the
    // smallest font. Put off until then, since a text set just before its cells are merged needs
    // no room of its own; a single cell whose text surely fits its column as it stands (the usual
    // case) is settled at once, while its text is at hand. Hidden columns stay hidden.
    void KeepTextWhole(const GridArea& area);

    // Handles.
    CGridCell Cell(int row, int col) { return CGridCell(this, row, col); }
    CGridRange Range(int row1, int col1, int row2, int col2) {
        return CGridRange(this, row1, col1, row2, col2);
    }
    CGridColumn Column(int col) { return CGridColumn(this, col); }
    CGridActiveCell GetActiveCell() { return CGridActiveCell(this); }
    CGridImages GetImages() { return CGridImages(this); }
    CGridPageSetup GetPageSetup() { return CGridPageSetup(this); }
    // The cell drawn at client pixels (x, y): the anchor of a merged area; an invalid handle
    // (row and column -1) outside the cells.
    CGridCell CellFromPoint(int x, int y);

    // Output through the printer and the workbook export.
    bool ExportToExcel(const QString& path, bool withLooks = true, bool openAfterwards = false);
    void PrintPreview();

    // Current cell and selection.
    int CurrentRow() const { return m_curRow; }
    int CurrentCol() const { return m_curCol; }
    // Makes a cell current (the anchor when it is merged), commits an edit open elsewhere and
    // scrolls the cell into view; an invalid cell is ignored.
    void SetCurrentCell(int row, int col);
    // Selects a rectangle; its top-left cell becomes current.
    void SelectArea(const GridArea& area);
    GridArea Selection() const { return m_selection; }
    void EnsureVisible(int row, int col);
    // Whether every row of the cell (its merged area) is in the window, not under the fixed rows.
    bool IsRowInView(int row, int col);
    // Scrolls so that `row` is the first row under the fixed rows, or as near as the grid allows.
    void ScrollRowToTop(int row);

    // Client rectangle of a cell as drawn now (of its merged area when merged).
    QRect CellRect(int row, int col);

    // In-place editing.
    bool IsEditing() const { return m_editRow >= 0; }
    bool StartEdit(const QString* initialText = nullptr);  // false when the current cell is locked
    void CommitEdit();  // writes the editor's text; raises CellEdited when it changed
    void CancelEdit();
    QLineEdit* Editor() const { return m_editor; }

    // Called with every key press that reaches the grid or its editor before the grid acts on it;
    // returning true swallows the key (a page's own Tab or Enter handling).
    void SetKeyHook(std::function<bool(QKeyEvent*)> hook) { m_keyHook = std::move(hook); }
    // Client position of the last mouse press or release on the grid.
    QPoint GetLastMousePos() const { return m_lastMousePos; }

    // For the handle objects: a cell to change (nullptr outside the grid), with a repaint due.
    GridCell* CellForEdit(int row, int col);
    // What the handles do, for writers of many cells (a budget row at a time) that would
    // otherwise make a handle per cell: `change` is called with each cell of the area that
    // exists (and its column, when it takes one), and one repaint is due for them all. A change
    // of text, wrapping or font must be followed by KeepTextWhole; SetCellText does that itself.
    template <typename Fn>
    void EditCells(const GridArea& area, Fn&& change);
    void SetCellText(int row, int col, const QString& text);
    void MergeCells(const GridArea& area);
    void ClearCells(const GridArea& area);
    bool AddImage(const QString& key, const QImage& image);
    GridPageSetup& PageSetupForEdit() { return m_model.pageSetup(); }

signals:
    void CellEdited(int row, int col);
    void Click();
    void MouseMove(int button, int shift, float x, float y);
    void GridEvent10();
    void GridEvent20(int a, int b);
    void GridEvent27(int row, int col);
    void GridEvent28();
    void GridEvent29(int col, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Change { Content, Layout };

    void Changed(Change kind);
    void UpdateScrollBars();
    GridViewGeometry Geometry() const;
    bool IsEditable(int row, int col) const;
    void SetCurrent(int row, int col, bool scroll);
    void MoveCurrent(int dRow, int dCol, bool wrap = false);
    void MoveByPage(int direction);
    void MoveToEdge(bool end, bool wholeGrid);
    int NextVisibleRow(int from, int step) const;
    int NextVisibleCol(int from, int step) const;
    int ResizeColumnAt(QPoint pos) const;
    void PlaceEditor();
    void CloseEditor();
    bool OwnsWidget(const QWidget* w) const;
    void HandleFocusLeft(Qt::FocusReason reason);
    bool HandleEditorKey(QKeyEvent* event);
    void ClearCurrentCell();
    void ClampCurrent();
    void RevealPending();
    bool WidenForWholeText();  // true when a column was widened
    // Fits the rows that share a screen of `height` with the area above and below it.
    void FitRowsAround(const GridArea& area, int height);
    // The row at the top of the scrolled rows and how far into it the view starts; when rows
    // above it are fitted later (printing, an export), KeepAnchor scrolls so it stays in place.
    void TakeAnchor();
    void KeepAnchor();

    GridModel m_model;
    GridPainter m_painter;
    bool m_autoRedraw = true;
    bool m_layoutDirty = true;
    bool m_repaintPending = false;
    bool m_revealPending = false;  // bring the current cell into view once the grid is shown
    GridArea m_wholeTextPending;   // cells whose texts changed since the last layout
    int m_lateFitsSeen = 0;        // the model's late fits the scroll range has taken in
    int m_anchorRow = -1;
    int m_anchorOffset = 0;
    int m_anchorFits = 0;

    int m_curRow = -1;
    int m_curCol = -1;
    GridArea m_selection;

    QLineEdit* m_editor = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;

    int m_resizeCol = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    bool m_clickPending = false;
    bool m_forwardingKey = false;  // a key on its way from the grid to the editor
    QPoint m_lastMousePos;
    std::function<bool(QKeyEvent*)> m_keyHook;
};

template <typename Fn>
void CGrid1::EditCells(const GridArea& given, Fn&& change) {
    const GridArea area = given.normalized();
    const int lastRow = std::min(area.row2, m_model.rows() - 1);
    const int lastCol = std::min(area.col2, m_model.cols() - 1);
    bool changed = false;
    for (int r = std::max(area.row1, 0); r <= lastRow; ++r) {
        for (int c = std::max(area.col1, 0); c <= lastCol; ++c) {
            if (GridCell* cell = m_model.mutableCell(r, c)) {
                if constexpr (std::is_invocable_v<Fn&, GridCell&, int>)
                    change(*cell, c);
                else
                    change(*cell);
                changed = true;
            }
        }
    }
    if (changed) Changed(Change::Content);
}
