// The project header as the user types it into the bills: double-clicks and keys on the header
// cells of the bill-list page's grids, through the grids' own editors.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "bills/CDetailListDlg.h"
#include "grid/CGrid1.h"
#include "table/BillHeaderCells.h"
#include "tests/table/BudgetFixture.h"

namespace {

using namespace budget_test;

constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 800;

// The bill-list page of a budget table page in a shown main window of 1200 x 800.
struct HeaderPage {
    HeaderPage() : list(std::make_unique<CDetailListDlg>(&main, b.data)) {
        main.resize(kClientWidth, kClientHeight);
        list->ConnectBudgetTable(*b.page);
        list->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };
        list->m_buildList = [](int) {};
        b.data.m_gridReady = 1;
        main.show();
    }

    CGrid1& Show(int view) {
        list->m_viewMode = view;
        list->ShowListPage();
        QApplication::processEvents();
        return *list->CurrentGrid();
    }

    BudgetPage b;
    QWidget main;
    std::unique_ptr<CDetailListDlg> list;
};

// A point of header cell (row, col) of the detailed bill right on the edge between two of the
// columns it is merged over (the edge after its first column), where no edge shows.
QPoint OnInnerEdge(CGrid1& grid, int row, int col) {
    const int captionRow = 5;  // the column captions: one cell per column
    const int edge = grid.CellRect(captionRow, col).right();
    return QPoint(edge, grid.CellRect(row, col).center().y()) - grid.viewport()->pos();
}

QPoint CentreOf(CGrid1& grid, int row, int col) {
    return grid.CellRect(row, col).center() - grid.viewport()->pos();
}

// What a double-click delivers: press, release, double-click, release.
void DoubleClick(CGrid1& grid, const QPoint& at) {
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Keys as they reach the focused widget, one event per character.
void Type(const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
}

void Enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

// Two header cells typed into in turn, each opened where the user points: a double-click and
// typing at the end, then a double-click over an inner column edge of a merged cell and the value
// typed over the whole text, then a click and typing.
TEST(BillHeaderEdit, EachEditLandsInTheCellUnderThePointerWithItsLabel) {
    HeaderPage p;
    CGrid1& grid = p.Show(LIST_VIEW_DETAIL_BILL);

    DoubleClick(grid, CentreOf(grid, 2, 1));
    ASSERT_TRUE(grid.IsEditing());
    grid.Editor()->end(false);
    Type(QStringLiteral("阳光路1号"));
    Enter();
    ASSERT_FALSE(grid.IsEditing());

    DoubleClick(grid, OnInnerEdge(grid, 3, 5));
    ASSERT_TRUE(grid.IsEditing()) << "the double-click was taken for a column resize";
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_EQ(grid.CurrentCol(), 5);
    grid.Editor()->selectAll();
    Type(QStringLiteral("25.94"));
    Enter();

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, OnInnerEdge(grid, 2, 5));
    QApplication::processEvents();
    ASSERT_EQ(grid.CurrentRow(), 2);
    ASSERT_EQ(grid.CurrentCol(), 5);
    Type(QStringLiteral("两室"));
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.Editor()->text(), QStringLiteral("居室户型:两室"));
    Enter();

    EXPECT_EQ(grid.Model().text(2, 1), QStringLiteral("项目地址:阳光路1号"));
    EXPECT_EQ(grid.Model().text(3, 5), QStringLiteral("建筑面积:25.94"));
    EXPECT_EQ(grid.Model().text(2, 5), QStringLiteral("居室户型:两室"));
    EXPECT_EQ(grid.Model().text(3, 12), QStringLiteral("造价员:"));
    EXPECT_EQ(p.b.data.m_projectHeader[kHeaderArea], QStringLiteral("25.94"));
}

