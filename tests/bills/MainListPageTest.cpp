// The main-material list wired into the bill-list page through the page's hooks, as the page
// will own it: view 2 builds and locks it, and the page's message takes its snapshot.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "bills/CDetailListDlg.h"
#include "tests/bills/MainListFixture.h"

namespace main_list_test {
namespace {

TEST(MainListPage, ViewTwoBuildsLocksAndSnapshots) {
    CAppData data;
    data.m_showLoss = true;
    CDetailListDlg page(nullptr, data);
    MainMaterialList list(*page.m_mainGrid, data, &page);
    list.InitMainGrid();
    data.m_gridReady = 1;
    const TableRowList rows =
        Budget({Construct(10, 0.05, 0, {Main("地砖", 0.25, 100), Main("墙砖", 2, 50)})});
    page.m_buildList = [&](int view) {
        if (view == LIST_VIEW_MAIN_MATERIALS) list.BuildMainMaterialList(rows);
    };
    page.m_takeMainSnapshot = [&] { list.TakeMainSnapshot(); };

    page.m_viewMode = LIST_VIEW_MAIN_MATERIALS;
    page.ShowListPage();
    CGrid1& grid = *page.m_mainGrid;
    ASSERT_EQ(grid.GetRows(), 6 + 2 + 2);
    EXPECT_EQ(grid.Model().text(6, 9), QStringLiteral("¥400.00"));
    EXPECT_EQ(grid.Model().text(8, 1), QStringLiteral("主材类产品总价:¥1450.00 元"));
    EXPECT_TRUE(grid.Model().cell(6, 1).locked);
    EXPECT_TRUE(grid.Model().cell(8, 1).locked);
    EXPECT_TRUE(grid.Model().cell(9, 1).locked);
    EXPECT_FALSE(grid.Model().cell(4, 1).locked);

    // The page's own message takes the snapshot again, after the user changed nothing.
    list.m_mainSnapshot.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.m_mainSnapshot.size(), 2u);
    EXPECT_EQ(list.m_mainShownTotal, 1450.0);

    // A header edit through the grid's editor marks the budget changed.
    grid.SetCurrentCell(2, 1);
    const QString text = QStringLiteral("项目地址:南路2号");
    ASSERT_TRUE(grid.StartEdit(&text));
    grid.CommitEdit();
    EXPECT_EQ(data.m_modified, 1);
    EXPECT_EQ(data.m_gridReady, 1);
}

}  // namespace
}  // namespace main_list_test
