#include <gtest/gtest.h>

#include "grid/CGrid1.h"
#include "table/DetailBillLayout.h"
#include "tests/table/BudgetFixture.h"

using namespace budget_test;

namespace {

// Two rooms with priced rows and the box ticked: everything a reset must take back.
TEST(BudgetReset, EmptiesRowsTotalsCountersAndBoxThenStartsAgainCleanly) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 4, 5));
    b.AddItem(0, MakeItem("地面找平", "泥工", "泥工工程", {95, 0.2, 16, 0.1, 45, 0.1, 0.06}));
    b.AddRoom(Room("客厅", 3, 3));
    b.AddItem(2, MakeItem("墙面乳胶漆", "油工", "油漆工程", {20, 0.1, 8, 0, 25, 0.1, 0.05}));
    ASSERT_GT(b.data.m_projectTotal, 0);
    const int tableRowsBefore = b.Table().GetRows() - b.Rows();
    const int detailRowsBefore = b.detail->GetRows() - b.Rows();

    b.page->ResetBudget();

    EXPECT_EQ(b.Rows(), 0);
    EXPECT_EQ(b.Table().GetRows(), tableRowsBefore);
    EXPECT_EQ(b.detail->GetRows(), detailRowsBefore);
    EXPECT_EQ(b.detail->GetRows(), kDetailBillHeaderRows + kDetailBillFootRows);
    EXPECT_EQ(b.data.m_projectTotal, 0);
    EXPECT_EQ(b.data.m_projectCost, 0);
    EXPECT_EQ(b.data.m_laborTotal, 0);
    EXPECT_EQ(b.data.m_laborCost, 0);
    EXPECT_EQ(b.data.m_buildingArea, 0);
    EXPECT_FALSE(b.page->m_hardwareChecked);
    EXPECT_EQ(b.page->Counts().bedrooms, 0);
    EXPECT_EQ(b.data.m_gridReady, 1) << "the reset leaves the grids ready as it found them";

    // The budget that follows a reset prices from zero: no surcharge is taken off its rows.
    b.AddRoom(Room("主卧", 4, 5));
    b.AddItem(0, MakeItem("地面找平", "泥工", "泥工工程", {95, 0.2, 16, 0.1, 45, 0.1, 0.06}));
    ExpectConsistent(b);
}

}  // namespace
