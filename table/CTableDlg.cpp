/*
 * Puts the widgets of the budget page over the BudgetTable base and turns clicks, keys and window
 * messages into calls on it. The constructor creates the widgets and connects them, then
 * OnInitDialog builds the grid's frame: title, headers, widths, pictures and the add row.
 * Positions are computed from the main window's client size, so a resize of the page is converted
 * back to that size before PlaceControls runs. A typed value goes from the grid's CellEdited to
 * OnGridCellEdited; a refusal comes back through OnCellRefused, whose flag MoveAfterEntry reads to
 * decide whether to leave the cell.
 */
#include "table/CTableDlg.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "prompts/CTipsDlg.h"
#include "table/CRoomDlg.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "table/EntryKeys.h"

namespace {

using namespace BudgetCol;

constexpr int kGridRows = 50;
// The title is row 0 and the headers are rows 1 and 2, so row 3 is the first that is not fixed.
constexpr int kHeaderRows = 3;
constexpr int kAddRow = 3;  // the add row of an empty table
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kHeaderGrey = 0xD5D6DA;
constexpr quint32 kAddRowBack = 0xEDEDED;
constexpr int kTitleRowHeight = 31;
constexpr int kAddRowHeight = 30;

// The page lies right of the item pane and below the main window's tool bar.
constexpr int kPageLeft = 211;
constexpr int kPageTop = 93;
// The left offset plus 2, and below it the top offset plus 25: the page ends 2 pixels before the
// client area's right edge and 25 above its bottom.
constexpr int kPageWidthCut = 213;
constexpr int kPageHeightCut = 118;
// Below this page width the columns keep their widths.
constexpr int kMinLayoutWidth = 800;
// Double clicks above this line fall on the title and header rows.
constexpr int kItemEditorMinY = 85;

// AddRoomWithEditor compares against this text: a room added under it gets its default items
// whatever the editor's box says.
const QString kNewRoomName = QStringLiteral("新房间");

// Columns col1 to col2 are merged from row 1 down to row2; the text goes into the top left cell of
// that block.
struct Header {
    int col1;
    int col2;
    int row2;  // last row of the merged header
    const char16_t* text;
};

// Headers of rows 1 and 2; a header merged over both rows names row 2 as its last row.
constexpr Header kHeaders[] = {
    {kProject, kName, 2, u"工艺项目"},
    {kDesc, kDesc, 2, u"取材标准及施工说明"},
    {kUnit, kUnit, 2, u"单位"},
    {kQuantity, kQuantity, 2, u"工程量"},
    {kLoss, kLoss, 2, u"损耗"},
    {kMain, kLaborProfit, 1, u"单价"},
    {kMaterialSubtotal, kMaterialSubtotal, 2, u"材料小计"},
    {kLaborSubtotal, kLaborSubtotal, 2, u"人工小计"},
    {kTotal, kTotal, 2, u"合计"},
    {kOperation, kOperation, 2, u"操作"},
};

// Listed in column order from kMain: each price stands directly before its own profit, which is
// why MoveAfterEntry can step over a profit with + 2.
constexpr const char16_t* kPriceCaptions[] = {u"主料", u"利润", u"辅料", u"利润", u"人工", u"利润"};

// The key is the name a cell gives to SetImage; the file is looked up in the program folder's
// "icon" directory.
struct ImageFile {
    const char* key;
    const char* file;
};

constexpr ImageFile kImages[] = {
    {"toggle", "toggle.bmp"},
    {"expand", "expand.bmp"},
    {"car", "car.bmp"},
    {"del", "del.bmp"},
    {"del_Dark", "del_Dark.bmp"},
    {"sel", "sel.bmp"},
    {"unsel", "unsel.bmp"},
    {"new_file", "BTN_NewFile.bmp"},
    {"edithouse", "icon_Pen.bmp"},
    {"More_Blue", "Icon_More_Blue.bmp"},
};

QPushButton* MakeButton(QWidget* parent, const char16_t* text, const char* element) {
    auto* button = new QPushButton(QString::fromUtf16(text), parent);
    dsSkinWindow(button, SKIN_KIND_BUTTON, QString::fromLatin1(element), 0);
    return button;
}

}  // namespace

