// The template item editor's model over two plain grid models, driven as the dialog drives it:
// cells are typed and the edit handlers called, nodes clicked, menu commands chosen. Results are
// checked on the template block the library writes, so a value changed by mere showing, a rate
// applied twice or a material field lost shows up as a changed line.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "grid/GridModel.h"
#include "library/TemplateEditorGrid.h"
#include "library/TemplateItemEditor.h"
#include "library/TemplateItemGrids.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "prompts/CTipsDlg.h"

namespace {

// Builds a material line whose fields exercise the less visible paths: goods_id holds a blank and
// an ampersand, so it has to be encoded before it can go into an address, and serial differs from
// the name, so a mix-up of the two shows in the block. kind is not set here.
MaterialLine Material(const char* name, const char* classify, double price, double num, int selected) {
    MaterialLine m;
    m.name = QString::fromUtf8(name);
    m.classify = QString::fromUtf8(classify);
    m.price = price;
    m.num = num;
    m.bSelect = selected;
    m.unit = QStringLiteral("桶");
    m.serial = QStringLiteral("M") + m.name;
    m.goods_id = QStringLiteral("g 1&");
    m.goods_id_type = QStringLiteral("2");
    return m;
}

// Gives the item three separate rates, so the shown prices tell which one was applied: main at 8
// %, auxiliary and labour at 10 %. With laborcost 20 the labour price is 20 * 1.1 = 22. The totals
// main and auxiliary are left for the caller, who must set them to match the materials it adds.
LibraryItem Item(const char* trade, const char* name) {
    LibraryItem item;
    item.projectName = item.kind = QString::fromUtf8(trade);
    item.name = QString::fromUtf8(name);
    item.unit = QStringLiteral("㎡");
    item.syncName = item.name;
    item.profit = 0.08;
    item.auxprofit = 0.1;
    item.laborprofit = 0.1;
    item.laborcost = 20;
    return item;
}

// Two 油漆 items share the selected main material 乳胶漆 (price 10, usage 2), so a price change
// in one must reach the other; 砂纸 is unselected and of class 电工 (shown as 辅材, kept as 电工);
// the placeholder run holds 自定义1 and 自定义3 so the next custom item is 自定义4.
QList<LibraryItem> SmallLibrary() {
    // The totals count selected lines only: auxiliary is 10 * 2 = 20 from 腻子, without the 1.5 of
    // the unselected 砂纸. Tests rely on the resulting indices: 0 wall, 1 ceiling, 2 to 4 the 自定义
    // run, 5 开槽.
    LibraryItem wall = Item("油漆", "墙面乳胶漆");
    wall.loss = 0.05;
    wall.auxiliaryMaterials = {Material("腻子", "辅材", 10, 2, 1), Material("砂纸", "电工", 1.5, 1, 0)};
    wall.mainMaterials = {Material("乳胶漆", "主材", 10, 2, 1)};
    wall.auxiliary = 20;
    wall.main = 20;
    LibraryItem ceiling = Item("油漆", "顶面乳胶漆");
    ceiling.mainMaterials = {Material("乳胶漆", "主材", 10, 2, 1)};
    ceiling.main = 20;
    LibraryItem groove = Item("水电", "开槽");
    groove.auxiliaryMaterials = {Material("线管", "辅材", 3, 1, 1)};
    groove.auxiliary = 3;
    return {wall, ceiling, Item("油漆", "自定义"), Item("油漆", "自定义1"), Item("油漆", "自定义3"), groove};
}

QString Block(const QList<LibraryItem>& items) {
    return WriteTemplateText(items, RoomTypeNamesInCodeOrder(), TemplateLayout::ProjectBlock);
}
QString ItemBlock(const LibraryItem& item) { return Block({item}); }

// Holds the data, the two grid models and the editor that works on them. The editor takes
// references to the data and to the two cell adapters, and each adapter refers to its model, so
// the declaration order of these members matters: what is referred to is built first and destroyed
// last.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture()
        : m_itemModel(6, 6),
          m_materialModel(kMaterialGridLastRow + 1, kMaterialGridColumns),
          m_itemCells(m_itemModel),
          m_materialCells(m_materialModel),
          m_editor(m_data, m_itemCells, m_materialCells) {}

