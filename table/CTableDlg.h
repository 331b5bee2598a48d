#pragma once

// The budget table page: the grid of rooms and construction rows with its title row and two
// header rows, the box "五金/耗材", the summary line under the grid and three buttons. The budget
// itself (rows, sums, totals, the detailed-bill mirror) is the BudgetTable base; this class adds
// the widgets, the layout, the keyboard and the prompts.
//
// The main window is not a part of this page: what the page needs from it comes through the
// members at the end (the message target for the list pages, whether the table is the current
// view, the client width), each with a default that lets the page stand alone.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "platform/Messages.h"
#include "table/BudgetTable.h"
#include "table/RoomInput.h"
#include "table/TableColumns.h"
#include "table/TableMenus.h"

class IHoverTip;
class ILibraryPane;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;

// The main window's title for a project file: "家装Quenby造价 - " and the file's name (after the
// last separator) with every ".xml" in it removed.
QString MainWindowTitle(const QString& openedFilePath);

class CTableDlg : public QWidget, public CMessageTarget, public BudgetTable {
    Q_OBJECT

public:
    explicit CTableDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CTableDlg() override;

    // Places the page and its controls for a main-window client rectangle and shows it.
    void ShowInMainWindow(int left, int top, int right, int bottom);
    // Column widths for a main window whose client area is `mainClientWidth` wide; only while the
    // table is the current view.
    void LayoutColumnsOnResize(int mainClientWidth);

    // Keyboard handling ahead of the grid: Escape is swallowed; Tab and Enter commit the current
    // cell and move right (over the hidden profit columns). Returns true when the key was used.
    bool PreTranslateKey(int key);

    // Double click on the grid: opens the item editor for the row under the pointer.
    void OnGridEvent10();
    // The same with the pointer's distance from the top of the grid given.
    void OpenItemEditorAt(int pointerY);

    // Rebuilds the budget from the body of a project file (the text between its two fileZov tags).
    void LoadProjectBody(const QString& text);
    // The same from a body parsed already, with its trades assigned; true when it was read whole.
    bool LoadProjectBody(const ProjectBody& body);
    // Rebuilds the budget from the data folder's room list; nothing happens without the file.
    void ImportRoomsFile();

    // Adds a room through the room editor; true when the room type's default items are to follow.
    bool AddRoomWithEditor(const QString& name, int kind);
    // Runs the room editor (m_roomEditor, or CRoomDlg when unset) on `room`; `existingRoom` is the
    // table's room being edited, nullptr for a new room. Nothing on Cancel.
    std::optional<RoomInput> RunRoomEditor(const RoomGeometry& room, const RoomGeometry* existingRoom);

    void OnMainListButton();
    void OnAuxListButton();
    void OnNextButton();

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    // ---- library commands (table/TableLibraryCommands.cpp) ----
    // Adds the library item whose tree node is `node` to the room of the current row, with its
    // companion item for floors and tiles; an id that names no item does nothing.
    void AddLibraryItem(TreeItemHandle node);
    // Adds the library item whose tree node is `node` to every room.
    void AddLibraryItemToAllRooms(TreeItemHandle node);
    // 1224 to 1230: adds a room of type id − 1223 through the room editor, with the type's default
    // items when the editor asks for them.
    void OnApplyRoomDefaults(int commandId);
    // Adds CAppData::m_currentRoomTypeItems to the last room.
    void AddRoomTypeItems();

    // WM_TABLE_COMMAND: the title (10), an item into the current room (1) or every room (2), the
    // project-wide profit rate (13); other codes do nothing.
    void OnTableCommand(MsgWParam wParam, MsgLParam lParam);
    // 1231: copies the current cell's construction row into every other room.
    void AddRowToOtherRooms();
    // 1234 + k: saves the current cell's row item into library category k.
    void OnSaveToCategory(int commandId);
    // 1625 + k: moves the run offered by the move menu to run position k of its room.
    void OnMoveGroup(int commandId);
    // WM_TABLE_SYNC_LIBRARY: with 1, the rows made from the edited library items follow them.
    void OnSyncLibrary(int code);