// A typed header value is the project's: every bill shows it at its own place, a change marks the
// budget modified, and an edit that leaves the value as it was does not.
TEST(BillHeaderEdit, ATypedValueIsTheProjectsInEveryBill) {
    struct Case {
        const char* name;
        BillKind bill;  // where the user types
        HeaderSlot slot;
        const char* held;   // the value held before ("" unset)
        const char* typed;  // the cell's whole text at commit
        const char* shown;  // the labelled text every bill shows afterwards
        bool modified;
    };
    const Case cases[] = {
        {"address in the detailed bill", BillKind::DetailBill, HeaderSlot::Address, "", "项目地址:阳光路1号",
         "项目地址:阳光路1号", true},
        {"customer in the auxiliary list", BillKind::AuxList, HeaderSlot::Customer, "", "客户姓名:李先生",
         "客户姓名:李先生", true},
        {"area in the main list, blanks dropped", BillKind::MainList, HeaderSlot::Area, "",
         "建筑面积: 12 5.5 ", "建筑面积:125.5", true},
        {"label typed over", BillKind::DetailBill, HeaderSlot::Model, "", "三室", "居室户型:三室", true},
        {"value emptied", BillKind::AuxList, HeaderSlot::Address, "北路2号", "项目地址:", "项目地址:", true},
        {"the same value again", BillKind::DetailBill, HeaderSlot::Address, "北路2号", "北路2号",
         "项目地址:北路2号", false},
        {"designer", BillKind::MainList, HeaderSlot::Designer, "", "设计师:王工", "设计师:王工", true},
    };
    const BillKind bills[] = {BillKind::DetailBill, BillKind::AuxList, BillKind::MainList};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderPage p;
        const int field = int(c.slot);  // name, address, customer, model and area are the head's first five
        if (*c.held) p.b.data.m_projectHeader[field] = QString::fromUtf8(c.held);
        p.list->WriteProjectHeaderCells();
        p.b.data.m_modified = 0;

        CGrid1& grid = *(c.bill == BillKind::DetailBill ? p.list->m_detailGrid
                         : c.bill == BillKind::AuxList  ? p.list->m_auxGrid
                                                        : p.list->m_mainGrid);
        BillHeaderCell at{};
        for (const BillHeaderCell& cell : BillHeaderCells(c.bill))
            if (cell.slot == c.slot) at = cell;
        grid.SetCurrentCell(at.row, at.col);
        const QString typed = QString::fromUtf8(c.typed);
        ASSERT_TRUE(grid.StartEdit(&typed));
        grid.CommitEdit();

        EXPECT_EQ(p.b.data.m_modified, c.modified ? 1 : 0);
        for (BillKind bill : bills) {
            const CGrid1& shownIn = *(bill == BillKind::DetailBill ? p.list->m_detailGrid
                                      : bill == BillKind::AuxList  ? p.list->m_auxGrid
                                                                   : p.list->m_mainGrid);
            for (const BillHeaderCell& cell : BillHeaderCells(bill)) {
                if (cell.slot != c.slot) continue;
                EXPECT_EQ(shownIn.Model().text(cell.row, cell.col), QString::fromUtf8(c.shown));
            }
        }
    }
}

// The visible title names the project: every bill's title and hidden name cell follow it, and so
// does the budget table's title; an emptied title is the new project's name again.
TEST(BillHeaderEdit, TheTitleIsTheProjectName) {
    HeaderPage p;
    p.b.data.m_projectName = QStringLiteral("新工程");
    CGrid1& aux = p.Show(LIST_VIEW_AUX_MATERIALS);
    const QString typed = QStringLiteral(" 阳光小区 三期 ");
    aux.SetCurrentCell(1, 1);
    ASSERT_TRUE(aux.StartEdit(&typed));
    aux.CommitEdit();

    for (CGrid1* grid : {p.list->m_detailGrid, p.list->m_auxGrid, p.list->m_mainGrid}) {
        EXPECT_EQ(grid->Model().text(0, 1), QStringLiteral("阳光小区三期"));
        EXPECT_EQ(grid->Model().text(1, 1), QStringLiteral("阳光小区三期"));
    }
    EXPECT_EQ(p.b.data.m_projectName, QStringLiteral("阳光小区三期"));
    EXPECT_EQ(p.b.page->m_grid->Model().text(0, 1), QStringLiteral("阳光小区三期") + p.b.data.m_houseSummary)
        << p.b.page->m_grid->Model().text(0, 1).toStdString();
    EXPECT_EQ(p.b.data.m_modified, 1);

    const QString empty;
    aux.SetCurrentCell(1, 1);
    ASSERT_TRUE(aux.StartEdit(&empty));
    aux.CommitEdit();
    EXPECT_EQ(p.list->m_mainGrid->Model().text(1, 1), QStringLiteral("新工程"));
    EXPECT_EQ(p.b.data.m_projectName, QStringLiteral("新工程"));
}

}  // namespace
