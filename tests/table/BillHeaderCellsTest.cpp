/*
 * Checks the labelled header cells and the locks of the three bill grids: writing the labels,
 * reading a value back out of a labelled text, and opening cells to the user. The CGrid1 grids
 * start with all their cells locked, so a cell found open afterwards was opened by the call under
 * test. Reading a value needs no grid, only a GridModel and the address that the label lookup
 * returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "grid/CGrid1.h"
#include "table/BillHeaderCells.h"

namespace {

std::unique_ptr<CGrid1> LockedGrid(int rows, int cols) {
    auto grid = std::make_unique<CGrid1>();
    grid->SetRows(rows);
    grid->SetCols(cols);
    grid->Range(0, 0, rows - 1, cols - 1).SetLocked(true);
    return grid;
}

std::set<std::pair<int, int>> Unlocked(CGrid1& grid) {
    std::set<std::pair<int, int>> cells;
    for (int r = 0; r < grid.GetRows(); ++r)
        for (int c = 0; c < grid.GetCols(); ++c)
            if (!grid.Cell(r, c).GetLocked()) cells.insert({r, c});
    return cells;
}

TEST(BillHeaderCells, ResetWritesTitleAndLabelsIntoEachBillsOwnColumns) {
    auto detail = LockedGrid(12, 17);
    auto aux = LockedGrid(12, 10);
    auto main = LockedGrid(12, 10);
    // Old values are planted after two labels; the reset must cut them back to the bare label, so
    // 居室户型:三室 becomes 居室户型: again.
    detail->Cell(2, 5).SetText(QStringLiteral("居室户型:三室"));
    aux->Cell(3, 4).SetText(QStringLiteral("建筑面积:90"));
    ResetBillTitleCells(*aux, *main, *detail);
    EXPECT_EQ(detail->Cell(1, 1).GetText(), QStringLiteral("新工程"));
    EXPECT_EQ(detail->Cell(2, 5).GetText(), QStringLiteral("居室户型:"));
    EXPECT_EQ(detail->Cell(3, 12).GetText(), QStringLiteral("造价员:"));
    EXPECT_EQ(aux->Cell(3, 4).GetText(), QStringLiteral("建筑面积:"));
    EXPECT_EQ(main->Cell(2, 7).GetText(), QStringLiteral("设计师:"));
    // The detailed bill has a label at this same position, so the empty cell shows that one bill's
    // labels do not spill into another.
    EXPECT_EQ(main->Cell(2, 5).GetText(), QString());
}

TEST(BillHeaderCells, ValueIsTheTextWithEveryOccurrenceOfItsLabelRemoved) {
    GridModel model;
    model.setRows(4);
    model.setCols(17);
    const BillHeaderCell address = FindBillHeaderCell(BillKind::DetailBill, QStringLiteral("项目地址:"));
    ASSERT_EQ(address.row, 2);
    model.setText(2, 1, QStringLiteral("项目地址:滨江路8号"));
    EXPECT_EQ(BillHeaderValue(model, address), QStringLiteral("滨江路8号"));
    // The label sits in the middle here, so cutting a prefix would not be enough: the texts on
    // both sides of it are joined.
    model.setText(2, 1, QStringLiteral("滨江路项目地址:8号"));
    EXPECT_EQ(BillHeaderValue(model, address), QStringLiteral("滨江路8号"));
    model.setText(2, 1, QStringLiteral("项目地址:"));
    EXPECT_EQ(BillHeaderValue(model, address), QString());
    EXPECT_EQ(FindBillHeaderCell(BillKind::AuxList, QStringLiteral("无此项:")).row, -1);
}

TEST(BillHeaderCells, UnlockTouchesExactlyTheUserCellsAndToleratesSmallGrids) {
    struct Case {
        int rows;
        int detailUnlocked;  // cells of a 17-column detailed bill
        int mainUnlocked;    // cells of a 10-column main list
    };
    // Item rows over columns 1..cols-1, plus column 1 of each foot row; a grid of header rows only
    // keeps every lock.
    const Case cases[] = {
        {12, 5 * 16 + 3, 5 * 9 + 2},
        {9, 2 * 16 + 3, 2 * 9 + 2},
        {3, 0, 0},
    };
    for (const Case& c : cases) {
        auto detail = LockedGrid(c.rows, 17);
        auto aux = LockedGrid(c.rows, 10);
        auto main = LockedGrid(c.rows, 10);
        UnlockBillCells(*detail, *aux, *main);
        const auto d = Unlocked(*detail);
        const auto m = Unlocked(*main);
        // The 3-row grid is left out: rows - 3 would be its row 0, which must stay locked.
        if (c.rows > 6) {
            for (int i = 1; i <= 3; ++i) EXPECT_TRUE(d.count({c.rows - i, 1}));
            for (int i = 1; i <= 2; ++i) EXPECT_TRUE(m.count({c.rows - i, 1}));
        }
        EXPECT_FALSE(d.count({0, 1}));
        EXPECT_FALSE(d.count({4, 0}));
        // The exact size catches cells opened by mistake: 12 rows give 5 * 16 + 3 = 83 here and 5
        // * 9 + 2 = 47 below.
        EXPECT_EQ(static_cast<int>(d.size()), c.detailUnlocked) << c.rows << " rows";
        EXPECT_EQ(static_cast<int>(m.size()), c.mainUnlocked) << c.rows << " rows";
    }
}

}  // namespace