// OnInitDialog has to stay the last call, since it places and fills widgets that the lines before
// it create.
CTableDlg::CTableDlg(QWidget* parent, CAppData& data) : QWidget(parent), BudgetTable(data) {
    dsSkinWindow(this, SKIN_KIND_PAGE, QStringLiteral("Childdialog"), 0);
    m_grid = new CGrid1(this);
    m_auxListButton = MakeButton(this, u"生成辅材清单", "MaterialList_Button");
    m_nextButton = MakeButton(this, u"下一步", "TableDlgList");
    m_mainListButton = MakeButton(this, u"生成主材清单", "MainMaterial_Button");
    m_summaryLabel = new QLabel(QStringLiteral("(综合单价 : 0元/平米)"), this);
    // Wide enough for the longest summary; measuring the text at each change would cost more
    // than the row operation that changed it.
    m_summaryLabel->resize(520, 20);
    m_hardwareCheck = new QCheckBox(QStringLiteral("五金/耗材"), this);
    m_cellReason = new QLabel(this);
    m_cellReason->setObjectName(QStringLiteral("cellReason"));
    dsSkinWindow(m_cellReason, SKIN_KIND_STATIC, QStringLiteral("TableCellRemind"), 0);
    // A click on the cells it covers goes to the grid, which puts it away.
    m_cellReason->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cellReason->hide();

    connect(m_mainListButton, &QPushButton::clicked, this, [this] { OnMainListButton(); });
    connect(m_auxListButton, &QPushButton::clicked, this, [this] { OnAuxListButton(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { OnNextButton(); });
    // Qt emits clicked for the user's clicks but not for setChecked, so OnSummaryWritten can set
    // the box without marking the budget as modified.
    connect(m_hardwareCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        const bool before = m_hardwareChecked;
        OnHardwareCheck(ticked);
        // The box is saved with the budget; a click the surcharge rule takes back changes nothing.
        if (m_hardwareChecked != before) m_data.m_modified = 1;
    });
    // The old reason is hidden before the edit is handled; the other way round, a refusal raised
    // by this very edit would vanish at once.
    connect(m_grid, &CGrid1::CellEdited, this, [this](int row, int col) {
        m_cellReason->hide();
        OnGridCellEdited(row, col);
    });
    connect(m_grid, &CGrid1::GridEvent10, this, [this] { OnGridEvent10(); });
    connect(m_grid, &CGrid1::Click, this, [this] { OnGridClick(); });
    connect(m_grid, &CGrid1::MouseMove, this,
            [this](int button, int shift, float x, float y) { OnGridMouseMove(button, shift, x, y); });
    connect(m_grid, &CGrid1::GridEvent28, this, [this] { OnGridEvent28(); });
    connect(m_grid, &CGrid1::GridEvent29, this, [this](int col, int width) { OnGridEvent29(col, width); });
    m_grid->SetKeyHook([this](QKeyEvent* e) { return PreTranslateMessage(e); });
    // Seen before the grid acts on the press, which may commit an edit that is refused again.
    m_grid->viewport()->installEventFilter(this);
    // Without tracking, Qt reports moves over the page only while a button is held.
    setMouseTracking(true);

    OnInitDialog();
}

void CTableDlg::OnInitDialog() {
    SetUpGrid();
    // A starting layout for a page of 1000 by 600; showing or resizing the page replaces it.
    PlaceControls(kPageWidthCut + 1000, kPageHeightCut + 600);
}

// Bases are destroyed in reverse order, BudgetTable before QWidget, so the grid outlives the rows
// and this class's overrides. The key hook and the event filter both lead into this object and are
// therefore taken off first.
CTableDlg::~CTableDlg() {
    // The grid is deleted with the page's children; the budget must not write to it meanwhile.
    m_grid->SetKeyHook(nullptr);
    m_grid->viewport()->removeEventFilter(this);
}

// ---- set-up -------------------------------------------------------------------------------------

void CTableDlg::SetUpGrid() {
    // Redrawing is off until the last line of this method; an early return added in between would
    // have to switch it on again.
    m_grid->SetAutoRedraw(false);
    m_grid->SetCols(kTableCols);
    m_grid->SetRows(kGridRows);
    m_grid->SetFixedRows(kHeaderRows);
    m_grid->SetFixedCols(1);
    SetUpHeaderRows();
    m_columnWidths = StartColumnWidths();
    ApplyColumnWidths(m_columnWidths);
    LoadImages();
    SetUpAddRow();
    m_grid->SetAutoRedraw(true);
}

void CTableDlg::SetUpHeaderRows() {
    // Row 0 becomes two merged cells: the project title up to kLaborProfit, which is not locked
    // here, and a locked one from kMaterialSubtotal on.
    m_grid->Range(0, kProject, 0, kOperation).SetBackColor(kWhite);
    m_grid->Cell(0, kProject).SetText(m_data.m_projectTitle);
    m_grid->Range(0, kProject, 0, kLaborProfit).Merge();
    m_grid->Cell(0, kProject).SetAlignment(GridAlign::kCentreMiddle);
    m_grid->Range(0, kMaterialSubtotal, 0, kOperation).Merge();
    m_grid->Range(0, kProject, 0, kOperation).SetFontBold(true);
    m_grid->Cell(0, kProject).SetFontSize(12);
    m_grid->Cell(0, kMaterialSubtotal).SetFontSize(12);
    m_grid->Cell(0, kMaterialSubtotal).SetLocked(true);
    m_grid->SetRowHeight(0, kTitleRowHeight);

    m_grid->Range(1, kProject, 2, kOperation).SetBackColor(kHeaderGrey);
    m_grid->Range(1, kProject, 2, kOperation).SetAlignment(GridAlign::kCentreMiddle);
    // The headers are captions, not input.
    m_grid->Range(1, kProject, 2, kOperation).SetLocked(true);
    for (const Header& h : kHeaders) {
        m_grid->Cell(1, h.col1).SetText(QString::fromUtf16(h.text));
        m_grid->Range(1, h.col1, h.row2, h.col2).Merge();
    }
    // Row 2 is free here because the price header is the one entry of kHeaders that ends at row 1.
    // The loop relies on the six price and profit columns following kMain without a gap.
    for (int i = 0; i < 6; ++i) m_grid->Cell(2, kMain + i).SetText(QString::fromUtf16(kPriceCaptions[i]));
}

// Makes the whole row one cell to click. SetUpGrid runs LoadImages first, so the key "new_file" is
// registered by the time it is used.
void CTableDlg::SetUpAddRow() {
    m_grid->Range(kAddRow, kProject, kAddRow, kOperation).Merge();
    CGridCell cell = m_grid->Cell(kAddRow, kProject);
    cell.SetAlignment(GridAlign::kCentreMiddle);
    cell.SetImage(QStringLiteral("new_file"));
    m_grid->Range(kAddRow, kProject, kAddRow, kOperation).SetBackColor(kAddRowBack);
    // Clicked, not typed into.
    m_grid->Range(kAddRow, kProject, kAddRow, kOperation).SetLocked(true);
    m_grid->SetRowHeight(kAddRow, kAddRowHeight);
}

void CTableDlg::LoadImages() {
    // A missing picture only leaves its cells blank.
    const QString folder = JoinPath(m_data.m_programDir, QStringLiteral("icon"));
    for (const ImageFile& image : kImages) {
        m_grid->GetImages().Add(JoinPath(folder, QString::fromLatin1(image.file)),
                                QString::fromLatin1(image.key));
    }
}

// Sets the grid only and stores nothing, so a caller can show widths that differ from those kept
// in m_columnWidths.
void CTableDlg::ApplyColumnWidths(const TableColumnWidths& widths) {
    for (int col = 0; col < kTableCols; ++col) m_grid->SetColWidth(col, widths[static_cast<size_t>(col)]);
}

// ---- placement ----------------------------------------------------------------------------------

void CTableDlg::ShowInMainWindow(int left, int top, int right, int bottom) {
    const int w = right - left;
    const int h = bottom - top;
    setGeometry(kPageLeft, kPageTop, w - kPageWidthCut, h - kPageHeightCut);
    show();
    // A change of size gets here through resizeEvent with the same numbers; this call also covers
    // a page shown again at an unchanged size.
    PlaceControls(w, h);
    if (m_onShown) m_onShown();
    UpdateSummary();
}

// Positions are those of the main window's client area, taken into the page.
void CTableDlg::PlaceControls(int w, int h) {
    // For a client area of 1200 by 800 the page is 987 by 682. The grid takes 627 of that height
    // and leaves a strip of 55: the summary at y 633, the buttons at 640, the box at 658. Summary
    // and box stay at the left, while the buttons keep their distance from the right edge.
    m_grid->setGeometry(0, 0, w - kPageWidthCut, h - 173);
    m_summaryLabel->move(10, h - 167);
    m_hardwareCheck->setGeometry(10, h - 142, 90, 15);
    m_nextButton->setGeometry(w - 718, h - 160, 110, 30);
    m_mainListButton->setGeometry(w - 558, h - 160, 110, 30);
    m_auxListButton->setGeometry(w - 398, h - 160, 140, 30);
}

void CTableDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(width(), height());
}