    void SetUp() override {
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is gone. Notices are collected as text instead of being displayed.
        m_previousNotice =
            SetNoticeHandler([this](const QString& text, const QString&) { m_notices.append(text); });
        // Prompts are recorded and answered with the value m_answer has at the moment of the call,
        // so a test can switch between OK and Cancel while the editor stays open. The host below
        // is read late in the same way.
        m_editor.m_prompt = [this](int kind, int buttons) {
            m_prompts.append({kind, buttons});
            return m_answer;
        };
        m_editor.m_dataHost = [this] { return m_host; };
    }
    void TearDown() override { SetNoticeHandler(m_previousNotice); }

    // Sets the library and the selected index first, because the editor reads both when it opens.
    // Later edits go to m_editLibraryItems and reach m_libraryItems through Accept.
    void Open(const QList<LibraryItem>& items, int selected) {
        m_data.m_libraryItems = items;
        m_data.m_selectedLibraryItem = selected;
        m_editor.Open();
    }
    // Puts the text into the model and then calls the handler, the order in which the handler
    // finds the new text in the cell. Tests that need text without a validating edit write to the
    // model directly.
    void TypeItem(int row, int col, const QString& text) {
        m_itemModel.setText(row, col, text);
        m_editor.OnItemGridCellEdited(row, col);
    }
    void TypeMaterial(int row, int col, const QString& text) {
        m_materialModel.setText(row, col, text);
        m_editor.OnMaterialGridCellEdited(row, col);
    }
    // The reference points into the list, so it must not be kept across a call that can add or
    // delete items.
    LibraryItem& Edit(int i) { return m_data.m_editLibraryItems[i]; }
    TreeItemHandle Node(int i) { return m_data.m_editLibraryItems[i].treeItem; }
    QString ItemText(int row, int col) const { return m_itemModel.text(row, col); }
    QString MaterialText(int row, int col) const { return m_materialModel.text(row, col); }

    // Rows and entries in step: a name exactly in the rows that have an entry.
    void ExpectRowsInStep() {
        // Entry i belongs to row i + 2, so with three entries the rows 2 to 4 are named and row 5
        // is the first that must be empty. A failed ASSERT here leaves only this helper, not the
        // calling test.
        const int entries = int(m_editor.m_shownMaterials.size());
        ASSERT_GE(m_materialModel.rows(), std::max(kMaterialGridLastRow + 1, entries + 2));
        for (int r = entries + 2; r < m_materialModel.rows(); ++r)
            EXPECT_TRUE(MaterialText(r, 2).isEmpty()) << r;
    }

    CAppData m_data;
    GridModel m_itemModel;
    GridModel m_materialModel;
    TemplateEditorModelGrid m_itemCells;
    TemplateEditorModelGrid m_materialCells;
    TemplateItemEditor m_editor;
    NoticeHandler m_previousNotice;
    QStringList m_notices;
    QList<std::pair<int, int>> m_prompts;
    int m_answer = IDOK;
    QString m_host = QStringLiteral("127.0.0.1:8080");
};

// ---- nothing changes by being shown ----

TEST_F(EditorFixture, EveryShippedItemStoredUnchangedWritesTheSameBlock) {
    QString text;
    ASSERT_TRUE(ReadTextFile(
        JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("Tarvello9.xml")), text));
    TemplateLibrary library;
    ASSERT_TRUE(ParseTemplateText(text, RoomTypeNamesInCodeOrder(), library));
    // Guards against an empty pass: with a short or empty library the comparison below would hold
    // without proving anything.
    ASSERT_GT(library.items.size(), 50);
    const QString before = Block(library.items);
    int first = 0;
    while (IsPlaceholderItem(library.items[first].name)) ++first;
    Open(library.items, first);
    int visited = 0;
    // Clicking a node stores the item shown so far before the next one is displayed, so this walk
    // sends each ordinary item through the grids and back. Placeholders are skipped because a
    // click on one adds a custom item, which would change the block.
    for (int i = 0; i < m_data.m_editLibraryItems.size(); ++i) {
        if (IsPlaceholderItem(Edit(i).name)) continue;
        m_editor.ClickNode(Node(i));
        ASSERT_EQ(m_editor.m_editIndex, i);
        ++visited;
    }
    // The item visited last has no following click to store it, so Accept does that and writes the
    // list back.
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_GT(visited, 50);
    EXPECT_EQ(Block(m_data.m_libraryItems), before);
    EXPECT_TRUE(m_prompts.isEmpty());
}

