/*
 * Drives the bill-list page beside a budget table page and checks what the user would see: the
 * layout, the three views, the foot rows, the shared header, key moves, the Excel export and the
 * messages to the main window. A page test builds a ListPage, changes the budget data or a hook,
 * calls Show or a page method, and then reads the grid models back. The hooks append to vectors,
 * so a test can check both that a call came and in what order. Two tests need no page and call
 * NextFieldCell and CHttpTransfer::CheckNetwork directly. The export test also swaps the notice
 * handler and the check address, which live outside the fixture, so it sets them itself for each
 * case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "bills/CDetailListDlg.h"
#include "bills/CHttpTransfer.h"
#include "bills/NextFieldCell.h"
#include "core/ServiceHosts.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "prompts/CTemp_Information.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/table/BudgetFixture.h"
#include "tests/table/BudgetSequence.h"

namespace {

using namespace budget_test;
using namespace BudgetCol;

// The rectangles expected in EachViewShowsItsGridInPlaceWithItsLocks belong to this client size.
// The page ends at x = 211 + 987 = 1198, for example, so a new size here needs new numbers there.
constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 800;

using MainWindowRecorder = MessageRecorder;  // what the page tells the main window

// The bill-list page connected to a budget table page, inside a main window of 1200 x 800, with
// every hook recording its calls.
struct ListPage {
    // The page is built from main and b.data, so both must be declared before list. The hooks are
    // set in the body because recorder and the vectors come after list and do not exist yet while
    // it is being initialised.
    ListPage() : list(std::make_unique<CDetailListDlg>(&main, b.data)) {
        main.resize(kClientWidth, kClientHeight);
        list->ConnectBudgetTable(*b.page);
        list->m_mainWindow = &recorder;
        list->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };
        // The hooks capture this, so a ListPage has to stay where it was created; the tests keep
        // it as a local.
        list->m_highlightListButton = [this](int view) { highlights.push_back(view); };
        // While this hook is set, views 1 and 2 only record the request for a build. Tests that
        // want real material lists set m_buildList to nullptr first.
        list->m_buildList = [this](int view) { builds.push_back(view); };
        list->m_exportPrompt = [this](int mode) { prompts.push_back(mode); };
    }

    // View 0 is the detailed bill, 1 the auxiliary list and 2 the main list. The mode must be set
    // before ShowListPage, which takes the view from it. Calling Show again with the same view
    // brings the bill up to date with the budget.
    void Show(int view) {
        list->m_viewMode = view;
        list->ShowListPage();
    }
    // Two rooms with two items each: six budget rows.
    void AddBudget() {
        b.AddRoom(Room("主卧", 4, 5));
        b.AddItem(0, Pipes());
        b.AddItem(0, Tiles());
        b.AddRoom(Room("卫生间", 2, 3));
        // The items go under the room at row 3: the first room and its two items take rows 0 to 2.
        b.AddItem(3, Pipes());
        b.AddItem(3, Doors());
    }
    CGrid1& Detail() { return *list->m_detailGrid; }

    // The order of the members matters. Destruction runs backwards, so list goes before the main
    // window and the budget data it was built on.
    BudgetPage b;
    QWidget main;
    std::unique_ptr<CDetailListDlg> list;
    MainWindowRecorder recorder;
    std::vector<int> highlights;
    std::vector<int> builds;
    std::vector<int> prompts;
};

// The runs of blanks are part of the expected text, since the foot row is compared character by
// character.
QString Signature() {
    return QStringLiteral("客户签字:") + QString(27, ' ') + QStringLiteral("设计师签字:") + QString(49, ' ') +
           QStringLiteral("日期:") + QString(8, ' ') + QStringLiteral("年") + QString(5, ' ') +
           QStringLiteral("月") + QString(4, ' ') + QStringLiteral("日");
}

// ---- start-up layout ----------------------------------------------------------------------------

TEST(DetailBillLayout, StartsWithSixHeaderRowsAndThreeFootRows) {
    ListPage p;
    const GridModel& m = p.Detail().Model();
    // Six header rows and three foot rows with no items between them. This is an ASSERT because
    // the reads of rows 6 to 8 below rely on it.
    ASSERT_EQ(m.rows(), 9);
    EXPECT_EQ(m.cols(), 17);
    EXPECT_EQ(m.fixedRows(), 6);
    EXPECT_EQ(m.text(6, 1), QStringLiteral("每平方米价格: ¥0.00 元 "));
    EXPECT_EQ(m.text(7, 1),
              QStringLiteral("工程总价: ¥0.00 元=材料(含五金工具耗材、包装损耗)0.00元 + 人工0.00元"));
    EXPECT_EQ(m.text(8, 1), Signature());
    for (int row : {6, 7, 8}) {
        // The area is first row, first column, last row, last column, with both ends included.
        // Column 16 is the last of 17, and column 0 stays outside the merge.
        EXPECT_EQ(m.mergedAreaAt(row, 1), (GridArea{row, 1, row, 16})) << row;
        EXPECT_EQ(m.rowHeight(row), 30) << row;
    }

    // The merges on a row must meet without gaps. On row 2 they cover columns 1 to 4, 5 to 11 and
    // 12 to 16, and the Tab and Enter moves tested further down step along these same edges.
    struct HeaderCell {
        int row, col;
        const char* text;
        GridArea merge;
    };
    const HeaderCell cells[] = {
        {1, 1, "新工程", {1, 1, 1, 16}},    {2, 1, "项目地址:", {2, 1, 2, 4}},
        {2, 5, "居室户型:", {2, 5, 2, 11}}, {2, 12, "设计师:", {2, 12, 2, 16}},
        {3, 1, "客户姓名:", {3, 1, 3, 4}},  {3, 5, "建筑面积:", {3, 5, 3, 11}},
        {3, 12, "造价员:", {3, 12, 3, 16}}, {4, 8, "单价", {4, 8, 4, 13}},
        {4, 1, "", {4, 1, 4, 3}},           {5, 1, "工艺项目", {5, 1, 5, 3}},
    };
    for (const HeaderCell& c : cells) {
        EXPECT_EQ(m.text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
        EXPECT_EQ(m.mergedAreaAt(c.row, c.col), c.merge) << c.row << "," << c.col;
    }
    EXPECT_EQ(m.cell(1, 1).fontSize(), 13);
    EXPECT_TRUE(m.cell(1, 1).fontBold());
    EXPECT_EQ(m.cell(2, 1).alignment, 6);
    EXPECT_EQ(m.cell(4, 8).alignment, 10);
    // Height 0 hides row 0, which still carries the project name at (0, 1).
    const int heights[] = {0, 35, 30, 30};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(m.rowHeight(row), heights[row]) << row;
    EXPECT_EQ(m.text(5, 16), QStringLiteral("合计"));
}

TEST(DetailBillLayout, LossColumnFollowsTheTablesFlag) {
    for (bool shown : {false, true}) {
        ListPage p;
        p.b.page->m_showLoss = shown;
        // The constructor has already connected the table with the old flag, so the page must be
        // connected again to pick up the new one.
        p.list->ConnectBudgetTable(*p.b.page);
        EXPECT_EQ(p.Detail().GetColWidth(kLoss), shown ? 45 : 0) << shown;
        // Laying the grid out afresh must not bring back a default width: a hidden loss column
        // stays at 0 and a shown one at 45.
        p.list->InitDetailGrid();
        EXPECT_EQ(p.Detail().GetColWidth(kLoss), shown ? 45 : 0) << shown;
    }
}

TEST(DetailBillLayout, FootRowsOfBothKindsEndTheHeader) {
    // The price line is total divided by area, so 500 / 50 gives 10.00. An area of 0 must give
    // 0.00 rather than a division by zero.
    struct Case {
        int kind;
        double total;
        double area;
        // The foot rows are merged up to the last column of their own grid: 9 in the ten-column
        // list, 16 in the detailed bill.
        int lastCol;
        const char* priceLine;
        const char* totalLine;
    };
    const Case cases[] = {
        {kFootRowsAuxList, 500, 50, 9, "每平方米价格: ¥10.00 元 ", "材料费用: ¥500.00 元 "},
        {kFootRowsAuxList, 500, 0, 9, "每平方米价格: ¥0.00 元 ", "材料费用: ¥500.00 元 "},
        {kFootRowsDetailBill, 0, 50, 16, "每平方米价格: ¥0.00 元 ",
         "工程总价: ¥0.00 元=材料(含五金工具耗材、包装损耗)0.00元 + 人工0.00元"},
    };
    for (const Case& c : cases) {
        ListPage p;
        p.b.data.m_buildingArea = c.area;
        CGrid1& grid = c.kind == kFootRowsAuxList ? *p.list->m_auxGrid : p.Detail();
        grid.SetRows(12);  // whatever stood below the header goes
        grid.Cell(10, 2).SetText(QStringLiteral("旧"));
        p.list->WriteFootRows(c.total, c.kind);
        const GridModel& m = grid.Model();
        // The 12 rows set above shrink to 9, the six header rows plus three new foot rows at 6, 7
        // and 8.
        ASSERT_EQ(m.rows(), 9) << c.kind;
        EXPECT_EQ(m.text(6, 1), QString::fromUtf8(c.priceLine)) << c.kind;
        EXPECT_EQ(m.text(7, 1), QString::fromUtf8(c.totalLine)) << c.kind;
        EXPECT_EQ(m.text(8, 1), Signature()) << c.kind;
        for (int row : {6, 7, 8})
            EXPECT_EQ(m.mergedAreaAt(row, 1), (GridArea{row, 1, row, c.lastCol})) << c.kind;
    }
}

// ---- views --------------------------------------------------------------------------------------

// Which cells of column 1 to cols - 1 the user may edit, row by row.
std::vector<bool> EditableRows(const GridModel& m) {
    // Holds one flag per row, true when at least one cell from column 1 on is unlocked. False
    // therefore proves the whole row locked, while true does not say which cell is open.
    std::vector<bool> rows;
    for (int r = 0; r < m.rows(); ++r) {
        bool any = false;
        for (int c = 1; c < m.cols(); ++c) any = any || !m.cell(r, c).locked;
        rows.push_back(any);
    }
    return rows;
}

TEST(ListViews, EachViewShowsItsGridInPlaceWithItsLocks) {
    struct Case {
        const char* name;
        // The views are shown one after another on the same page, so the round trip also checks
        // that a view comes back properly after the others have been shown.
        std::vector<int> views;
    };
    const Case cases[] = {{"detail", {0}}, {"aux", {1}}, {"main", {2}}, {"round trip", {0, 2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage p;
        p.AddBudget();
        const int n = p.b.Rows();
        std::vector<int> expectedBuilds;
        for (int view : c.views) {
            SCOPED_TRACE(view);
            p.Show(view);
            CDetailListDlg& page = *p.list;
            // Indexed by view number, so the order must stay detailed, auxiliary, main.
            CGrid1* grids[] = {page.m_detailGrid, page.m_auxGrid, page.m_mainGrid};
            CGrid1* shown = grids[view];
            // The main window is not shown in this test, so isVisible would be false for all three
            // grids. isVisibleTo tells whether a grid would appear once its page does.
            for (CGrid1* g : grids) EXPECT_EQ(g->isVisibleTo(&page), g == shown);
            // On top of the page's z-order: the last grid among the page's children.
            CGrid1* top = nullptr;
            // Qt keeps later siblings above earlier ones, so the loop runs to the end and the last
            // grid found is the top one.
            for (QObject* child : page.children()) {
                if (auto* g = qobject_cast<CGrid1*>(child)) top = g;
            }
            EXPECT_EQ(top, shown);
            EXPECT_TRUE(page.isVisibleTo(&p.main));
            EXPECT_EQ(page.geometry(), QRect(211, 92, 987, 683));
            EXPECT_EQ(shown->geometry(), QRect(0, 0, 987, 628));
            EXPECT_EQ(page.PreviousButton()->geometry(), QRect(847, 641, 110, 30));
            EXPECT_EQ(page.ExcelButton()->geometry(), QRect(702, 641, 110, 30));
            EXPECT_EQ(p.highlights.back(), view);
            // Builds pile up over the whole walk, and view 0 asks for none. The round trip 0, 2,
            // 1, 0 must leave exactly {2, 1}.
            if (view != 0) expectedBuilds.push_back(view);
            EXPECT_EQ(p.builds, expectedBuilds);

            const GridModel& m = shown->Model();
            const std::vector<bool> editable = EditableRows(m);
            for (int r = 0; r < 4; ++r) EXPECT_TRUE(editable[static_cast<size_t>(r)]) << "row " << r;
            // The main list has its first item row one lower than the other two and ends in two
            // foot rows instead of three.
            const int firstItem = view == 2 ? 5 : 4;
            const int footRows = view == 2 ? 2 : 3;
            // With the six budget rows the detailed bill has 6 + 9 = 15 rows, so rows 4 to 11 are
            // checked here and 12 to 14 as foot rows below.
            for (int r = firstItem; r < m.rows() - footRows; ++r) {
                EXPECT_FALSE(editable[static_cast<size_t>(r)]) << "item row " << r;
            }
            // The max keeps header rows out of the foot check when a list is short. A main list of
            // 6 rows would otherwise start at row 4 instead of 5.
            for (int r = std::max(firstItem, m.rows() - footRows); r < m.rows(); ++r) {
                EXPECT_TRUE(m.cell(r, 1).locked) << "foot row " << r;
            }
            if (view == 0) {
                // The detailed bill opens with the cursor on the row whose number equals the count
                // of budget rows, here 6.
                EXPECT_EQ(shown->CurrentRow(), n);
                EXPECT_EQ(shown->CurrentCol(), 1);
            }
        }
    }
}

TEST(ListViews, StandInListsShowWithoutBuildHooks) {
    ListPage p;
    // No rooms are added here, so this covers the lists of an empty budget: they still need their
    // ten columns, the default name and editable header rows.
    p.list->m_buildList = nullptr;
    for (int view : {1, 2}) {
        p.Show(view);
        const GridModel& m = p.list->CurrentGrid()->Model();
        EXPECT_EQ(m.cols(), 10);
        EXPECT_EQ(m.text(1, 1), QStringLiteral("新工程"));
        const std::vector<bool> editable = EditableRows(m);
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(editable[static_cast<size_t>(r)]) << view << " row " << r;
    }
}

// Without a build hook views 1 and 2 are the page's own lists, built from the budget shown.
TEST(ListViews, MaterialViewsBuildTheirListsFromTheBudget) {
    ListPage p;
    p.list->m_buildList = nullptr;
    LibraryItem item = Pipes();
    MaterialLine glue;
    glue.name = QStringLiteral("管道胶");
    glue.classify = QStringLiteral("辅材");
    glue.unit = QStringLiteral("瓶");
    glue.price = 12;
    glue.num = 0.5;
    glue.bSelect = 1;
    // Assigning the list replaces whatever lines Pipes() came with. The same is done for the main
    // materials, which is why the main list can be expected to have exactly one item row.
    item.auxiliaryMaterials = {glue};
    // Copied from the glue, so price, quantity and selection are the same and the two lines differ
    // in name, class and unit alone.
    MaterialLine pipe = glue;
    pipe.name = QStringLiteral("PPR水管");
    pipe.classify = QStringLiteral("主材");
    pipe.unit = QStringLiteral("米");
    item.mainMaterials = {pipe};
    p.b.AddRoom(Room("主卧", 4, 5));
    p.b.AddItem(0, item);
    // Searches the whole grid from column 1 on, so the test does not depend on the row or column
    // where a list puts its names.
    const auto lists = [](const GridModel& m, const QString& name) {
        for (int r = 0; r < m.rows(); ++r)
            for (int c = 1; c < m.cols(); ++c)
                if (m.text(r, c) == name) return true;
        return false;
    };
    p.Show(1);
    // Read after Show, since showing the view is what builds the list. The auxiliary count is
    // checked only for being above zero.
    EXPECT_GT(p.list->AuxList().m_auxItemRows, 0);
    EXPECT_TRUE(lists(p.list->m_auxGrid->Model(), QStringLiteral("管道胶")));
    p.Show(2);
    EXPECT_EQ(p.list->MainList().m_mainItemRows, 1);
    EXPECT_TRUE(lists(p.list->m_mainGrid->Model(), QStringLiteral("PPR水管")));
    // The auxiliary material must not turn up in the main list as well.
    EXPECT_FALSE(lists(p.list->m_mainGrid->Model(), QStringLiteral("管道胶")));
}

// ---- summary ------------------------------------------------------------------------------------

TEST(DetailSummary, LabourIsCountedOnceWhateverTheOverride) {
    // With a total of 1000 and labour of 300, materials are the remainder, 700, and the price is
    // 1000 / 50 = 20.00. A profit rate of 10 must change none of these figures.
    struct Case {
        const char* name;
        double area;
        const char* profitRate;
        const char* priceLine;
    };
    const Case cases[] = {
        {"no override", 50, "0", "每平方米价格: ¥20.00 元 "},
        {"override 10 %", 50, "10", "每平方米价格: ¥20.00 元 "},
        {"no floor area", 0, "0", "每平方米价格: ¥0.00 元 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage p;
        // The figures are set before Show(0), which writes them into the foot rows.
        p.b.data.m_projectTotal = 1000;
        p.b.data.m_laborTotal = 300;
        p.b.data.m_buildingArea = c.area;
        p.b.data.m_profitRate = QString::fromUtf8(c.profitRate);
        p.Show(0);
        const GridModel& m = p.Detail().Model();
        EXPECT_EQ(m.text(6, 1), QString::fromUtf8(c.priceLine));
        EXPECT_EQ(
            m.text(7, 1),
            QStringLiteral("工程总价: ¥1000.00 元=材料(含五金工具耗材、包装损耗)700.00元 + 人工300.00元"));
        EXPECT_EQ(m.cell(6, 1).backColor(), 0xFFFFFFu);
    }
}

TEST(DetailSummary, OnlyTheDetailViewRewritesIt) {
    ListPage p;
    p.b.data.m_projectTotal = 1000;
    p.b.data.m_buildingArea = 50;
    p.Show(1);
    // The auxiliary list is the current view, so the call must leave the detailed bill alone. Had
    // it written, the line would read 1000 / 50 = 20.00 instead of the start-up 0.00.
    p.list->UpdateDetailSummary();
    EXPECT_EQ(p.Detail().Model().text(6, 1), QStringLiteral("每平方米价格: ¥0.00 元 "));
}

TEST(DetailSummary, TheTablesOperationsKeepTheShownBillInStep) {
    ListPage p;
    p.b.data.m_libraryItems = {Pipes(), Wires(), Tiles(), Doors()};
    p.Show(0);
    // The steps build on each other: each one acts on the budget the step before left behind, all
    // on one page.
    for (const Step& step : Sequence()) {
        SCOPED_TRACE(step.what);
        step.act(p.b);
        step.check(p.b);
        p.Show(0);
        // The table's checks of both grids run against the page's own bill.
        ASSERT_EQ(&p.b.Bill(), p.list->m_detailGrid);
        ExpectConsistent(p.b);
        const GridModel& m = p.Detail().Model();
        const int n = p.b.Rows();
        // The budget rows plus six header rows and three foot rows, so the foot rows are counted
        // from the end below.
        EXPECT_EQ(m.rows(), n + 9);
        EXPECT_TRUE(m.text(m.rows() - 3, 1).startsWith(QStringLiteral("每平方米价格")));
        EXPECT_TRUE(m.text(m.rows() - 2, 1).startsWith(QStringLiteral("工程总价")));
        EXPECT_EQ(m.text(m.rows() - 1, 1), Signature());
        // A failed ASSERT inside a step or a helper returns from that function only. Without this
        // line the later steps would run on a broken budget and bury the first failure.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// ---- project header cells -----------------------------------------------------------------------

TEST(ProjectHeaderCells, EveryBillShowsTheSameHeader) {
    struct Case {
        const char* name;
        // In the order of the first five m_headerFields entries, where the customer comes before
        // the house type. The shown array has these two the other way round.
        std::array<const char*, 5> fields;  // 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积
        std::array<const char*, 2> people;  // 设计师, 造价员
        std::array<const char*, 7> shown;  // name, address, house type, customer, floor area, 设计师, 造价员
    };
    // A field that holds just its own caption counts as unset, so "labels" and "empty" must give
    // the same cells, with the default name as the title.
    const Case cases[] = {
        {"labels",
         {"项目名称", "项目地址", "客户姓名", "居室户型", "建筑面积"},
         {"", ""},
         {"新工程", "项目地址:", "居室户型:", "客户姓名:", "建筑面积:", "设计师:", "造价员:"}},
        {"empty",
         {"", "", "", "", ""},
         {"", ""},
         {"新工程", "项目地址:", "居室户型:", "客户姓名:", "建筑面积:", "设计师:", "造价员:"}},
        {"values",
         {"李宅", "和平路1号", "李先生", "三室两厅", "120"},
         {"王工", "赵工"},
         {"李宅", "项目地址:和平路1号", "居室户型:三室两厅", "客户姓名:李先生", "建筑面积:120", "设计师:王工",
          "造价员:赵工"}},
    };
    struct Place {
        // The detailed bill has 17 columns and the two lists 10, so the same field sits in
        // different columns: the designer is at (2, 12) in one and (2, 7) in the others.
        int detailRow, detailCol, listRow, listCol;
    };
    // The hidden name cell and the title carry the name; then the six labelled cells.
    const Place places[] = {{0, 1, 0, 1}, {2, 1, 2, 1},  {2, 5, 2, 4},  {3, 1, 3, 1},
                            {3, 5, 3, 4}, {2, 12, 2, 7}, {3, 12, 3, 7}, {1, 1, 1, 1}};
    // Maps a place to its entry in shown. The first and last places, the hidden name cell and the
    // title, both use entry 0. Keep it in step with places.
    const int shownOf[] = {0, 1, 2, 3, 4, 5, 6, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage p;
        for (int i = 0; i < 5; ++i)
            p.list->m_headerFields[i] = QString::fromUtf8(c.fields[static_cast<size_t>(i)]);
        p.list->m_headerFields[kHeaderDesigner] = QString::fromUtf8(c.people[0]);
        p.list->m_headerFields[kHeaderCostClerk] = QString::fromUtf8(c.people[1]);
        // No view has been shown, so this one call has to fill all three grids, hidden or not.
        p.list->WriteProjectHeaderCells();
        for (size_t i = 0; i < std::size(places); ++i) {
            const Place& at = places[i];
            const QString shown = QString::fromUtf8(c.shown[static_cast<size_t>(shownOf[i])]);
            EXPECT_EQ(p.Detail().Model().text(at.detailRow, at.detailCol), shown) << i;
            EXPECT_EQ(p.list->m_auxGrid->Model().text(at.listRow, at.listCol), shown) << i;
            EXPECT_EQ(p.list->m_mainGrid->Model().text(at.listRow, at.listCol), shown) << i;
        }
    }
}

// ---- keyboard -----------------------------------------------------------------------------------

TEST(ListKeyboard, TabAndEnterMoveToTheNextField) {
    // A move goes to the first column after the current cell's merge. From (4, 8), merged up to
    // column 13, it lands on 14; an unmerged item cell moves one to the right. A cell that reaches
    // the last column, such as (2, 12), keeps the cursor.
    struct Case {
        const char* name;
        int view;
        int row, col;
        const char* typed;  // typed into an open edit first; nullptr: no edit
        Qt::Key key;
        int toRow, toCol;
    };
    const Case cases[] = {
        {"address to house type", 0, 2, 1, nullptr, Qt::Key_Tab, 2, 5},
        {"house type to designer", 0, 2, 5, nullptr, Qt::Key_Return, 2, 12},
        {"floor area to cost clerk", 0, 3, 5, nullptr, Qt::Key_Enter, 3, 12},
        {"unit price caption past its merge", 0, 4, 8, nullptr, Qt::Key_Tab, 4, 14},
        {"item cell one right", 0, 7, 3, nullptr, Qt::Key_Tab, 7, 4},
        {"last column stays", 0, 2, 12, nullptr, Qt::Key_Tab, 2, 12},
        {"open edit is kept", 0, 2, 1, "项目地址:和平路1号", Qt::Key_Tab, 2, 5},
        {"auxiliary list", 1, 2, 4, nullptr, Qt::Key_Tab, 2, 7},
        {"main list title stays", 2, 1, 1, nullptr, Qt::Key_Return, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage p;
        p.AddBudget();
        p.main.show();
        p.Show(c.view);
        CGrid1& grid = *p.list->CurrentGrid();
        grid.SetCurrentCell(c.row, c.col);
        QWidget* target = &grid;
        if (c.typed) {
            ASSERT_TRUE(grid.StartEdit());
            grid.Editor()->setText(QString::fromUtf8(c.typed));
            // An open edit has the keyboard, so the key must go to the editor. The typed text has
            // to reach the model before the cursor moves on.
            target = grid.Editor();
        }
        QTest::keyClick(target, c.key);
        EXPECT_EQ(grid.CurrentRow(), c.toRow);
        EXPECT_EQ(grid.CurrentCol(), c.toCol);
        if (c.typed) {
            EXPECT_EQ(grid.Model().text(c.row, c.col), QString::fromUtf8(c.typed));
        }
    }
}

TEST(ListKeyboard, NextFieldOutsideTheGridStays) {
    GridModel m(3, 4);
    // One position just past each edge of a grid of 3 rows and 4 columns. Such a position comes
    // back unchanged.
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 4}}) {
        EXPECT_EQ(NextFieldCell(m, row, col), (GridCellPos{row, col})) << row << "," << col;
    }
}

TEST(ListKeyboard, EscapeIsSwallowed) {
    ListPage p;
    // The main window must be shown first, or the isVisible check below would fail whatever Escape
    // does.
    p.main.show();
    p.Show(0);
    EXPECT_TRUE(p.list->PreTranslateKey(Qt::Key_Escape));
    QTest::keyClick(p.list.get(), Qt::Key_Escape);
    QTest::keyClick(p.list->m_detailGrid, Qt::Key_Escape);
    EXPECT_TRUE(p.list->isVisible());
    // A true result means the key was taken, so ordinary keys must give false to reach the grid.
    EXPECT_FALSE(p.list->PreTranslateKey(Qt::Key_A));
}

// ---- export command -----------------------------------------------------------------------------

struct ExportCase {
    // The cases use designated initialisers, which must follow the declaration order, so a new
    // field has to be named at its own place in them. Fields left out keep the defaults here.
    const char* name;
    int view;
    bool cancel = false;
    int networkStatus = 0;  // 0: no NetworkCheckUrl configured
    bool converter = false;
    bool readOnlyFolder = false;
    bool userStops = false;
    // Expected
    bool fileWritten = false;
    std::vector<int> prompts;
    bool notice = false;
};

class ExportCommand : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportCommand, AnnouncesOnlyWhatWasWritten) {
    const ExportCase& c = GetParam();
    FakeWebService service;
    if (c.networkStatus) service.SetDefaultReply(FakeWebService::Reply::WithStatus(c.networkStatus, "ok"));
    // Set in every case, also when no address is wanted, so that the address of an earlier case
    // cannot carry over.
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::NetworkCheckUrl,
                               c.networkStatus ? "http://" + service.Host() + "/ping" : QString()));

    QTemporaryDir dir;
    const QString folder = dir.path() + "/out";
    QDir().mkpath(folder);
    const QString path = folder + "/清单.xlsx";
    {
        // An older file already stands at the target, so an export that fails or stops can be seen
        // to have left it as it was. The block closes the file before the export starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file");
    }

    ListPage p;
    p.AddBudget();
    p.list->m_viewMode = c.view;
    QString suggested;
    p.list->m_saveFileDialog = [&](QWidget*, const QString& s) {
        suggested = s;
        // An empty name is how the dialog reports a cancel.
        return c.cancel ? QString() : path;
    };
    QStringList converted;
    if (c.converter) {
        p.list->m_webConverter = [&](const QString& to) {
            converted << to;
            QFile file(to);
            if (!file.open(QIODevice::WriteOnly)) return ListExportResult::Failed;
            // A zip package, and so an .xlsx file, begins with these four bytes. The blank after
            // \x04 ends the escape; without it the c of "converted" would be read as another hex
            // digit.
            file.write("PK\x03\x04 converted");
            return ListExportResult::Written;
        };
    }
    if (c.userStops) {
        p.list->m_listExporter = [&](int, const QString&) {
            p.b.data.m_exportState = 1;  // what closing the progress dialog does
            return ListExportResult::Stopped;
        };
    }
    QStringList notices;
    // The handler refers to the local notices list, so the previous one must be put back on every
    // way out, including the skip below.
    const NoticeHandler before =
        SetNoticeHandler([&](const QString& text, const QString&) { notices << text; });
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (c.readOnlyFolder) {
        // Made only after the old file was written, since nothing can be created in the folder
        // while this holds.
        readOnly = std::make_unique<ReadOnlyFolder>(folder);
        if (!readOnly->Holds()) {
            SetNoticeHandler(before);
            GTEST_SKIP() << "this system cannot make a folder read-only";
        }
    }

    p.list->ExcelButton()->click();
    SetNoticeHandler(before);
    // The folder is made writable again before dir goes out of scope and removes it.
    readOnly.reset();

    EXPECT_EQ(suggested, QDir::homePath() + "/Documents/新建.xlsx");
    EXPECT_EQ(p.prompts, c.prompts);
    EXPECT_EQ(notices.size(), c.notice ? 1 : 0);
    if (c.notice && !notices.isEmpty()) {
        EXPECT_TRUE(notices[0].contains(path)) << notices[0].toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (c.fileWritten) {
        EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
    } else {
        EXPECT_EQ(bytes, "old file");
    }
    // The web converter belongs to the detailed bill and may run only after the network check has
    // succeeded. The two lists are exported without it.
    EXPECT_EQ(converted.size(), c.view == 0 && c.converter && c.networkStatus == 200 ? 1 : 0);
    // The check is sent once a file name has been chosen, so neither a cancel nor an export of
    // views 1 and 2 makes a request.
    const bool checked = c.view == 0 && c.networkStatus && !c.cancel;
    EXPECT_EQ(service.Requests().size(), checked ? 1 : 0);
    if (checked && !service.Requests().isEmpty()) {
        EXPECT_EQ(service.Requests()[0].method, "GET");
        EXPECT_EQ(service.Requests()[0].target, "/ping");
    }
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportCommand,
    ::testing::Values(
        ExportCase{.name = "Cancel", .view = 1, .cancel = true, .prompts = {}},
        ExportCase{.name = "AuxList", .view = 1, .fileWritten = true, .prompts = {TEMP_INFO_SUCCESS}},
        ExportCase{.name = "MainList", .view = 2, .fileWritten = true, .prompts = {TEMP_INFO_SUCCESS}},
        ExportCase{
            .name = "ReadOnlyFolder", .view = 1, .readOnlyFolder = true, .prompts = {}, .notice = true},
        ExportCase{.name = "NoCheckUrl", .view = 0, .converter = true, .prompts = {TEMP_INFO_EXPORT_FAILED}},
        ExportCase{.name = "Status500",
                   .view = 0,
                   .networkStatus = 500,
                   .converter = true,
                   .prompts = {TEMP_INFO_EXPORT_FAILED}},
        ExportCase{.name = "Converted",
                   .view = 0,
                   .networkStatus = 200,
                   .converter = true,
                   .fileWritten = true,
                   .prompts = {TEMP_INFO_SUCCESS}},
        ExportCase{
            .name = "NoConverter", .view = 0, .networkStatus = 200, .prompts = {TEMP_INFO_EXPORT_FAILED}},
        ExportCase{.name = "UserStops", .view = 1, .userStops = true, .prompts = {}}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST(NetworkCheck, OnlineOnACompleteSuccessReply) {
    struct Case {
        const char* name;
        int status;  // 0: nothing listens
        bool online;
    };
    // Any 2xx status here counts as online, even 204 with no body. A redirect does not, although a
    // server answered.
    const Case cases[] = {{"ok", 200, true},        {"created", 201, true},    {"no content", 204, true},
                          {"redirect", 302, false}, {"not found", 404, false}, {"server error", 500, false},
                          {"refused", 0, false}};
    for (const Case& c : cases) {
        FakeWebService service;
        // In the "refused" case this reply is never asked for, because the address below points to
        // a port where nothing listens.
        service.SetDefaultReply(FakeWebService::Reply::WithStatus(c.status));
        const QString host =
            c.status ? service.Host() : "127.0.0.1:" + QString::number(FakeWebService::UnusedPort());
        EXPECT_EQ(CHttpTransfer::CheckNetwork("http://" + host + "/ping"), c.online) << c.name;
    }
    // These cannot be requested over HTTP: they are blank, lack a scheme, use another scheme or
    // name no host. Each must give false rather than an error.
    for (const char* url : {"", "   ", "not a url", "ftp://127.0.0.1/ping", "http:///ping"}) {
        EXPECT_FALSE(CHttpTransfer::CheckNetwork(QString::fromUtf8(url))) << url;
    }
}

// ---- messages and buttons -----------------------------------------------------------------------

TEST(ListCommands, OnlyTheTwoBuildsTakeASnapshot) {
    struct Case {
        MsgLParam command;
        int aux, main;
    };
    // The command travels in lParam: 1 takes the auxiliary snapshot, 2 the main one, and other
    // values do nothing. The reply is 0 in each case.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        ListPage p;
        int aux = 0, main = 0;
        p.list->m_takeAuxSnapshot = [&] { ++aux; };
        p.list->m_takeMainSnapshot = [&] { ++main; };
        EXPECT_EQ(SendMessage(p.list.get(), WM_DETAIL_LIST_COMMAND, 0, c.command), 0) << c.command;
        EXPECT_EQ(aux, c.aux) << c.command;
        EXPECT_EQ(main, c.main) << c.command;
    }
    ListPage p;  // no snapshot hooks yet: nothing happens
    EXPECT_EQ(SendMessage(p.list.get(), WM_DETAIL_LIST_COMMAND, 0, 1), 0);
}

TEST(ListCommands, BackButtonPostsReturnToTable) {
    ListPage p;
    p.list->PreviousButton()->click();
    EXPECT_TRUE(p.recorder.messages.empty()) << "posted, not sent";
    // The posted message waits in the event queue until this call delivers it to the recorder.
    QApplication::processEvents();
    ASSERT_EQ(p.recorder.messages.size(), 1u);
    EXPECT_EQ(p.recorder.messages[0].msg, WM_RETURN_TO_TABLE);
    EXPECT_EQ(p.recorder.messages[0].wParam, 0u);
    EXPECT_EQ(p.recorder.messages[0].lParam, 0);
}

}  // namespace