void CTableDlg::OnSize(int width, int height) {
    // Asked before anything moves: the new grid size, column widths and row heights all affect
    // what is in view.
    const bool currentWasShown = m_grid->IsRowInView(m_grid->CurrentRow(), m_grid->CurrentCol());
    // Adds back what ShowInMainWindow took off: a page of 987 by 682 gives a client area of 1200
    // by 800.
    PlaceControls(width + kPageWidthCut, height + kPageHeightCut);
    if (width > kMinLayoutWidth) {
        LayoutColumnsOnResize(m_mainClientWidth ? m_mainClientWidth() : width + kPageWidthCut);
    }
    KeepTableInView(currentWasShown);
}

// A larger window or shorter refitted rows would otherwise leave the rows scrolled away above
// the blank rows under the table.
void CTableDlg::KeepTableInView(bool currentWasShown) {
    // The order matters: the table goes to its top first, and the current cell, if it was visible
    // before, then has the last word on the scroll position.
    m_grid->ScrollRowToTop(kFirstRow);
    if (currentWasShown) m_grid->EnsureVisible(m_grid->CurrentRow(), m_grid->CurrentCol());
}

void CTableDlg::LayoutColumnsOnResize(int mainClientWidth) {
    // With no callback set, the page counts as the current view.
    if (m_isTableView && !m_isTableView()) return;
    const TableColumnWidths before = m_columnWidths;
    m_columnWidths = ResizedColumnWidths(mainClientWidth);
    // m_columnWidths keeps the widths as computed, and only the grid gets those adjusted for
    // m_showLoss, so switching the loss column does not alter the stored set.
    ApplyColumnWidths(AppliedColumnWidths(m_columnWidths, m_showLoss));
    if (m_detailGrid) m_detailGrid->SetColWidth(kLoss, DetailLossColumnWidth(m_showLoss));
    // Wrapped texts need other heights at other widths.
    if (m_columnWidths != before) RefitRowHeights();
}

