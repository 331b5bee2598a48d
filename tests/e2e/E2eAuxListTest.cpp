// The auxiliary-material list of a budget begun on the start page, through the real main window:
// a material the library already counts in packs is listed in those packs at their price.

#include <gtest/gtest.h>

#include <QPushButton>

#include "bills/AuxMaterialList.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "library/CItemDlg.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"

namespace {

using namespace e2e;

constexpr int kAuxListButton = 1041;
constexpr int kMasterBedroom = 1;
constexpr int kBathroom = 4;

class E2eAuxList : public E2eFixture {};

// The default template prices 水泥 at 28.00 a 袋 of 50 kg with 15 % auxiliary profit. A master
// bedroom of 4.2 x 3.6 x 2.75 and a bathroom of 2.4 x 1.8 x 2.6 with their default items use
// 9.0446 袋 with the loss: 10 bags at 32.20 each, not 50 bags' worth in one 包.
TEST_F(E2eAuxList, CementCountedInBagsIsListedAsTheBagsBought) {
    CTarvelloDlg& w = Open();
    ChooseDefaultTemplateAndStart();
    AddRoom(kMasterBedroom, QStringLiteral("4.2"), QStringLiteral("3.6"), false, true,
            QStringLiteral("2.75"));
    AddRoom(kBathroom, QStringLiteral("2.4"), QStringLiteral("1.8"), false, true, QStringLiteral("2.6"));
    ASSERT_GT(w.TablePage()->RowCount(), 2);

    Click(w.ItemPane()->PageButton(kAuxListButton));
    ASSERT_EQ(w.CurrentViewState(), VIEW_LIST_PAGE);
    const CGrid1& list = *w.ListPage()->m_auxGrid;
    ASSERT_TRUE(list.isVisible());
    const int row = FindRow(list, 2, QStringLiteral("水泥"), AuxMaterialList::kFirstRow);
    ASSERT_GE(row, 0) << CellTexts(list).join(QLatin1Char('\n')).toStdString();
    const GridModel& cells = list.Model();
    EXPECT_EQ(cells.text(row, 5), QStringLiteral("袋"));
    EXPECT_EQ(cells.text(row, 6), QStringLiteral("10.00"));
    EXPECT_EQ(cells.text(row, 7), QStringLiteral("32.20"));
    EXPECT_EQ(cells.text(row, 8), QStringLiteral("¥322.00"));
}

}  // namespace
