// The table's commands, clicks and menus as one sequence over a small library and a few rooms;
// after every step the two grids, the runs, the sums and the highlight must agree.

#include <gtest/gtest.h>

#include "core/WindowMessages.h"
#include "prompts/CTipsDlg.h"
#include "tests/table/BudgetSequence.h"
#include "tests/table/TableCommandFixture.h"

namespace {

using namespace budget_test;
using namespace BudgetCol;

// Takes the item by value, so the node id lands on a copy. The ids 101 to 106 matter later: the
// table commands pass one of them as the message parameter to pick a library item.
LibraryItem WithNode(LibraryItem item, TreeItemHandle node) {
    item.treeItem = node;
    return item;
}

// Order is part of the contract: later steps address pipes as item 0 and expect a saved row at
// index 3, between tiles and doors.
void SetUpLibrary(CommandPage& b) {
    const Prices wood{60, 0.1, 5, 0, 25, 0.1, 0.02};
    b.data.m_libraryItems = {
        WithNode(Pipes(), 101),
        WithNode(Wires(), 102),
        WithNode(Tiles(), 103),
        WithNode(Doors(), 104),
        WithNode(MakeItem("铺设复合地板", "木工", "木工工程", wood), 105),
        WithNode(MakeItem("复合地板 直接铺设找平层", "木工", "木工工程", wood, 1.0), 106),
    };
    // 客厅 (display slot 2) brings pipes and tiles; the library's pipes have a line for it.
    b.data.m_roomTypeItems[2] = {Pipes(), Tiles()};
    // The slot index is shifted by one, so display slot 2 is entry 3. Only the library's pipes get
    // this write; the room type's list above holds its own Pipes().
    b.data.m_libraryItems[0].amountSlots[1 + 2] = 0;
}

// Rows are flat: a room header followed by its construction rows. The walk stops at the first row
// that is not a construction, so IsConstruction must also answer false just past the last row.
// Pass a header's index.
QStringList Items(CommandPage& b, int roomIndex) {
    QStringList names;
    for (int j = roomIndex + 1; b.page->IsConstruction(j); ++j) names.append(b.Row(j).construction.name);
    return names;
}

// Gives a data row index, or -1 when no room has the name. Grid calls need it converted through
// BudgetPage::G.
int RoomNamed(CommandPage& b, const QString& name) {
    for (int j = 0; j < b.Rows(); ++j) {
        if (!b.page->IsConstruction(j) && b.Row(j).room.name == name) return j;
    }
    return -1;
}

// Searches one room only, because the same item name can occur in several rooms. The first match
// wins; -1 means absent.
int RowNamed(CommandPage& b, int roomIndex, const QString& name) {
    for (int j = roomIndex + 1; b.page->IsConstruction(j); ++j) {
        if (b.Row(j).construction.name == name) return j;
    }
    return -1;
}

// The lambdas capture nothing and receive the page when they run, so row indexes are looked up
// against the table as it stands at that step.
struct ClickStep {
    const char* what;
    std::function<void(CommandPage&)> act;
    std::function<void(CommandPage&)> check;
};

// Each step starts from what the previous ones left, so moving, adding or removing one changes the
// lists expected further down. Literal rows rely on 客厅 being row 0: after the doors step, rows 1,
// 2 and 3 are its pipes, tiles and door.
std::vector<ClickStep> Steps() {
    return {
        {"add row, 客厅 with its defaults",
         [](CommandPage& b) {
             // The room must be in place before the click, which adds it within the same call.
             b.nextRoom = Room("客厅", 5, 4, true);
             b.Click(b.AddRow(), kProject, 1225);
         },
         [](CommandPage& b) {
             EXPECT_EQ(b.menus.back(), RoomTypeMenu(b.data.m_roomNames));
             EXPECT_EQ(Items(b, 0), QStringList({"水管安装", "地面铺砖"}));
             EXPECT_EQ(b.editorCalls.back().kind, ROOM_TYPE_LIVING_ROOM);
         }},
        {"add row, 主卧 without defaults",
         [](CommandPage& b) {
             b.nextRoom = Room("主卧", 4, 3);
             b.Click(b.AddRow(), kProject, 1224);
         },
         [](CommandPage& b) { EXPECT_EQ(Items(b, RoomNamed(b, "主卧")), QStringList()); }},
        {"doors into every room",
         [](CommandPage& b) { SendMessage(b.page.get(), WM_TABLE_COMMAND, 104, TABLE_CMD_ADD_LIBRARY_ITEM); },
         [](CommandPage& b) {
             EXPECT_EQ(Items(b, 0), QStringList({"水管安装", "地面铺砖", "木门安装"}));
             EXPECT_EQ(Items(b, RoomNamed(b, "主卧")), QStringList({"木门安装"}));
         }},
        {"laminate into the current room brings its companion there",
         [](CommandPage& b) {
             // The message carries only node 105, so the current cell decides which room receives
             // the flooring. Item 106 arrives with it, without a command of its own.
             b.Table().SetCurrentCell(BudgetPage::G(RoomNamed(b, "主卧")), kName);
             SendMessage(b.page.get(), WM_TABLE_COMMAND, 105, TABLE_CMD_SUBSTITUTE_FLOORING);
         },
         [](CommandPage& b) {
             EXPECT_EQ(Items(b, RoomNamed(b, "主卧")),
                       QStringList({"木门安装", "铺设复合地板", "复合地板 直接铺设找平层"}));
         }},
        {"the 木工 run of 客厅 moves to the first place",
         [](CommandPage& b) { b.Click(BudgetPage::G(3), kProject, 1625); },
         [](CommandPage& b) {
             EXPECT_EQ(b.menus.back(), MoveMenu(3, 2));
             // The door goes from row 3 to row 1 and pushes the pipes to row 2, which is the row
             // the next step clicks.
             EXPECT_EQ(Items(b, 0), QStringList({"木门安装", "水管安装", "地面铺砖"}));
             EXPECT_EQ(b.data.m_modified, 1);
         }},
        {"pipes copied into the other rooms",
         [](CommandPage& b) { b.Click(BudgetPage::G(2), kNumber, 1231); },
         [](CommandPage& b) {
             EXPECT_EQ(b.menus.back(), ItemMenu(b.data.m_libraryItems));
             EXPECT_EQ(Items(b, RoomNamed(b, "主卧")),
                       QStringList({"木门安装", "铺设复合地板", "复合地板 直接铺设找平层", "水管安装"}));
             // The source room must not receive a second copy of its own row.
             EXPECT_EQ(Items(b, 0).count("水管安装"), 1);
             EXPECT_EQ(b.data.m_tableIdle, 1);
         }},
        {"a click on a name highlights its row and the run's first row",
         [](CommandPage& b) { b.Click(BudgetPage::G(RowNamed(b, RoomNamed(b, "主卧"), "铺设复合地板")), kName); },
         [](CommandPage& b) {
             // 客厅 fills rows 0 to 3 and 主卧 starts at 4, so the flooring is row 6 and its run
             // begins at row 5, the door, which is also 木工.
             const int room = RoomNamed(b, "主卧");
             const int g = BudgetPage::G(RowNamed(b, room, "铺设复合地板"));
             EXPECT_EQ(b.page->m_highlightedCells.size(), 18u);
             EXPECT_EQ(b.page->m_highlightedCells.back().row, BudgetPage::G(room + 1));
             EXPECT_EQ(b.page->FindGroupRow(g), BudgetPage::G(room + 1));
         }},
        {"a click beside the cells does nothing",
         [](CommandPage& b) {
             // Earlier steps left menus in the list; without clearing it the empty check could not
             // show that no new one opened. The 18 highlighted cells are carried over from the
             // previous step.
             b.menus.clear();
             b.ClickBesideTheCells();
         },
         [](CommandPage& b) {
             EXPECT_EQ(b.page->m_highlightedCells.size(), 18u);
             EXPECT_TRUE(b.menus.empty());
         }},
        {"a row deleted from its operation menu",
         [](CommandPage& b) { b.Click(BudgetPage::G(1), kOperation, 1233); },
         [](CommandPage& b) {
             // Row 1 is the door since the move. Deleting it shifts 主卧 up from row 4 to 3, hence
             // the lookups by name afterwards.
             EXPECT_EQ(b.menus.back(), OperationMenu());
             EXPECT_EQ(Items(b, 0), QStringList({"水管安装", "地面铺砖"}));
         }},
        {"主卧 collapsed",
         [](CommandPage& b) { b.Click(BudgetPage::G(RoomNamed(b, "主卧")), kProject); },
         [](CommandPage& b) {
             const int room = RoomNamed(b, "主卧");
             EXPECT_TRUE(b.page->IsRoomCollapsed(room));
             // Collapsing keeps the rows in the data and only sets their grid height to 0, so this
             // walk still finds them. The same click expands the room again in the next step.
             for (int j = room + 1; b.page->IsConstruction(j); ++j)
                 EXPECT_EQ(b.Table().GetRowHeight(BudgetPage::G(j)), 0);
         }},
        {"主卧 expanded",
         [](CommandPage& b) { b.Click(BudgetPage::G(RoomNamed(b, "主卧")), kProject); },
         [](CommandPage& b) {
             const int room = RoomNamed(b, "主卧");
             EXPECT_FALSE(b.page->IsRoomCollapsed(room));
             for (int j = room + 1; b.page->IsConstruction(j); ++j)
                 EXPECT_GT(b.Table().GetRowHeight(BudgetPage::G(j)), 0);
         }},
        {"the item editor confirmed the library unchanged",
         [](CommandPage& b) {
             // The sync message must go out while both lists exist separately; the edited list
             // replaces the library only afterwards.
             b.data.m_editLibraryItems = b.data.m_libraryItems;
             SendMessage(b.page.get(), WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
             b.data.m_libraryItems = b.data.m_editLibraryItems;  // as the editor's OK does
         },
         [](CommandPage& b) {
             EXPECT_EQ(Items(b, 0), QStringList({"水管安装", "地面铺砖"}));
             EXPECT_EQ(b.data.m_libraryItems[0].syncName, "水管安装");
         }},
        {"the item editor renamed and repriced the pipes",
         [](CommandPage& b) {
             b.data.m_editLibraryItems = b.data.m_libraryItems;
             b.data.m_editLibraryItems[0].name = QStringLiteral("水管安装(PPR)");
             b.data.m_editLibraryItems[0].main = 30;
             SendMessage(b.page.get(), WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
         },
         [](CommandPage& b) {
             EXPECT_EQ(Items(b, 0), QStringList({"水管安装(PPR)", "地面铺砖"}));
             EXPECT_EQ(Items(b, RoomNamed(b, "主卧")).count("水管安装(PPR)"), 1);
             // The rename has to reach the room type's default list too, besides the rows already
             // in the table.
             EXPECT_EQ(b.data.m_roomTypeItems[2][0].name, "水管安装(PPR)");
         }},
        {"主卧 measured again through its area label",
         [](CommandPage& b) {
             b.nextRoom = Room("主卧", 5, 5);
             // The flag is set by hand on top of the new size, and the answer to the area prompt
             // is stored before the click that raises it.
             b.nextRoom->changed = true;
             b.promptAnswer = IDOK;
             b.Click(BudgetPage::G(RoomNamed(b, "主卧")), kDesc);
         },
         [](CommandPage& b) {
             EXPECT_EQ(b.prompts.back().kind, TIPS_AREA_CHANGED);
             const int room = RoomNamed(b, "主卧");
             EXPECT_DOUBLE_EQ(b.Row(room).room.area, 25);
             EXPECT_DOUBLE_EQ(b.Row(RowNamed(b, room, "铺设复合地板")).construction.num, 25);
             // 客厅 contributes 5 × 4 = 20 and 主卧 now 5 × 5 = 25, up from 12, giving 45.
             EXPECT_NEAR(b.data.m_buildingArea, 45, 0.01);
         }},
        {"a row saved into the second category",
         [](CommandPage& b) { b.Click(BudgetPage::G(RowNamed(b, 0, "地面铺砖")), kNumber, 1235); },
         [](CommandPage& b) {
             // Fatal on purpose of the index below: six items plus the saved one make seven. The
             // new item sits at index 3, after the tiles, and the doors move to 4.
             ASSERT_EQ(b.data.m_libraryItems.size(), 7);
             EXPECT_EQ(b.data.m_libraryItems[3].name, "地面铺砖");
             EXPECT_EQ(b.data.m_libraryItems[3].treeItem, b.pane.lastId);
             EXPECT_EQ(b.data.m_libraryChanged, 1);
         }},
        {"客厅 deleted from its operation cell",
         [](CommandPage& b) {
             b.promptAnswer = IDOK;
             b.Click(BudgetPage::G(0), kOperation);
         },
         [](CommandPage& b) {
             EXPECT_EQ(RoomNamed(b, "客厅"), -1);
             EXPECT_EQ(b.prompts.back().kind, TIPS_DELETE_ITEM);
         }},
    };
}

// The step's own check runs before the shared consistency checks, and the trace puts the step's
// text into any failure reported in that round.
TEST(TableCommandSequence, GridsRunsSumsAndHighlightsAgreeAfterEveryStep) {
    CommandPage b;
    SetUpLibrary(b);
    for (const ClickStep& step : Steps()) {
        SCOPED_TRACE(step.what);
        step.act(b);
        step.check(b);
        ExpectConsistent(b);
        ExpectHighlightsRecorded(b);
        // A failed ASSERT only leaves the lambda or helper it is in, so the loop has to ask for
        // it. Failed EXPECTs let the sequence continue.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
