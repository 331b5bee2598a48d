/*
 * Fills CGrid1 grids with "r,c" texts and locked cells, runs one of two functions on them and
 * compares every cell afterwards. Because each cell's starting text names its own position, a
 * stray write shows up as a wrong text and a stray unlock as a wrong lock. The parameter structs
 * carry the grid size with the areas or texts expected to change, and everything outside those
 * must be as MakeGrid left it. Sizes smaller than a normal bill check that cells the grid lacks
 * are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "grid/CGrid1.h"
#include "table/BillHeaderCells.h"

// The title and header cells written back into the bills, and the cells unlocked when a list is
// shown, on bills of several sizes: exactly the expected cells change, none else.

namespace {

// A grid of `rows` x `cols` whose cells read "r,c" and are all locked.
void MakeGrid(CGrid1& grid, int rows, int cols) {
    // The size must be set first, as the loops below write cells up to rows - 1 and cols - 1.
    grid.SetCols(cols);
    grid.SetRows(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.Cell(r, c).SetText(QStringLiteral("%1,%2").arg(r).arg(c));
            grid.Cell(r, c).SetLocked(true);
        }
    }
}

// Brace lists in the cases give rows first: {9, 17} is 9 rows of 17 columns.
struct Size {
    int rows;
    int cols;
};

}  // namespace

// ---- unlocking ----------------------------------------------------------------------------------

struct UnlockCase {
    // Becomes part of the test's name in Google Test, so it must be unique in its suite and hold
    // only letters, digits and underscores.
    const char* name;
    BillKind kind;
    Size size;
    // Areas read top row, left column, bottom row, right column, both ends included: {4, 1, 5, 16}
    // covers rows 4 and 5 from column 1 to 16.
    std::vector<GridArea> unlocked;
};

class UnlockBillCellsCases : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockBillCellsCases, OnlyItemRowsAndFootLinesBecomeEditable) {
    const UnlockCase& c = GetParam();
    CGrid1 detail;
    CGrid1 aux;
    CGrid1 main;
    // Only the grid under test is filled; the other two are passed to UnlockBillCells just as
    // constructed.
    CGrid1& grid = c.kind == BillKind::DetailBill ? detail : c.kind == BillKind::AuxList ? aux : main;
    MakeGrid(grid, c.size.rows, c.size.cols);

    UnlockBillCells(detail, aux, main);

    for (int r = 0; r < c.size.rows; ++r) {
        for (int col = 0; col < c.size.cols; ++col) {
            const bool expected = std::any_of(c.unlocked.begin(), c.unlocked.end(),
                                              [&](const GridArea& a) { return a.contains(r, col); });
            // Compares in both directions: a cell in an expected area must be unlocked, and one
            // outside them must still be locked.
            EXPECT_EQ(grid.Model().cell(r, col).locked, !expected) << r << "," << col;
            EXPECT_EQ(grid.Model().text(r, col), QStringLiteral("%1,%2").arg(r).arg(col));
        }
    }
}

// The last rows are foot lines, unlocked in column 1 only: three in the detailed bill and
// auxiliary list, two in the main list. With 12 rows the detailed bill's foot is rows 9 to 11, so
// its item area runs from 4 to 8; the main list's foot is 10 and 11, its item area 5 to 9.
INSTANTIATE_TEST_SUITE_P(
    Bills, UnlockBillCellsCases,
    ::testing::Values(
        UnlockCase{"emptyDetailBill", BillKind::DetailBill, {9, 17}, {{4, 1, 5, 16}, {6, 1, 8, 1}}},
        UnlockCase{"detailBillWithItems", BillKind::DetailBill, {12, 17}, {{4, 1, 8, 16}, {9, 1, 11, 1}}},
        UnlockCase{"emptyAuxList", BillKind::AuxList, {9, 10}, {{4, 1, 5, 9}, {6, 1, 8, 1}}},
        UnlockCase{"auxListWithItems", BillKind::AuxList, {20, 10}, {{4, 1, 16, 9}, {17, 1, 19, 1}}},
        UnlockCase{"emptyMainList", BillKind::MainList, {8, 10}, {{5, 1, 5, 9}, {6, 1, 7, 1}}},
        UnlockCase{"mainListWithItems", BillKind::MainList, {12, 10}, {{5, 1, 9, 9}, {10, 1, 11, 1}}},
        // Shorter than header and foot rows together: the cells above the item rows keep their
        // locks, and nothing is written outside the grid.
        UnlockCase{"detailBillOfHeaderRowsOnly", BillKind::DetailBill, {6, 17}, {{4, 1, 5, 1}}},
        UnlockCase{"mainListShorterThanItsHeader", BillKind::MainList, {4, 10}, {}},
        UnlockCase{"tinyAuxList", BillKind::AuxList, {3, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- title and header labels --------------------------------------------------------------------

struct ResetCase {
    const char* name;
    Size aux;
    Size main;
    Size detail;
    // (row, col) -> text of the cells written, for the auxiliary list, main list and detailed bill.
    std::map<std::pair<int, int>, const char*> auxCells;
    std::map<std::pair<int, int>, const char*> mainCells;
    std::map<std::pair<int, int>, const char*> detailCells;
};

namespace {

const std::map<std::pair<int, int>, const char*> kListCells{
    {{1, 1}, "新工程"},    {{2, 1}, "项目地址:"}, {{2, 4}, "居室户型:"}, {{2, 7}, "设计师:"},
    {{3, 1}, "客户姓名:"}, {{3, 4}, "建筑面积:"}, {{3, 7}, "造价员:"},
};
const std::map<std::pair<int, int>, const char*> kDetailCells{
    {{1, 1}, "新工程"},    {{2, 1}, "项目地址:"}, {{2, 5}, "居室户型:"}, {{2, 12}, "设计师:"},
    {{3, 1}, "客户姓名:"}, {{3, 5}, "建筑面积:"}, {{3, 12}, "造价员:"},
};

// A cell not in `written` must still read "r,c", and written cells must stay locked too.
void ExpectOnlyCellsWritten(const CGrid1& grid, const std::map<std::pair<int, int>, const char*>& written) {
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetCols(); ++c) {
            const auto it = written.find({r, c});
            const QString expected =
                it == written.end() ? QStringLiteral("%1,%2").arg(r).arg(c) : QString::fromUtf8(it->second);
            EXPECT_EQ(grid.Model().text(r, c), expected) << r << "," << c;
            EXPECT_TRUE(grid.Model().cell(r, c).locked);
        }
    }
}

}  // namespace

class ResetBillTitleCellsCases : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetBillTitleCellsCases, TitleAndSixLabelsAreWrittenWhereTheGridHasThem) {
    const ResetCase& c = GetParam();
    CGrid1 aux;
    CGrid1 main;
    CGrid1 detail;
    MakeGrid(aux, c.aux.rows, c.aux.cols);
    MakeGrid(main, c.main.rows, c.main.cols);
    MakeGrid(detail, c.detail.rows, c.detail.cols);

    // The order here is aux, main, detail, while UnlockBillCells takes detail, aux, main; all
    // three are CGrid1, so a mix-up would still compile.
    ResetBillTitleCells(aux, main, detail);

    {
        SCOPED_TRACE("aux");
        ExpectOnlyCellsWritten(aux, c.auxCells);
    }
    {
        SCOPED_TRACE("main");
        ExpectOnlyCellsWritten(main, c.mainCells);
    }
    {
        SCOPED_TRACE("detail");
        ExpectOnlyCellsWritten(detail, c.detailCells);
    }
}

// In "billsCutShort" the 3 x 5 auxiliary list ends at row 2, column 4, so (2, 4) is written but
// (2, 7) and all of row 3 are not; the 2 x 2 main list has room for the title at (1, 1) alone.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResetBillTitleCellsCases,
    ::testing::Values(ResetCase{"fullBills", {9, 10}, {8, 10}, {9, 17}, kListCells, kListCells, kDetailCells},
                      ResetCase{"billsCutShort",
                                {3, 5},
                                {2, 2},
                                {4, 6},
                                {{{1, 1}, "新工程"}, {{2, 1}, "项目地址:"}, {{2, 4}, "居室户型:"}},
                                {{{1, 1}, "新工程"}},
                                {{{1, 1}, "新工程"},
                                 {{2, 1}, "项目地址:"},
                                 {{2, 5}, "居室户型:"},
                                 {{3, 1}, "客户姓名:"},
                                 {{3, 5}, "建筑面积:"}}},
                      ResetCase{"emptyGrids", {0, 0}, {1, 1}, {0, 17}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
