/*
 * Tests the budget table from single cells up to whole operation sequences. Most tests build a
 * BudgetPage, add rooms and items through it, do one thing and then call ExpectConsistent, which
 * compares both grids, the room subtotals, the project sums and the surcharge box with the rows.
 * The tests therefore assert only what is special to their case. Budget indices count rooms and
 * items together from 0; G() turns them into table rows, and the detailed bill shows the same row
 * three lines further down. One test drives BudgetTable without any grid.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <functional>

#include "core/WindowMessages.h"
#include "table/IMaterialListPricing.h"
#include "tests/table/BudgetFixture.h"
#include "tests/table/BudgetSequence.h"

namespace {

using namespace budget_test;
using namespace BudgetCol;

QString Text(BudgetPage& b, int index, int col) { return b.Table().Model().text(BudgetPage::G(index), col); }
// The bill's header is three rows taller than the table's, hence the offset of 3 between the two
// grids.
QString DetailText(BudgetPage& b, int index, int col) {
    return b.detail->Model().text(BudgetPage::G(index) + 3, col);
}

TEST(BudgetSequence, EveryStepKeepsGridsSumsAndTotalsInStep) {
    BudgetPage b;
    // Requantifying a room looks its items up here. With an empty library the second room's rows
    // would fall back to a quantity of 1 and the sequence's checks of 9.00 would fail.
    b.data.m_libraryItems = {Pipes(), Wires(), Tiles(), Doors()};
    for (const Step& step : Sequence()) {
        SCOPED_TRACE(step.what);
        step.act(b);
        step.check(b);
        ExpectConsistent(b);
        // A failed ASSERT inside ExpectConsistent leaves only its own helper function. Stopping
        // here keeps the later steps, which build on this state, from adding a trail of follow-up
        // failures.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// ---- placement and numbering ----------------------------------------------------------------

struct PlacementCase {
    const char* name;
    std::vector<const char*> kinds;  // trades of the room's rows, in order
    const char* newKind;
    int target;  // budget row index the add is aimed at
    int expectedIndex;
    int expectedNumber;
};

// GoogleTest picks this overload up when it prints a parameter, so a failure names the case
// instead of dumping the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public testing::TestWithParam<PlacementCase> {};

// Adds one item to a room with given trade runs and checks its index and its number in the run.
// The trades alone decide the place: the new item's project name matches none of the existing
// rows, yet it still joins a run of the same trade.
TEST_P(Placement, PutsTheRowAfterItsTradeRun) {
    const PlacementCase& c = GetParam();
    BudgetPage b;
    b.AddRoom(Room("客厅", 4, 4));
    for (const char* kind : c.kinds)
        b.AddItem(0, MakeItem("项", kind, QString("工程") + kind, {1, 0, 1, 0, 1, 0, 0}));
    // A second room with an item of its own follows, so an insert has rows below it to shift, and
    // a new row that landed in the wrong room would be noticed.
    b.AddRoom(Room("厨房", 2, 2));
    b.AddItem(b.Rows() - 1, MakeItem("厨房项", "水电", "水电工程", {1, 0, 1, 0, 1, 0, 0}));

    b.AddItem(c.target, MakeItem("新项", c.newKind, "新工程类", {2, 0, 2, 0, 2, 0, 0}));

    ASSERT_EQ(b.Row(c.expectedIndex).construction.name, "新项");
    EXPECT_EQ(Text(b, c.expectedIndex, kNumber), QString::number(c.expectedNumber));
    ExpectConsistent(b);
}

// Index 0 is the room, so items start at 1. With 水电, 水电, 泥工 in rows 1 to 3, a new 水电 item takes
// index 3 as number 3 and the 泥工 row moves to 4. A trade the room does not have yet goes to the
// room's end and starts at number 1, and a target above the first row counts as the first room.
INSTANTIATE_TEST_SUITE_P(
    Rooms, Placement,
    testing::Values(PlacementCase{"IntoRunBeforeNextTrade", {"水电", "泥工"}, "水电", 1, 2, 2},
                    PlacementCase{"NewTradeAtRoomEnd", {"水电", "泥工"}, "木工", 2, 3, 1},
                    PlacementCase{"TradeLetterCaseIgnored", {"Paint", "Wood"}, "PAINT", 0, 2, 2},
                    PlacementCase{"EndOfLongerRun", {"水电", "水电", "泥工"}, "水电", 3, 3, 3},
                    PlacementCase{"AboveTheTableMeansFirstRoom", {"水电"}, "水电", -3, 2, 2},
                    PlacementCase{"EmptyRoom", {}, "水电", 0, 1, 1}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(BudgetRows, TargetBelowTheTableGoesToTheLastRoom) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddRoom(Room("次卧", 3, 3));
    // Index 50 lies far below the two rooms; the item must still be added, as the last row of the
    // second room.
    b.AddItem(50, Pipes());
    ASSERT_EQ(b.Rows(), 3);
    EXPECT_EQ(b.Row(2).kind, "construct");
    EXPECT_EQ(b.Row(1).room.name, "次卧");
}

TEST(BudgetRows, DeletingTheFirstOfThreeRenumbersAndMergesTheRest) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    for (const char* name : {"甲", "乙", "丙"})
        b.AddItem(0, MakeItem(name, "水电", "水电工程", {1, 0, 0, 0, 1, 0, 0}));
    b.AddItem(0, Tiles());
    // The deleted row was the top of the run's merged project cell. The next row has to take over
    // the text, the lock and the start of the merge, and the numbers move up by one.
    b.DeleteAt(1);
    EXPECT_EQ(Text(b, 1, kName), "乙");
    EXPECT_EQ(Text(b, 1, kNumber), "1");
    EXPECT_EQ(Text(b, 2, kNumber), "2");
    EXPECT_EQ(Text(b, 1, kProject), "水电工程");
    // In the bill the shortened merge covers rows 7 and 8 only; the tiles below belong to another
    // trade and stay outside it.
    EXPECT_EQ(b.detail->Model().mergedAreaAt(BudgetPage::G(1) + 3, kProject),
              (GridArea{BudgetPage::G(1) + 3, kProject, BudgetPage::G(2) + 3, kProject}));
    EXPECT_TRUE(b.Table().Model().cell(BudgetPage::G(1), kProject).locked);
    ExpectConsistent(b);
}

TEST(BudgetRows, DeletingTheOnlyRowOfARoomLeavesAZeroSubtotal) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddRoom(Room("厨房", 2, 2));
    b.AddItem(0, Pipes());
    b.AddItem(2, Tiles());
    // The kitchen keeps its tiles, so the project total stays above zero while the first room's
    // subtotal has to drop to exactly 0.
    b.DeleteAt(1);
    EXPECT_EQ(Text(b, 0, kUnit), QStringLiteral("结算：¥0.00 "));
    EXPECT_EQ(DetailText(b, 0, kUnit), QStringLiteral("结算：¥0.00 "));
    EXPECT_EQ(b.Row(0).total, 0.0);
    ExpectConsistent(b);
}

TEST(BudgetRows, RowsThatCannotBeAddedChangeNothingButTheModifiedMark) {
    BudgetPage b;
    b.AddItem(0, Pipes());  // no room yet
    EXPECT_EQ(b.Rows(), 0);
    // Even an add that is turned away marks the budget as modified. Callers cannot take the mark
    // as proof that a row was added.
    EXPECT_EQ(b.data.m_modified, 1);
    EXPECT_EQ(b.data.m_gridReady, 1);

    b.AddRoom(Room("主卧", 3, 3));
    b.data.m_modified = 0;
    const int tableRows = b.Table().GetRows();
    const int detailRows = b.detail->GetRows();
    // The quantity is the factor times 9 m², so these two items come to 0 and -9. Neither may
    // leave a row in the table or in the bill, and the grids must be marked ready again
    // afterwards.
    b.AddItem(0, MakeItem("零", "水电", "水电工程", {1, 0, 0, 0, 1, 0, 0}, 0));  // quantity 0
    b.AddItem(0, MakeItem("负", "水电", "水电工程", {1, 0, 0, 0, 1, 0, 0}, -1));
    EXPECT_EQ(b.Rows(), 1);
    EXPECT_EQ(b.Table().GetRows(), tableRows);
    EXPECT_EQ(b.detail->GetRows(), detailRows);
    EXPECT_EQ(b.data.m_modified, 1);
    EXPECT_EQ(b.data.m_gridReady, 1);
    ExpectConsistent(b);
}

TEST(BudgetRows, HighlightsArePutBackWhenARowIsAdded) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    const int g = BudgetPage::G(1);
    const quint32 before = b.Table().Model().effectiveBackColor(g, kName);
    b.Table().Range(g, kProject, g, kOperation).SetBackColor(0xFBE8CB);
    // Each entry remembers the cell's position and the colour to put back. The test paints the row
    // and fills the list by hand, as it would stand after a row was highlighted.
    for (int col = kProject; col <= kOperation; ++col)
        b.page->m_highlightedCells.push_back({g, col, int(before)});

    // An item with quantity 0 adds no row, so the highlight has to survive this call; the 17
    // entries are the columns from project to operation.
    b.AddItem(0, MakeItem("零", "水电", "水电工程", {1, 0, 0, 0, 1, 0, 0}, 0));
    EXPECT_EQ(b.page->m_highlightedCells.size(), 17u) << "nothing added, nothing put back";
    EXPECT_EQ(b.Table().Model().effectiveBackColor(g, kName), 0xFBE8CBu);

    // The new row lands below the highlighted one, so row g still holds the same item when its old
    // colour is read back.
    b.AddItem(0, Tiles());
    EXPECT_TRUE(b.page->m_highlightedCells.empty());
    EXPECT_EQ(b.Table().Model().effectiveBackColor(g, kName), before);
}

// What a cell of a budget row looks like in one grid; the columns are given as a range.
struct CellLook {
    int col1;
    int col2;
    int alignment;  // -1: not checked
    bool wrap;
    bool locked;
};

// Checks a row against column ranges that share one look. The background is the effective one,
// since a cell may get its colour from somewhere other than itself.
void ExpectLooks(const GridModel& grid, int row, quint32 back, std::initializer_list<CellLook> looks,
                 const char* what) {
    for (const CellLook& l : looks) {
        for (int col = l.col1; col <= l.col2; ++col) {
            const GridCell& cell = grid.cell(row, col);
            if (l.alignment >= 0) {
                EXPECT_EQ(cell.alignment, l.alignment) << what << " col " << col;
            }
            EXPECT_EQ(cell.wrapText, l.wrap) << what << " col " << col;
            EXPECT_EQ(cell.locked, l.locked) << what << " col " << col;
            EXPECT_EQ(grid.effectiveBackColor(row, col), back) << what << " col " << col;
        }
    }
}

// Pins down alignment, wrapping, locks and background of an item row and a room row in both grids.
// The same row differs on purpose: an item's prices are locked in the table but open in the bill,
// while a room is largely open in the table and locked in the bill.
TEST(BudgetRows, RowLooksInBothGrids) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    const int room = BudgetPage::G(0);
    const int item = BudgetPage::G(1);
    const GridModel& table = b.Table().Model();
    const GridModel& detail = b.detail->Model();
    constexpr int C = GridAlign::kCentreMiddle, LT = GridAlign::kLeftTop, LM = GridAlign::kLeftMiddle,
                  R = GridAlign::kRightMiddle;

    // An item row: only the quantity is open in the table; texts wrap, numbers do not.
    ExpectLooks(table, item, 0xFFFFFF,
                {{kProject, kName, C, true, true},
                 {kDesc, kDesc, LT, true, true},
                 {kUnit, kUnit, C, true, true},
                 {kQuantity, kQuantity, C, false, false},
                 {kLoss, kLaborProfit, C, false, true},
                 {kMaterialSubtotal, kTotal, R, false, true},
                 {kOperation, kOperation, -1, false, false}},
                "table item");
    ExpectLooks(detail, item + 3, 0xFFFFFF,
                {{kProject, kNumber, C, true, true},
                 {kName, kName, C, true, false},
                 {kDesc, kDesc, LT, true, false},
                 {kUnit, kUnit, C, true, false},
                 {kQuantity, kLaborProfit, C, false, false},
                 {kMaterialSubtotal, kTotal, R, false, false}},
                "bill item");

    // A room row: grey, the subtotal locked in the table, the whole row locked in the bill.
    ExpectLooks(table, room, 0xEDEDED,
                {{kProject, kProject, C, false, false},
                 {kDesc, kDesc, LM, false, false},
                 {kUnit, kUnit, R, false, true},
                 {kQuantity, kTotal, -1, false, false},
                 {kOperation, kOperation, C, false, false}},
                "table room");
    ExpectLooks(detail, room + 3, 0xEDEDED,
                {{kProject, kProject, C, false, true},
                 {kDesc, kDesc, LM, false, true},
                 {kUnit, kUnit, R, false, true},
                 {kQuantity, kTotal, -1, false, true}},
                "bill room");
    // A room row has two merges in both grids: project to name for the room's name, and unit to
    // the last mirrored column for the subtotal. Asking at the far end of each proves its full
    // width.
    for (const GridModel* grid : {&table, &detail}) {
        const int g = grid == &table ? room : room + 3;
        EXPECT_EQ(grid->mergedAreaAt(g, kName), (GridArea{g, kProject, g, kName}));
        EXPECT_EQ(grid->mergedAreaAt(g, kTotal), (GridArea{g, kUnit, g, kLastMirrored}));
    }
}

TEST(BudgetRows, ScratchSourcesTakeTheScratchItem) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    // The current item is set to tiles as a decoy: if either source read it instead of the scratch
    // row, the name check below would fail.
    b.page->m_currentItem = Tiles();
    b.data.m_scratchRow.construction = Pipes();
    b.data.m_scratchRow.construction.num = 7.5;
    // The first call takes the scratch quantity of 7.5 as it stands; the second works it out anew
    // from the 3 x 3 room and gets 9. Both are the same trade, so the second row follows the first
    // at index 2.
    b.page->AddItemRow(BudgetPage::G(0), ADD_ROW_KEEP_QUANTITY);
    b.page->AddItemRow(BudgetPage::G(0), ADD_ROW_FROM_SCRATCH);
    ASSERT_EQ(b.Rows(), 3);
    EXPECT_EQ(b.Row(1).construction.name, "水管安装");
    EXPECT_DOUBLE_EQ(b.Row(1).construction.num, 7.5) << "kept";
    EXPECT_DOUBLE_EQ(b.Row(2).construction.num, 9.0) << "computed from the room";
    ExpectConsistent(b);
}

TEST(BudgetRows, SelectedRowsOutsideTheTableChangeNothing) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    const double total = b.data.m_projectTotal;
    // Rows -5, 0 and 2 lie above the first budget row, which is grid row 3. G(2) is the add row
    // just below the last item, and 999 is past the end.
    for (int g : {-5, 0, 2, BudgetPage::G(2), 999}) {
        b.page->m_selectedGridRow = g;
        b.page->DeleteRow();
        b.page->RefreshSelectedRow();
    }
    b.page->m_selectedGridRow = BudgetPage::G(0);  // a room is not re-rendered as an item
    b.page->RefreshSelectedRow();
    EXPECT_EQ(b.Rows(), 2);
    EXPECT_EQ(b.data.m_projectTotal, total);
    // No question was asked either: a selection that hits no row must be dropped before the prompt
    // for deleting a room.
    EXPECT_TRUE(b.prompts.empty());
    ExpectConsistent(b);
}

TEST(BudgetRows, RefreshShowsTheReplacedItemAndMovesItsMoney) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    b.AddItem(0, Tiles());
    ConstructionItem replaced = Wires();
    replaced.num = 4;  // the sync keeps the row's own quantity, cut to a whole number
    // The item is swapped behind the page's back, so the row's stored money still belongs to the
    // pipes. The refresh must take that money out of the sums and put the new amounts in, which
    // ExpectConsistent then verifies.
    b.page->m_rows[1].construction = replaced;
    b.page->m_selectedGridRow = BudgetPage::G(1);
    b.page->RefreshSelectedRow();
    EXPECT_EQ(Text(b, 1, kName), "电线布设");
    EXPECT_EQ(DetailText(b, 1, kQuantity), "4.00");
    ExpectConsistent(b);
}

struct PromptCase {
    int answer;
    bool deleted;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class RoomDeletionPrompt : public testing::TestWithParam<PromptCase> {};

// Deleting a room with items asks exactly once, and only the answer 1 goes through. The building
// area moves with it: 9 + 4 = 13 m² before, 4 after the first room and its item are gone.
TEST_P(RoomDeletionPrompt, OnlyOkDeletes) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    b.AddRoom(Room("厨房", 2, 2));
    b.AddItem(2, Tiles());
    b.promptAnswer = GetParam().answer;
    b.DeleteAt(0);
    ASSERT_EQ(b.prompts.size(), 1u);
    EXPECT_EQ(b.prompts[0].kind, 3);
    EXPECT_EQ(b.prompts[0].buttons, 7);
    EXPECT_EQ(b.Rows(), GetParam().deleted ? 2 : 4);
    EXPECT_DOUBLE_EQ(b.data.m_buildingArea, GetParam().deleted ? 4.0 : 13.0);
    ExpectConsistent(b);
}

INSTANTIATE_TEST_SUITE_P(Answers, RoomDeletionPrompt,
                         testing::Values(PromptCase{1, true}, PromptCase{2, false}, PromptCase{7, false},
                                         PromptCase{0, false}));

TEST(BudgetRows, DeletingTheLastRoomWithTheSurchargeBringsTheTotalToZero) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    // The surcharge must be in the total before the delete, or the zero checked below would prove
    // nothing about taking it out again.
    ASSERT_TRUE(b.page->m_hardwareChecked);
    b.DeleteAt(0);
    EXPECT_EQ(b.data.m_projectTotal, 0.0);
    EXPECT_FALSE(b.page->HardwareCheck()->isChecked());
    EXPECT_EQ(b.Table().Model().text(0, kMaterialSubtotal), QStringLiteral("总价：0.00元"));
    ExpectConsistent(b);
}

// BudgetTable does its sums without a page or grids, so every call here goes to it directly. Rows
// are still addressed by grid row, which is why the targets use kFirstRow although there is no
// grid.
TEST(BudgetRows, WithoutGridsTheBudgetStillKeepsItsSums) {
    CAppData data;
    BudgetTable budget(data);
    budget.AddEditedRoom(MeasuredRoom("主卧", 3, 3, 2.8, 0));
    budget.m_currentItem = Pipes();
    budget.AddItemRow(BudgetTable::kFirstRow, 1);
    budget.m_currentItem = Tiles();
    budget.AddItemRow(BudgetTable::kFirstRow, 1);
    ASSERT_EQ(budget.RowCount(), 3);
    const double rows = budget.m_rows[1].total + budget.m_rows[2].total;
    EXPECT_DOUBLE_EQ(budget.m_rows[0].total, rows);
    // The surcharge belongs to the project only; the room's subtotal above is the bare sum of its
    // two rows.
    EXPECT_DOUBLE_EQ(data.m_projectTotal, rows + kHardwareSurcharge);
    EXPECT_EQ(budget.m_summaryText, FormatPageSummary(data.m_projectTotal / 9, 9));
    budget.m_selectedGridRow = BudgetTable::kFirstRow;
    // The selected row is the room, so its two items go with it, and the surcharge and the box
    // have to follow without any check box to click.
    budget.DeleteRow();
    EXPECT_EQ(budget.RowCount(), 0);
    EXPECT_EQ(data.m_projectTotal, 0.0);
    EXPECT_FALSE(budget.m_hardwareChecked);
}

// ---- rooms and the house summary ------------------------------------------------------------

TEST(HouseSummary, CountsRoomsByNameAndDropsDecimalsOnRemoval) {
    BudgetPage b;
    b.page->UpdateHouseSummary(-1, false);
    EXPECT_EQ(b.data.m_projectTitle, QStringLiteral("新工程(总面积:0.00平米)"));
    // Rooms without area are still counted by kind; the area text simply stays at 0.00.
    b.AddRoom(Room("主卧", 0, 0));
    b.AddRoom(Room("卫生间", 0, 0));
    EXPECT_EQ(b.data.m_houseSummary, QStringLiteral("(总面积:0.00平米(1室1卫))"));
    EXPECT_EQ(b.Table().Model().text(0, kProject), QStringLiteral("新工程(总面积:0.00平米(1室1卫))"));
    b.AddRoom(Room("餐厅", 2.25, 2));
    b.AddRoom(Room("书房", 1, 1));
    // The study adds its 1 m² to the area, 4.5 + 1 = 5.5, but has no kind of its own in the
    // counts.
    EXPECT_EQ(b.data.m_houseSummary, QStringLiteral("(总面积:5.50平米(1室1厅1卫))"));
    b.DeleteAt(0);
    // With the bedroom gone its count disappears from the text, and the unchanged 5.5 m² is now
    // written without decimals, rounded to 6.
    EXPECT_EQ(b.data.m_houseSummary, QStringLiteral("(总面积:6平米(1厅1卫))"));
}

struct KindCase {
    const char* name;
    RoomKind kind;
};

// The last two names contain the words of two kinds each. The living room wins over the bedroom
// and the kitchen over the balcony, so changing the order in which the words are tried would
// change the counts in the title.
TEST(HouseSummary, FirstMatchingWordDecidesTheKind) {
    const KindCase cases[] = {{"客厅", RoomKind::LivingRoom},   {"主卫生间", RoomKind::Bathroom},
                              {"厨房", RoomKind::Kitchen},      {"次卧", RoomKind::Bedroom},
                              {"阳台", RoomKind::Balcony},      {"书房", RoomKind::Other},
                              {"卧室厅", RoomKind::LivingRoom}, {"厨房阳台", RoomKind::Kitchen}};
    for (const KindCase& c : cases) EXPECT_EQ(RoomKindOfName(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST(HouseSummary, RoomRowsShowAreaLabelAndLockTheirBillRow) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 3.5, 4));
    EXPECT_EQ(DetailText(b, 0, kDesc), QStringLiteral("面积:14.00平米"));
    EXPECT_EQ(DetailText(b, 0, kProject), QStringLiteral("主卧"));
    EXPECT_EQ(b.Table().GetRowHeight(BudgetPage::G(0)), 30);
    EXPECT_EQ(b.detail->GetRowHeight(BudgetPage::G(0) + 3), 25);
    EXPECT_TRUE(b.detail->Model().cell(BudgetPage::G(0) + 3, kName).locked);
    EXPECT_TRUE(b.Table().Model().cell(BudgetPage::G(0), kUnit).locked);
    // Room rows have a delete image of their own; item rows use "del", or another image while
    // highlighted.
    EXPECT_EQ(b.Table().Model().cell(BudgetPage::G(0), kOperation).imageKey(), QStringLiteral("del_Dark"));
    ExpectConsistent(b);
}

// ---- pricing -----------------------------------------------------------------------------------

TEST(Pricing, SurchargeJoinsTotalAndPricePerSquareMetre) {
    BudgetPage b;
    b.AddRoom(Room("客厅", 8, 10));
    b.AddItem(0, MakeItem("人工", "杂项", "杂项工程", {0, 0, 0, 0, 12.5, 0, 0}));
    ASSERT_DOUBLE_EQ(b.Row(1).total, 1000.0);
    EXPECT_EQ(b.Table().Model().text(0, kMaterialSubtotal), QStringLiteral("总价：1371.88元"));
    EXPECT_EQ(b.detail->Model().text(DetailPriceRow(2), kProject),
              QStringLiteral("每平方米价格: ¥17.15 元 "));
    EXPECT_EQ(b.page->SummaryLabel()->text(), QStringLiteral("(综合单价 :¥17.15元/平米，面积:80.00平米)"));
    // The item has no material price, so the 371.88 of material in this line is the surcharge
    // alone.
    EXPECT_EQ(b.detail->Model().text(DetailTotalRow(2), kProject),
              QStringLiteral("工程总价: ¥1371.88 元=材料(含五金工具耗材、包装损耗)371.88元 + 人工1000.00元"));
    EXPECT_EQ(Text(b, 0, kUnit), QStringLiteral("结算：¥1000.00 ")) << "the surcharge is in no room";
}

TEST(Pricing, TheBoxFollowsTheRowsAndIgnoresFloatResidue) {
    BudgetPage b;
    // At start-up the main window ticks the box of the empty table once.
    b.page->HardwareCheck()->click();
    EXPECT_FALSE(b.page->HardwareCheck()->isChecked());
    EXPECT_EQ(b.data.m_projectTotal, 0.0);

    b.AddRoom(Room("主卧", 3.3, 2.7));
    // Twelve rows of awkward fractions are added and then taken away one at a time, which can
    // leave a tiny rest in the running sums. The box and the total have to treat that rest as
    // zero.
    for (int i = 0; i < 12; ++i)
        b.AddItem(0, MakeItem("项", "漆", "油漆工程", {0.1, 0.3, 0.7, 0.1, 1.1, 0.3, 0.07}));
    EXPECT_TRUE(b.page->HardwareCheck()->isChecked());
    while (b.Rows() > 1) b.DeleteAt(b.Rows() - 1);
    EXPECT_FALSE(b.page->HardwareCheck()->isChecked());
    EXPECT_EQ(b.data.m_projectTotal, 0.0);
    // A small negative rest would otherwise be printed with a minus sign in the bill's total line.
    EXPECT_FALSE(b.detail->Model().text(DetailTotalRow(1), kProject).contains("-0.00"));
    // The box must come back with the first priced row, so the clearing above may not leave it
    // stuck in the unticked state.
    b.AddItem(0, Pipes());
    EXPECT_TRUE(b.page->HardwareCheck()->isChecked());
    ExpectConsistent(b);
}

// A room of 0 m² would give a quantity of 0, and an ordinary item would not be added at all. The
// custom item still gets its row, which puts money in the budget with no area to divide it by, and
// the price must then read 0.00.
TEST(Pricing, WithoutFloorAreaThePriceIsZero) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 0, 0));
    b.AddItem(0, MakeItem("自定义项", "杂项", "杂项工程", {10, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(b.Rows(), 2) << "custom items count once";
    EXPECT_EQ(b.detail->Model().text(DetailPriceRow(2), kProject), QStringLiteral("每平方米价格: ¥0.00 元 "));
    ExpectConsistent(b);
}

struct EditCase {
    const char* name;
    int col;
    const char* typed;
    const char* shown;
    std::function<void(const ConstructionItem&)> check;
    const char* refused = nullptr;  // why the cell refused the text, shown under it
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class CellEdit : public testing::TestWithParam<EditCase> {};

// One room of 4 m² with one item: main 100 at 20 %, aux 10 at 10 %, labour 30 at 10 %, loss 5 %.
TEST_P(CellEdit, StoresTheValueShowsItInBothGridsAndReprices) {
    const EditCase& c = GetParam();
    BudgetPage b;
    b.AddRoom(Room("主卧", 2, 2));
    b.AddItem(0, MakeItem("铺砖", "泥工", "泥工工程", {100, 0.2, 10, 0.1, 30, 0.1, 0.05}));
    // Both flags are cleared because the set-up above has its own effect on them; what is read
    // later comes from the edit alone.
    b.data.m_listsDirty = 0;
    b.data.m_modified = 0;
    const QString money = Text(b, 1, kTotal);
    b.Edit(1, c.col, QString::fromUtf8(c.typed));
    EXPECT_EQ(Text(b, 1, c.col), QString::fromUtf8(c.shown));
    EXPECT_EQ(DetailText(b, 1, c.col), QString::fromUtf8(c.shown));
    c.check(b.Row(1).construction);
    // The lists are marked dirty after any edit, a refused one included, while the modified mark
    // stays clear when the text is refused.
    EXPECT_EQ(b.data.m_listsDirty, 1);
    const QLabel* reason = b.page->CellReason();
    if (c.refused) {
        EXPECT_FALSE(reason->isHidden());
        EXPECT_EQ(reason->text(), QString::fromUtf8(c.refused));
        EXPECT_EQ(Text(b, 1, kTotal), money);
        EXPECT_EQ(b.data.m_modified, 0);
    } else {
        EXPECT_TRUE(reason->isHidden());
    }
    ExpectConsistent(b);
}

// The shown text and the stored value often differ, so each case gives both. Prices are shown with
// their profit: labour 30 at 10 % appears as 33.00, and a refused or emptied cell goes back to
// that figure. A number typed into a profit column is shown there, but the stored rate stays as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Columns, CellEdit,
    testing::Values(EditCase{"MainPriceDropsItsProfit", kMain, "120", "120.00",
                             [](const ConstructionItem& c) {
                                 // The typed 120 equals what the cell showed before, 100 plus 20
                                 // %. It is still stored as a price of 120 with no profit, because
                                 // keeping the rate would show 144.00.
                                 EXPECT_EQ(c.main, 120.0);
                                 EXPECT_EQ(c.profit, 0.0);
                             }},
                    EditCase{"AuxPriceDropsItsProfit", kAux, "15", "15.00",
                             [](const ConstructionItem& c) {
                                 EXPECT_EQ(c.auxiliary, 15.0);
                                 EXPECT_EQ(c.auxprofit, 0.0);
                             }},
                    EditCase{"LabourPriceDropsItsProfit", kLabor, "45.5", "45.50",
                             [](const ConstructionItem& c) {
                                 EXPECT_EQ(c.laborcost, 45.5);
                                 // With the old 10 % kept, the cell would show 50.05 instead of
                                 // the typed 45.50.
                                 EXPECT_EQ(c.laborprofit, 0.0);
                             }},
                    EditCase{"LossIsAPercentage", kLoss, "5", "5.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.loss, 0.05); }},
                    EditCase{"LossTakesAPercentSign", kLoss, " 7% ", "7.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.loss, 0.07); }},
                    EditCase{"TooLargeIsRefused", kQuantity, "150000", "4.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.num, 4.0); },
                             "工程量应为0到99999之间的数字"},
                    EditCase{"NegativeLossIsRefused", kLoss, "-5", "5.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.loss, 0.05); },
                             "损耗应为0到99999之间的百分数，如输入5表示5%"},
                    EditCase{"NotANumberIsRefused", kQuantity, "abc", "4.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.num, 4.0); },
                             "工程量应为0到99999之间的数字"},
                    EditCase{"NumberWithTextIsRefused", kQuantity, " 3.5平米 ", "4.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.num, 4.0); },
                             "工程量应为0到99999之间的数字"},
                    EditCase{"PriceTooLargeIsRefused", kLabor, "123456", "33.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.laborcost, 30.0); },
                             "人工单价应为0到99999之间的数字"},
                    EditCase{"PercentSignInAPriceIsRefused", kMain, "5%", "120.00",
                             [](const ConstructionItem& c) {
                                 // A percent sign is accepted for a loss but not for a price; both
                                 // parts of the old price survive, and the cell returns to 120.00.
                                 EXPECT_EQ(c.main, 100.0);
                                 EXPECT_DOUBLE_EQ(c.profit, 0.2);
                             },
                             "主料单价应为0到99999之间的数字"},
                    EditCase{"ProfitColumnRefusesText", kLaborProfit, "abc", "10.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.laborprofit, 0.1); },
                             "利润应为0到99999之间的百分数，如输入5表示5%"},
                    EditCase{"ProfitColumnOnlyShows", kMainProfit, "30", "30.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.profit, 0.2); }},
                    EditCase{"EmptiedQuantityComesBack", kQuantity, "  ", "4.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.num, 4.0); }},
                    EditCase{"EmptiedPriceComesBack", kMain, "", "120.00",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.main, 100.0); }},
                    EditCase{"EmptiedProfitShowsTheRate", kLaborProfit, "", "10.00%",
                             [](const ConstructionItem& c) { EXPECT_DOUBLE_EQ(c.laborprofit, 0.1); }},
                    EditCase{"NameIsTrimmed", kName, "  地砖  ", "地砖",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.name, "地砖"); }},
                    EditCase{"EmptiedNameComesBack", kName, "", "铺砖",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.name, "铺砖"); }},
                    EditCase{"Description", kDesc, "新说明", "新说明",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.desc, "新说明"); }},
                    EditCase{"Unit", kUnit, "项", "项",
                             [](const ConstructionItem& c) { EXPECT_EQ(c.unit, "项"); }}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(Pricing, EmptyingAQuantityLeavesTheMoneyAlone) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 2, 2));
    b.AddItem(0, Tiles());
    const double total = b.data.m_projectTotal;
    const QString money = Text(b, 1, kTotal);
    b.Edit(1, kQuantity, "");
    // The comparison is exact on purpose: an emptied cell should not even take the money out and
    // add it back, as that could change the last digits.
    EXPECT_EQ(b.data.m_projectTotal, total);
    EXPECT_EQ(Text(b, 1, kTotal), money);
}

TEST(Pricing, EditsOutsideTheRowsOrWhileRewritingChangeNothing) {
    BudgetPage b;
    b.AddRoom(Room("主卧", 2, 2));
    b.AddItem(0, Tiles());
    const TableRow before = b.Row(1);
    struct Case {
        int row;
        int col;
        int ready;
    };
    // The first case has a valid cell but grids that are not ready, as while they are being
    // rewritten. The others miss by column or by row: the operation and project columns, a room
    // row, a heading row, negative positions, and a row past the end.
    const Case cases[] = {{BudgetPage::G(1), kQuantity, 0},
                          {BudgetPage::G(1), kOperation, 1},
                          {BudgetPage::G(0), kQuantity, 1},
                          {1, kQuantity, 1},
                          {-1, kQuantity, 1},
                          {BudgetPage::G(1), -1, 1},
                          {BudgetPage::G(9), kQuantity, 1},
                          {BudgetPage::G(1), kProject, 1}};
    for (const Case& c : cases) {
        // The 9 is put into the cell without telling the page. If the call below took the edit
        // after all, the stored quantity would change from 4 to 9.
        b.Table().Cell(BudgetPage::G(1), kQuantity).SetText("9");
        b.data.m_gridReady = c.ready;
        b.data.m_listsDirty = 0;
        b.page->OnGridCellEdited(c.row, c.col);
        EXPECT_EQ(b.data.m_listsDirty, 1) << c.row << "," << c.col;
        EXPECT_EQ(b.Row(1).construction.num, before.construction.num) << c.row << "," << c.col;
    }
    // The planted 9 was never stored, so the cell has to show the row's own quantity again before
    // the grids are compared with the rows.
    b.Table().Cell(BudgetPage::G(1), kQuantity).SetText(FormatAmount(before.construction.num));
    b.data.m_gridReady = 1;
    ExpectConsistent(b);
}

// Records which list totals were refreshed and in what order, in place of the real material lists.
// The page gets a plain pointer to it, so the test keeps the object alive.
class FakeListPricing : public IMaterialListPricing {
public:
    void RefreshMainTotalsForProfit() override { calls.push_back("main"); }
    void RefreshAuxTotalsForProfit() override { calls.push_back("aux"); }
    std::vector<std::string> calls;
};

TEST(Pricing, ProfitOverrideRepricesRowsSummaryAndLists) {
    BudgetPage b;
    FakeListPricing lists;
    b.page->SetMaterialListPricing(&lists);
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Pipes());
    b.AddItem(0, Tiles());
    b.AddRoom(Room("厨房", 2, 2));
    b.AddItem(3, Doors());

    b.page->ApplyProfitOverride();  // no rate set: rates stay, money is recomputed
    EXPECT_DOUBLE_EQ(b.Row(1).construction.profit, 0.2);
    // One pass of the override refreshes the main list first and the auxiliary list second, even
    // when no rate is set.
    EXPECT_EQ(lists.calls, (std::vector<std::string>{"main", "aux"}));

    b.data.m_profitRate = QStringLiteral("10");
    b.data.m_profitRateSet = true;
    // This time the override comes in as a window message instead of a direct call, so the page's
    // command handling is covered as well.
    SendMessage(b.page.get(), WM_TABLE_COMMAND, 0, TABLE_CMD_APPLY_PROFIT);
    double labor = 0;
    // Indices 0 and 3 are the two rooms and have no rates; the items are at 1, 2 and 4.
    for (int i : {1, 2, 4}) {
        const ConstructionItem& c = b.Row(i).construction;
        EXPECT_DOUBLE_EQ(c.profit, 0.1);
        EXPECT_DOUBLE_EQ(c.auxprofit, 0.1);
        EXPECT_DOUBLE_EQ(c.laborprofit, 0.1);
        // The labour cell shows the price with the new profit on it, so 18 for the pipes becomes
        // 19.80.
        EXPECT_EQ(Text(b, i, kLabor), FormatAmount(c.laborcost * 1.1));
        labor += b.Row(i).laborSubtotal;
    }
    EXPECT_NEAR(b.data.m_laborTotal, labor, 0.01);
    EXPECT_TRUE(b.detail->Model()
                    .text(DetailTotalRow(5), kProject)
                    .endsWith("人工" + FormatAmount(b.data.m_laborTotal) + "元"));
    // Two passes with two refreshes each: the message reached the lists exactly once.
    EXPECT_EQ(lists.calls.size(), 4u);
    ExpectConsistent(b);

    b.AddItem(0, Wires());
    // The wires come with an auxiliary profit of 0, so 0.1 can only stem from the override. They
    // join the pipes' run, which puts them at index 2.
    EXPECT_DOUBLE_EQ(b.Row(2).construction.auxprofit, 0.1) << "new rows take the override";
    ExpectConsistent(b);
}

TEST(Pricing, RequantifyingKeepsOldQuantitiesTheEngineCannotReplace) {
    BudgetPage b;
    const LibraryItem shrinking = MakeItem("找平", "泥工", "泥工工程", {5, 0, 0, 0, 5, 0, 0}, -1);
    LibraryItem asAdded = shrinking;
    // The row is added with a factor of 1 and so gets 9, while the library entry of the same name
    // keeps -1. Only the later requantifying meets the negative formula.
    asAdded.currentAmount.Area = 1;
    b.data.m_libraryItems = {Tiles(), shrinking};
    b.AddRoom(Room("主卧", 3, 3));
    b.AddItem(0, Tiles());
    b.AddItem(0, asAdded);
    b.AddItem(0, MakeItem("不在库中", "木工", "木工工程", {5, 0, 0, 0, 5, 0, 0}));
    // The room grows from 9 to 20 m². The tiles follow to 20, the library formula of the second
    // item gives -20 and is turned down, and the third is found in no library entry.
    ChangeRoomMeasures(b, 0, 4, 5);
    EXPECT_EQ(b.Row(1).construction.num, 20.0);
    EXPECT_EQ(b.Row(2).construction.num, 9.0) << "a negative result keeps the quantity";
    EXPECT_EQ(b.Row(3).construction.num, 1.0) << "an item missing from the library counts once";
    ExpectConsistent(b);
}

// ---- texts -------------------------------------------------------------------------------------

TEST(BudgetTexts, TwoDecimalsWithoutNegativeZero) {
    struct Case {
        QString shown;
        const char* expected;
    };
    const Case cases[] = {
        {FormatAmount(-0.001), "0.00"},
        {FormatMoney(-0.004), "¥0.00"},
        {FormatAmount(-0.006), "-0.01"},
        {FormatRate(0.05), "5.00%"},
        {FormatRoomSubtotal(12.345), "结算：¥12.35 "},
        {FormatProjectTotal(1371.88), "总价：1371.88元"},
        {FormatPageSummary(0, 0), "(综合单价 :¥0.00元/平米，面积:0.00平米)"},
        {HouseSummaryText(12.4, RoomCounts{}, 0), "(总面积:12平米)"},
        {HouseSummaryText(80, RoomCounts{2, 1, 1, 1, 1}, 2), "(总面积:80.00平米(2室1厅1厨1卫1阳台))"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, QString::fromUtf8(c.expected));
}

}  // namespace
