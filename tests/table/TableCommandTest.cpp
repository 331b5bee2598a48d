// The table's commands one by one: the menus as data, the library sync, the companion's room,
// moving runs, collapsing rooms, editing a room, saving to a category, the hover tip, column
// resizes, typed numbers and row heights at a new width.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/WindowMessages.h"
#include "prompts/CTipsDlg.h"
#include "table/TypedNumber.h"
#include "tests/table/BudgetSequence.h"
#include "tests/table/TableCommandFixture.h"

namespace {

using namespace budget_test;
using namespace BudgetCol;

// The walk ends at the first row that is not an item: the next room, or the index just past the
// last row, so IsConstruction has to answer false there too. A room without items gives an empty
// list. roomIndex is an index into the budget rows, not a grid row.
QStringList Items(BudgetPage& b, int roomIndex) {
    QStringList names;
    for (int j = roomIndex + 1; b.page->IsConstruction(j); ++j) names.append(b.Row(j).construction.name);
    return names;
}

// The project id is built from the category, so "水电工程" gives "水电工程-id". Items of one category
// therefore share an id, and a test can tell from it which category a saved item was put into.
LibraryItem InCategory(const char* name, const char* kind, const char* category, TreeItemHandle node) {
    LibraryItem item = MakeItem(name, kind, category, {1, 0, 1, 0, 1, 0, 0});
    item.treeItem = node;
    item.projectId = QString::fromUtf8(category) + QStringLiteral("-id");
    return item;
}

// ---- menus ----------------------------------------------------------------------------------

TEST(TableMenus, RoomTypesInDisplayOrderWithTheirCommands) {
    // Display order and command order differ: 次卧 stands second but has id 1230. The id less 1224
    // is the index into m_roomNames, so 1230 leads to entry 6, and reordering the menu must not
    // renumber the commands.
    CAppData data;
    const MenuData menu = RoomTypeMenu(data.m_roomNames);
    const std::pair<const char*, int> expected[] = {{"主卧", 1224}, {"次卧", 1230}, {"客厅", 1225}, {"厨房", 1226},
                                                    {"卫生间", 1227}, {"阳台", 1228}, {"自定义", 1229}};
    // The loop indexes expected with the menu's own size, so a longer menu has to stop the test
    // here before it reads past the array.
    ASSERT_EQ(menu.size(), 7u);
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].text, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(menu[i].id, expected[i].second);
        // The command names the room the template calls it.
        EXPECT_EQ(data.m_roomNames[menu[i].id - 1224], menu[i].text);
    }
}

// Categories are grouped by neighbouring items and not by name. Item d returns to 水电工程 after a
// carpentry item, so that name is listed twice, and the starts are 0, 2 and 3: b at index 1 opens
// no run of its own.
TEST(TableMenus, ItemMenuListsEachRunOfCategoriesOnce) {
    const QList<LibraryItem> library = {InCategory("a", "水电", "水电工程", 1), InCategory("b", "水电", "水电工程", 2),
                                        InCategory("c", "木工", "木工工程", 3), InCategory("d", "水电", "水电工程", 4)};
    // A category's id is 1234 plus the position of its run, so the second 水电工程 is 1236 although
    // its text equals that of 1234. The parent entry has id 0 because it opens a submenu and is no
    // command.
    const MenuData expected = {
        {"  添加到其它房间", 1231, false, {}},
        {"  保存到工程类项目", 0, false, {{"水电工程", 1234, false, {}}, {"木工工程", 1235, false, {}}, {"水电工程", 1236, false, {}}}}};
    EXPECT_EQ(ItemMenu(library), expected);
    EXPECT_EQ(CategoryStarts(library), (std::vector<int>{0, 2, 3}));
}

TEST(TableMenus, MoveAndOperationMenusKeepTheirBlanksAndCheckMark) {
    // MoveMenu takes the number of runs and the position of the clicked one. Ids count from 1625
    // and the texts from 1, so position 1 is 第2项 with id 1626, and it has the check mark.
    const MenuData move = {{"  移动至", 0, false, {{"第1项", 1625, false, {}}, {"第2项", 1626, true, {}}, {"第3项", 1627, false, {}}}}};
    EXPECT_EQ(MoveMenu(3, 1), move);
    const MenuData operation = {{"编辑               ", 1232, false, {}}, {"删除               ", 1233, false, {}}};
    EXPECT_EQ(OperationMenu(), operation);
}

// ---- library sync -------------------------------------------------------------------------------

