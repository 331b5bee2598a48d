/*
 * Checks the side pane that shows the library as a tree, searches it, offers menus and switches
 * rooms and pages. A five-item library is set before the pane is built, and the tests then act on
 * tree nodes, search hits or buttons. What follows is read from recorders: m_table and m_main take
 * messages, m_prompts, m_editorRuns and m_menus take questions, editor starts and menus. Items and
 * nodes are tied by handles that hold only until the tree is filled again, and posted messages
 * must be delivered before they are read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/WindowMessages.h"
#include "library/CItemDlg.h"
#include "skin/Skin.h"
#include "tests/library/LibraryFixture.h"

namespace {

// A trade with an item, a placeholder, a second item and a later placeholder, then a second
// trade: every kind of node and both placeholder mappings.
class ItemPane : public ::testing::Test {
protected:
    // Item numbers used below: 0 and 2 are ordinary items of the first trade, 1 and 3 its
    // placeholders, 4 the single item of the second trade.
    void SetUp() override {
        m_data.m_libraryItems = MakeLibrary(
            {{"油漆", "墙面乳胶漆"}, {"油漆", "自定义"}, {"油漆", "顶面乳胶漆"}, {"油漆", "自定义项目"}, {"水电", "开槽"}});
        m_pane = std::make_unique<CItemDlg>(nullptr, m_data);
        m_pane->m_tablePage = &m_table;
        m_pane->m_mainWindow = &m_main;
        m_pane->m_promptRunner = [this](int kind, int) {
            m_prompts.push_back(kind);
            return 1;
        };
        // Stands in for the item editor and notes which library item was selected when it would
        // have opened.
        m_pane->m_itemEditor = [this] { m_editorRuns.push_back(m_data.m_selectedLibraryItem); };
        m_pane->LayoutPane(QRect(0, 0, 1280, 900), 1);
        DeliverPosted();
        // Laying out the pane may itself send messages; they are dropped so that each test counts
        // only its own.
        m_table.messages.clear();
    }
    void TearDown() override { SetPopupMenuChooser({}); }

    // Read anew from the item at each call, because filling the tree again gives the items new
    // handles.
    TreeItemHandle Node(int item) const { return m_data.m_libraryItems[item].treeItem; }
    void Search(const QString& text) { m_pane->SearchEdit()->setText(text); }
    QStringList ResultTexts() const {
        QStringList out;
        for (int i = 0; i < m_pane->SearchTree()->topLevelItemCount(); ++i)
            out.append(m_pane->SearchTree()->topLevelItem(i)->text(0).trimmed());
        return out;
    }
    // Picks the menu entry with the given command, recording the menu's texts.
    void ChooseCommand(int command) {
        // Entries are found by the command stored in their data, not by place or text. The texts
        // are noted before the choice, so m_menus counts the menus opened even if no entry
        // matches; a null result then means that the menu was dismissed.
        SetPopupMenuChooser([this, command](QMenu* menu, const QPoint&) -> QAction* {
            m_menus.append(QStringList());
            for (QAction* a : menu->actions()) m_menus.last().append(a->text());
            for (QAction* a : menu->actions())
                if (a->data().toInt() == command) return a;
            return nullptr;
        });
    }
    // Gives screen coordinates, as OnRightButton expects. The node's parent must be expanded, or
    // its rectangle is empty.
    QPoint CenterOf(QTreeWidget* tree, QTreeWidgetItem* node) {
        return tree->viewport()->mapToGlobal(tree->visualItemRect(node).center());
    }

    CAppData m_data;
    std::unique_ptr<CItemDlg> m_pane;
    MessageLog m_table;
    MessageLog m_main;
    std::vector<int> m_prompts;
    std::vector<int> m_editorRuns;
    QList<QStringList> m_menus;
};

TEST_F(ItemPane, FillGivesEachItemANodeOfTheTree) {
    QTreeWidget* tree = m_pane->CategoryTree();
    // The two trades and, after them, the node for adding a trade.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "油漆" + QString(52, u' '));
    // Four items give three nodes: the first placeholder becomes 添加定额 and the second gets no node
    // of its own.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(0).trimmed(), "添加工程类");
    EXPECT_EQ(m_pane->CategoryNode(Node(1))->text(0).trimmed(), "添加定额");
    EXPECT_EQ(Node(3), Node(2));  // a later placeholder shares the node before it
    EXPECT_EQ(m_data.m_treeProjectNames, QStringList({"油漆", "水电"}));
    // Room captions follow the room names.
    EXPECT_EQ(m_pane->RoomButton(1)->text(), m_data.m_roomNames[0]);
    // Room buttons count from 1 and room names from 0, so button 7 shows name 6.
    EXPECT_EQ(m_pane->RoomButton(7)->text(), m_data.m_roomNames[6]);
}

TEST_F(ItemPane, DoubleClicksAddItemsOrOpenTheEditor) {
    QTreeWidget* tree = m_pane->CategoryTree();
    tree->setCurrentItem(m_pane->CategoryNode(Node(0)));
    m_pane->OnCategoryDoubleClicked();
    DeliverPosted();
    ASSERT_EQ(m_table.messages.size(), 1u);
    // The message carries the node's handle, not the item's index, so the receiver has to find the
    // item by it.
    EXPECT_EQ(m_table.messages[0], (MessageLog::Message{WM_TABLE_COMMAND, Node(0), TABLE_CMD_SUBSTITUTE_FLOORING}));

    tree->setCurrentItem(m_pane->CategoryNode(Node(1)));  // 添加定额
    m_pane->OnCategoryDoubleClicked();
    tree->setCurrentItem(tree->topLevelItem(2));  // 添加工程类
    m_pane->OnCategoryDoubleClicked();
    // A placeholder opens the editor on its own index, 1. The node for adding a trade opens it on
    // 5, the size of the library and so one past the last item.
    EXPECT_EQ(m_editorRuns, (std::vector<int>{1, 5}));
    EXPECT_FALSE(m_data.m_itemEditorOpen);

    // Without the right to edit the template, both nodes ask prompt 10 and the editor does not run
    // again.
    m_data.m_templateEditable = false;
    m_pane->OnCategoryDoubleClicked();
    tree->setCurrentItem(m_pane->CategoryNode(Node(1)));
    m_pane->OnCategoryDoubleClicked();
    EXPECT_EQ(m_editorRuns.size(), 2u);
    EXPECT_EQ(m_prompts, (std::vector<int>{10, 10}));
}

TEST_F(ItemPane, SearchListsHitsAndPlaceholdersNameTheirRunsNode) {
    // The pattern has spaces around it and still hits all five items, listed in library order with
    // one hit for each row.
    Search(" *? ");
    EXPECT_TRUE(m_pane->SearchTree()->isVisibleTo(m_pane.get()));
    EXPECT_FALSE(m_pane->CategoryTree()->isVisibleTo(m_pane.get()));
    EXPECT_EQ(ResultTexts(), QStringList({"墙面乳胶漆", "自定义", "顶面乳胶漆", "自定义项目", "开槽"}));
    ASSERT_EQ(m_pane->m_searchHits.size(), 5u);
    // The item's own handle is that of item 2, as the tree test shows, so a hit cannot simply copy
    // it: item 3 has to lead back to item 1, the placeholder with a node.
    EXPECT_EQ(m_pane->m_searchHits[3].libraryNode, Node(1));  // 自定义项目 → 添加定额, not 顶面乳胶漆

    // A placeholder's hit does what its 添加定额 node does: the editor on a new custom item,
    // never a budget row.
    Search("自定义项目");
    ASSERT_EQ(m_pane->m_searchHits.size(), 1u);
    m_pane->SearchTree()->setCurrentItem(m_pane->SearchTree()->topLevelItem(0));
    m_pane->OnSearchResultDoubleClicked();
    DeliverPosted();
    EXPECT_TRUE(m_table.messages.empty());
    // The hit was item 3, yet the editor gets 1, the item behind the node it leads to.
    EXPECT_EQ(m_editorRuns, (std::vector<int>{1}));
    m_data.m_templateEditable = false;
    m_pane->OnSearchResultDoubleClicked();
    EXPECT_EQ(m_prompts, (std::vector<int>{10}));
    m_data.m_templateEditable = true;

    Search("开槽");
    m_pane->SearchTree()->setCurrentItem(m_pane->SearchTree()->topLevelItem(0));
    m_pane->OnSearchResultDoubleClicked();
    DeliverPosted();
    ASSERT_EQ(m_table.messages.size(), 1u);
    EXPECT_EQ(m_table.messages[0], (MessageLog::Message{WM_TABLE_COMMAND, Node(4), TABLE_CMD_SUBSTITUTE_FLOORING}));

    Search("地砖");
    // The message is an ordinary row of the result tree and can be selected, so a double-click on
    // it has to be ignored.
    EXPECT_EQ(ResultTexts(), QStringList({"无搜索结果..."}));
    m_pane->SearchTree()->setCurrentItem(m_pane->SearchTree()->topLevelItem(0));
    m_pane->OnSearchResultDoubleClicked();
    DeliverPosted();
    EXPECT_EQ(m_table.messages.size(), 1u);  // the no-result node adds nothing

    // Text of spaces alone counts as no search and brings the category tree back.
    Search("  ");
    EXPECT_TRUE(m_pane->CategoryTree()->isVisibleTo(m_pane.get()));
    EXPECT_FALSE(m_pane->SearchTree()->isVisibleTo(m_pane.get()));
}

TEST_F(ItemPane, RefillRenewsHitsAndOldIdsNameNothing) {
    Search("开槽");
    const TreeItemHandle oldHit = m_pane->m_searchHits[0].libraryNode;
    // Makes sure that the handle was valid before the refill, or the checks after it would prove
    // nothing.
    ASSERT_EQ(oldHit, Node(4));
    m_pane->FillCategoryTree();
    EXPECT_NE(Node(4), oldHit);
    // A handle from before the refill is refused quietly: no node is found, none is removed, and
    // an insertion returns 0. Code that keeps a handle over a refill therefore has to read it from
    // the item again.
    EXPECT_EQ(m_pane->CategoryNode(oldHit), nullptr);
    EXPECT_FALSE(m_pane->RemoveNode(oldHit));
    EXPECT_EQ(m_pane->InsertItemNodeAfter(oldHit, "新"), 0u);
    ASSERT_EQ(m_pane->m_searchHits.size(), 1u);
    EXPECT_EQ(m_pane->m_searchHits[0].libraryNode, Node(4));  // the search ran again
}

TEST_F(ItemPane, ReselectActsOnlyInsideTheList) {
    m_data.m_reselectItemName = "顶面乳胶漆";
    m_data.m_reselectPending = true;
    // Far beyond the five items, so the request has to be left alone and no node selected.
    m_data.m_reselectItemIndex = 99;
    m_pane->FillCategoryTree();
    EXPECT_TRUE(m_data.m_reselectPending);  // out of the list: nothing happens
    EXPECT_EQ(m_pane->CategoryTree()->currentItem(), nullptr);
    // All three fields are set again, so that the second part does not depend on what the first
    // fill did to them.
    m_data.m_reselectItemName = "顶面乳胶漆";
    m_data.m_reselectPending = true;
    m_data.m_reselectItemIndex = 2;
    m_pane->FillCategoryTree();
    EXPECT_EQ(m_pane->CategoryTree()->currentItem(), m_pane->CategoryNode(Node(2)));
    EXPECT_TRUE(m_data.m_reselectItemName.isEmpty());
}

TEST_F(ItemPane, MenusSendTheirCommands) {
    m_pane->show();
    QTreeWidget* tree = m_pane->CategoryTree();
    // Nodes in a closed trade have no rectangle to aim at.
    tree->expandAll();
    ChooseCommand(1579);
    m_pane->OnRightButton(CenterOf(tree, m_pane->CategoryNode(Node(2))));
    DeliverPosted();
    ASSERT_EQ(m_menus.size(), 1);
    // The padding after 编辑 belongs to the text in this menu; the menu of the search results has
    // the same entry without it.
    EXPECT_EQ(m_menus[0], QStringList({"添加到所有房间", "编辑     "}));
    EXPECT_EQ(m_data.m_selectedLibraryItem, 2);
    ASSERT_EQ(m_table.messages.size(), 1u);
    // Command 1579 reaches the table as TABLE_CMD_ADD_LIBRARY_ITEM, with the node on which the
    // menu was opened.
    EXPECT_EQ(m_table.messages[0], (MessageLog::Message{WM_TABLE_COMMAND, Node(2), TABLE_CMD_ADD_LIBRARY_ITEM}));

    // A placeholder and the add-trade node give no menu.
    m_pane->OnRightButton(CenterOf(tree, m_pane->CategoryNode(Node(1))));
    m_pane->OnRightButton(CenterOf(tree, tree->topLevelItem(2)));
    EXPECT_EQ(m_menus.size(), 1);

    // Command 1580 opens the editor on the item itself and sends the table nothing.
    ChooseCommand(1580);
    Search("开槽");
    QTreeWidget* results = m_pane->SearchTree();
    m_pane->OnRightButton(CenterOf(results, results->topLevelItem(0)));
    DeliverPosted();
    ASSERT_EQ(m_menus.size(), 2);
    EXPECT_EQ(m_menus[1], QStringList({"添加到所有房间", "编辑"}));
    EXPECT_EQ(m_editorRuns, (std::vector<int>{4}));

    // A placeholder's hit offers only the editor, as its node in the category tree does.
    Search("自定义");
    m_pane->OnRightButton(CenterOf(results, results->topLevelItem(0)));
    DeliverPosted();
    ASSERT_EQ(m_menus.size(), 3);
    EXPECT_EQ(m_menus[2], QStringList({"编辑"}));
    // The first hit for this text is item 1, so the editor runs on 1 after the run on 4.
    EXPECT_EQ(m_editorRuns, (std::vector<int>{4, 1}));
    EXPECT_EQ(m_table.messages.size(), 1u);

    m_data.m_templateEditable = false;
    m_pane->OnRightButton(CenterOf(results, results->topLevelItem(0)));
    EXPECT_EQ(m_menus.size(), 3);  // no menu without the template right
}

TEST_F(ItemPane, RightButtonOnARoomPicksItsTypeAndDoubleClickAppliesDefaults) {
    m_pane->show();
    std::vector<int> applied;
    m_pane->m_applyRoomDefaults = [&](int id) { applied.push_back(id); };
    QPushButton* room = m_pane->RoomButton(7);
    m_pane->OnRightButton(room->mapToGlobal(room->rect().center()));
    EXPECT_EQ(m_data.m_currentRoomType, 7);
    m_pane->OnRoomButtonDoubleClicked(3);
    EXPECT_EQ(m_data.m_currentRoomType, 3);
    // The handler gets a command id, not the room number: 1223 + 3 = 1226, and for room 2 in the
    // next test 1225.
    EXPECT_EQ(applied, (std::vector<int>{1226}));
}

TEST_F(ItemPane, RightPressesAnywhereInThePaneAreTakenByThePane) {
    m_pane->show();
    QTreeWidget* tree = m_pane->CategoryTree();
    tree->expandAll();
    // Neither entry of this menu has the command 0, so the menu is noted and then dismissed.
    ChooseCommand(0);
    const QRect rect = tree->visualItemRect(m_pane->CategoryNode(Node(0)));
    // A real press on the tree's viewport, not a direct call of OnRightButton, to prove that the
    // pane receives presses made on its child widgets.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, rect.center());
    EXPECT_EQ(m_menus.size(), 1);
    EXPECT_EQ(tree->currentItem(), m_pane->CategoryNode(Node(0)));
    std::vector<int> applied;
    m_pane->m_applyRoomDefaults = [&](int id) { applied.push_back(id); };
    QTest::mouseDClick(m_pane->RoomButton(2), Qt::LeftButton);
    EXPECT_EQ(applied, (std::vector<int>{1225}));
    // Outside the table view a right press does nothing at all.
    m_pane->LayoutPane(QRect(0, 0, 1280, 900), 2);
    QTest::mousePress(m_pane->PageButton(1003), Qt::RightButton);
    EXPECT_EQ(m_menus.size(), 1);
}

TEST_F(ItemPane, ListViewHidesSearchAndTreesAndTableViewRestoresThem) {
    Search("开槽");
    m_pane->LayoutPane(QRect(0, 0, 1280, 900), 2);
    // A refill runs the search again, and this must not bring either tree back while the list view
    // hides them.
    m_pane->FillCategoryTree();  // a template load while a list shows
    EXPECT_FALSE(m_pane->SearchEdit()->isVisibleTo(m_pane.get()));
    EXPECT_FALSE(m_pane->SearchTree()->isVisibleTo(m_pane.get()));
    EXPECT_FALSE(m_pane->CategoryTree()->isVisibleTo(m_pane.get()));
    EXPECT_EQ(m_pane->PageButton(1041)->pos(), QPoint(1, 99));
    m_pane->LayoutPane(QRect(0, 0, 1280, 900), 1);
    EXPECT_TRUE(m_pane->SearchTree()->isVisibleTo(m_pane.get()));
    EXPECT_TRUE(m_pane->ClearButton()->isVisibleTo(m_pane.get()));
    // The search text is still there, so the table view comes back with the results and not with
    // the category tree.
    EXPECT_FALSE(m_pane->CategoryTree()->isVisibleTo(m_pane.get()));
    EXPECT_EQ(m_pane->geometry(), QRect(1, 93, 210, 781));
    EXPECT_EQ(m_pane->CategoryTree()->height(), 394);
    // Room 7 stands in the first column, two rows of 26 below the first row: 900 - 426 + 52 = 526.
    EXPECT_EQ(m_pane->RoomButton(7)->pos(), QPoint(1, 900 - 426 + 26 * 2));
    // The pane was 781 high in an area of 900, which is 119 less; an area of 50 would give a
    // negative height, so it has to stop at 0.
    m_pane->LayoutPane(QRect(0, 0, 100, 50), 1);  // too small: sizes stop at 0
    EXPECT_EQ(m_pane->height(), 0);
    EXPECT_EQ(m_pane->CategoryTree()->height(), 0);
}

TEST_F(ItemPane, PageButtonsAndBudgetName) {
    m_pane->HighlightMaterialListButton();
    // The disabled button marks the page on show, so choosing another page must disable that one
    // and enable the one before.
    EXPECT_FALSE(m_pane->PageButton(1041)->isEnabled());
    EXPECT_TRUE(m_pane->PageButton(1002)->isEnabled());
    m_pane->PageButton(1155)->click();
    EXPECT_FALSE(m_pane->PageButton(1155)->isEnabled());
    EXPECT_TRUE(m_pane->PageButton(1041)->isEnabled());
    ASSERT_EQ(m_main.messages.size(), 1u);
    EXPECT_EQ(m_main.messages[0], (MessageLog::Message{WM_SHOW_LIST_PAGE, 0, LIST_PAGE_MAIN_MATERIALS}));
    m_pane->ClearPageButtons();
    EXPECT_TRUE(m_pane->PageButton(1155)->isEnabled());
    m_pane->PageButton(1002)->click();
    DeliverPosted();
    EXPECT_EQ(m_main.messages.back(), (MessageLog::Message{WM_SHOW_BUDGET_TABLE, 0, 0}));

    // The caption drops folder and extension and keeps eight characters of a longer name: of these
    // nine, 九 gives way to the dots.
    m_data.m_projectFilePath = "/tmp/一二三四五六七八九.zov";
    m_pane->ShowCurrentBudgetName();
    EXPECT_EQ(m_pane->PageButton(1002)->text(), "当前预算：一二三四五六七八...");
}

TEST_F(ItemPane, PaneCommandsEditAndRelabel) {
    m_data.m_roomNames[0] = "主卧";
    SendMessage(m_pane.get(), WM_ITEM_PANE_COMMAND, 0, ITEM_PANE_ROOM_CAPTIONS);
    EXPECT_EQ(m_pane->RoomButton(1)->text(), "主卧");
    SendMessage(m_pane.get(), WM_ITEM_PANE_COMMAND, 0, ITEM_PANE_EDIT_ITEM);
    // A command other than the two above must not start the editor, so one run remains.
    SendMessage(m_pane.get(), WM_ITEM_PANE_COMMAND, 0, 5);
    EXPECT_EQ(m_editorRuns, (std::vector<int>{1}));
}

TEST_F(ItemPane, InsertAndRemoveItemNodes) {
    const TreeItemHandle added = m_pane->InsertItemNodeAfter(Node(2), "新项");
    // 0 is the answer for a failed insertion, as with an old handle.
    ASSERT_NE(added, 0u);
    QTreeWidgetItem* trade = m_pane->CategoryTree()->topLevelItem(0);
    // The trade had nodes 0 to 2 and Node(2) is the last of them, so the new one becomes child 3.
    EXPECT_EQ(trade->child(3)->text(0).trimmed(), "新项");
    EXPECT_TRUE(m_pane->RemoveNode(added));
    EXPECT_EQ(m_pane->CategoryNode(added), nullptr);
    EXPECT_EQ(trade->childCount(), 3);
}

}  // namespace
