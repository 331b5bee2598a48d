// The main-material list re-priced after the project-wide profit override, through the budget
// table that asks for it.

#include <gtest/gtest.h>

#include "table/BudgetTable.h"
#include "table/IMaterialListPricing.h"
#include "table/RoomInput.h"
#include "tests/bills/MainListFixture.h"

namespace main_list_test {
namespace {

// The bill-list page's part in the re-pricing: the main list's refresh (the auxiliary list has
// its own page code).
class MainListPricing : public IMaterialListPricing {
public:
    explicit MainListPricing(MainMaterialList& list) : m_list(list) {}
    void RefreshMainTotalsForProfit() override { m_list.RefreshMainTotalsForProfit(); }
    void RefreshAuxTotalsForProfit() override {}

private:
    MainMaterialList& m_list;
};

// An item whose quantity is `areaFactor` times the room's floor area.
LibraryItem Item(const QString& name, double areaFactor, double loss, double profit, MaterialLine material) {
    LibraryItem item;
    item.name = name;
    item.kind = QStringLiteral("泥工");
    item.projectName = QStringLiteral("地面");
    item.unit = QStringLiteral("平方米");
    item.main = 10;
    item.loss = loss;
    item.profit = profit;
    QuantityFormula line;
    line.Area = areaFactor;
    item.amounts = {line};
    item.currentAmount = line;
    item.amountSlots[0] = 0;
    item.mainMaterials = {material};
    return item;
}

// A 4 x 3 room (12 square metres) with two items:
//   地板: 12 x 0.5 = 6 units, 5% loss gives 6.3, shown 7; price 100 at 20% profit
//   瓷砖: 6 x 1.2 = 7.2, shown 8, no loss; price 33.3 without profit
struct PricedBudget {
    PricedBudget() : table(l.data), pricing(*l.list) {
        table.SetMaterialListPricing(&pricing);
        table.AddRoomRow(MeasuredRoom(QStringLiteral("主卧"), 4, 3, 2.8, ROOM_TYPE_MASTER_BEDROOM));
        table.m_currentItem =
            Item(QStringLiteral("铺地板"), 1, 0.05, 0.2, Main(QStringLiteral("地板"), 0.5, 100));
        table.AddItemRow(BudgetTable::kFirstRow, 1);
        table.m_currentItem =
            Item(QStringLiteral("贴砖"), 0.5, 0, 0, Main(QStringLiteral("瓷砖"), 1.2, 33.3));
        table.AddItemRow(BudgetTable::kFirstRow, 1);
    }
    ListOnGrid l;
    BudgetTable table;
    MainListPricing pricing;
};

TEST(MainListProfit, OverrideRepricesThroughTheTable) {
    PricedBudget b;
    ListOnGrid& l = b.l;
    ASSERT_EQ(b.table.RowCount(), 3);
    l.list->BuildMainMaterialList(b.table.m_rows);
    ASSERT_EQ(l.Rows(), 10);
    EXPECT_EQ(l.RowTexts(6), RowOf({"地板", "M1", "B1", "块", "6.00", "5.00%", "7.00", "120.00", "¥840.00"}));
    EXPECT_EQ(l.RowTexts(7), RowOf({"瓷砖", "M1", "B1", "块", "8.00", "0.00%", "8.00", "33.30", "¥266.40"}));
    EXPECT_EQ(l.Text(8, 1), QStringLiteral("主材类产品总价:¥1106.40 元"));

    l.data.m_profitRate = QStringLiteral("10");
    l.data.m_profitRateSet = true;
    b.table.ApplyProfitOverride();
    // Unit prices carry the new profit, amounts the full-width sign; loss and practical quantity
    // stay as shown.
    EXPECT_EQ(l.RowTexts(6),
              RowOf({"地板", "M1", "B1", "块", "6.00", "5.00%", "7.00", "110.00", "￥770.00"}));
    EXPECT_EQ(l.RowTexts(7), RowOf({"瓷砖", "M1", "B1", "块", "8.00", "0.00%", "8.00", "36.63", "￥293.04"}));
    EXPECT_EQ(l.Text(8, 1), QStringLiteral("主材类产品总价:¥1063.04 元"));
    EXPECT_DOUBLE_EQ(l.list->m_mainTotal, ShownSum({l.Text(6, 9), l.Text(7, 9)}));
    EXPECT_DOUBLE_EQ(l.list->m_mainMaterials[0].itemProfit, 0.1);
    EXPECT_EQ(l.list->m_mainSnapshot[1].unitPrice, 36.63);

    // Showing the list again builds it from the re-priced rows, with the half-width sign.
    l.list->BuildMainMaterialList(b.table.m_rows);
    EXPECT_EQ(l.Text(6, 9), QStringLiteral("¥770.00"));
    EXPECT_EQ(l.Text(7, 9), QStringLiteral("¥293.04"));
    EXPECT_EQ(l.Text(8, 1), QStringLiteral("主材类产品总价:¥1063.04 元"));
}

TEST(MainListProfit, RowWithoutItsMaterialKeepsItsShownPrices) {
    PricedBudget b;
    ListOnGrid& l = b.l;
    l.list->BuildMainMaterialList(b.table.m_rows);
    // A row that no longer names a listed material (the snapshot was taken after the change).
    l.grid.Cell(7, 1).SetText(QStringLiteral("别的"));
    l.list->TakeMainSnapshot();
    l.data.m_profitRate = QStringLiteral("10");
    l.list->RefreshMainTotalsForProfit();
    EXPECT_EQ(l.Text(6, 9), QStringLiteral("￥770.00"));
    EXPECT_EQ(l.Text(7, 8), QStringLiteral("33.30"));
    EXPECT_EQ(l.Text(7, 9), QStringLiteral("￥266.40"));
    EXPECT_EQ(l.Text(8, 1), QStringLiteral("主材类产品总价:¥1036.40 元"));
}

TEST(MainListProfit, RefreshBeforeAnyBuildTouchesOnlyTheTotalLine) {
    ListOnGrid l;
    const GridModel before = l.grid.Model();
    l.data.m_profitRate = QStringLiteral("10");
    l.list->RefreshMainTotalsForProfit();
    const GridModel& after = l.grid.Model();
    ASSERT_EQ(after.rows(), before.rows());
    for (int r = 0; r < after.rows(); ++r)
        for (int c = 0; c < after.cols(); ++c)
            if (r != 6 || c != 1) {
                EXPECT_EQ(after.text(r, c), before.text(r, c)) << r << "," << c;
            }
    EXPECT_EQ(after.text(6, 1), QStringLiteral("主材类产品总价:¥0.00 元"));
    EXPECT_TRUE(l.list->m_mainSnapshot.empty());
}

}  // namespace
}  // namespace main_list_test
