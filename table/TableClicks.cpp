// The budget table's answer to the pointer: clicks on the grid with their menus, the hover tip of
// auxiliary materials and the remaining grid events.

#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

#include "grid/CGrid1.h"
#include "platform/Numbers.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "table/IHoverTip.h"

namespace {

using namespace BudgetCol;

constexpr quint32 kAddRowBack = 0xEDEDED;
constexpr int kTipWidth = 400;
constexpr int kTipLineHeight = 25;
constexpr int kTipFrameHeight = 56;
// The operation menu opens left of the cell's image.
constexpr int kOperationMenuShift = 7 - 90;

}  // namespace

// ---- clicks -------------------------------------------------------------------------------------

void CTableDlg::OnGridClick() {
    // OnGridEvent29 sets this flag to swallow the click that follows it. It is tested before the
    // idle flag, so it is used up even when the table is not idle.
    if (m_ignoreNextClick) {
        m_ignoreNextClick = 0;
        return;
    }
    if (m_data.m_tableIdle == 0) return;
    const int g = m_grid->CurrentRow();
    const int col = m_grid->CurrentCol();
    // A press beside every cell leaves the current cell where it was: nothing was clicked.
    if (g >= 0 && col >= 0 && !m_grid->CellRect(g, col).contains(m_grid->GetLastMousePos())) return;

    const int n = RowCount();
    // Data rows fill grid rows kFirstRow to kFirstRow + n - 1, and the row right below them is the
    // one for adding a room. With three rows that is kFirstRow + 3.
    if (g == n + kFirstRow) {
        ShowRoomTypeMenu(g);
        HighlightRow(g);
    } else if (g < kFirstRow || g > n + kFirstRow - 1) {
        HighlightRow(g);
    } else {
        if (IsConstruction(g - kFirstRow)) HighlightRow(g);
        ColumnAction(g, col);
    }
    // The count is taken again because the action above may have changed it, DeleteRow for one;
    // using n here could paint the wrong row.
    const int addRow = RowCount() + kFirstRow;
    m_grid->Range(addRow, kProject, addRow, kOperation).SetBackColor(kAddRowBack);
}

// `g` must be the grid row of a data row, as OnGridClick makes sure; the header or the add row
// would give an index outside the table. Rooms and construction rows answer the same column
// differently.
void CTableDlg::ColumnAction(int g, int col) {
    const int index = g - kFirstRow;
    const bool construction = IsConstruction(index);
    if (col == kProject) {
        if (construction)
            ShowMoveMenu(g);
        else
            ToggleRoomCollapse(index);
    } else if (col == kNumber && construction) {
        ShowItemMenu(g);
    } else if (col == kDesc && !construction) {
        // The calls that follow are not all given the row, so the clicked one is stored first.
        m_selectedGridRow = g;
        SelectRowItemInLibrary(index);
        OnApplyRoomDefaults(TableMenuId::kEditRow);
    } else if (col == kOperation) {
        m_selectedGridRow = g;
        SelectRowItemInLibrary(index);
        if (construction) {
            const QRect cell = m_grid->CellRect(g, kOperation);
            ShowMenu(OperationMenu(), cell.left() + kOperationMenuShift, cell.center().y(),
                     QStringLiteral("accuracyMenu"));
        } else {
            DeleteRow();
        }
    }
}

// Coordinates are relative to the grid. The menu is destroyed on return, so dsTrackPopupMenu must
// be finished with it by then.
void CTableDlg::ShowMenu(const MenuData& data, int clientX, int clientY, const QString& element) {
    const std::unique_ptr<QMenu> menu(BuildMenu(data, this));
    const QPoint screen = m_grid->mapToGlobal(QPoint(clientX, clientY));
    dsTrackPopupMenu(menu.get(), 0, screen.x(), screen.y(), this, element);
}

void CTableDlg::ShowRoomTypeMenu(int g) {
    const QRect cell = m_grid->CellRect(g, kProject);
    ShowMenu(RoomTypeMenu(m_data.m_roomNames), cell.left() + cell.width() / 2 - 50, cell.bottom() + 1);
}

void CTableDlg::ShowMoveMenu(int g) {
    const int index = g - kFirstRow;
    // The list holds one entry more than there are runs: four entries mean three runs. A single
    // run has nowhere to move, and m_moveRunRow then keeps its old value.
    const std::vector<int> starts = RoomRunStarts(RoomIndexOf(index));
    const int runs = static_cast<int>(starts.size()) - 1;
    if (runs <= 1) return;
    m_moveRunRow = RunStart(index);
    const int current =
        static_cast<int>(std::find(starts.begin(), starts.end(), m_moveRunRow) - starts.begin());
    const QRect cell = m_grid->CellRect(g, kProject);
    ShowMenu(MoveMenu(runs, current), cell.left(), cell.bottom() + 1);
}

void CTableDlg::ShowItemMenu(int g) {
    const QRect cell = m_grid->CellRect(g, kNumber);
    ShowMenu(ItemMenu(m_data.m_libraryItems), cell.left(), cell.bottom() + 1);
}

// ---- hover tip ----------------------------------------------------------------------------------

void CTableDlg::OnGridMouseMove(int, int, float x, float y) {
    // Moves arriving too soon are dropped without restarting the clock, so a steady movement is
    // still handled about once per interval instead of being put off for ever.
    if (m_hoverClock.isValid() && m_hoverClock.elapsed() < m_hoverIntervalMs) return;
    m_hoverClock.start();
    const CGridCell cell = m_grid->CellFromPoint(int(x), int(y));
    const int g = cell.GetRow();
    const int index = g - kFirstRow;
    // Below the first row: the first is always a room.
    const bool over = cell.GetCol() == kDesc && index >= 1 && index < RowCount() &&
                      !m_rows[size_t(index)].construction.auxiliaryMaterials.isEmpty();
    if (over)
        ShowHoverTip(g);
    else if (m_hoverTip)
        m_hoverTip->Hide();
}

void CTableDlg::ShowHoverTip(int g) {
    if (!m_hoverTip || !m_hoverTip->Grid()) return;
    const QList<MaterialLine>& materials = m_rows[size_t(g - kFirstRow)].construction.auxiliaryMaterials;
    // Filling comes first because it yields the line count for the height: three lines give 25 * 3
    // + 56 = 131 pixels.
    const int lines = FillHoverTipLines(*m_hoverTip->Grid(), materials);
    const QRect cell = m_grid->CellRect(g, kDesc);
    const QPoint topRight = m_grid->mapToGlobal(QPoint(cell.right() + 1, cell.top()));
    m_hoverTip->ShowAt(QRect(topRight, QSize(kTipWidth, kTipLineHeight * lines + kTipFrameHeight)));
}

// ---- other events -------------------------------------------------------------------------------

void CTableDlg::OnGridEvent28() {
    if (m_hoverTip) m_hoverTip->Hide();
}

// Column 0 is put back to zero width; the click after this event is ignored whatever the column.
void CTableDlg::OnGridEvent29(int col, int) {
    if (col == 0) m_grid->SetColWidth(0, 0);
    m_ignoreNextClick = 1;
}

void CTableDlg::OnMouseMove() {
    if (m_hoverTip) m_hoverTip->Hide();
}

void CTableDlg::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove();
    // The base handler ignores the event, so Qt passes it on to the parent widget.
    QWidget::mouseMoveEvent(event);
}
