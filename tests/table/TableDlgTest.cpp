/*
 * Checks the table page's layout, keyboard, item editor, room editor, labels and buttons through
 * the widgets and the budget data behind them. A test builds its own BudgetPage, which joins the
 * data, the table grid and the bill grid; the bill shows a budget row three grid rows lower than
 * the table. Dialogs and the main window are replaced through hooks on the page, such as
 * m_itemEditor and m_mainWindow, so their answers are set before the call under test.
 * BudgetPage::G turns a budget row index into a grid row, with 0 just below the three header rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/WindowMessages.h"
#include "table/TableColumns.h"
#include "tests/table/BudgetFixture.h"

namespace {

using namespace budget_test;
using namespace BudgetCol;

std::vector<int> Widths(const CGrid1& grid) {
    std::vector<int> w;
    for (int c = 0; c < grid.GetCols(); ++c) w.push_back(grid.GetColWidth(c));
    return w;
}

// Indexed by column, with 0 for hidden ones: column 0 and the three profit columns. The widths add
// up to 966, which fits the 992 pixels the page has in a main window of 1205.
const std::vector<int> kWidthsAt1205 = {0, 49, 30, 126, 169, 36, 49, 49, 83, 0, 83, 0, 83, 0, 58, 58, 58, 35};

// ---- column widths ------------------------------------------------------------------------------

TEST(TableColumns, ResizeSpreadsTheMainWindowWidth) {
    struct Case {
        int clientWidth;
        std::vector<int> widths;
    };
    // clientWidth is that of the main window, not of the page, which is 213 pixels narrower.
    const Case cases[] = {
        {1205, kWidthsAt1205},
        // 8.1 x 60 is exactly 486: the description column keeps its last pixel; the name column is
        // held at 130.
        {1378, {0, 60, 30, 130, 202, 44, 60, 60, 102, 0, 102, 0, 102, 0, 71, 71, 71, 35}},
    };
    for (const Case& c : cases) {
        BudgetPage b;
        b.page->LayoutColumnsOnResize(c.clientWidth);
        EXPECT_EQ(Widths(b.Table()), c.widths) << c.clientWidth;
        EXPECT_EQ(std::vector<int>(b.page->m_columnWidths.begin(), b.page->m_columnWidths.end()), c.widths)
            << c.clientWidth;
        // The bill's loss column has a fixed width and does not take part in the spreading.
        EXPECT_EQ(b.detail->GetColWidth(kLoss), 40);
    }
}

TEST(TableColumns, HiddenLossGivesItsRoomToUnitAndQuantity) {
    BudgetPage b;
    b.page->m_showLoss = false;
    b.page->LayoutColumnsOnResize(1205);
    // The 49 pixels of the loss column are halved in whole numbers: 24 go to the unit, 36 + 24 =
    // 60, and 24 to the quantity, 49 + 24 = 73. The odd pixel is dropped.
    std::vector<int> expected = kWidthsAt1205;
    expected[kUnit] = 60;
    expected[kQuantity] = 73;
    expected[kLoss] = 0;
    EXPECT_EQ(Widths(b.Table()), expected);
    EXPECT_EQ(std::vector<int>(b.page->m_columnWidths.begin(), b.page->m_columnWidths.end()), kWidthsAt1205)
        << "the stored widths are those of the list";
    EXPECT_EQ(b.detail->GetColWidth(kLoss), 0);
}

TEST(TableColumns, OnlyTheCurrentViewAndWidePagesAreLaidOut) {
    BudgetPage b;
    const std::vector<int> start = Widths(b.Table());
    EXPECT_EQ(start,
              std::vector<int>({0, 44, 30, 112, 136, 32, 44, 44, 88, 0, 88, 0, 88, 0, 64, 64, 64, 35}));
    bool tableShown = false;
    // The lambda holds a reference, so setting tableShown later changes the page's answer without
    // a new hook.
    b.page->m_isTableView = [&] { return tableShown; };
    b.page->LayoutColumnsOnResize(1205);
    EXPECT_EQ(Widths(b.Table()), start);

    tableShown = true;
    b.page->resize(800, 500);  // not above 800: the columns stay
    // Qt holds back the resize event of a hidden widget until it is shown, so the page has to be
    // shown before the check on 800 means anything. The next resize then takes effect at once.
    b.page->show();
    EXPECT_EQ(Widths(b.Table()), start);
    b.page->resize(1205 - 213, 500);  // the page is the main window's client width minus 213
    EXPECT_EQ(Widths(b.Table()), kWidthsAt1205);
}

// ---- keyboard -----------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int col;
    Qt::Key key;
    bool showLoss;
    int expectedCol;
};

// Without this, GoogleTest prints a failing parameter as raw bytes. It is found through the type's
// namespace, so it has to stay beside the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TableKeys : public testing::TestWithParam<KeyCase> {};

// The key is sent to the grid with no edit open. The row must stay the same; the step is one
// column to the right, or two where a profit column lies between.
TEST_P(TableKeys, TabAndEnterMoveRightOverTheProfitColumns) {
    const KeyCase& c = GetParam();
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {10, 0, 1, 0, 5, 0, 0}));
    b.page->m_showLoss = c.showLoss;
    b.page->LayoutColumnsOnResize(1205);
    b.Table().SetCurrentCell(BudgetPage::G(1), c.col);
    QTest::keyClick(&b.Table(), c.key);
    EXPECT_EQ(b.Table().CurrentRow(), BudgetPage::G(1));
    EXPECT_EQ(b.Table().CurrentCol(), c.expectedCol);
}

// Profit columns are skipped by their column number and not for being hidden: the loss column is
// landed on even when its width is 0. Shift+Tab goes right as well, the last column does not wrap
// to the next row, and Escape is taken without effect.
INSTANTIATE_TEST_SUITE_P(
    Keys, TableKeys,
    testing::Values(KeyCase{"TabFromLabour", kLabor, Qt::Key_Tab, true, kMaterialSubtotal},
                    KeyCase{"TabFromMain", kMain, Qt::Key_Tab, true, kAux},
                    KeyCase{"EnterFromAux", kAux, Qt::Key_Return, true, kLabor},
                    KeyCase{"KeypadEnterFromName", kName, Qt::Key_Enter, true, kDesc},
                    KeyCase{"ShiftTabMovesRightToo", kAux, Qt::Key_Backtab, true, kLabor},
                    KeyCase{"TabIntoHiddenLoss", kQuantity, Qt::Key_Tab, false, kLoss},
                    KeyCase{"LastColumnStays", kOperation, Qt::Key_Tab, true, kOperation},
                    KeyCase{"EscapeIsSwallowed", kQuantity, Qt::Key_Escape, true, kQuantity}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(TableKeyboard, TabCommitsTheOpenEditBeforeMoving) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {10, 0, 1, 0, 5, 0, 0}));
    b.Table().SetCurrentCell(BudgetPage::G(1), kQuantity);
    // While an edit is open the keys go to the line edit, so Tab is sent there. It has to store
    // the 7 first and move afterwards, or the number would be lost or land in the wrong column.
    ASSERT_TRUE(b.Table().StartEdit());
    b.Table().Editor()->setText("7");
    QTest::keyClick(b.Table().Editor(), Qt::Key_Tab);
    EXPECT_FALSE(b.Table().IsEditing());
    EXPECT_EQ(b.Row(1).construction.num, 7.0);
    // The typed quantity reaches the bill in the same step, formatted with two decimals.
    EXPECT_EQ(b.detail->Model().text(BudgetPage::G(1) + 3, kQuantity), "7.00");
    EXPECT_EQ(b.Table().CurrentCol(), kLoss);
    ExpectConsistent(b);
}

TEST(TableKeyboard, EscapeKeepsTheEditOpen) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {10, 0, 1, 0, 5, 0, 0}));
    b.Table().SetCurrentCell(BudgetPage::G(1), kQuantity);
    ASSERT_TRUE(b.Table().StartEdit());
    // Escape is swallowed in the editor too, so it does not cancel the edit.
    QTest::keyClick(b.Table().Editor(), Qt::Key_Escape);
    EXPECT_TRUE(b.Table().IsEditing());
}

// True means the key was dealt with and goes no further. Tab counts as dealt with even when there
// is no cell to move from, while an ordinary letter is passed on for typing.
TEST(TableKeyboard, NoCurrentCellMeansNoMove) {
    BudgetPage b;
    ASSERT_LT(b.Table().CurrentRow(), 0);
    EXPECT_TRUE(b.page->PreTranslateKey(Qt::Key_Tab));
    EXPECT_LT(b.Table().CurrentRow(), 0);
    EXPECT_FALSE(b.page->PreTranslateKey(Qt::Key_A));
}

// ---- item editor --------------------------------------------------------------------------------

struct EditorCase {
    const char* name;
    int index;  // budget row; its grid row becomes current
    int col;
    int pointerY;
    bool opens;
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

class ItemEditorOpening : public testing::TestWithParam<EditorCase> {};

TEST_P(ItemEditorOpening, OnlyForRowsBelowTheHeadersOutsideTheQuantity) {
    const EditorCase& c = GetParam();
    BudgetPage b;
    // 铺砖 is in the library twice, at 0 and 2, so the row's item has to select 2. 无此项 is not in it
    // at all, and then entry 0 is selected.
    b.data.m_libraryItems = {
        MakeItem("铺砖", "泥工", "泥工工程", {}), MakeItem("刷漆", "油漆", "油漆工程", {}),
        MakeItem("铺砖", "泥工", "泥工工程", {}), MakeItem("吊顶", "木工", "木工工程", {})};
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {10, 0, 1, 0, 5, 0, 0}));
    b.AddItem(0, MakeItem("无此项", "木工", "木工工程", {10, 0, 1, 0, 5, 0, 0}));
    int calls = 0;
    // Runs inside OpenItemEditorAt, where the state the editor relies on can be seen: the flag for
    // being opened from the table is up and the working list is filled with the four library
    // items. Returning true is the user accepting.
    b.page->m_itemEditor = [&] {
        ++calls;
        EXPECT_EQ(b.data.m_editorFromTable, 1);
        EXPECT_EQ(b.data.m_editLibraryItems.size(), 4);
        return true;
    };
    // Values the call has to replace are set first: -1 is no valid selection, and the emptied list
    // shows that the editor's copy is made during the call.
    b.data.m_selectedLibraryItem = -1;
    b.data.m_listsDirty = 0;
    b.data.m_editLibraryItems.clear();
    b.Table().SetCurrentCell(BudgetPage::G(c.index), c.col);
    b.page->OpenItemEditorAt(c.pointerY);
    EXPECT_EQ(calls, c.opens ? 1 : 0);
    // The flag must be down again after the call, whether the editor was opened or not.
    EXPECT_EQ(b.data.m_editorFromTable, 0);
    EXPECT_EQ(b.data.m_listsDirty, c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(b.data.m_selectedLibraryItem, c.index == 1 ? 2 : 0) << "the last item of that name";
    }
}

// With one room and two items, index 3 is the add row and -1 is the last header row. The pointer's
// height is checked apart from the current cell: at 84 it is still over the headers and nothing
// opens, although the current cell is an item.
INSTANTIATE_TEST_SUITE_P(Rows, ItemEditorOpening,
                         testing::Values(EditorCase{"ItemRow", 1, kName, 120, true},
                                         EditorCase{"UnknownItemSelectsTheFirst", 2, kDesc, 150, true},
                                         EditorCase{"QuantityColumn", 1, kQuantity, 120, false},
                                         EditorCase{"PointerOnTheHeaders", 1, kName, 84, false},
                                         EditorCase{"FirstRoomRow", 0, kName, 120, false},
                                         EditorCase{"AddRow", 3, kName, 120, false},
                                         EditorCase{"HeaderRow", -1, kName, 120, false}),
                         [](const testing::TestParamInfo<EditorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ItemEditor, CancelLeavesTheListsClean) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {10, 0, 1, 0, 5, 0, 0}));
    // False is the user cancelling, and then the lists must not be marked for rebuilding.
    b.page->m_itemEditor = [] { return false; };
    b.data.m_listsDirty = 0;
    b.Table().SetCurrentCell(BudgetPage::G(1), kName);
    b.page->OpenItemEditorAt(100);
    EXPECT_EQ(b.data.m_listsDirty, 0);
}

// ---- rooms --------------------------------------------------------------------------------------

struct RoomEditorCase {
    const char* name;
    const char* roomName;
    bool accepted;
    bool addDefaults;
    bool result;
};

void PrintTo(const RoomEditorCase& c, std::ostream* os) { *os << c.name; }

class AddingRooms : public testing::TestWithParam<RoomEditorCase> {};

// The result tells the caller whether the default items should follow. The call itself adds the
// room row and nothing more, so there is 1 row even when the result is true.
TEST_P(AddingRooms, DefaultsFollowANewRoomOrTheTickedBox) {
    const RoomEditorCase& c = GetParam();
    BudgetPage b;
    b.data.m_flooringReplaced = true;
    // Leaving nextRoom unset is how the editor is cancelled. Then no row or area is added and the
    // flooring flag keeps its value; an accepted room of 3 x 4 adds 12 and clears the flag.
    if (c.accepted) b.nextRoom = Room(QString::fromUtf8(c.roomName), 3, 4, c.addDefaults);
    EXPECT_EQ(b.page->AddRoomWithEditor(QString::fromUtf8(c.roomName), 2), c.result);
    ASSERT_EQ(b.editorCalls.size(), 1u);
    EXPECT_EQ(b.editorCalls[0].kind, 2);
    EXPECT_EQ(b.Rows(), c.accepted ? 1 : 0);
    EXPECT_DOUBLE_EQ(b.data.m_buildingArea, c.accepted ? 12.0 : 0.0);
    EXPECT_EQ(b.data.m_flooringReplaced, !c.accepted);
    ExpectConsistent(b);
}

// 新房间 asks for the defaults even with the box clear; for another name the box decides.
INSTANTIATE_TEST_SUITE_P(
    Editor, AddingRooms,
    testing::Values(RoomEditorCase{"Cancelled", "主卧", false, true, false},
                    RoomEditorCase{"NewRoomAlwaysTakesDefaults", "新房间", true, false, true},
                    RoomEditorCase{"BoxTicked", "主卧", true, true, true},
                    RoomEditorCase{"BoxClear", "主卧", true, false, false}),
    [](const testing::TestParamInfo<RoomEditorCase>& info) { return std::string(info.param.name); });

TEST(AddingRooms, MeasuredRoomDerivesAreaPerimeterAndWalls) {
    // 2.5 x 4 = 10 for the area, 2 x (2.5 + 4) = 13 for the perimeter, and 13 x 2.8 = 36.4 for the
    // walls, with no openings taken off.
    const RoomGeometry r = MeasuredRoom("厨房", 2.5, 4, 2.8, 3);
    EXPECT_DOUBLE_EQ(r.area, 10);
    EXPECT_DOUBLE_EQ(r.perimeter, 13);
    EXPECT_DOUBLE_EQ(r.wallArea, 36.4);
    EXPECT_EQ(r.roomType, 3);
}

TEST(AddingRooms, LabelBitmapsAreDrawnOncePerNameAndShownInTheTable) {
    // Both folders are deleted with their objects, so they are declared before the pages that use
    // them and outlive them. One holds the backgrounds, the other is there to stay empty.
    QTemporaryDir program;
    QTemporaryDir labels;
    QImage background(120, 26, QImage::Format_RGB888);
    background.fill(Qt::white);
    for (const char* name : {"icon_Pen_back.bmp", "Icon_Area.bmp"})
        ASSERT_TRUE(background.save(program.filePath(name)));
    BudgetPage b;
    b.data.m_programDir = program.path();
    b.data.m_resDir = labels.path();
    b.AddRoom(Room("主卧", 3, 4));
    b.AddRoom(Room("主卧", 2, 2));
    const GridModel& table = b.Table().Model();
    for (int index : {0, 1}) {
        const int g = BudgetPage::G(index);
        // A label takes the place of the cell's text in the table, so the text is empty there. The
        // bill has no labels and keeps the words.
        EXPECT_EQ(table.cell(g, kProject).imageKey(), "主卧");
        EXPECT_TRUE(table.text(g, kProject).isEmpty());
        EXPECT_EQ(b.detail->Model().text(g + 3, kProject), "主卧");
    }
    EXPECT_NE(table.image("主卧"), nullptr);
    // The key holds the area with two decimals, 3 x 4 giving 面积12.00, so rooms of equal area share
    // one picture whatever their sides are.
    EXPECT_EQ(table.cell(BudgetPage::G(0), kDesc).imageKey(), "面积12.00");
    EXPECT_NE(table.image("面积12.00"), nullptr);
    EXPECT_EQ(b.detail->Model().text(BudgetPage::G(0) + 3, kDesc), "面积:12.00平米");

    // A room of an area already labelled shows the label the grid holds.
    b.AddRoom(Room("次卧", 4, 3));
    EXPECT_EQ(table.cell(BudgetPage::G(2), kDesc).imageKey(), "面积12.00");
    // Labels live in the grid only: the label folder stays empty.
    EXPECT_TRUE(QDir(labels.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A name the data object already knows is drawn again for a grid that does not hold it (a
    // second table page on the same data, as tests and a recreated page have).
    CTableDlg second(nullptr, b.data);
    // This page has no bill grid, so adding a room has to work without one.
    second.m_detailGrid = nullptr;
    b.data.m_gridReady = 1;
    second.AddEditedRoom(MeasuredRoom(QStringLiteral("主卧"), 3, 4, 2.8, 0));
    EXPECT_EQ(second.m_grid->Model().cell(BudgetPage::G(0), kProject).imageKey(), "主卧");
    EXPECT_NE(second.m_grid->Model().image("主卧"), nullptr);

    // Without the shipped backgrounds no label can be drawn: the names and areas show as text.
    BudgetPage plain;
    // The label folder is empty, so pointing the program folder at it leaves no background to draw
    // on.
    plain.data.m_programDir = labels.path();
    plain.data.m_resDir = labels.path();
    plain.AddRoom(Room("书房", 2, 3));
    const GridModel& plainTable = plain.Table().Model();
    EXPECT_EQ(plainTable.text(BudgetPage::G(0), kProject), "书房");
    EXPECT_TRUE(plainTable.cell(BudgetPage::G(0), kDesc).imageKey().isEmpty());
    EXPECT_EQ(plainTable.text(BudgetPage::G(0), kDesc), "面积:6.00平米");
}

// ---- buttons ------------------------------------------------------------------------------------

class RecordingWindow : public CMessageTarget {
public:
    // Notes which list page was asked for, in the order of arrival, and ignores other messages.
    MsgResult OnMessage(unsigned msg, MsgWParam, MsgLParam lParam) override {
        if (msg == WM_SHOW_LIST_PAGE) pages.push_back(static_cast<int>(lParam));
        return 0;
    }
    std::vector<int> pages;
};

TEST(TableButtons, ShowTheListPages) {
    BudgetPage b;
    RecordingWindow window;
    b.page->m_mainWindow = &window;
    b.page->MainListButton()->click();
    b.page->AuxListButton()->click();
    EXPECT_EQ(window.pages, (std::vector<int>{LIST_PAGE_MAIN_MATERIALS, LIST_PAGE_AUX_MATERIALS}));
    // A posted message waits in the event queue, so the window has still seen two requests right
    // after the click and gets the third once events are processed.
    b.page->NextButton()->click();
    EXPECT_EQ(window.pages.size(), 2u) << "the next page is posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(window.pages.back(), LIST_PAGE_DETAIL_BILL);
}

TEST(TablePage, ShowingThePlacesControlsAndWritesTheSummary) {
    BudgetPage b;
    bool shown = false;
    b.page->m_onShown = [&] { shown = true; };
    // The page is placed within the main window's area: 1205 - 213 = 992 wide, with its left edge
    // at 211. The grid takes the upper 627 of 682 pixels, and the buttons at 640 and the check box
    // at 658 lie in the strip below it.
    b.page->ShowInMainWindow(0, 0, 1205, 800);
    EXPECT_TRUE(shown);
    EXPECT_EQ(b.page->geometry(), QRect(211, 93, 992, 682));
    EXPECT_EQ(b.Table().geometry(), QRect(0, 0, 992, 627));
    EXPECT_EQ(b.page->NextButton()->geometry(), QRect(487, 640, 110, 30));
    EXPECT_EQ(b.page->MainListButton()->geometry(), QRect(647, 640, 110, 30));
    EXPECT_EQ(b.page->AuxListButton()->geometry(), QRect(807, 640, 140, 30));
    EXPECT_EQ(b.page->HardwareCheck()->geometry(), QRect(10, 658, 90, 15));
    EXPECT_EQ(Widths(b.Table()), kWidthsAt1205);
    ExpectConsistent(b);
}

TEST(TablePage, HeaderRowsAndTheAddRow) {
    BudgetPage b;
    const GridModel& m = b.Table().Model();
    EXPECT_EQ(m.cols(), 18);
    EXPECT_EQ(m.fixedRows(), 3);
    EXPECT_EQ(m.text(1, kProject), "工艺项目");
    // A merged area is reported for any cell inside it, here asked from its last one. GridArea
    // lists the first row and column and then the last row and column.
    EXPECT_EQ(m.mergedAreaAt(2, kName), (GridArea{1, kProject, 2, kName}));
    // Prices have a common heading in row 1 and single headings such as 辅料 below it in row 2, so
    // this merge must not reach into the second row.
    EXPECT_EQ(m.mergedAreaAt(1, kLaborProfit), (GridArea{1, kMain, 1, kLaborProfit}));
    EXPECT_EQ(m.text(2, kAux), "辅料");
    EXPECT_EQ(m.mergedAreaAt(2, kOperation), (GridArea{1, kOperation, 2, kOperation}));
    EXPECT_EQ(m.mergedAreaAt(0, kOperation), (GridArea{0, kMaterialSubtotal, 0, kOperation}));
    EXPECT_TRUE(m.cell(0, kMaterialSubtotal).locked);
    EXPECT_EQ(m.rowHeight(0), 31);
    // Without rooms the add row comes directly after the three header rows, as grid row 3, and is
    // one cell from the project to the operation column.
    EXPECT_EQ(m.mergedAreaAt(3, kOperation), (GridArea{3, kProject, 3, kOperation}));
    EXPECT_EQ(m.cell(3, kProject).imageKey(), "new_file");
    EXPECT_EQ(m.rowHeight(3), 30);
}

}  // namespace
