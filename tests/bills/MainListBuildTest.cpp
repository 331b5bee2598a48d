// The main-material list built from small budgets: the rows and the total line each budget
// gives, the layout with the loss column hidden, rebuilds over earlier builds, the snapshot, the
// user's edits and hostile numbers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <limits>

#include "table/BillHeaderCells.h"
#include "tests/bills/MainListFixture.h"

namespace main_list_test {
namespace {

// Gives the total line as a build writes it. The start-up layout has a blank after the colon, so
// its line does not equal Total("0.00").
QString Total(const char* amount) {
    return QStringLiteral("主材类产品总价:¥%1 元").arg(QLatin1String(amount));
}

// The blank before the length belongs to the name: with it the quantity stays a length, and
// without it the row is rounded up like other materials, as one case below shows.
const QString kFloorCabinet = QStringLiteral("橱柜（地柜） 3米起");
const QString kWallCabinet = QStringLiteral("橱柜（吊柜） 1.5米起");

// The number of `expected` rows is also the number of item rows the build has to give. Each holds
// the texts of columns 1 to 9, and `total` is the whole text of the total line.
struct BuildCase {
    const char* what;
    std::vector<TableRow> rows;  // after the room row
    std::vector<QStringList> expected;
    QString total;
};

// Prices are chosen so that every amount is exact in single precision unless the case is about
// rounding.
std::vector<BuildCase> BuildCases() {
    const double inf = std::numeric_limits<double>::infinity();
    // Each case can be worked out by hand. In the merging case 2 + 3 units make 5, the first loss
    // of 10% makes 5.5, rounded up to 6; the later price 120 at the first profit of 20% is 144,
    // and 6 x 144 = 864.
    return {
        {"usage 0.25 x 10 rounds up to 3; 5% loss makes 3.15, rounded up to 4",
         {Construct(10, 0.05, 0, {Main("地砖", 0.25, 100)})},
         {RowOf({"地砖", "M1", "B1", "块", "3.00", "5.00%", "4.00", "100.00", "¥400.00"})},
         Total("400.00")},
        {"the floor cabinet is sold by length: nothing rounded",
         {Construct(1, 0.1, 0, {Main(kFloorCabinet, 4.2, 100)})},
         {QStringList{kFloorCabinet, "M1", "B1", "块", "4.20", "10.00%", "4.62", "100.00", "¥462.00"}},
         Total("462.00")},
        {"the wall cabinet likewise",
         {Construct(1, 0, 0, {Main(kWallCabinet, 2.3, 10)})},
         {QStringList{kWallCabinet, "M1", "B1", "块", "2.30", "0.00%", "2.30", "10.00", "¥23.00"}},
         Total("23.00")},
        {"a cabinet name without its blank is rounded like any other",
         {Construct(1, 0.1, 0, {Main(QStringLiteral("橱柜（地柜）3米起"), 4.2, 100)})},
         {RowOf({"橱柜（地柜）3米起", "M1", "B1", "块", "5.00", "10.00%", "6.00", "100.00", "¥600.00"})},
         Total("600.00")},
        {"two rows of one material merge; the later price wins, the first loss and profit stay",
         {Construct(2, 0.1, 0.2, {Main("地板", 1, 100)}), Construct(3, 0.5, 0.9, {Main("地板", 1, 120)})},
         {RowOf({"地板", "M1", "B1", "块", "5.00", "10.00%", "6.00", "144.00", "¥864.00"})},
         Total("864.00")},
        {"usage 0.3 x 7 + 0.3 x 3 is 3.0000002 in floats: stays 3",
         {Construct(7, 0, 0, {Main("石膏线", 0.3, 10)}), Construct(3, 0, 0, {Main("石膏线", 0.3, 10)})},
         {RowOf({"石膏线", "M1", "B1", "块", "3.00", "0.00%", "3.00", "10.00", "¥30.00"})},
         Total("30.00")},
        {"usage 25 with loss 0.2 is 30.000002 in floats: stays 30",
         {Construct(1, 0.2, 0, {Main("墙砖", 25, 2)})},
         {RowOf({"墙砖", "M1", "B1", "块", "25.00", "20.00%", "30.00", "2.00", "¥60.00"})},
         Total("60.00")},
        {"a material with bSelect 0 is left out",
         {Construct(1, 0, 0, {Main("不选", 1, 10, "M1", "B1", 0), Main("选", 1, 10)})},
         {RowOf({"选", "M1", "B1", "块", "1.00", "0.00%", "1.00", "10.00", "¥10.00"})},
         Total("10.00")},
        {"a row whose quantity was typed to 0 is left out",
         {Construct(0, 0, 0, {Main("零", 1, 10)}), Construct(-2, 0, 0, {Main("负", 1, 10)})},
         {},
         Total("0.00")},
        {"auxiliary materials are never listed",
         {[] {
             TableRow row = Construct(4, 0, 0, {});
             row.construction.auxiliaryMaterials = {Main("水泥", 1, 10)};
             return row;
         }()},
         {},
         Total("0.00")},
        {"model and brand keep materials apart; first appearance decides the order",
         {Construct(1, 0, 0, {Main("砖", 1, 1, "A", "X"), Main("砖", 1, 2, "A", "Y")}),
          Construct(1, 0, 0, {Main("砖", 1, 3, "B", "X"), Main("砖", 2, 1, "A", "X")})},
         {RowOf({"砖", "A", "X", "块", "3.00", "0.00%", "3.00", "1.00", "¥3.00"}),
          RowOf({"砖", "A", "Y", "块", "1.00", "0.00%", "1.00", "2.00", "¥2.00"}),
          RowOf({"砖", "B", "X", "块", "1.00", "0.00%", "1.00", "3.00", "¥3.00"})},
         Total("8.00")},
        {"the total is the sum of the amounts as shown: 3 x 0.125 shows 0.13 each, 0.39 in all",
         {Construct(1, 0, 0, {Main("a", 1, 0.125), Main("b", 1, 0.125), Main("c", 1, 0.125)})},
         {RowOf({"a", "M1", "B1", "块", "1.00", "0.00%", "1.00", "0.13", "¥0.13"}),
          RowOf({"b", "M1", "B1", "块", "1.00", "0.00%", "1.00", "0.13", "¥0.13"}),
          RowOf({"c", "M1", "B1", "块", "1.00", "0.00%", "1.00", "0.13", "¥0.13"})},
         Total("0.39")},
        {"an overflowing price shows 0.00 and adds nothing",
         {Construct(1, 0, 3, {Main("坏", 1, 1e308), Main("无穷", 1, inf), Main("好", 1, 5)})},
         {RowOf({"坏", "M1", "B1", "块", "1.00", "0.00%", "1.00", "0.00", "¥0.00"}),
          RowOf({"无穷", "M1", "B1", "块", "1.00", "0.00%", "1.00", "0.00", "¥0.00"}),
          RowOf({"好", "M1", "B1", "块", "1.00", "0.00%", "1.00", "20.00", "¥20.00"})},
         Total("20.00")},
        {"an empty budget", {}, {}, Total("0.00")},
    };
}

// Every build has to give 6 header rows, n item rows, the total line and the signature line, which
// is where the row numbers used here come from.
TEST(MainListBuild, RowsAndTotalOfEachBudget) {
    // The reference is not const because the rows of each case are moved into its budget;
    // `expected` and `total` stay usable afterwards.
    for (BuildCase& c : BuildCases()) {
        SCOPED_TRACE(c.what);
        // A new grid and list for each case, so nothing left by one budget can reach the next.
        ListOnGrid l;
        const TableRowList rows = Budget(std::move(c.rows));
        l.list->BuildMainMaterialList(rows);
        const int n = static_cast<int>(c.expected.size());
        // The row texts below are read by position, so a wrong row count ends the test here, along
        // with the cases still to come.
        ASSERT_EQ(l.Rows(), 6 + n + 2);
        EXPECT_EQ(l.list->m_mainItemRows, n);
        EXPECT_EQ(static_cast<int>(l.list->m_mainMaterials.size()), n);
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(l.RowTexts(6 + k), c.expected[static_cast<size_t>(k)]) << "row " << k;
        // The foot lines are counted from the end, since their rows move with n.
        EXPECT_EQ(l.Text(l.Rows() - 2, 1), c.total);
        EXPECT_TRUE(l.Text(l.Rows() - 1, 1).startsWith(QStringLiteral("客户签字:")));
        // The snapshot is taken before the build returns, and the total is the column's sum.
        ASSERT_EQ(static_cast<int>(l.list->m_mainSnapshot.size()), n);
        // The number kept by the list, written with two decimals, has to give the very text of the
        // total line.
        EXPECT_EQ(QStringLiteral("主材类产品总价:¥%1 元").arg(l.list->m_mainTotal, 0, 'f', 2), c.total);
        // Compared exactly: the total computed by the build and the one held with the snapshot
        // must be the same double, without rounding drift between them.
        EXPECT_EQ(l.list->m_mainShownTotal, l.list->m_mainTotal);
        // A build has to end with m_gridReady at 1, or later header edits would not mark the
        // budget changed, and with redrawing on, or the grid would not repaint itself.
        EXPECT_EQ(l.data.m_gridReady, 1);
        EXPECT_TRUE(l.grid.GetAutoRedraw());
    }
}

TEST(MainListBuild, KeysSharingAHashStayApart) {
    // Every key filed under one hash: each budget still gathers what it gathers with the real hash.
    const auto oneHash = [](QStringView, QStringView, QStringView) -> size_t { return 7; };
    // Flattens the lines to text so that two results compare as string lists, and a failure prints
    // the fields that differ. The three texts go in through one arg call, so a % inside a name is
    // not taken for a later place marker. Numbers are compared to the six significant digits arg
    // writes by default.
    const auto fields = [](const std::vector<MaterialLine>& lines) {
        QStringList out;
        for (const MaterialLine& m : lines)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(m.name, m.model, m.brand)
                       .arg(m.num)
                       .arg(m.price)
                       .arg(m.itemLoss)
                       .arg(m.itemProfit);
        return out;
    };
    for (BuildCase& c : BuildCases()) {
        SCOPED_TRACE(c.what);
        const TableRowList rows = Budget(std::move(c.rows));
        // Gathering fills the index, and Find answers with positions in the vector gathered with
        // it, so each budget gets an index of its own.
        MaterialIndex index(oneHash);
        const std::vector<MaterialLine> gathered = GatherMainMaterials(rows, index);
        // The order counts as well as the content, because the lists are compared entry by entry.
        EXPECT_EQ(fields(gathered), fields(GatherMainMaterials(rows)));
        EXPECT_EQ(gathered.size(), c.expected.size());
        // Each entry is found again where it stands, and no other key is.
        for (size_t k = 0; k < gathered.size(); ++k)
            EXPECT_EQ(index.Find(gathered, gathered[k].name, gathered[k].model, gathered[k].brand), qsizetype(k));
        // A key that was never gathered must give -1 although it shares its hash with every entry;
        // the empty budget is asked too.
        EXPECT_EQ(index.Find(gathered, u"无此材料", u"", u""), -1);
    }
}

TEST(MainListBuild, FirstRowIsNeverGathered) {
    // The first budget row is always a room; a construction row there is not read either.
    TableRowList rows;
    // Pushed by hand, because Budget() would put a room row in front and this row would no longer
    // be the first.
    rows.push_back(Construct(1, 0, 0, {Main("首行", 1, 1)}));
    rows.push_back(Construct(1, 0, 0, {Main("次行", 1, 1)}));
    const std::vector<MaterialLine> gathered = GatherMainMaterials(rows);
    ASSERT_EQ(gathered.size(), 1u);
    EXPECT_EQ(gathered[0].name, QStringLiteral("次行"));
    // Leaving out the first row must also work when there is no first row.
    EXPECT_TRUE(GatherMainMaterials(TableRowList{}).empty());
}

// The layout before any build: 6 fixed rows, the total line in row 6 and the signature line in row
// 7, which makes 8 rows.
TEST(MainListBuild, StartUpLayout) {
    ListOnGrid l;
    const GridModel& m = l.grid.Model();
    EXPECT_EQ(m.rows(), 8);
    EXPECT_EQ(m.cols(), 10);
    EXPECT_EQ(m.fixedRows(), 6);
    EXPECT_EQ(m.fixedCols(), 1);
    EXPECT_EQ(m.rowHeight(0), 0);
    EXPECT_EQ(m.rowHeight(1), 35);
    // cellArea is asked about a cell in the middle of the merge and must answer with the whole
    // merged block, here columns 1 to 9 of the title row.
    EXPECT_EQ(m.cellArea(1, 5), (GridArea{1, 1, 1, 9}));
    EXPECT_EQ(m.effectiveFont(1, 1), (GridFont{QStringLiteral("微软雅黑"), 13, true}));
    EXPECT_EQ(m.text(1, 1), QStringLiteral("新工程"));
    EXPECT_EQ(m.cellArea(2, 5), (GridArea{2, 4, 2, 6}));
    EXPECT_EQ(m.text(3, 7), QStringLiteral("造价员:"));
    EXPECT_EQ(m.text(4, 1), QStringLiteral("模式:"));
    EXPECT_EQ(m.cell(4, 1).alignment, 6);
    EXPECT_EQ(m.effectiveBackColor(5, 9), 0xD5D6DAu);
    EXPECT_EQ(m.text(5, 6), QStringLiteral("耗损"));
    EXPECT_EQ(m.cell(5, 6).alignment, 10);
    // This line has a blank between the colon and the sign, which the first build or profit
    // refresh replaces with a text without it.
    EXPECT_EQ(m.text(6, 1), QStringLiteral("主材类产品总价: ¥0.00 元"));
    EXPECT_EQ(m.cellArea(7, 3), (GridArea{7, 1, 7, 9}));
    EXPECT_EQ(m.rowHeight(7), 30);
    // The signature line is checked by its length alone, 111 characters in all, so a blank added
    // or dropped in it fails here.
    EXPECT_EQ(m.text(7, 1).size(), 5 + 27 + 6 + 52 + 3 + 7 + 1 + 4 + 1 + 4 + 1);
    const int widths[] = {0, 120, 190, 120, 70, 70, 70, 70, 70, 110};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(m.colWidth(c), widths[c]) << c;
}

TEST(MainListBuild, HiddenLossColumnStillCountsTheLoss) {
    ListOnGrid l(false);
    // The 70 of the hidden column goes to its neighbours, 20 each to columns 4, 5 and 7 and 10 to
    // column 8, so the widths still add up to 890 as in the full layout.
    const int widths[] = {0, 120, 190, 120, 90, 90, 0, 90, 80, 110};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(l.grid.GetColWidth(c), widths[c]) << c;
    l.list->BuildMainMaterialList(Budget({Construct(10, 0.05, 0, {Main("地砖", 0.25, 100)})}));
    // Hiding changes the width only: the 5% is still written to column 6, and 3 units still become
    // 3.15 and then 4.
    EXPECT_EQ(l.RowTexts(6), RowOf({"地砖", "M1", "B1", "块", "3.00", "5.00%", "4.00", "100.00", "¥400.00"}));
    // The build must not bring the hidden column back.
    EXPECT_EQ(l.grid.GetColWidth(6), 0);
}

TEST(MainListBuild, RebuildsLeaveNoRowsBehind) {
    ListOnGrid l;
    l.grid.Cell(1, 1).SetText(QStringLiteral("王宅"));
    std::vector<TableRow> rows = {Construct(1, 0, 0, {Main("甲", 1, 1), Main("乙", 1, 2)})};
    // Checks the whole grid after a build. An ASSERT in here leaves only the lambda, so the builds
    // after a failed check still run.
    auto expectList = [&](const std::vector<const char*>& names) {
        const int n = static_cast<int>(names.size());
        ASSERT_EQ(l.Rows(), 6 + n + 2);
        EXPECT_EQ(l.list->m_mainItemRows, n);
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(l.Text(6 + k, 1), QString::fromUtf8(names[static_cast<size_t>(k)]));
        EXPECT_TRUE(l.Text(6 + n, 1).startsWith(QStringLiteral("主材类产品总价:¥")));
        // The merge over columns 1 to 9 has to move with the total line; one left at an older row
        // would swallow the cells of an item.
        EXPECT_EQ(l.grid.Model().cellArea(6 + n, 2), (GridArea{6 + n, 1, 6 + n, 9}));
        EXPECT_TRUE(l.Text(7 + n, 1).startsWith(QStringLiteral("客户签字:")));
        EXPECT_EQ(l.Text(1, 1), QStringLiteral("王宅"));  // the header is the user's
    };
    // Budget() takes its rows by value, so `rows` is copied here and can be changed and built
    // again below.
    l.list->BuildMainMaterialList(Budget(rows));
    expectList({"甲", "乙"});
    l.list->BuildMainMaterialList(Budget(rows));
    expectList({"甲", "乙"});
    // 丙 and 丁 are new and go to the end, while 甲 keeps its first place and grows to 1 + 2 = 3
    // units.
    rows.push_back(Construct(2, 0, 0, {Main("丙", 1, 1), Main("丁", 1, 1), Main("甲", 1, 1)}));
    l.list->BuildMainMaterialList(Budget(rows));
    expectList({"甲", "乙", "丙", "丁"});
    EXPECT_EQ(l.Text(6, 5), QStringLiteral("3.00"));
    // Drops the first row, then 丙 and 丁 from the other, so the list shrinks from four items to one
    // and three old rows have to go.
    rows.erase(rows.begin());
    rows[0].construction.mainMaterials.removeFirst();
    rows[0].construction.mainMaterials.removeFirst();
    l.list->BuildMainMaterialList(Budget(rows));
    expectList({"甲"});
    l.list->BuildMainMaterialList(Budget({}));
    expectList({});
    EXPECT_EQ(l.Text(6, 1), Total("0.00"));
    // A fresh layout after a build forgets it.
    l.list->BuildMainMaterialList(Budget(rows));
    l.list->InitMainGrid();
    EXPECT_EQ(l.Rows(), 8);
    EXPECT_EQ(l.list->m_mainItemRows, 0);
    EXPECT_TRUE(l.list->m_mainSnapshot.empty());
    // A fresh layout starts with its own title, and expectList looks for this one.
    l.grid.Cell(1, 1).SetText(QStringLiteral("王宅"));
    l.list->BuildMainMaterialList(Budget(rows));
    expectList({"甲"});
}

TEST(MainListBuild, BuildPostsToThePageOnce) {
    ListOnGrid l;
    // Set to a pending operation first, so that the PENDING_NONE below can only come from the
    // build.
    l.data.m_pendingOperation = PENDING_OPEN_PROJECT;
    l.list->BuildMainMaterialList(Budget({Construct(1, 0, 0, {Main("甲", 1, 1)})}));
    EXPECT_EQ(l.data.m_pendingOperation, PENDING_NONE);
    EXPECT_TRUE(l.page.received.empty());  // posted: it arrives after the build has returned
    QCoreApplication::processEvents();
    ASSERT_EQ(l.page.received.size(), 1u);
    EXPECT_EQ(l.page.received[0].msg, WM_DETAIL_LIST_COMMAND);
    EXPECT_EQ(l.page.received[0].lParam, DETAIL_LIST_MAIN_BUILT);
    // The recorder has taken the snapshot a second time on the message; the size of 1 shows that
    // it replaces the earlier one instead of adding to it.
    EXPECT_EQ(l.list->m_mainSnapshot.size(), 1u);
}

TEST(MainListBuild, SnapshotReadsEitherCurrencySign) {
    struct Case {
        const char* shown;
        double amount;
    };
    const Case cases[] = {{"¥550.00", 550}, {"￥550.00", 550}, {"550.00", 550}, {"", 0}, {"¥", 0}};
    ListOnGrid l;
    // Each row gets its index as the material name, since equal names would merge into a single
    // item.
    std::vector<TableRow> rows;
    for (size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(Construct(1, 0, 0, {Main(QString::number(i), 1, 1)}));
    l.list->BuildMainMaterialList(Budget(std::move(rows)));
    for (size_t i = 0; i < std::size(cases); ++i)
        l.grid.Cell(6 + int(i), 9).SetText(QString::fromUtf8(cases[i].shown));
    // The loss is read back as the percent shown, 12.5, not as the fraction 0.125 that a budget
    // row would hold.
    l.grid.Cell(6, 6).SetText(QStringLiteral("12.50%"));
    // The cells were changed after the build had taken its snapshot, so it has to be taken again
    // by hand.
    l.list->TakeMainSnapshot();
    ASSERT_EQ(l.list->m_mainSnapshot.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(l.list->m_mainSnapshot[i].amount, cases[i].amount) << cases[i].shown;
    EXPECT_EQ(l.list->m_mainSnapshot[0].loss, 12.5);
    EXPECT_EQ(l.list->m_mainSnapshot[0].name, QStringLiteral("0"));
    // Three amounts of 550 and two empty ones: the shown total comes from the changed cells, not
    // from the prices of 1 in the budget.
    EXPECT_EQ(l.list->m_mainShownTotal, 1650.0);
}

// The user edits a cell through the grid's editor; only a committed change reaches the list.
bool EditCell(CGrid1& grid, int row, int col, const QString& text) {
    grid.SetCurrentCell(row, col);
    // A locked cell does not open the editor; the false returned here is what the read-only checks
    // below wait for.
    if (!grid.StartEdit(&text)) return false;
    grid.CommitEdit();
    return true;
}

TEST(MainListBuild, HeaderEditsMarkTheBudgetChanged) {
    ListOnGrid l;
    l.list->BuildMainMaterialList(Budget({Construct(1, 0, 0, {Main("甲", 1, 1)})}));
    // The build is followed by the lock, as when the page shows the list; the header cells stay
    // open to the user.
    SetBillItemCellsLocked(l.grid, BillKind::MainList, true);

    l.data.m_gridReady = 0;  // a rewrite in progress: the edit is the program's
    ASSERT_TRUE(EditCell(l.grid, 2, 1, QStringLiteral("项目地址:北路1号")));
    EXPECT_EQ(l.data.m_modified, 0);
    // The edit must leave the flag as it found it, or a rewrite in progress would end early.
    EXPECT_EQ(l.data.m_gridReady, 0);

    l.data.m_gridReady = 1;
    ASSERT_TRUE(EditCell(l.grid, 4, 1, QStringLiteral("模式:全包")));
    EXPECT_EQ(l.data.m_modified, 1);
    EXPECT_EQ(l.data.m_gridReady, 1);

    // Captions, item rows and the two foot lines are read-only while the list is shown.
    const int rows = l.Rows();
    // With one item there are 9 rows, so rows - 3 is item row 6 again, rows - 2 the total line and
    // rows - 1 the signature line.
    const std::pair<int, int> locked[] = {{5, 1},        {6, 1},        {6, 9},
                                          {rows - 3, 5}, {rows - 2, 1}, {rows - 1, 1}};
    for (const auto& [r, c] : locked)
        EXPECT_FALSE(EditCell(l.grid, r, c, QStringLiteral("x"))) << r << "," << c;
    EXPECT_EQ(l.Text(6, 1), QStringLiteral("甲"));
}

TEST(MainListBuild, HostileNumbersAndNamesBuildClean) {
    ListOnGrid l;
    const double big = std::numeric_limits<double>::max();
    const QString longName(10000, QChar(u'材'));
    // Products of the largest double overflow, and the NaN values sit once in a row's quantity and
    // once in its rates, usage and price. An empty name with empty model and brand is a key like
    // any other.
    std::vector<TableRow> rows = {
        Construct(big, big, big,
                  {Main("大", big, big), Main(longName, 1, 1), Main(QString(), 1, 1, QString(), QString())}),
        Construct(1, -0.5, -2, {Main("负", -3.5, -7), Main("零", 0, 0)}),
        Construct(1e-30, 1e30, 0, {Main("小", 1e-30, 1e30)}),
        Construct(std::nanf(""), 0, 0, {Main("非数", 1, 1)}),
        Construct(1, std::nanf(""), std::nanf(""), {Main("坏率", std::nanf(""), std::nanf(""))}),
    };
    // The names are all different, so nothing merges. Each item needs 1.5 units, shown as 2; 10%
    // loss makes 2.2, rounded up to 3, and 3 x 3.63 gives 10.89.
    TableRow many = Construct(1, 0.1, 0.1, {});
    for (int i = 0; i < 10000; ++i)
        many.construction.mainMaterials.push_back(Main(QString::number(i), 1.5, 3.3));
    rows.push_back(std::move(many));
    l.list->BuildMainMaterialList(Budget(std::move(rows)));
    const int n = l.list->m_mainItemRows;
    // The five short rows hold eight materials, of which seven are listed; the long row adds its
    // 10000.
    EXPECT_EQ(n, 3 + 2 + 1 + 1 + 10000);
    ASSERT_EQ(l.Rows(), 6 + n + 2);
    EXPECT_TRUE(std::isfinite(l.list->m_mainTotal));
    const QString total = l.Text(l.Rows() - 2, 1);
    EXPECT_TRUE(total.startsWith(QStringLiteral("主材类产品总价:¥"))) << total.toStdString();
    EXPECT_FALSE(total.contains(QStringLiteral("inf")) || total.contains(QStringLiteral("nan")));
    for (int r = 6; r < 6 + n; ++r) {
        // Columns 5 to 9 hold the numbers; the texts before them come straight from the budget.
        for (int c = 5; c <= 9; ++c) {
            const QString t = l.Text(r, c);
            // ASSERT stops at the first bad cell, where EXPECT could report some fifty thousand.
            ASSERT_FALSE(t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan")))
                << r << "," << c;
        }
    }
    // 1e39 is above the largest single-precision value, about 3.4e38, so the refresh has to cope
    // with a rate that may not fit.
    l.data.m_profitRate = QStringLiteral("1e39");
    l.list->RefreshMainTotalsForProfit();
    EXPECT_TRUE(std::isfinite(l.list->m_mainTotal));
    // From 10015 rows back to the 8 of an empty list: the size of an earlier build must leave no
    // trace.
    l.list->BuildMainMaterialList(Budget({}));
    EXPECT_EQ(l.Rows(), 8);
}

}  // namespace
}  // namespace main_list_test
