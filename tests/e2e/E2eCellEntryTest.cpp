// Numbers typed into the budget table through the real main window: a text the cell cannot take
// is refused there, the cell says why and shows its value again, and nothing of the budget
// changes; a number it can take reprices the row as before.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "bills/CDetailListDlg.h"
#include "platform/Paths.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"

namespace {

using namespace e2e;
using namespace BudgetCol;

class E2eCellEntry : public E2eFixture {
protected:
    // A saved budget of one room with one item whose every price is above 0.
    void SetUp() override {
        E2eFixture::SetUp();
        projectFile = JoinPath(home.documents(), QStringLiteral("录入.zov"));
        Open();
        ChooseDefaultTemplateAndStart();
        AddRoom(1, QStringLiteral("4"), QStringLiteral("3"), false, false);
        // 墙面乳胶漆: main, auxiliary and labour prices and a loss of 5 %.
        item = AddItemBySearch(QStringLiteral("墙面乳胶漆"));
        row = FindRow(Grid(), kName, item.trimmed());
        ASSERT_GT(row, 0);
        Click(window->Button(IDC_SAVE));
        ASSERT_EQ(g_appData.m_modified, 0);
    }

    CTableDlg& Table() { return *window->TablePage(); }
    CGrid1& Grid() { return *Table().m_grid; }
    // Everything a typed number could have changed.
    QStringList Budget() {
        QStringList all = CellTexts(Grid());
        all << CellTexts(*window->ListPage()->m_detailGrid) << Table().SummaryLabel()->text()
            << QString::number(g_appData.m_projectTotal, 'f', 4) << QString::number(g_appData.m_modified);
        return all;
    }

    QString item;
    int row = -1;
};

// The quantity is the number the table lets the user type (prices and rates are changed through
// the item editor); every way of leaving a typed text commits it.
TEST_F(E2eCellEntry, AQuantityTheTableCannotTakeIsRefusedWithItsReason) {
    const QString why = QStringLiteral("工程量应为0到99999之间的数字");
    QLabel* reason = Table().CellReason();
    const QString shown = Grid().Model().text(row, kQuantity);
    for (const char* typed : {"abc", "123456", "-2", "1,5", "3平米", "1e39"}) {
        SCOPED_TRACE(typed);
        const QStringList before = Budget();
        TypeOverCell(Grid(), row, kQuantity, QString::fromUtf8(typed));
        EXPECT_EQ(Budget(), before);
        EXPECT_EQ(Grid().Model().text(row, kQuantity), shown);
        ASSERT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text(), why);
        // Under the refused cell, which stays current to be typed again.
        const QRect cell = Grid().CellRect(row, kQuantity).translated(Grid().mapTo(&Table(), QPoint(0, 0)));
        EXPECT_EQ(reason->geometry().top(), cell.bottom() + 1);
        EXPECT_EQ(Grid().CurrentRow(), row);
        EXPECT_EQ(Grid().CurrentCol(), kQuantity);
    }

    // Typed and left by a click on another cell: refused the same way, and the reason stays until
    // the next click.
    const QStringList before = Budget();
    const auto click = [&](int col) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                          Grid().CellRect(row, col).center() - Grid().viewport()->pos());
        QApplication::processEvents();
    };
    click(kQuantity);
    TypeText(&Grid(), QStringLiteral("abc"));
    ASSERT_TRUE(Grid().IsEditing());
    click(kName);
    EXPECT_EQ(Budget(), before);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), why);
    click(kName);
    EXPECT_FALSE(reason->isVisible());

    // A number the column takes is taken, up to the largest.
    const QString total = Grid().Model().text(row, kTotal);
    TypeOverCell(Grid(), row, kQuantity, QStringLiteral(" 99999 "));
    EXPECT_EQ(Grid().Model().text(row, kQuantity), QStringLiteral("99999.00"));
    EXPECT_FALSE(reason->isVisible());
    EXPECT_NE(Grid().Model().text(row, kTotal), total);
    EXPECT_EQ(g_appData.m_modified, 1);
}

}  // namespace