TEST_F(EditorFixture, OpeningShowsTheItemWithItsRatesAndItsMaterialsInOrder) {
    Open(SmallLibrary(), 0);
    // The loss of 0.05 is shown as a percentage. The three prices are cost plus the item's own
    // rate: main 20 * 1.08 = 21.60, auxiliary and labour 20 * 1.10 = 22.00.
    EXPECT_EQ(ItemText(4, 2), "5.00%");
    EXPECT_EQ(ItemText(1, 5), "21.60");  // 20 with 8 %
    EXPECT_EQ(ItemText(2, 5), "22.00");
    EXPECT_EQ(ItemText(4, 5), "22.00");
    // Auxiliary materials come before main ones. Row 5 is read as well, to show that the list ends
    // after three entries.
    const QStringList names = {MaterialText(2, 2), MaterialText(3, 2), MaterialText(4, 2),
                               MaterialText(5, 2)};
    EXPECT_EQ(names, QStringList({"腻子", "砂纸", "乳胶漆", ""}));
    EXPECT_EQ(MaterialText(3, 3), "辅材");
    EXPECT_EQ(m_materialModel.cell(3, 1).imageKey(), "Choose_No");
    EXPECT_EQ(m_materialModel.cell(5, 9).imageKey(), "carNo");
    ExpectRowsInStep();
}

// A budget priced at a project-wide rate shows and takes the item's prices at that rate, the rate
// its rows carry, so that a labour price typed here is the one its rows show.
TEST_F(EditorFixture, WithAProjectRateThePricesAreShownAndTypedAtThatRate) {
    // The rate is text in percent and counts together with its flag. 25 gives a factor of 1.25, so
    // each of the three costs of 20 appears as 25.00.
    m_data.m_profitRate = QStringLiteral("25");
    m_data.m_profitRateSet = true;
    Open(SmallLibrary(), 0);
    EXPECT_EQ(ItemText(1, 5), "25.00");  // 20 at 25 %, not at the item's 8 %
    EXPECT_EQ(ItemText(2, 5), "25.00");
    EXPECT_EQ(ItemText(4, 5), "25.00");
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_DOUBLE_EQ(m_data.m_libraryItems[0].laborcost, 20) << "stored unchanged";

    // Reopens on the accepted list and types a price that already contains the project rate: 30 /
    // 1.25 = 24. Taking the item's own 10 % out instead would store about 27.27.
    Open(m_data.m_libraryItems, 0);
    TypeItem(4, 5, QStringLiteral("30"));
    ASSERT_TRUE(m_editor.Accept());
    const LibraryItem& wall = m_data.m_libraryItems[0];
    EXPECT_DOUBLE_EQ(wall.laborcost, 24);
    EXPECT_DOUBLE_EQ(wall.laborprofit, 0.1) << "the item keeps its own rate";
}

// ---- edits, each checked on the block lines afterwards ----

