/*
 * Builds the auxiliary-material list from a small budget on a private grid and compares cell
 * texts, totals, the row snapshot and the posted messages with figures worked out by hand. The
 * build tests start from a fresh base budget, apply one change and then call Show, because the
 * change has to be in the rows before the build reads them. One row layout runs through the
 * helpers: rows 0 to 4 are the head, row 5 a heading, items start at row 6, then come an optional
 * block of 29 rows and three foot rows. The profit tests re-price a list that is already built and
 * compare it with a second build or with its own earlier texts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>

#include "bills/AuxMaterialList.h"
#include "bills/ListNumbers.h"
#include "core/WindowMessages.h"
#include "table/BudgetTexts.h"
#include "table/IMaterialListPricing.h"
#include "table/RoomInput.h"
#include "tests/bills/AuxListFixture.h"

namespace {

using namespace aux_test;

// The rows of the base budget as the sectioned list shows them.
const ListRow kPaintRow = Cells({"1", "乳胶漆（面漆）", "5L", "立邦", "桶", "9.00", "55.00", "¥495.00", ""});
// 4 units x 30 kg = 120 kg, with 5 % loss 126 kg; 126 / 50 = 2.52, rounded up to 3 bags. A bag
// costs 0.5 x 50 x 1.2 = 30.00.
const ListRow kCementRow = Cells({"2", "水泥", "P.O 42.5", "海峰", "包", "3.00", "30.00", "¥90.00", "50kg/袋"});
// 20 units x 1 米 with 10 % loss is 22 米, a part of one 100 metre roll, so a whole roll is listed.
// Its price is 2 x 100 with no profit added.
const ListRow kWireRow = Cells({"3", "铜芯电线", "BV2.5", "金环", "卷", "1.00", "200.00", "¥200.00", "国标"});
// 10 units x 0.5 张 with 5 % loss is 5.25, which rounds up to one pack of 10 at 1 x 10 x 1.1 =
// 11.00.
const ListRow kSandRow = Cells({"4", "砂皮", "", "", "包", "1.00", "11.00", "¥11.00", ""});

// Takes the row by value, so the shared constant keeps its own number. Serials run on without
// gaps, which is why a case that adds or drops a material has to renumber the rows after it.
ListRow WithSerial(ListRow row, int serial) {
    row[0] = QString::number(serial);
    return row;
}

// Index 0 is the room in the base budget, so its items are 1 to 4. The index is not checked.
TableRow& Row(BudgetTable& b, int index) { return b.m_rows[static_cast<size_t>(index)]; }
// `m` is the position within the item's own materials: item 4 holds the paint at 0 and the
// sandpaper at 1.
MaterialLine& MaterialOf(BudgetTable& b, int index, int m) {
    return Row(b, index).construction.auxiliaryMaterials[m];
}

// One change to the base budget and the whole list expected from it. `itemRows` counts from row 6,
// so it includes the section heading but not the heading in row 5: four materials under one
// section give 5.
struct BuildCase {
    const char* name;
    std::function<void(BudgetTable&, CAppData&)> change;  // applied to the base budget
    std::vector<ListRow> rows;                           // from row 5 to the last item row
    int itemRows;
    // The cost divided by the floor area, as in 796.00 / 20 = 39.80. The text is compared exactly,
    // including the space at its end, which the cost line does not have.
    const char* priceLine;
    const char* costLine;
};

// A null change means the base budget as it stands. Each case gets its own fixture, so the changes
// do not add up and their order here does not matter.
const BuildCase kBuildCases[] = {
    {"one material merged across two items",
     nullptr,
     {Heading("基础辅材"), Heading("辅材"), kPaintRow, kCementRow, kWireRow, kSandRow},
     5, "每平方米价格: ¥39.80 元 ", "材料费用: ¥796.00元"},
    {"a second price of a material, merged again later",
     [](BudgetTable& b, CAppData&) {
         // Differs from the base paint in price alone, which is enough for a row of its own. It is
         // listed after the cement, since item 2 is the first to use it.
         const Mat dearer{"乳胶漆（面漆）", "油工", "5L", "立邦", "升", 12, 1};
         Row(b, 2).construction.auxiliaryMaterials.push_back(ToMaterial(dearer));
         // Item 4 now holds the paint at both prices, and each line has to join the row of its own
         // price. The cost becomes 796 + 216 = 1012, and 1012 / 20 = 50.60.
         Row(b, 4).construction.auxiliaryMaterials.push_back(ToMaterial(dearer));
     },
     // The second price: 4 + 10 升 with the loss and profit of its first item (5 %, 20 %):
     // 14.7 / 5 -> 3 cans at 1.2 x 60 = 72.00.
     {Heading("基础辅材"), Heading("辅材"), kPaintRow, kCementRow,
      Cells({"3", "乳胶漆（面漆）", "5L", "立邦", "桶", "3.00", "72.00", "¥216.00", ""}), WithSerial(kWireRow, 4),
      WithSerial(kSandRow, 5)},
     6, "每平方米价格: ¥50.60 元 ", "材料费用: ¥1012.00元"},
    {"a material merged from items of different losses takes each item's own loss",
     [](BudgetTable& b, CAppData&) {
         // With each item's own loss, the cement is 126 + 105 = 231 kg. The 30 % profit given here
         // has no effect on the merged row, so two more bags at 30.00 raise the cost from 796 to
         // 856.
         b.m_rows.push_back(
             Item("砌墙", 10, 0.5f, 0.3f, {{"水泥", "泥工", "P.O 42.5", "海峰", "kg", 0.5f, 7, "50kg/袋"}}));
     },
     // 120 kg at 5 % and 70 kg at 50 %: 231 kg -> 5 bags, priced with the first item's profit
     // (20 %). The first item's loss on the whole would give 199.5 kg -> 4 bags.
     {Heading("基础辅材"), Heading("辅材"), kPaintRow,
      Cells({"2", "水泥", "P.O 42.5", "海峰", "包", "5.00", "30.00", "¥150.00", "50kg/袋"}), kWireRow,
      kSandRow},
     5, "每平方米价格: ¥42.80 元 ", "材料费用: ¥856.00元"},
    {"an unselected material is left out, unclassified or not",
     [](BudgetTable& b, CAppData&) {
         MaterialOf(b, 4, 1).bSelect = 0;
         // A selected material of this class would turn the whole list flat. The section heading
         // expected below shows that an unselected one has no say in that choice either.
         MaterialLine loose = ToMaterial({"杂项", "请选择", "", "", "个", 3, 1});
         loose.bSelect = 0;
         Row(b, 3).construction.auxiliaryMaterials.push_back(loose);
     },
     {Heading("基础辅材"), Heading("辅材"), kPaintRow, kCementRow, kWireRow},
     4, "每平方米价格: ¥39.25 元 ", "材料费用: ¥785.00元"},
    {"an item of quantity 0 is left out",
     [](BudgetTable& b, CAppData&) { Row(b, 3).construction.num = 0; },
     {Heading("基础辅材"), Heading("辅材"), kPaintRow, kCementRow, WithSerial(kSandRow, 3)},
     4, "每平方米价格: ¥29.80 元 ", "材料费用: ¥596.00元"},
    {"only classes outside the sections leave one empty row",
     [](BudgetTable& b, CAppData&) {
         // The items still have quantities, yet no material falls in a section. The blank row
         // counts as an item row, hence `itemRows` 1 with a cost of 0.
         for (int i = 1; i <= 4; ++i) {
             for (MaterialLine& m : Row(b, i).construction.auxiliaryMaterials) m.classify = QStringLiteral("其他");
         }
     },
     {Heading("基础辅材"), Blank()},
     1, "每平方米价格: ¥0.00 元 ", "材料费用: ¥0.00元"},
    {"an unclassified material lists every material without sections",
     [](BudgetTable& b, CAppData&) {
         // One unclassified material is enough to drop the section heading for the whole list, so
         // `itemRows` is 4 instead of 5.
         MaterialOf(b, 4, 1).classify = QStringLiteral("请选择");
         // The sectioned list would leave this class out; the flat list has to keep the wire, and
         // the cost stays 796.00.
         MaterialOf(b, 3, 0).classify = QStringLiteral("其他");
     },
     {Heading("基础辅材"), kPaintRow, kCementRow, kWireRow, kSandRow},
     4, "每平方米价格: ¥39.80 元 ", "材料费用: ¥796.00元"},
    {"the description 无 shows as an empty remark",
     [](BudgetTable& b, CAppData&) { MaterialOf(b, 2, 0).desc = QStringLiteral("无"); },
     {Heading("基础辅材"), Heading("辅材"), kPaintRow,
      Cells({"2", "水泥", "P.O 42.5", "海峰", "包", "3.00", "30.00", "¥90.00", ""}), kWireRow, kSandRow},
     5, "每平方米价格: ¥39.80 元 ", "材料费用: ¥796.00元"},
    {"binary noise adds no unit or pack",
     [](BudgetTable& b, CAppData& d) {
         // Replaces the base rows altogether, so the item numbers 1 to 4 used by the other cases
         // do not apply here.
         b.m_rows.clear();
         b.m_rows.push_back(RoomRow("卧室"));
         // (1 + 0.08) x 25 is 27.0000019 in single precision; (1 + 0.12) x 12 / 3.36 is 4.00000048.
         b.m_rows.push_back(Item("膨胀螺栓安装", 25, 0.08, 0, {{"膨胀螺栓", "辅材", "M8", "", "个", 1.5, 1}}));
         // 12 x 1.12 = 13.44 平方米, exactly 4 boards of 3.36. Rounding the noisy quotient straight
         // up would give 5 boards, and 28 bolts instead of 27.
         b.m_rows.push_back(Item("石膏板吊顶", 12, 0.12, 0, {{"石膏板", "木工", "9.5mm", "龙牌", "平方米", 10, 1}}));
         d.m_buildingArea = 10;
     },
     {Heading("基础辅材"), Heading("辅材"), Cells({"1", "膨胀螺栓", "M8", "", "个", "27.00", "1.50", "¥40.50", ""}),
      Cells({"2", "石膏板", "9.5mm", "龙牌", "张", "4.00", "33.60", "¥134.40", ""})},
     3, "每平方米价格: ¥17.49 元 ", "材料费用: ¥174.90元"},
    {"a floor area of 0 gives a price per square metre of 0",
     [](BudgetTable&, CAppData& d) { d.m_buildingArea = 0; },
     {Heading("基础辅材"), Heading("辅材"), kPaintRow, kCementRow, kWireRow, kSandRow},
     5, "每平方米价格: ¥0.00 元 ", "材料费用: ¥796.00元"},
    {"a budget without priced items lists nothing",
     [](BudgetTable& b, CAppData&) {
         // With no item left there is not even a blank row, unlike the case where the materials
         // exist but belong to no section.
         for (int i = 1; i <= 4; ++i) Row(b, i).construction.num = 0;
     },
     {Heading("基础辅材")},
     0, "每平方米价格: ¥0.00 元 ", "材料费用: ¥0.00元"},
};

// The text stands in column 1 and the other eight cells are expected to be empty.
ListRow FootRow(const QString& text) {
    ListRow row(9);
    row[0] = text;
    return row;
}

// Every cell of columns 1 to 9 from row 5 to the last row: the rows given, then the foot rows.
void ExpectRows(const ListOnBudget& t, const BuildCase& c) {
    std::vector<ListRow> rows = c.rows;
    rows.push_back(FootRow(QString::fromUtf8(c.priceLine)));
    rows.push_back(FootRow(QString::fromUtf8(c.costLine)));
    rows.push_back(FootRow(BillSignatureLine()));
    // A wrong row count leaves this helper before any cell is compared. It does not end the
    // calling test, which goes on with its second show.
    ASSERT_EQ(t.Rows(), 5 + static_cast<int>(rows.size())) << c.name;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(GridRow(t.Model(), 5 + static_cast<int>(i)), rows[i]) << c.name << ", row " << 5 + i;
    }
    EXPECT_EQ(t.list.m_auxItemRows, c.itemRows) << c.name;
}

TEST(AuxMaterialList, BuildScenarios) {
    for (const BuildCase& c : kBuildCases) {
        ListOnBudget t;
        MakeBaseBudget(t.budget, t.data);
        if (c.change) c.change(t.budget, t.data);
        t.Show();
        ExpectRows(t, c);
        // A second show of the same budget gives the same list.
        const std::vector<ListRow> first = [&] {
            std::vector<ListRow> all;
            // Starts at row 0, so the head rows, which ExpectRows does not look at, are compared
            // between the two shows as well.
            for (int r = 0; r < t.Rows(); ++r) all.push_back(GridRow(t.Model(), r));
            return all;
        }();
        // Rows or quantities kept from the first build would show up here as a longer list or
        // larger amounts.
        t.Show();
        ASSERT_EQ(t.Rows(), static_cast<int>(first.size())) << c.name;
        for (int r = 0; r < t.Rows(); ++r) EXPECT_EQ(GridRow(t.Model(), r), first[static_cast<size_t>(r)]) << c.name;
    }
}

TEST(AuxMaterialList, TheEmptyListHasNineRows) {
    // Nothing is shown here: these rows come from InitAuxGrid, which the fixture's constructor
    // calls.
    ListOnBudget t;
    ASSERT_EQ(t.Rows(), 9);
    EXPECT_EQ(t.Text(0, 1), QStringLiteral("新工程"));  // the workbook's title comes from here
    EXPECT_EQ(t.Text(1, 1), QStringLiteral("新工程"));
    EXPECT_EQ(GridRow(t.Model(), 4), Cells({"序号", "材料名称", "规格", "品牌", "单位", "数量", "单价", "合计", "备注"}));
    EXPECT_EQ(GridRow(t.Model(), 5), Heading("基础辅材"));
    EXPECT_EQ(t.Text(6, 1), QStringLiteral("每平方米价格: ¥0.00 元 "));
    // This initial text has spaces around 元 that the cost line of a build lacks, so the two can be
    // told apart even when both say 0.00.
    EXPECT_EQ(t.Text(7, 1), QStringLiteral("材料费用: ¥0.00 元 "));
    EXPECT_EQ(t.Text(8, 1), BillSignatureLine());
    // Asked at column 5, in the middle of the span, the model still answers with the whole area
    // from column 1 to 9.
    EXPECT_EQ(t.Model().mergedAreaAt(7, 5), (GridArea{7, 1, 7, 9}));
    EXPECT_EQ(t.grid.GetFixedRows(), 5);
}

// ---- the block ----------------------------------------------------------------------------------

struct Layout {
    const char* name;
    std::function<void(BudgetTable&, CAppData&)> change;
    // Cost of the budget's materials alone, without the block.
    double itemsTotal;
    int itemRows;
};

// Both layouts hold the same materials at the same cost and differ only in the section heading. An
// empty class counts as unclassified, just as 请选择 does.
const Layout kLayouts[] = {
    {"sectioned", nullptr, 796, 5},
    {"flat", [](BudgetTable& b, CAppData&) { MaterialOf(b, 4, 1).classify = QString(); }, 796, 4},
};

// Checks the whole state after one show: item rows, row count, totals, the block itself and the
// foot. `items` starts at row 5, so row r is compared with `items[r - 5]`.
void ExpectBlock(const ListOnBudget& t, bool present, const Layout& layout, const std::vector<ListRow>& items,
                 const char* step) {
    const std::string where = std::string(layout.name) + ", " + step;
    const int itemsEnd = AuxMaterialList::kFirstRow + layout.itemRows;
    for (int row = 5; row < itemsEnd && row < t.Rows(); ++row) {
        EXPECT_EQ(GridRow(t.Model(), row), items[static_cast<size_t>(row - 5)]) << where << ", row " << row;
    }
    // The block is one heading and 28 material rows, 29 in all; the 3 are the foot rows.
    EXPECT_EQ(t.Rows(), itemsEnd + (present ? 29 : 0) + 3) << where;
    EXPECT_EQ(t.BlockHeadings(), present ? 1 : 0) << where;
    EXPECT_DOUBLE_EQ(t.list.m_toolsTotal, present ? 371.88 : 0.0) << where;
    const double cost = layout.itemsTotal + (present ? 371.88 : 0.0);
    EXPECT_DOUBLE_EQ(t.list.m_auxTotal, cost) << where;
    EXPECT_EQ(t.Text(t.Rows() - 2, 1), AuxMaterialList::BuiltCostLine(cost)) << where;
    if (present) {
        const int b = t.FirstBlockRow();
        EXPECT_EQ(b, itemsEnd) << where;
        EXPECT_EQ(t.Model().mergedAreaAt(b, 1), (GridArea{b, 1, b, 9})) << where;
        EXPECT_EQ(t.Model().effectiveBackColor(b, 1), 0xD5D6DAu) << where;
        EXPECT_EQ(GridRow(t.Model(), b + 1), Cells({"1", "十字批头", "65mm", "起凡", "支", "3.00", "1.58", "¥4.74", ""}))
            << where;
        // The space at the end belongs to the name and has to survive into the cell.
        EXPECT_EQ(t.Text(b + 8, 2), QStringLiteral("8冲击钻头 ")) << where;
        EXPECT_EQ(GridRow(t.Model(), b + 28), Cells({"28", "硅胶", "300ml", "道康宁", "支", "2.00", "14.00", "¥28.00", ""}))
            << where;
        // Adds up the amounts as printed, so the stored block total cannot drift from what a
        // reader of the list would sum.
        QStringList amounts;
        for (int row = b + 1; row <= b + 28; ++row) amounts << t.Text(row, 8);
        EXPECT_DOUBLE_EQ(ShownSum(amounts), 371.88) << where;
    }
    // The price line keeps its own look: white, left-aligned, never the block's.
    const int foot = t.Rows() - 3;
    EXPECT_EQ(t.Model().effectiveBackColor(foot, 1), 0xFFFFFFu) << where;
    // The alignment value carries more than the horizontal part, so the mask is needed before
    // comparing.
    EXPECT_EQ(t.Model().effectiveAlignment(foot, 1) & GridAlign::kHorizontalMask, GridAlign::kLeft) << where;
    EXPECT_EQ(t.Text(foot, 1).left(7), QStringLiteral("每平方米价格:")) << where;
}

TEST(AuxMaterialList, TheBoxAddsTheBlockOnceAndUntickingDropsIt) {
    for (const Layout& layout : kLayouts) {
        ListOnBudget t;
        MakeBaseBudget(t.budget, t.data);
        if (layout.change) layout.change(t.budget, t.data);
        // tick, show, show, untick, show, tick, show; the item rows are those of the first show.
        t.budget.SetHardwareBox(true);
        t.Show();
        std::vector<ListRow> items;
        for (int row = 5; row < AuxMaterialList::kFirstRow + layout.itemRows; ++row) items.push_back(GridRow(t.Model(), row));
        // Ties the reference rows to a known figure before later shows are measured against them.
        // The paint is in row 7 below a section heading and in row 6 without one.
        EXPECT_EQ(items[layout.itemRows == 5 ? 2 : 1], kPaintRow) << layout.name;
        ExpectBlock(t, true, layout, items, "first show");
        t.Show();
        ExpectBlock(t, true, layout, items, "second show");
        t.budget.SetHardwareBox(false);
        t.Show();
        ExpectBlock(t, false, layout, items, "after untick");
        t.budget.SetHardwareBox(true);
        t.Show();
        ExpectBlock(t, true, layout, items, "ticked again");
    }
}

// The way a user takes: the box follows the budget's total, so deleting every priced row clears
// it, and the next show drops the block.
TEST(AuxMaterialList, DeletingEveryPricedRowDropsTheBlock) {
    ListOnBudget t;
    t.data.m_gridReady = 1;
    t.budget.AddEditedRoom(MeasuredRoom(QStringLiteral("客厅"), 5, 4, 2.8, ROOM_TYPE_LIVING_ROOM));
    LibraryItem item;
    item.name = QStringLiteral("刷墙面漆");
    item.kind = QStringLiteral("油漆");
    item.projectName = QStringLiteral("油漆工程");
    item.unit = QStringLiteral("平方米");
    item.auxiliary = 12;
    item.loss = 0.05;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    item.amountSlots[0] = 0;
    item.auxiliaryMaterials = {ToMaterial({"乳胶漆（面漆）", "油工", "5L", "立邦", "升", 10, 0.5})};
    // AddItemRow is given no item, so the item has to be in place before the call.
    t.budget.m_currentItem = item;
    t.budget.AddItemRow(BudgetTable::kFirstRow, 1);
    ASSERT_EQ(t.budget.RowCount(), 2);
    ASSERT_TRUE(t.budget.m_hardwareChecked) << "a priced row ticks the box";

    t.Show();
    EXPECT_EQ(t.BlockHeadings(), 1);
    EXPECT_DOUBLE_EQ(t.list.m_toolsTotal, 371.88);

    // DeleteRow works on the selected grid row. The room stands at kFirstRow and its only item one
    // row below.
    t.budget.m_selectedGridRow = BudgetTable::kFirstRow + 1;
    t.budget.DeleteRow();
    ASSERT_FALSE(t.budget.m_hardwareChecked) << "no priced row clears the box";
    t.Show();
    EXPECT_EQ(t.BlockHeadings(), 0);
    EXPECT_EQ(t.Rows(), 9);
    EXPECT_EQ(t.list.m_toolsTotal, 0);
    // The form without spaces around 元 shows that a build wrote this line, not InitAuxGrid.
    EXPECT_EQ(t.Text(7, 1), QStringLiteral("材料费用: ¥0.00元"));
}

// ---- the profit override ------------------------------------------------------------------------

class ListPricing : public IMaterialListPricing {
public:
    // Holds a reference only, so the list has to outlive this object.
    explicit ListPricing(AuxMaterialList& list) : m_list(list) {}
    void RefreshMainTotalsForProfit() override {}
    // The way from the budget to the list: ApplyProfitOverride reaches the grid through this call,
    // with no new build.
    void RefreshAuxTotalsForProfit() override { m_list.RefreshAuxTotalsForProfit(); }

private:
    AuxMaterialList& m_list;
};

TEST(AuxMaterialList, TheProfitOverrideRepricesAsTheNextBuildWould) {
    ListOnBudget t;
    MakeBaseBudget(t.budget, t.data);
    // A budget material named like a row of the block.
    Row(t.budget, 3).construction.auxiliaryMaterials.push_back(
        ToMaterial({"硅胶", "辅材", "300ml", "道康宁", "支", 20, 0.1}));
    t.budget.SetHardwareBox(true);
    t.Show();
    // A copy, not a reference: it has to keep the texts from before the re-pricing.
    const GridModel before = t.Model();

    ListPricing pricing(t.list);
    // Has to be set before ApplyProfitOverride, or the budget has no list to re-price.
    t.budget.SetMaterialListPricing(&pricing);
    t.data.m_profitRate = QStringLiteral("20");
    t.data.m_profitRateSet = true;
    t.budget.ApplyProfitOverride();

    ListOnBudget fresh;
    // Copied after the override, so the rows bring the new profit with them. The rate and its flag
    // are not copied to `fresh.data`, while the floor area is, because the price line divides by
    // it.
    fresh.budget.m_rows = t.budget.m_rows;
    fresh.budget.SetHardwareBox(true);
    fresh.data.m_buildingArea = t.data.m_buildingArea;
    fresh.Show();
    ASSERT_EQ(fresh.Rows(), t.Rows());

    const int block = t.FirstBlockRow();
    ASSERT_GT(block, 0);
    for (int row = 5; row < t.Rows() - 3; ++row) {
        // Row 6 is the section heading. Only rows between it and the block are re-priced; the
        // headings and the block must keep their texts.
        const bool itemRow = row > 6 && row < block;
        for (int col = 1; col <= 9; ++col) {
            if (!itemRow) {
                EXPECT_EQ(t.Text(row, col), before.text(row, col)) << "kept: row " << row << " col " << col;
                continue;
            }
            QString shown = t.Text(row, col);
            // A refresh writes the amount with the full-width sign U+FFE5 and a build with U+00A5.
            // The sign is checked first and then swapped, so that the figures can be compared.
            if (col == 8) {
                EXPECT_TRUE(shown.startsWith(QChar(0xFFE5))) << shown.toStdString();
                shown = QChar(0x00A5) + shown.mid(1);
            }
            EXPECT_EQ(shown, fresh.Text(row, col)) << "row " << row << " col " << col;
        }
    }
    // The repriced figures: paint 9 cans at 1.2 x 50, the budget's 硅胶 3 支 at 1.2 x 20.
    EXPECT_EQ(t.Text(7, 7), QStringLiteral("60.00"));
    EXPECT_EQ(t.Text(7, 8), QStringLiteral("￥540.00"));
    // 20 units x 0.1 支 with 10 % loss is 2.2, rounded up to 3.
    EXPECT_EQ(GridRow(t.Model(), 10), Cells({"4", "硅胶", "300ml", "道康宁", "支", "3.00", "24.00", "￥72.00", ""}));
    // The block's own 硅胶 has the same name, model, brand and unit. A re-pricing that matched rows
    // by those texts would change it too.
    EXPECT_EQ(GridRow(t.Model(), block + 28), GridRow(before, block + 28));

    QStringList amounts;
    for (int row = 6; row < t.Rows() - 3; ++row) amounts << t.Text(row, 8);
    // The column mixes both currency signs by now. The sum is 540 + 90 + 240 + 72 + 12 = 954 for
    // the budget's materials and 371.88 for the block, 1325.88 together.
    const double cost = ShownSum(amounts);
    EXPECT_DOUBLE_EQ(t.list.m_auxTotal, cost);
    EXPECT_DOUBLE_EQ(t.list.m_auxTotal, fresh.list.m_auxTotal);
    EXPECT_EQ(t.Text(t.Rows() - 2, 1), AuxMaterialList::RefreshedCostLine(cost));
    EXPECT_TRUE(t.Text(t.Rows() - 2, 1).startsWith(QStringLiteral("材料费用:¥")));
    EXPECT_EQ(t.Text(t.Rows() - 3, 1), fresh.Text(fresh.Rows() - 3, 1));
    // The snapshot follows the rows it re-priced.
    EXPECT_DOUBLE_EQ(t.list.m_auxSnapshot[1].unitPrice, 60);
    // Entry 0 is the section heading of row 6, so entry 1 is the paint in row 7.
    EXPECT_DOUBLE_EQ(t.list.m_auxSnapshot[1].amount, 540);
}

TEST(AuxMaterialList, WithoutAnOverrideTheRefreshKeepsEachItemsProfit) {
    ListOnBudget t;
    MakeBaseBudget(t.budget, t.data);
    t.Show();
    std::vector<ListRow> before;
    // Stops before the cost line, whose wording a refresh changes even when the figure stays the
    // same; that line is checked on its own below.
    for (int row = 0; row < t.Rows() - 2; ++row) before.push_back(GridRow(t.Model(), row));
    t.list.RefreshAuxTotalsForProfit();
    for (int row = 0; row < t.Rows() - 2; ++row) {
        ListRow now = GridRow(t.Model(), row);
        // Index 7 is column 8, the amount. Only its sign may differ from the built row.
        now[7].replace(QChar(0xFFE5), QChar(0x00A5));
        EXPECT_EQ(now, before[static_cast<size_t>(row)]) << "row " << row;
    }
    EXPECT_EQ(t.Text(t.Rows() - 2, 1), QStringLiteral("材料费用:¥796.00 元 "));
}

// ---- the end of a build -------------------------------------------------------------------------

TEST(AuxMaterialList, EveryBuildEndsTheSameWay) {
    for (const Layout& layout : kLayouts) {
        ListOnBudget t;
        MakeBaseBudget(t.budget, t.data);
        if (layout.change) layout.change(t.budget, t.data);
        t.budget.SetHardwareBox(true);
        // Set beforehand so that the reset to PENDING_NONE can be seen as the work of the build.
        t.data.m_pendingOperation = 3;
        t.data.m_gridReady = 0;  // a rewrite around the build: the build must not end it
        t.Show();
        EXPECT_EQ(t.data.m_gridReady, 0) << layout.name;
        EXPECT_EQ(t.data.m_pendingOperation, PENDING_NONE) << layout.name;
        EXPECT_TRUE(t.grid.GetAutoRedraw()) << layout.name;
        // The build takes the snapshot itself: one entry per row from 6 to rows - 4.
        ASSERT_EQ(static_cast<int>(t.list.m_auxSnapshot.size()), t.Rows() - 9) << layout.name;
        // Entry 0 belongs to grid row 6, which is the section heading in the sectioned list and
        // the paint itself in the flat one.
        const ListRowSnapshot& paint = t.list.m_auxSnapshot[static_cast<size_t>(layout.itemRows == 5 ? 1 : 0)];
        EXPECT_EQ(paint.name, QStringLiteral("乳胶漆（面漆）")) << layout.name;
        EXPECT_DOUBLE_EQ(paint.quantity, 9) << layout.name;
        EXPECT_DOUBLE_EQ(paint.unitPrice, 55) << layout.name;
        EXPECT_DOUBLE_EQ(paint.amount, 495) << layout.name;

        // The build posts its messages instead of calling the targets directly, so the recorders
        // have to be read after this delivery.
        DeliverPosted();
        ASSERT_EQ(t.page.received.size(), 1u) << layout.name;
        EXPECT_EQ(t.page.received[0].msg, WM_DETAIL_LIST_COMMAND);
        EXPECT_EQ(t.page.received[0].lParam, DETAIL_LIST_AUX_BUILT);
        ASSERT_EQ(t.mainWindow.received.size(), 1u) << layout.name;
        EXPECT_EQ(t.mainWindow.received[0].msg, WM_PROGRESS_NOTIFY);
        EXPECT_EQ(t.mainWindow.received[0].lParam, PROGRESS_NOTIFY_DONE);
    }
}

}  // namespace
