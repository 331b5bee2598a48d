/*
 * Drives a budget page by window messages or direct calls, then reads back its rows, prompts and
 * room-editor calls. A message carries a tree node id, which is matched against the ids held by
 * the library items, so treeItem has to be set before a message is sent. Depending on the command,
 * the item goes to the current room together with its companion, or to all rooms. The room-type
 * tests call the page directly, and nextRoom supplies what the room editor hands back.
 */
#include <gtest/gtest.h>

#include "core/WindowMessages.h"
#include "table/LibraryCompanion.h"
#include "tests/table/BudgetFixture.h"

namespace {

using namespace budget_test;

TEST(LibraryCompanion, FloorsAndTilesBringTheirCompanion) {
    const std::pair<const char*, const char*> cases[] = {
        {"铺设复合地板", "复合地板直接铺设找平层"},
        {"铺设实木复合地板", "复合地板直接铺设找平层"},
        {"铺设复合地板(加厚)", ""},  // only the exact names
        {"客厅地面铺设地砖800", "地砖填缝剂"},
        {"地面斜铺设地砖", "地砖填缝剂"},
        {"厨房墙面铺贴墙砖", "墙砖填缝剂"},
        {"墙面乳胶漆", ""},
    };
    for (const auto& [name, companion] : cases)
        EXPECT_EQ(CompanionItemName(QString::fromUtf8(name)), QString::fromUtf8(companion)) << name;
}

// Two rooms and a library of a tile, its grout (stored with a blank in its name, as some
// libraries do) and a paint, each with its own tree node id.
class LibraryCommands : public ::testing::Test {
protected:
    void SetUp() override {
        b.AddRoom(Room("客厅", 5, 4));
        b.AddRoom(Room("主卧", 4, 3));
        const Prices p{10, 0, 2, 0, 30, 0, 0};
        b.data.m_libraryItems = {MakeItem("地面铺设地砖", "泥工", "泥瓦工程", p),
                                 MakeItem("地砖 填缝剂", "泥工", "泥瓦工程", p),
                                 MakeItem("墙面乳胶漆", "油漆", "油漆工程", p)};
        // Ids follow the library order: 500 is the tile, 501 the grout and 502 the paint.
        for (int i = 0; i < 3; ++i) b.data.m_libraryItems[i].treeItem = TreeItemHandle(500 + i);
        b.data.m_modified = 0;  // as after a save: each test sees what its commands change
    }
    QStringList RoomItems(int roomIndex) const {
        // roomIndex is the row of the room, not its ordinal. The scan stops at the next room row
        // or at the end, so a room without items gives an empty list.
        QStringList names;
        for (int j = roomIndex + 1; j < b.Rows() && b.Row(j).kind != QStringLiteral("room"); ++j)
            names.append(b.Row(j).construction.name);
        return names;
    }
    void Send(TreeItemHandle node, int command) { SendMessage(b.page.get(), WM_TABLE_COMMAND, node, command); }