class LibrarySync : public ::testing::Test {
protected:
    // Budget rows after this: 0 the room, 1 the pipes with a typed quantity of 2.75, 2 the tiles,
    // 3 the stranger. The library holds the pipes at 0 and the tiles at 1; the stranger has no
    // library item.
    void SetUp() override {
        b.AddRoom(Room("主卧", 4, 3));
        b.AddItem(0, Pipes());
        b.AddItem(0, Tiles());
        // Same name, another trade: made from another item.
        LibraryItem stranger = Pipes();
        stranger.kind = QStringLiteral("杂项");
        stranger.projectName = QStringLiteral("其他工程");
        b.AddItem(0, stranger);
        b.Edit(1, kQuantity, QStringLiteral("2.75"));
        b.data.m_libraryItems = {Pipes(), Tiles()};
        b.data.m_libraryItems[0].amountSlots[1] = 0;  // a line for 主卧 only
        b.data.m_roomTypeItems[0] = {Pipes()};
        b.data.m_roomTypeItems[0][0].currentAmount.Area = 7;
        b.data.m_roomTypeItems[2] = {Pipes()};  // 客厅: the item has no line for it
    }
    // Plays one accepted edit: the editor's list starts as a copy of the library, item 0 is
    // changed in it, the table is told, and the list becomes the library. The copy back must come
    // after the message, since it also brings over the syncName the handler left in the edited
    // list, and the next call starts from that.
    void Sync(const std::function<void(LibraryItem&)>& edit) {
        b.data.m_editLibraryItems = b.data.m_libraryItems;
        edit(b.data.m_editLibraryItems[0]);
        SendMessage(b.page.get(), WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
        b.data.m_libraryItems = b.data.m_editLibraryItems;
    }
    BudgetPage b;
};

// Two edits in a row, the second with a rename. After either one syncName equals the item's name
// at that moment, while the row takes the new price and keeps its quantity.
TEST_F(LibrarySync, RowsFollowTheirItemBeforeAndAfterARename) {
    Sync([](LibraryItem& pipes) { pipes.laborcost = 40; });
    EXPECT_DOUBLE_EQ(b.Row(1).construction.laborcost, 40);
    EXPECT_DOUBLE_EQ(b.Row(1).construction.num, 2.75) << "the fraction stays";
    EXPECT_EQ(b.data.m_libraryItems[0].syncName, "水管安装");

    Sync([](LibraryItem& pipes) {
        pipes.name = QStringLiteral("给水管安装");
        pipes.laborcost = 41;
    });
    EXPECT_EQ(b.Row(1).construction.name, "给水管安装");
    EXPECT_DOUBLE_EQ(b.Row(1).construction.laborcost, 41);
    EXPECT_DOUBLE_EQ(b.Row(1).construction.num, 2.75);
    EXPECT_EQ(b.data.m_libraryItems[0].syncName, "给水管安装");

    // Row 3 has the pipes' old name but another kind and trade. Its labour price stays at 18, so a
    // match on the name alone would be wrong here.
    const TableRow& stranger = b.Row(3);
    EXPECT_EQ(stranger.construction.kind, "杂项");
    EXPECT_EQ(stranger.construction.name, "水管安装");
    EXPECT_DOUBLE_EQ(stranger.construction.laborcost, 18);

    // The room types with a line for the item follow and keep their own amount line.
    EXPECT_EQ(b.data.m_roomTypeItems[0][0].name, "给水管安装");
    EXPECT_DOUBLE_EQ(b.data.m_roomTypeItems[0][0].laborcost, 41);
    EXPECT_DOUBLE_EQ(b.data.m_roomTypeItems[0][0].currentAmount.Area, 7);
    EXPECT_EQ(b.data.m_roomTypeItems[2][0].name, "水管安装");
    ExpectConsistent(b);
}

// With the override set, the rate typed as "20" becomes 20 / 100 = 0.2 for both the material and
// the labour profit, and the 0.5 from the edited item does not reach the row.
TEST_F(LibrarySync, SyncedRowsTakeTheProfitOverride) {
    b.data.m_profitRate = QStringLiteral("20");
    b.data.m_profitRateSet = true;
    Sync([](LibraryItem& pipes) { pipes.profit = 0.5; });
    EXPECT_DOUBLE_EQ(b.Row(1).construction.profit, 0.2);
    EXPECT_DOUBLE_EQ(b.Row(1).construction.laborprofit, 0.2);
    ExpectConsistent(b);
}

TEST_F(LibrarySync, OnlyTheRowsOfItemsTheEditChangedFollowIt) {
    // Reads the text in the grid cell and not the stored row, so a row that was recalculated but
    // not redrawn would show up here.
    auto shown = [this](int index, int col) { return b.Table().Model().text(BudgetPage::G(index), col); };
    b.Edit(1, kMain, QStringLiteral("66"));
    b.Edit(2, kLabor, QStringLiteral("77"));
    // This has to be a copy. A reference would show the row as it is after the sync, and the
    // comparison of totals below would compare the row with itself.
    const TableRow tiles = b.Row(2);

    // The pipes' description changed: their row takes the item anew, the tiles' row stays.
    Sync([](LibraryItem& pipes) { pipes.desc = QStringLiteral("新说明"); });
    EXPECT_EQ(b.Row(1).construction.desc, "新说明");
    // Taking the item anew drops what was typed over it: the 66 entered above gives way to the
    // item's own 12.5.
    EXPECT_DOUBLE_EQ(b.Row(1).construction.main, 12.5);
    EXPECT_DOUBLE_EQ(b.Row(1).construction.profit, 0.2);
    EXPECT_EQ(shown(2, kLabor), "77.00");
    EXPECT_DOUBLE_EQ(b.Row(2).total, tiles.total);

    // Only the trade renamed: the row shows the new name and keeps its typed price.
    b.Edit(1, kMain, QStringLiteral("66"));
    Sync([](LibraryItem& pipes) { pipes.projectName = QStringLiteral("给排水工程"); });
    EXPECT_EQ(b.Row(1).construction.projectName, "给排水工程");
    EXPECT_EQ(shown(1, kProject), "给排水工程");
    EXPECT_EQ(shown(1, kMain), "66.00");

    // Visited and stored as it was (its sums added up again in another order): nothing moves.
    const double total = b.data.m_projectTotal;
    // The price differs by about 1.25e-11, as rounding in another order of additions can do. An
    // exact comparison would call the item changed and wipe the typed 66, so the check for changes
    // has to allow a tolerance.
    Sync([](LibraryItem& pipes) { pipes.main = 12.5 * (1 + 1e-12); });
    EXPECT_EQ(shown(1, kMain), "66.00");
    EXPECT_EQ(shown(2, kLabor), "77.00");
    EXPECT_DOUBLE_EQ(b.data.m_projectTotal, total);
    ExpectConsistent(b);
}

// Two messages that must leave the rows alone: one about an item named 自定义, and one whose last
// argument is 2 and not the editor's code. The second list would set the labour price to 99 if
// that code were ignored, so the final 18 shows that the code is looked at.
TEST_F(LibrarySync, CustomItemsAndOtherCodesChangeNothing) {
    b.data.m_editLibraryItems = {MakeItem("自定义", "水电", "水电工程", {99, 0, 0, 0, 0, 0, 0})};
    b.data.m_editLibraryItems[0].name = QStringLiteral("自定义");
    SendMessage(b.page.get(), WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
    b.data.m_editLibraryItems = {Pipes()};
    b.data.m_editLibraryItems[0].laborcost = 99;
    SendMessage(b.page.get(), WM_TABLE_SYNC_LIBRARY, 0, 2);
    EXPECT_DOUBLE_EQ(b.Row(1).construction.laborcost, 18);
}

// ---- companion ----------------------------------------------------------------------------------

TEST(Companion, GoesIntoTheRoomOfItsItemAndOnlyOnce) {
    struct Case {
        const char* what;
        int currentRow;  // grid row of the current cell
        bool companionThere;
        QStringList first;
        QStringList second;
    };
    // The expected lists also fix the order. Normally the flooring comes first and its companion
    // follows; when the companion is already in the room the flooring is added after it and no
    // second companion appears.
    const Case cases[] = {
        {"above the rows: both into the first room", 1, false, {"铺设复合地板", "复合地板直接铺设找平层"}, {}},
        {"in the second room", BudgetPage::G(1), false, {}, {"铺设复合地板", "复合地板直接铺设找平层"}},
        {"companion already there", BudgetPage::G(1), true, {}, {"复合地板直接铺设找平层", "铺设复合地板"}},
    };
    // The message carries tree node 11, which is how the handler finds the flooring in the
    // library. The room is taken from the current cell: a cell in the header rows leads to the
    // first room.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BudgetPage b;
        b.AddRoom(Room("客厅", 5, 4));
        b.AddRoom(Room("主卧", 4, 3));
        const LibraryItem floor = MakeItem("铺设复合地板", "木工", "木工工程", {1, 0, 1, 0, 1, 0, 0});
        const LibraryItem base = MakeItem("复合地板直接铺设找平层", "木工", "木工工程", {1, 0, 1, 0, 1, 0, 0});
        b.data.m_libraryItems = {floor, base};
        b.data.m_libraryItems[0].treeItem = 11;
        if (c.companionThere) b.AddItem(1, base);
        // Index of the second room's row. Without the companion there are 2 rows, so 2 - 1 = 1;
        // with it there are 3, so 3 - 2 = 1.
        const int second = b.Rows() - (c.companionThere ? 2 : 1);
        b.Table().SetCurrentCell(c.currentRow == 1 ? 1 : BudgetPage::G(second), kName);
        SendMessage(b.page.get(), WM_TABLE_COMMAND, 11, TABLE_CMD_SUBSTITUTE_FLOORING);
        EXPECT_EQ(Items(b, 0), c.first);
        // The second room moves down when items go into the first, in the first case from index 1
        // to 3, so it is looked up again after the command.
        int secondRoom = 1;
        while (b.page->IsConstruction(secondRoom)) ++secondRoom;
        EXPECT_EQ(Items(b, secondRoom), c.second);
        ExpectConsistent(b);
    }
}

// ---- clicks, runs and rooms --------------------------------------------------------------------

class Clicks : public ::testing::Test {
protected:
    // Budget rows: 0 主卧, 1 pipes, 2 wires, 3 tiles, 4 doors, 5 厨房, 6 tiles. Pipes and wires form
    // one run, so 主卧 has three runs, beginning at 1, 3 and 4. AddItem takes the row index of the
    // room, hence the 5.
    void SetUp() override {
        b.AddRoom(Room("主卧", 4, 3));
        b.AddItem(0, Pipes());
        b.AddItem(0, Wires());
        b.AddItem(0, Tiles());
        b.AddItem(0, Doors());
        b.AddRoom(Room("厨房", 3, 3));
        b.AddItem(5, Tiles());
    }
    CommandPage b;
};

// The grid's resize signal sets m_ignoreNextClick, and the next click clears it without selecting
// anything. The signal is emitted by hand here after the width is set. A width given to column 0
// is put back to 0, while the description column keeps its 200.
TEST_F(Clicks, AColumnResizeSwallowsTheNextClickAndColumnZeroStaysHidden) {
    b.Table().SetColWidth(0, 40);
    emit b.Table().GridEvent29(0, 40);
    EXPECT_EQ(b.Table().GetColWidth(0), 0);
    b.Click(BudgetPage::G(1), kName);
    EXPECT_TRUE(b.page->m_highlightedCells.empty()) << "the click only ended the resize";
    b.Click(BudgetPage::G(1), kName);
    EXPECT_FALSE(b.page->m_highlightedCells.empty());

    b.Table().SetColWidth(kDesc, 200);
    emit b.Table().GridEvent29(kDesc, 200);
    EXPECT_EQ(b.Table().GetColWidth(kDesc), 200);
    EXPECT_EQ(b.page->m_ignoreNextClick, 1);
}

// m_tableIdle at 0 marks a command still under way. A click in that state is dropped, so code that
// clears the flag has to set it again on all its ways out.
TEST_F(Clicks, NothingHappensWhileTheTableIsBusy) {
    b.data.m_tableIdle = 0;
    b.Click(BudgetPage::G(1), kName);
    EXPECT_TRUE(b.page->m_highlightedCells.empty());
}

TEST_F(Clicks, ARoomWithOneRunShowsNoMoveMenu) {
    b.Click(BudgetPage::G(6), kProject);
    EXPECT_TRUE(b.menus.empty());
    // No id is passed, so the chooser returns no action and the menu closes without a command. The
    // page has still noted the clicked row in m_moveRunRow.
    b.Click(BudgetPage::G(3), kProject);  // 主卧 has three runs
    ASSERT_EQ(b.menus.size(), 1u);
    EXPECT_EQ(b.menus[0], MoveMenu(3, 1));
    // The list of starts ends with one extra entry, the index just past the room's last item, here
    // 5. A run's length is thus the next entry less its own: 3 - 1 = 2 for pipes and wires.
    EXPECT_EQ(b.page->RoomRunStarts(b.page->RoomIndexOf(b.page->m_moveRunRow)), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(b.page->m_moveRunRow, 3);
}

TEST_F(Clicks, RunsMoveAsBlocksAndOtherIdsDoNothing) {
    struct Case {
        int runRow;
        int position;
        bool moves;
        QStringList items;
    };
    // The position counts runs, not rows, and is the place the run has after the move. For {2, 2},
    // row 2 lies in the first run, so rows 1 and 2 go together behind tiles and doors. For {4, 0},
    // the doors go in front of the others.
    const Case cases[] = {
        {1, 0, false, {"水管安装", "电线布设", "地面铺砖", "木门安装"}},  // its own place
        {1, 3, false, {"水管安装", "电线布设", "地面铺砖", "木门安装"}},  // no fourth run
        {1, -1, false, {"水管安装", "电线布设", "地面铺砖", "木门安装"}},
        {2, 2, true, {"地面铺砖", "木门安装", "水管安装", "电线布设"}},  // from any of its rows
        {4, 0, true, {"木门安装", "水管安装", "电线布设", "地面铺砖"}},
        {3, 2, true, {"水管安装", "电线布设", "木门安装", "地面铺砖"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runRow * 10 + c.position);
        // A page per case keeps the row numbers of the table above valid. The menu chooser is
        // shared by the pages: creating this one replaces the chooser of b, and destroying it
        // clears the chooser, so b can't be used for menu choices afterwards.
        CommandPage fresh;
        fresh.AddRoom(Room("主卧", 4, 3));
        for (const LibraryItem& item : {Pipes(), Wires(), Tiles(), Doors()}) fresh.AddItem(0, item);
        fresh.AddRoom(Room("厨房", 3, 3));
        fresh.AddItem(5, Tiles());
        // Building the rooms may have marked the budget as modified. Cleared here, the flag can be
        // raised by MoveRun alone, and a refused move has to leave it at 0.
        fresh.data.m_modified = 0;
        EXPECT_EQ(fresh.page->MoveRun(c.runRow, c.position), c.moves);
        EXPECT_EQ(Items(fresh, 0), c.items);
        EXPECT_EQ(fresh.data.m_modified, c.moves ? 1 : 0);
        EXPECT_EQ(Items(fresh, 5), QStringList({"地面铺砖"}));
        ExpectConsistent(fresh);
    }
}

TEST_F(Clicks, CollapseHidesTheRowsAndExpandGivesTheirFittedHeightsBack) {
    // The fitted heights are noted before the first click, because collapsing sets the rows to 0
    // and expanding must bring back what each row had, not one default height.
    std::vector<int> heights;
    for (int j = 1; j <= 4; ++j) heights.push_back(b.Table().GetRowHeight(BudgetPage::G(j)));
    b.Click(BudgetPage::G(0), kProject);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(b.Table().GetRowHeight(BudgetPage::G(j)), 0);
    // Collapsing concerns the table grid. The bill still names the room, three rows lower than the
    // table does.
    EXPECT_EQ(b.Bill().Model().text(BudgetPage::G(0) + 3, kProject), "主卧");
    b.Click(BudgetPage::G(0), kProject);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(b.Table().GetRowHeight(BudgetPage::G(j)), heights[size_t(j - 1)]);

    BudgetPage empty;
    empty.AddRoom(Room("阳台", 2, 1));
    // A room without items has nothing to hide, so the toggle reports false and the room is not
    // recorded as collapsed.
    EXPECT_FALSE(empty.page->ToggleRoomCollapse(0));
    EXPECT_FALSE(empty.page->IsRoomCollapsed(0));
}

TEST_F(Clicks, CopyToOtherRoomsWithoutOneAsksAndFreesTheTable) {
    CommandPage lone;
    lone.AddRoom(Room("主卧", 4, 3));
    lone.AddItem(0, Pipes());
    lone.Click(BudgetPage::G(1), kNumber, 1231);
    ASSERT_FALSE(lone.prompts.empty());
    EXPECT_EQ(lone.prompts.back().kind, TIPS_NEED_TWO_ROOMS);
    // The flag must be back at 1 although the command ended in a prompt. Left at 0, it would make
    // the table drop the clicks that follow.
    EXPECT_EQ(lone.data.m_tableIdle, 1);
    EXPECT_EQ(lone.Rows(), 2);
}

TEST_F(Clicks, EditingARoomRenamesCountsAndRequantifiesWhenAsked) {
    struct Case {
        const char* name;
        double length;
        bool changed;
        int answer;
        double tilesQuantity;
    };
    // The tiles are counted by floor area: 3 x 3 = 9 before and 4 x 3 = 12 after. Cancelling the
    // prompt refuses the new quantities only; the new measures stay, so the building area is 12 in
    // both of the last two cases.
    const Case cases[] = {
        {"厨房", 3, false, IDOK, 9},      // same room: nothing changes
        {"卫生间", 3, false, IDOK, 9},    // renamed only
        {"厨房", 4, true, IDCANCEL, 9},   // new measures, quantities kept
        {"厨房", 4, true, IDOK, 12},      // new measures, requantified
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.length) + std::to_string(c.answer));
        CommandPage k;
        k.AddRoom(Room("厨房", 3, 3));
        k.AddItem(0, Tiles());
        k.data.m_libraryItems = {Tiles()};  // requantifying reads the library's amount lines
        k.data.m_modified = 0;
        // Prompts and the modified flag are cleared after the room is built, so that what is
        // counted below comes from the edit. nextRoom is what the room editor will hand back, and
        // its changed flag is set from the case and not worked out from the measures.
        k.prompts.clear();
        k.nextRoom = Room(c.name, c.length, 3);
        k.nextRoom->changed = c.changed;
        k.promptAnswer = c.answer;
        k.Click(BudgetPage::G(0), kDesc);
        ASSERT_FALSE(k.editorCalls.empty());
        const bool renamed = QString::fromUtf8(c.name) != "厨房";
        EXPECT_EQ(k.Row(0).room.name, c.name);
        EXPECT_EQ(k.Bill().Model().text(BudgetPage::G(0) + 3, kProject), c.name);
        // The counters follow the room's name: renaming 厨房 to 卫生间 takes one from the kitchens and
        // adds one to the bathrooms.
        EXPECT_EQ(k.page->m_kitchenCount, renamed ? 0 : 1);
        EXPECT_EQ(k.page->m_bathroomCount, renamed ? 1 : 0);
        // The condition groups as (renamed || c.changed) ? 1 : 0, so either kind of edit marks the
        // budget as modified.
        EXPECT_EQ(k.data.m_modified, renamed || c.changed ? 1 : 0);
        EXPECT_EQ(k.prompts.size(), c.changed ? 1u : 0u);
        if (c.changed) {
            EXPECT_EQ(k.prompts[0].kind, TIPS_AREA_CHANGED);
        }
        EXPECT_NEAR(k.data.m_buildingArea, c.length * 3, 0.01);
        EXPECT_DOUBLE_EQ(k.Row(1).construction.num, c.tilesQuantity);
        ExpectConsistent(k);
    }
}

// ---- saving to a category -----------------------------------------------------------------------

TEST(SaveToCategory, TheItemJoinsTheCategoryReplacingItsNamesakes) {
    // The library has two runs, 水电工程 at indexes 0 to 2 and 木工工程 at 3 and 4, and both hold a 自定义_新.
    // Command 1234 names the first run. The row's item 自定义 is saved under the name 自定义_新.
    CommandPage b;
    b.AddRoom(Room("主卧", 4, 3));
    LibraryItem custom = MakeItem("自定义", "杂项", "其他工程", {5, 0, 0, 0, 0, 0, 0});
    b.AddItem(0, custom);
    b.AddItem(0, Pipes());
    b.data.m_libraryItems = {InCategory("水管安装", "水电", "水电工程", 1), InCategory("自定义_新", "水电", "水电工程", 2),
                             InCategory("电线布设", "水电", "水电工程", 3), InCategory("木门安装", "木工", "木工工程", 4),
                             InCategory("自定义_新", "木工", "木工工程", 5)};
    b.data.m_modified = 0;
    b.Table().SetCurrentCell(BudgetPage::G(1), kName);  // the 自定义 row
    SendMessage(b.page.get(), WM_COMMAND_MSG, 1234, 0);

    QStringList names;
    for (const LibraryItem& item : b.data.m_libraryItems) names.append(item.name);
    // The names read the same as before the command, because one namesake left and the saved item
    // took its place. What proves the exchange are the fields below: main is 5 from the row, where
    // the old entry had 1.
    EXPECT_EQ(names, QStringList({"水管安装", "自定义_新", "电线布设", "木门安装", "自定义_新"}));
    const LibraryItem& saved = b.data.m_libraryItems[1];
    EXPECT_EQ(saved.kind, "水电");
    EXPECT_EQ(saved.projectName, "水电工程");
    EXPECT_EQ(saved.projectId, "水电工程-id");
    EXPECT_DOUBLE_EQ(saved.main, 5);
    // Tree and library have to change together: node 2 of the replaced item goes, the new node is
    // inserted after node 1 of 水管安装, and the id the pane returns is stored in the item. A stale id
    // would make later commands from the pane miss it.
    EXPECT_EQ(b.pane.removed, (std::vector<TreeItemHandle>{2}));
    ASSERT_EQ(b.pane.inserted.size(), 1u);
    EXPECT_EQ(b.pane.inserted[0].sibling, 1u);
    EXPECT_EQ(b.pane.inserted[0].name, "自定义_新");
    EXPECT_EQ(saved.treeItem, b.pane.lastId);
    EXPECT_EQ(b.data.m_libraryChanged, 1);
    EXPECT_EQ(b.data.m_modified, 1);
    EXPECT_EQ(b.data.m_libraryItems[4].treeItem, 5u) << "the other category's namesake stays";
}

TEST(SaveToCategory, WithoutTheRightToTheTemplateOnlyAPrompt) {
    CommandPage b;
    b.AddRoom(Room("主卧", 4, 3));
    b.AddItem(0, Pipes());
    b.data.m_libraryItems = {InCategory("电线布设", "水电", "水电工程", 1)};
    b.data.m_templateEditable = false;
    b.Table().SetCurrentCell(BudgetPage::G(1), kName);
    SendMessage(b.page.get(), WM_COMMAND_MSG, 1234, 0);
    EXPECT_EQ(b.data.m_libraryItems.size(), 1);
    ASSERT_EQ(b.prompts.size(), 1u);
    EXPECT_EQ(b.prompts[0].kind, TIPS_NO_TEMPLATE_RIGHT);
    // Ids count from 1234, so 1240 would be the seventh category, and this library has one. The id
    // has to be checked against the number of categories before it is used as an index.
    SendMessage(b.page.get(), WM_COMMAND_MSG, 1240, 0);  // no such category
    EXPECT_EQ(b.data.m_libraryItems.size(), 1);
}

// ---- hover tip ----------------------------------------------------------------------------------

TEST(HoverTip, ListsAtMostTenMaterialsBesideTheCell) {
    CommandPage b;
    b.AddRoom(Room("主卧", 4, 3));
    LibraryItem pipes = Pipes();
    // Twelve lines, two more than the tip shows. The prices run from 2.25 upwards in steps of 1,
    // so a row in the tip can be told from its neighbours.
    for (int i = 0; i < 12; ++i) {
        MaterialLine m;
        m.name = QStringLiteral("辅料%1").arg(i);
        m.brand = QStringLiteral("牌");
        m.model = QStringLiteral("型");
        m.price = 2.25 + i;
        m.unit = QStringLiteral("米");
        pipes.auxiliaryMaterials.append(m);
    }
    b.AddItem(0, pipes);
    b.AddItem(0, Tiles());
    const QRect cell = b.Table().CellRect(BudgetPage::G(1), kDesc);
    b.page->OnGridMouseMove(0, 0, double(cell.center().x()), double(cell.center().y()));
    ASSERT_TRUE(b.tip.isVisible());
    // The height is 25 for each of the ten materials shown plus 56, so 306 even though the item
    // has twelve.
    EXPECT_EQ(b.tip.size(), QSize(400, 25 * 10 + 56));
    // QRect::right() is the last pixel inside the cell, so adding 1 puts the tip directly beside
    // it. The tip is a window of its own and needs screen coordinates.
    EXPECT_EQ(b.tip.pos(), b.Table().mapToGlobal(QPoint(cell.right() + 1, cell.top())));
    EXPECT_EQ(b.tip.Grid()->Cell(2, 1).GetText(), "辅料0");
    // Materials begin at tip row 2, so row 11 is the tenth, with a price of 2.25 + 9 = 11.25,
    // shown with one decimal as 11.3.
    EXPECT_EQ(b.tip.Grid()->Cell(11, 4).GetText(), "11.3/米");
    EXPECT_EQ(b.tip.Grid()->Cell(3, 2).GetText(), "牌");

    struct Away {
        int g;
        int col;
    };
    // Three places where the tip must go away: the same column on the next item, the same column
    // on the room row, and the name column of the pipes' own row. The tip is brought up again at
    // the start of each pass, otherwise the later ones would find it already hidden.
    for (Away away : {Away{BudgetPage::G(2), kDesc}, Away{BudgetPage::G(0), kDesc}, Away{BudgetPage::G(1), kName}}) {
        b.page->OnGridMouseMove(0, 0, double(cell.center().x()), double(cell.center().y()));
        ASSERT_TRUE(b.tip.isVisible());
        const QRect other = b.Table().CellRect(away.g, away.col);
        b.page->OnGridMouseMove(0, 0, double(other.center().x()), double(other.center().y()));
        EXPECT_FALSE(b.tip.isVisible()) << away.g << "," << away.col;
    }
    b.page->OnGridMouseMove(0, 0, double(cell.center().x()), double(cell.center().y()));
    emit b.Table().GridEvent28();
    EXPECT_FALSE(b.tip.isVisible());
}

// ---- typed numbers and heights -------------------------------------------------------------------

TEST(TypedNumbers, ReadAsAtofReadsThem) {
    // The reading takes the longest number at the front and ignores the rest, with 0 when there is
    // none. "1e" gives 1 because an exponent without digits is not part of the number.
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {"  7abc", 7}, {"abc", 0}, {"", 0}, {"-3", -3}, {".5", 0.5}, {"2e3", 2000}, {"1e", 1},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ReadTypedNumber(QString::fromUtf8(text)), value) << text;
    // Huge numbers are not 0: far above every column's limit.
    for (const char* huge : {"1e39", "123456789012345678901234567890123456789012"})
        EXPECT_GT(ReadTypedNumber(QString::fromUtf8(huge)), 1e38) << huge;
    // 1e400 is beyond the range of a double and becomes infinity, which a range check can still
    // refuse. Turning it into 0 would let a mistyped number pass as a valid one.
    for (const char* huge : {"1e400", "inf", "-INF"}) EXPECT_TRUE(std::isinf(ReadTypedNumber(QString::fromUtf8(huge)))) << huge;
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1e-400")), 0);
    EXPECT_LT(ReadTypedNumber(QStringLiteral("-1e39")), 0);
}