    // ---- grid events and menus (table/TableClicks.cpp) ----
    void OnGridClick();
    // The hover tip of auxiliary materials; x, y client pixels of the grid.
    void OnGridMouseMove(int button, int shift, float x, float y);
    // The pointer left the grid.
    void OnGridEvent28();
    // A column was resized: the next click only ends the resize; column 0 stays hidden.
    void OnGridEvent29(int col, int width);
    // The page's own mouse move.
    void OnMouseMove();
    // The seven room types below the add row `g`.
    void ShowRoomTypeMenu(int g);

    // ---- the dialog's handlers ----
    void OnInitDialog();
    void OnSize(int width, int height);
    // After a resize: the first budget row at the top, or the current cell when it was in view.
    void KeepTableInView(bool currentWasShown);
    bool PreTranslateMessage(QKeyEvent* event);

    QCheckBox* HardwareCheck() const { return m_hardwareCheck; }
    QLabel* SummaryLabel() const { return m_summaryLabel; }
    QPushButton* AuxListButton() const { return m_auxListButton; }
    QPushButton* NextButton() const { return m_nextButton; }
    QPushButton* MainListButton() const { return m_mainListButton; }
    // Why the last number typed into a cell was refused, shown under that cell until the next
    // press on the grid's cells or the next edit.
    QLabel* CellReason() const { return m_cellReason; }

    TableColumnWidths m_columnWidths{};
    bool m_showLoss = true;

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;  // receives WM_SHOW_LIST_PAGE
    std::function<bool()> m_isTableView;     // the main window shows this page; unset: always
    std::function<int()> m_mainClientWidth;  // unset: the page's width plus the item pane's
    RoomEditorFunction m_roomEditor;         // unset: CRoomDlg
    std::function<int(int kind, int buttons)> m_promptRunner;  // unset: CTipsDlg; returns m_result
    std::function<bool()> m_itemEditor;      // runs the item editor, true on OK; unset: none
    std::function<void()> m_onShown;         // the main window marks the table as its view
    std::function<void()> m_onTitleChanged;  // the item pane shows the budget name again
    IHoverTip* m_hoverTip = nullptr;         // the material-details pop-up; unset: no tip
    ILibraryPane* m_libraryPane = nullptr;   // the item pane's tree; unset: no nodes change
    int m_hoverIntervalMs = 200;             // the tip follows the pointer at most this often

    int m_ignoreNextClick = 0;        // a column resize ended: the next Click only clears it
    int m_moveRunRow = 0;             // index in m_rows of the run the move menu was offered for
    // Adds a room type's default items to the last room, given the room-type command; unset:
    // OnApplyRoomDefaults.
    std::function<void(int command)> m_applyRoomDefaults;

protected:
    bool ConfirmRoomDeletion() override;
    void OnSummaryWritten() override;
    void OnProjectTitleChanged() override;
    void OnCellRefused(int gridRow, int col, const QString& reason) override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
    void SetUpHeaderRows();
    void SetUpAddRow();
    void LoadImages();
    void ApplyColumnWidths(const TableColumnWidths& widths);
    void PlaceControls(int mainWidth, int mainHeight);
    void MoveAfterEntry();
    int RunPrompt(int kind, int buttons);
    void SelectRowItemInLibrary(int index);
    void RunItemEditorFromTable();
    void EditRoom(int roomIndex);
    void ColumnAction(int g, int col);
    void ShowMoveMenu(int g);
    void ShowItemMenu(int g);
    void ShowMenu(const MenuData& menu, int clientX, int clientY, const QString& element = {});
    void ShowHoverTip(int g);

    QElapsedTimer m_hoverClock;

    QCheckBox* m_hardwareCheck;
    QLabel* m_summaryLabel;
    QPushButton* m_auxListButton;   // "生成辅材清单"
    QPushButton* m_nextButton;      // "下一步"
    QPushButton* m_mainListButton;  // "生成主材清单"
    QLabel* m_cellReason;
    bool m_cellRefused = false;  // the edit just committed was refused: the current cell stays
};