    BudgetPage b;
};

TEST_F(LibraryCommands, DoubleClickAddsToTheCurrentRoomWithItsCompanionOnce) {
    b.Table().SetCurrentCell(BudgetPage::G(1), 3);  // the second room
    Send(500, TABLE_CMD_SUBSTITUTE_FLOORING);
    EXPECT_EQ(RoomItems(0), QStringList());
    // Found with its blanks left out; the library keeps its own spelling.
    EXPECT_EQ(RoomItems(1), QStringList({"地面铺设地砖", "地砖 填缝剂"}));
    EXPECT_EQ(b.data.m_libraryItems[1].name, "地砖 填缝剂");
    EXPECT_EQ(b.data.m_modified, 1);
    // Row 2 is now the tile added above, so the second command starts from an item row and must
    // still add to the same room.
    b.Table().SetCurrentCell(BudgetPage::G(2), 3);
    Send(500, TABLE_CMD_SUBSTITUTE_FLOORING);
    // The grout already stands in the room and is not repeated, while the tile is added again.
    EXPECT_EQ(RoomItems(1).count("地砖 填缝剂"), 1);
    EXPECT_EQ(RoomItems(1).count("地面铺设地砖"), 2);
}

TEST_F(LibraryCommands, IdsThatNameNoItemDoNothing) {
    const int rows = b.Rows();
    // No node, one below the first id in use, and one far past the last.
    for (TreeItemHandle id : {TreeItemHandle(0), TreeItemHandle(499), TreeItemHandle(999)}) {
        Send(id, TABLE_CMD_SUBSTITUTE_FLOORING);
        Send(id, TABLE_CMD_ADD_LIBRARY_ITEM);
    }
    EXPECT_EQ(b.Rows(), rows);
    EXPECT_EQ(b.data.m_modified, 0);
}

TEST_F(LibraryCommands, AddToAllRoomsGivesEveryRoomTheItem) {
    Send(502, TABLE_CMD_ADD_LIBRARY_ITEM);
    EXPECT_EQ(RoomItems(0), QStringList({"墙面乳胶漆"}));
    // The first room's new item pushes the second room from row 1 to row 2.
    EXPECT_EQ(RoomItems(2), QStringList({"墙面乳胶漆"}));
    EXPECT_TRUE(b.prompts.empty());
}

TEST(LibraryCommandsEmpty, AddToAllRoomsWithoutRoomsAsksForAProject) {
    BudgetPage b;
    b.data.m_libraryItems = {MakeItem("墙面乳胶漆", "油漆", "油漆工程", {})};
    b.data.m_libraryItems[0].treeItem = 7;
    SendMessage(b.page.get(), WM_TABLE_COMMAND, 7, TABLE_CMD_ADD_LIBRARY_ITEM);
    ASSERT_EQ(b.prompts.size(), 1u);
    EXPECT_EQ(b.prompts[0].kind, 7);
    EXPECT_EQ(b.Rows(), 0);
}

TEST(LibraryCommandsEmpty, DoubleClickOnAnEmptyTableAsksForARoomFirst) {
    BudgetPage b;
    b.data.m_libraryItems = {MakeItem("墙面乳胶漆", "油漆", "油漆工程", {})};
    b.data.m_libraryItems[0].treeItem = 7;
    SendMessage(b.page.get(), WM_TABLE_COMMAND, 7, TABLE_CMD_SUBSTITUTE_FLOORING);  // editor cancelled
    EXPECT_EQ(b.Rows(), 0);
    // Once the editor returns a room, the same command adds that room as row 0 and the item as row
    // 1.
    b.nextRoom = Room("新房间", 3, 3);
    SendMessage(b.page.get(), WM_TABLE_COMMAND, 7, TABLE_CMD_SUBSTITUTE_FLOORING);
    ASSERT_EQ(b.Rows(), 2);
    EXPECT_EQ(b.Row(1).construction.name, "墙面乳胶漆");
    EXPECT_EQ(b.editorCalls.back().name, "新房间");
}

TEST(RoomDefaults, RoomTypeCommandsAddTheRoomAndItsDefaultsWhenAsked) {
    struct Case {
        int command;
        bool addDefaults;
        int type;
        QStringList items;
    };
    const Case cases[] = {
        {1226, true, 3, {"厨房墙砖"}},
        {1226, false, 3, {}},
        {1230, true, 7, {"次卧地板"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        BudgetPage b;
        b.data.m_roomTypeItems[size_t(DisplayIndexOfRoomType(3))] = {MakeItem("厨房墙砖", "泥工", "泥瓦工程", {})};
        b.data.m_roomTypeItems[size_t(DisplayIndexOfRoomType(7))] = {MakeItem("次卧地板", "木工", "木作工程", {})};
        b.nextRoom = Room("房", 3, 3, c.addDefaults);
        b.page->OnApplyRoomDefaults(c.command);
        EXPECT_EQ(b.data.m_currentRoomType, c.type);
        // Names are indexed from command 1224, so 1226 reads entry 2 and 1230 entry 6; the
        // matching types, 3 and 7, are one higher.
        EXPECT_EQ(b.editorCalls.back().name, b.data.m_roomNames[c.command - 1224]);
        EXPECT_EQ(b.editorCalls.back().kind, c.type);
        ASSERT_GE(b.Rows(), 1);
        QStringList items;
        for (int j = 1; j < b.Rows(); ++j) items.append(b.Row(j).construction.name);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(b.data.m_tableIdle, 1);
    }
}

TEST(RoomDefaults, OtherIdsAndACancelledEditorAddNothing) {
    BudgetPage b;
    // These ids lie just below 1224 and just above 1230, the lowest and highest commands used in
    // these tests.
    b.page->OnApplyRoomDefaults(1223);
    b.page->OnApplyRoomDefaults(1231);
    EXPECT_TRUE(b.editorCalls.empty());
    b.page->OnApplyRoomDefaults(1224);  // no room given: cancelled
    EXPECT_EQ(b.Rows(), 0);
    EXPECT_EQ(b.data.m_tableIdle, 1);
}

}  // namespace