TEST_F(EditorFixture, EditsReachTheBlock) {
    // One edit and its expected effect. item is the index of the library item to inspect, which
    // need not be the edited one, and present and absent are pieces of text its block must or must
    // not contain.
    struct Case {
        const char* what;
        std::function<void()> edit;
        int item;
        QStringList present;
        QStringList absent;
    };
    // The edits are stored as closures and run later, after Open, since the handlers act on the
    // item being shown. Worked values: a labour price of 33 stores 33 / 1.1 = 30, and a price of
    // 12 with usage 2 makes main 24. That price is expected in item 1 too, because both items use
    // 乳胶漆.
    const QList<Case> cases = {
        {"unchanged",
         [] {},
         0,
         {"loss=\"0.05\"", "laborcost=\"20.000\"  laborprofit=\"0.10\"", "main=\"20.000\"",
          "auxiliary=\"20.000\"", "serial=\"M砂纸\" id=\"砂纸\" classify=\"电工\""},
         {}},
        {"labour typed is the price with its profit",
         [&] { TypeItem(4, 5, "33"); },
         0,
         {"laborcost=\"30.000\"  laborprofit=\"0.10\""},
         {}},
        {"loss 150 is capped at 100 %", [&] { TypeItem(4, 2, "150"); }, 0, {"loss=\"1.00\""}, {}},
        {"loss -5 has no lower bound", [&] { TypeItem(4, 2, "-5"); }, 0, {"loss=\"-0.05\""}, {}},
        {"selected price changed",
         [&] { TypeMaterial(4, 7, "12"); },
         0,
         {"main=\"24.000\"", "id=\"乳胶漆\" classify=\"主材\" model=\"\" unit=\"桶\"  price=\"12.000\""},
         {}},
        {"the changed price is carried into the other item",
         [&] { TypeMaterial(4, 7, "12"); },
         1,
         {"main=\"24.000\"", "price=\"12.000\""},
         {"price=\"10.000\""}},
        {"a line unselected",
         [&] { m_editor.OnMaterialGridClick(2, 1); },
         0,
         {"auxiliary=\"0.000\"",
          "id=\"腻子\" classify=\"辅材\" model=\"\" unit=\"桶\"  price=\"10.000\" num=\"2.000\"  brand=\"\" "
          "desc=\"\" bSelect=\"0\""},
         {}},
        {"a kind switched to 主材",
         [&] {
             // 砂纸 is of class 电工 but shown as 辅材, so the menu has the auxiliary command checked.
             // Choosing the main kind replaces the class for good, and main stays 20 because the
             // line is unselected. A failed ASSERT leaves only this lambda.
             const MaterialClickResult menu = m_editor.OnMaterialGridClick(3, 3);
             ASSERT_EQ(menu.action, MaterialClickResult::KindMenu);
             EXPECT_EQ(menu.checkedCommand, TemplateItemEditor::kCmdAuxiliaryKind);
             m_editor.OnMaterialMenuCommand(TemplateItemEditor::kCmdMainKind);
         },
         0,
         {"<mt kind=\"1\" serial=\"M砂纸\" id=\"砂纸\" classify=\"主材\"", "main=\"20.000\""},
         {"电工"}},
        {"a row deleted, then the row below toggled",
         [&] {
             // Deleting row 2 moves 砂纸 up from row 3, so the second click on row 2 has to reach
             // 砂纸. It becomes selected and auxiliary turns into 1.5 * 1 = 1.500; entries out of
             // step with the rows would toggle the wrong material.
             m_editor.OnMaterialGridClick(2, 11);
             m_editor.OnMaterialGridClick(2, 1);
         },
         0,
         {"auxiliary=\"1.500\"",
          "id=\"砂纸\" classify=\"电工\" model=\"\" unit=\"桶\"  price=\"1.500\" num=\"1.000\"  brand=\"\" "
          "desc=\"\" bSelect=\"1\""},
         {"腻子"}},
        {"a name typed into row 10 lands after the three materials",
         [&] {
             // Rows 2 to 4 are taken, so the new name moves up to row 5 and the price and usage
             // are typed there. The new line starts unselected, which is why its 4 * 2 = 8 is not
             // added to the auxiliary total of 20.
             TypeMaterial(10, 2, "胶带");
             EXPECT_EQ(MaterialText(5, 2), "胶带");
             EXPECT_TRUE(MaterialText(10, 2).isEmpty());
             TypeMaterial(5, 7, "4");
             TypeMaterial(5, 8, "2");
         },
         0,
         {"<mt kind=\"0\" serial=\"\" id=\"胶带\" classify=\"\" model=\"\" unit=\"\"  price=\"4.000\" "
          "num=\"2.000\"  brand=\"\" desc=\"\" bSelect=\"0\"",
          "auxiliary=\"20.000\""},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One editor serves all the cases, so the entries left by the previous case are dropped
        // and a new library is opened; no case builds on the edits of another.
        m_editor.m_shownMaterials.clear();
        Open(SmallLibrary(), 0);
        c.edit();
        ASSERT_TRUE(m_editor.Accept());
        ExpectRowsInStep();
        const QString block = ItemBlock(m_data.m_libraryItems[c.item]);
        for (const QString& s : c.present)
            EXPECT_TRUE(block.contains(s)) << qPrintable(s) << "\n" << qPrintable(block);
        for (const QString& s : c.absent)
            EXPECT_FALSE(block.contains(s)) << qPrintable(s) << "\n" << qPrintable(block);
    }
}

TEST_F(EditorFixture, MaterialsKeepWhatTheGridDoesNotShow) {
    Open(SmallLibrary(), 0);
    // Usage 3 at price 10 gives an auxiliary total of 30, shown with 10 % as 33.00. The goods
    // fields and the serial have no column that could return them, so they must survive from the
    // stored line.
    TypeMaterial(2, 8, "3");
    // Stores into the edit list without closing the editor, so the result is read through Edit(0)
    // and not from the library.
    ASSERT_TRUE(m_editor.StoreEditedItem());
    const MaterialLine& line = Edit(0).auxiliaryMaterials[0];
    EXPECT_EQ(line.num, 3);
    EXPECT_EQ(line.goods_id, "g 1&");
    EXPECT_EQ(line.goods_id_type, "2");
    EXPECT_EQ(line.serial, "M腻子");
    EXPECT_EQ(line.kind, "0");
    EXPECT_EQ(Edit(0).auxiliary, 30);
    EXPECT_EQ(ItemText(2, 5), "33.00");
}

TEST_F(EditorFixture, MoreThanTwentyNineMaterialsGetTheirRowsAndAreAllStored) {
    QList<LibraryItem> items = SmallLibrary();
    // Thirty-five lines of the same name and price are added, which also checks that equal
    // materials are kept as separate lines. Each costs 1 * 1, hence the 35 added to the total
    // below.
    for (int i = 0; i < 35; ++i) items[0].auxiliaryMaterials.append(Material("钉", "辅材", 1, 1, 1));
    items[0].auxiliary += 35;
    Open(items, 0);
    // 37 auxiliary and 1 main material make 38 entries, and the first entry sits in row 2, so the
    // grid needs 40 rows.
    EXPECT_EQ(m_materialModel.rows(), 2 + 38);
    ExpectRowsInStep();
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_EQ(m_data.m_libraryItems[0].auxiliaryMaterials.size(), 37);
    EXPECT_EQ(m_data.m_libraryItems[0].auxiliary, 55);
}

TEST_F(EditorFixture, GoodsPageAddressIsEncodedAndNeedsAHost) {
    Open(SmallLibrary(), 0);
    MaterialClickResult click = m_editor.OnMaterialGridClick(2, 9);
    ASSERT_EQ(click.action, MaterialClickResult::GoodsPage);
    EXPECT_EQ(click.url,
              "http://127.0.0.1:8080/ecshop2/Payadmin/"
              "index.php?g=api&m=Budget&a=change&goods_id=g%201%26&goods_id_type=2");
    // Written to the model without the edit handler, so the name in the row matches no material of
    // the item. The address then has empty ids and does not carry over those of the former name.
    m_materialModel.setText(2, 2, "无此材料");
    EXPECT_TRUE(m_editor.OnMaterialGridClick(2, 9).url.endsWith("goods_id=&goods_id_type="));
    // The host is asked for at each click. Without one the result is NoNetwork and the user gets a
    // single notice, with no address opened.
    m_host.clear();
    EXPECT_EQ(m_editor.OnMaterialGridClick(3, 9).action, MaterialClickResult::NoNetwork);
    EXPECT_EQ(m_notices, QStringList({"网络异常，请检查网络"}));
}

// ---- names ----

TEST_F(EditorFixture, DuplicateItemNameDeletesTheOtherOnOkAndComesBackOnCancel) {
    Open(SmallLibrary(), 1);
    // On Cancel the old name returns to the cell and the list still has its six items.
    m_answer = IDCANCEL;
    TypeItem(2, 2, "墙面乳胶漆");
    EXPECT_EQ(ItemText(2, 2), "顶面乳胶漆");
    EXPECT_EQ(m_data.m_editLibraryItems.size(), 6);

    m_answer = IDOK;
    // The blanks around the name are trimmed before the comparison, so it still counts as a
    // duplicate. On OK item 0 is deleted and the edited item moves from index 1 to 0, so
    // m_editIndex has to follow, or the store would write to the wrong item.
    TypeItem(2, 2, " 墙面乳胶漆 ");
    EXPECT_EQ(m_prompts.last(), std::make_pair(int(TIPS_PROJECT_EXISTS), int(TIPS_BUTTONS_OK_CANCEL)));
    EXPECT_EQ(m_editor.m_editIndex, 0);
    ASSERT_TRUE(m_editor.Accept());
    ASSERT_EQ(m_data.m_libraryItems.size(), 5);
    EXPECT_EQ(m_data.m_libraryItems[0].name, "墙面乳胶漆");
    EXPECT_EQ(m_data.m_libraryItems[0].main, 20);  // the kept item is the edited one: no 腻子
    EXPECT_TRUE(m_data.m_libraryItems[0].auxiliaryMaterials.isEmpty());
    EXPECT_EQ(m_editor.FindNode(m_data.m_libraryItems[0].treeItem)->text, "墙面乳胶漆");
}

TEST_F(EditorFixture, CategoryNamesAreCheckedAgainstOtherCategories) {
    Open(SmallLibrary(), 0);
    // 水电 is the name of another category, so the prompt offers only OK and the cell goes back to
    // 油漆. Item 1 is checked because a rename covers the neighbouring items of the category too.
    TypeItem(1, 2, "水电");
    EXPECT_EQ(m_prompts.last(), std::make_pair(int(TIPS_PROJECT_KIND_EXISTS), int(TIPS_BUTTONS_OK)));
    EXPECT_EQ(ItemText(1, 2), "油漆");
    EXPECT_EQ(Edit(1).projectName, "油漆");

    TypeItem(2, 2, "开槽");  // an item name of another category is free
    EXPECT_EQ(m_prompts.size(), 1);
    ASSERT_TRUE(m_editor.StoreEditedItem());
    EXPECT_EQ(Edit(0).name, "开槽");
}

TEST_F(EditorFixture, ReservedAndEmptyNamesAreRefused) {
    Open(SmallLibrary(), 0);
    // Row 1 holds the category name and row 2 the item name. A refused name is replaced by the old
    // one, so each case starts from the same texts.
    const struct {
        int row;
        const char* name;
    } cases[] = {{2, ""},         {2, "  "},         {2, "自定义"}, {2, "自定义项目"},
                 {2, "添加定额"}, {2, "添加工程类"}, {1, ""},       {1, "添加工程类"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_notices.clear();
        TypeItem(c.row, 2, QString::fromUtf8(c.name));
        EXPECT_EQ(m_notices, QStringList({"该名称不可用，请重新命名。"}));
        EXPECT_EQ(ItemText(c.row, 2), c.row == 1 ? "油漆" : "墙面乳胶漆");
    }
    // Typed without a validating edit (keyboard), the store refuses it the same way.
    m_itemModel.setText(2, 2, "自定义");
    EXPECT_FALSE(m_editor.StoreEditedItem());
    EXPECT_EQ(ItemText(2, 2), "墙面乳胶漆");
}

TEST_F(EditorFixture, CategoryRenameTouchesTheRunOfTheEditedItem) {
    // The name 油漆 occurs in two separate runs: item 0 alone and items 2 and 3 together. Opening on
    // item 3 must rename items 2 and 3 and leave item 0, although it carries the same name.
    QList<LibraryItem> items = {Item("油漆", "a"), Item("水电", "b"), Item("油漆", "c"), Item("油漆", "d")};
    Open(items, 3);
    EXPECT_EQ(m_editor.m_categoryNames, QStringList({"油漆", "水电", "油漆"}));
    TypeItem(1, 2, "木工");
    EXPECT_TRUE(m_prompts.isEmpty());
    ASSERT_TRUE(m_editor.Accept());
    QStringList trades;
    for (const LibraryItem& i : m_data.m_libraryItems) trades.append(i.projectName);
    EXPECT_EQ(trades, QStringList({"油漆", "水电", "木工", "木工"}));
    EXPECT_EQ(m_data.m_treeProjectNames, QStringList({"油漆", "水电", "木工"}));
}

// ---- numbers, new categories and custom items ----

TEST(EditorNumbers, CategoryNumber) {
    // In these four cases the result is the number of names plus one. A name such as 种类x, with no
    // number after the prefix, is counted like any other name and is not an error.
    EXPECT_EQ(TemplateItemEditor::CategoryNumber({"种类1", "电工", "种类3"}), 4);
    EXPECT_EQ(TemplateItemEditor::CategoryNumber({"a", "b", "c", "d", "e"}), 6);
    EXPECT_EQ(TemplateItemEditor::CategoryNumber({"种类x", "种类"}), 3);
    EXPECT_EQ(TemplateItemEditor::CategoryNumber({}), 1);
}

TEST_F(EditorFixture, OpeningOnANewCategoryAddsTheNextNumber) {
    m_data.m_treeProjectNames = {"种类1", "电工", "种类3"};
    // Index 6 is one past the last item, which asks for a new category. Its item takes the name of
    // the first item but an empty syncName, and the three tree names lead to 种类4.
    Open(SmallLibrary(), 6);
    ASSERT_EQ(m_data.m_editLibraryItems.size(), 7);
    EXPECT_EQ(Edit(6).projectName, "种类4");
    EXPECT_EQ(Edit(6).kind, "种类4");
    EXPECT_EQ(Edit(6).name, "墙面乳胶漆");
    EXPECT_TRUE(Edit(6).syncName.isEmpty());
    EXPECT_EQ(m_editor.m_editIndex, 6);
    EXPECT_EQ(ItemText(1, 2), "种类4");

    // An index outside the list opens the same way; an empty library gets 自定义1 from a blank item.
    m_data.m_treeProjectNames = {};
    Open({}, 99);
    ASSERT_EQ(m_data.m_editLibraryItems.size(), 1);
    EXPECT_EQ(Edit(0).projectName, "种类1");
    EXPECT_EQ(Edit(0).name, "自定义1");
    EXPECT_EQ(Edit(0).num, 28);
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_EQ(m_data.m_reselectItemIndex, 0);
}

TEST_F(EditorFixture, PlaceholderMakesTheNextCustomItemRightAfterIt) {
    Open(SmallLibrary(), 0);
    // The handle is taken before the click, because the insertion shifts the items behind the
    // placeholder. The tests below show that it still finds the same node afterwards.
    const TreeItemHandle placeholder = Node(2);
    ASSERT_EQ(m_editor.FindNode(placeholder)->kind, LibraryNodeKind::Placeholder);
    EXPECT_TRUE(m_editor.RightClickNode(placeholder));  // selects only
    EXPECT_EQ(m_editor.m_editIndex, 0);
    m_editor.ClickNode(placeholder);
    // The new item goes to index 3, ahead of 自定义1 and 自定义3. Its number is one above the highest in
    // the run, 3 + 1 = 4, not the free number 2.
    EXPECT_EQ(m_editor.m_editIndex, 3);
    EXPECT_EQ(Edit(3).name, "自定义4");
    EXPECT_EQ(Edit(3).num, 28);
    EXPECT_TRUE(Edit(3).syncName.isEmpty());
    EXPECT_EQ(m_data.m_nextCustomItemNumber, 4);
    EXPECT_EQ(m_editor.SelectedNode(), Edit(3).treeItem);
    const int at = [&] {
        for (int i = 0; i < m_editor.TreeNodes().size(); ++i)
            if (m_editor.TreeNodes()[i].id == placeholder) return i;
        return -1;
    }();
    EXPECT_EQ(m_editor.TreeNodes()[at + 1].text, "自定义4");
    EXPECT_EQ(ItemText(2, 2), "自定义4");
}

TEST_F(EditorFixture, AddCategoryCopiesTheFirstItemAndAddsItsCustomItem) {
    Open(SmallLibrary(), 1);
    // The ceiling item has no auxiliary materials, so row 2 is its main material 乳胶漆. Usage 5 at
    // price 10 gives the main total of 50 expected after the click.
    TypeMaterial(2, 8, "5");  // a store of the shown item comes first
    const TreeItemHandle addTrade = m_editor.TreeNodes().last().id;
    m_editor.ClickNode(addTrade);
    // Two items are added to the six: index 6 opens the category as a copy of the first item, and
    // index 7 is its custom item, which ends up being edited. Custom numbers start at 1 again in a
    // new category.
    ASSERT_EQ(m_data.m_editLibraryItems.size(), 8);
    EXPECT_EQ(Edit(1).main, 50);
    EXPECT_EQ(Edit(6).projectName, "种类3");
    EXPECT_EQ(Edit(7).name, "自定义1");
    EXPECT_EQ(Edit(7).num, 28);
    EXPECT_EQ(m_editor.m_editIndex, 7);
    EXPECT_EQ(m_editor.m_categoryNames, QStringList({"油漆", "水电", "种类3"}));
    EXPECT_EQ(ItemText(2, 2), "自定义1");
}

TEST_F(EditorFixture, ReselectNameIsHonouredOnlyWhenOpening) {
    // The name overrides the index given to Open, so item 5 is shown instead of item 0. If it were
    // applied again when the tree is rebuilt after the refused click, the selection would jump
    // back to item 5.
    m_data.m_reselectItemName = "开槽";
    Open(SmallLibrary(), 0);
    EXPECT_EQ(m_editor.m_editIndex, 5);
    EXPECT_EQ(m_data.m_reselectItemIndex, 5);
    m_editor.ClickNode(Node(0));
    m_itemModel.setText(2, 2, "");
    m_editor.ClickNode(Node(1));  // refused: the tree is rebuilt on the same item
    EXPECT_EQ(m_editor.m_editIndex, 0);
    EXPECT_EQ(m_editor.SelectedNode(), Node(0));
    EXPECT_EQ(ItemText(2, 2), "墙面乳胶漆");
}

// ---- OK and Cancel ----

TEST_F(EditorFixture, OkSyncsTheTableBeforeTheListIsWrittenBack) {
    bool synced = false, refilled = false;
    // The callback runs while the two lists differ: the edit list already holds the new cost and
    // the library still has the old one. A table sync that compares them depends on being called
    // between the store and the write-back.
    m_editor.m_syncTable = [&] {
        synced = true;
        EXPECT_DOUBLE_EQ(m_data.m_editLibraryItems[0].laborcost, 30);  // 33 / 1.1
        EXPECT_EQ(m_data.m_libraryItems[0].laborcost, 20);
    };
    m_editor.m_refillPane = [&] { refilled = true; };
    Open(SmallLibrary(), 0);
    TypeItem(4, 5, "33");
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_TRUE(synced);
    EXPECT_TRUE(refilled);
    EXPECT_DOUBLE_EQ(m_data.m_libraryItems[0].laborcost, 30);
    EXPECT_EQ(m_data.m_modified, 1);
}

TEST_F(EditorFixture, WithoutOkTheLibraryStaysAsItWas) {
    Open(SmallLibrary(), 0);
    const QString before = Block(m_data.m_libraryItems);
    // Runs edits that reach beyond the shown item: a price carried into another item, a custom
    // item and a new category. They touch the edit list alone, so dropping the editor is enough to
    // cancel.
    TypeMaterial(4, 7, "12");
    m_editor.ClickNode(Node(2));
    m_editor.ClickNode(m_editor.TreeNodes().last().id);
    EXPECT_EQ(Block(m_data.m_libraryItems), before);
}

TEST_F(EditorFixture, FromTheTableTheTreeStaysEmpty) {
    // Opened from the table, the editor builds no tree nodes but still stores item 5. Accept then
    // leaves m_treeProjectNames as it was, unlike a category rename made through the tree.
    m_data.m_editorFromTable = 1;
    m_data.m_treeProjectNames = {"油漆", "水电"};
    Open(SmallLibrary(), 5);
    EXPECT_TRUE(m_editor.TreeNodes().isEmpty());
    TypeItem(1, 2, "电路");
    ASSERT_TRUE(m_editor.Accept());
    EXPECT_EQ(m_data.m_libraryItems[5].projectName, "电路");
    EXPECT_EQ(m_data.m_treeProjectNames, QStringList({"油漆", "水电"}));
}

}  // namespace