TEST(TypedNumbers, ACellTakesOneWholeNumberWithinItsRange) {
    struct Case {
        const char* typed;
        int col;
        std::optional<double> value;
    };
    // Stricter than ReadTypedNumber: the whole text has to be the number, so "12abc" is refused
    // here where the other reads 12. Blanks around it are allowed, and one percent sign in the
    // loss and profit columns but not for a price or quantity. The quantity limit is inclusive:
    // 99999 passes and 99999.01 does not.
    const Case cases[] = {
        {" 12.5 ", kQuantity, 12.5},
        {".5", kMain, 0.5},
        {"7.", kAux, 7},
        {"0", kLabor, 0},
        {"-0", kQuantity, 0},
        {"99999", kQuantity, 99999},
        {"5%", kLoss, 5},
        {" 5 % ", kMainProfit, 5},
        {"2e3", kQuantity, 2000},
        {"99999.01", kQuantity, {}},
        {"1e39", kQuantity, {}},
        {"inf", kMain, {}},
        {"nan", kMain, {}},
        {"-2", kLoss, {}},
        {"1,234", kQuantity, {}},
        {"5%", kMain, {}},
        {"5%%", kLoss, {}},
        {"¥12", kMain, {}},
        {"12abc", kQuantity, {}},
        {"", kQuantity, {}},
        {"+", kQuantity, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedCellNumber typed = CheckTypedCellNumber(QString::fromUtf8(c.typed), c.col);
        EXPECT_EQ(typed.value, c.value);
        // A refusal comes with a reason to show, and an accepted value has none, so callers can
        // test either field.
        EXPECT_EQ(typed.reason.isEmpty(), c.value.has_value());
    }
}

TEST(RowHeights, FittedAgainWhenThePageWidthChanges) {
    BudgetPage b;
    // The layout runs only while the table is the current view, so the page is told that it is.
    b.page->m_isTableView = [] { return true; };
    b.AddRoom(Room("主卧", 4, 3));
    LibraryItem wordy = Pipes();
    wordy.desc = QString(QStringLiteral("管材采用优质PPR管，热熔连接，打压试验合格后方可封槽。")).repeated(4);
    b.AddItem(0, wordy);
    b.page->LayoutColumnsOnResize(2400);
    const int wide = b.Table().GetRowHeight(BudgetPage::G(1));
    b.page->LayoutColumnsOnResize(1000);
    const int narrow = b.Table().GetRowHeight(BudgetPage::G(1));
    EXPECT_GT(narrow, wide);
    // Going back to the first width has to give the first height again. Heights that could only
    // grow would pass the comparison before this one and fail here.
    b.page->LayoutColumnsOnResize(2400);
    EXPECT_EQ(b.Table().GetRowHeight(BudgetPage::G(1)), wide);
}

}  // namespace