// ---- keyboard -----------------------------------------------------------------------------------

bool CTableDlg::PreTranslateKey(int key) {
    switch (EntryKeyActionOf(key)) {
        case EntryKeyAction::Swallow:
            return true;
        case EntryKeyAction::MoveOn:
            // The key counts as used even when the cell does not change, as after a refusal or in
            // the last column, so the grid does not act on it as well.
            MoveAfterEntry();
            return true;
        case EntryKeyAction::None:
            break;
    }
    return false;
}

bool CTableDlg::PreTranslateMessage(QKeyEvent* event) { return event && PreTranslateKey(event->key()); }

void CTableDlg::keyPressEvent(QKeyEvent* event) {
    if (PreTranslateMessage(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CTableDlg::MoveAfterEntry() {
    const int row = m_grid->CurrentRow();
    const int col = m_grid->CurrentCol();
    if (row < 0 || col < 0 || row >= m_grid->GetRows() || col >= m_grid->GetCols()) return;
    // Committing emits CellEdited, and a handler could destroy the page and its grid. The pointer
    // is then null and, being tested first below, keeps the members from being read.
    QPointer<CGrid1> grid(m_grid);
    // The edit is committed first; its repricing may rewrite the row but never moves it. A
    // refused number keeps the cell current, to be typed again.
    m_cellRefused = false;
    if (m_grid->IsEditing()) m_grid->CommitEdit();
    if (!grid || row >= m_grid->GetRows() || m_cellRefused) return;
    const bool overProfit = col == kMain || col == kAux || col == kLabor;
    // From kMain the step of 2 skips its profit and lands on the auxiliary price; other columns
    // step by 1. The last column is the limit: there is no wrap to the next row.
    const int next = std::min(col + (overProfit ? 2 : 1), m_grid->GetCols() - 1);
    m_grid->SetCurrentCell(row, next);
}

bool CTableDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only hides the label; the base filter does not consume the press, so the grid still receives
    // it.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) m_cellReason->hide();
    return QWidget::eventFilter(watched, event);
}

void CTableDlg::OnCellRefused(int gridRow, int col, const QString& reason) {
    // Set while CommitEdit is still running, so MoveAfterEntry finds it right after the commit and
    // stays on the cell.
    m_cellRefused = true;
    m_cellReason->setText(reason);
    m_cellReason->adjustSize();
    // Under the cell, or over it when the page ends below it; never beyond the page's right edge.
    const QRect cell = m_grid->CellRect(gridRow, col).translated(m_grid->mapTo(this, QPoint(0, 0)));
    // QRect's bottom is the last row inside the cell, hence + 1. On a page 682 high, a cell from
    // 640 to 669 gives 670; a label 20 high would end at 690, so it moves up to 620.
    int top = cell.bottom() + 1;
    if (top + m_cellReason->height() > height()) top = cell.top() - m_cellReason->height();
    const int left = std::max(0, std::min(cell.left(), width() - m_cellReason->width()));
    m_cellReason->move(left, std::max(0, top));
    m_cellReason->raise();
    m_cellReason->show();
}

// ---- item editor --------------------------------------------------------------------------------

void CTableDlg::OnGridEvent10() { OpenItemEditorAt(m_grid->GetLastMousePos().y()); }

void CTableDlg::OpenItemEditorAt(int pointerY) {
    const int g = m_grid->CurrentRow();
    const int col = m_grid->CurrentCol();
    // The row edited is that of the current cell. pointerY only rules out presses on the title and
    // headers, which would otherwise open the editor for whatever row is current. Grid row
    // kFirstRow, index 0, is refused too, as are rows past the last budget row.
    const int index = g - kFirstRow;
    if (pointerY < kItemEditorMinY || col == kQuantity || col < 0 || g <= kFirstRow || index >= RowCount())
        return;

    SelectRowItemInLibrary(index);
    RunItemEditorFromTable();
}

// The editor works on a copy of the library, at the last item named like the row's.
void CTableDlg::SelectRowItemInLibrary(int index) {
    // Replaces the whole working copy, so edits left in it from an earlier run are dropped.
    m_data.m_editLibraryItems = m_data.m_libraryItems;
    // Stays 0, the first item, when the index is out of range or no name matches.
    int selected = 0;
    if (index >= 0 && index < RowCount()) {
        const QString& name = m_rows[static_cast<size_t>(index)].construction.name;
        for (int i = 0; i < m_data.m_editLibraryItems.size(); ++i) {
            // No break, so the last match wins: with the names A, B, A and a row named A, item 2
            // is selected.
            if (m_data.m_editLibraryItems[i].name == name) selected = i;
        }
    }
    m_data.m_selectedLibraryItem = selected;
}

void CTableDlg::RunItemEditorFromTable() {
    // The flag is up only while the editor runs and is cleared on Cancel as well; the lists are
    // marked dirty on OK alone.
    m_data.m_editorFromTable = 1;
    const bool accepted = m_itemEditor && m_itemEditor();
    m_data.m_editorFromTable = 0;
    if (accepted) m_data.m_listsDirty = 1;
}

// ---- rooms and prompts --------------------------------------------------------------------------

bool CTableDlg::AddRoomWithEditor(const QString& name, int kind) {
    RoomGeometry room;
    room.name = name;
    room.roomType = kind;
    const std::optional<RoomInput> input = RunRoomEditor(room, nullptr);
    // On Cancel no room is added, and false keeps the caller from adding default items.
    if (!input) return false;
    AddEditedRoom(input->geometry);
    // Tests the name passed in, not the one typed in the editor: a room started as "新房间" and
    // renamed there still gets its defaults with the box unticked.
    return name == kNewRoomName || input->addDefaults;
}

std::optional<RoomInput> CTableDlg::RunRoomEditor(const RoomGeometry& room, const RoomGeometry* existingRoom) {
    if (m_roomEditor) return m_roomEditor(this, room, existingRoom);
    // The leading :: selects the free function; without it the lookup would stop at this member of
    // the same name.
    return ::RunRoomEditor(this, room, existingRoom, m_data);
}

int CTableDlg::RunPrompt(int kind, int buttons) {
    if (m_promptRunner) return m_promptRunner(kind, buttons);
    CTipsDlg prompt(kind, buttons, this);
    prompt.DoModal();
    // The answer is read from m_result, the value an m_promptRunner has to return in its place.
    return prompt.m_result;
}

bool CTableDlg::ConfirmRoomDeletion() { return RunPrompt(TIPS_DELETE_ITEM, TIPS_BUTTONS_OK_CANCEL) == IDOK; }

void CTableDlg::OnSummaryWritten() {
    m_summaryLabel->setText(m_summaryText);
    // Shows the value that was kept, which differs from the user's tick when the click was taken
    // back.
    m_hardwareCheck->setChecked(m_hardwareChecked);
}

void CTableDlg::OnProjectTitleChanged() {
    if (m_onTitleChanged) m_onTitleChanged();
}

// ---- buttons and messages -----------------------------------------------------------------------

void CTableDlg::OnMainListButton() {
    SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_MAIN_MATERIALS);
}

void CTableDlg::OnAuxListButton() {
    SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_AUX_MATERIALS);
}

void CTableDlg::OnNextButton() { PostMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_DETAIL_BILL); }

void CTableDlg::OnTableCommand(MsgWParam wParam, MsgLParam lParam) {
    // lParam selects the command; wParam matters only to the two that add a library item, where it
    // is the tree node.
    switch (lParam) {
        case TABLE_CMD_SET_TITLE:
            window()->setWindowTitle(MainWindowTitle(m_data.m_openedFilePath));
            break;
        case TABLE_CMD_SUBSTITUTE_FLOORING:
            AddLibraryItem(TreeItemHandle(wParam));
            break;
        case TABLE_CMD_ADD_LIBRARY_ITEM:
            AddLibraryItemToAllRooms(TreeItemHandle(wParam));
            break;
        case TABLE_CMD_APPLY_PROFIT:
            // Without a rate set for the project the command leaves the rows as they are.
            if (m_data.m_profitRateSet) ApplyProfitOverride();
            break;
        default:
            break;  // any other code does nothing
    }
}

MsgResult CTableDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    if (msg == WM_TABLE_COMMAND) {
        OnTableCommand(wParam, lParam);
        return 0;
    }
    if (msg == WM_TABLE_SYNC_LIBRARY) {
        OnSyncLibrary(int(lParam));
        return 0;
    }
    if (msg == WM_COMMAND_MSG) {
        const int id = int(wParam);
        // The first range goes beyond the room types up to kDeleteRow, and OnApplyRoomDefaults
        // gets the id unchanged for all of it.
        if (id >= TableMenuId::kRoomTypeFirst && id <= TableMenuId::kDeleteRow) {
            OnApplyRoomDefaults(id);
        } else if (id >= TableMenuId::kCategoryFirst && id <= TableMenuId::kCategoryLast) {
            OnSaveToCategory(id);
        } else if (id >= TableMenuId::kMoveRunFirst && id <= TableMenuId::kMoveRunLast) {
            OnMoveGroup(id);
        }
        // Menu ids outside the three ranges end here too and are not passed to the base class.
        return 0;
    }
    return CMessageTarget::OnMessage(msg, wParam, lParam);
}

QString MainWindowTitle(const QString& openedFilePath) {
    // Without a '/' lastIndexOf gives -1, so mid starts at 0 and keeps the whole text:
    // "jobs/flat.xml" and "flat.xml" both end as "flat". An empty path leaves just the prefix. The
    // removal is case-sensitive, so ".XML" stays.
    QString name = openedFilePath.mid(openedFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QStringLiteral(".xml"));
    return QStringLiteral("家装Quenby造价 - ") + name;
}
