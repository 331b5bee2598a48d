// The remembered row heights must be the heights CGrid1::AutoFitRow measures, whatever texts,
// widths and fonts earlier rows left in the cache.

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "grid/CGrid1.h"
#include "table/RowHeightCache.h"

namespace {

struct CellCase {
    QString text;
    bool wrap = false;
    double fontSize = 0;  // 0: the grid's default
    bool bold = false;
};

// Columns of different widths, the first one narrow enough to wrap most texts.
constexpr int kWidths[] = {40, 90, 160, 0, 60};

void Fill(CGrid1& grid, int row, const std::vector<CellCase>& cells) {
    for (int c = 0; c < grid.Model().cols(); ++c) {
        const CellCase cell = c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : CellCase{};
        CGridCell target = grid.Cell(row, c);
        target.SetText(cell.text);
        target.SetWrapText(cell.wrap);
        if (cell.fontSize > 0) target.SetFontSize(cell.fontSize);
        target.SetFontBold(cell.bold);
    }
}

}  // namespace

TEST(RowHeightCache, FitsRowsAsAutoFitRowDoes) {
    const std::vector<std::vector<CellCase>> rows = {
        {{"1"}, {"12.50"}, {"3,456.78"}, {"99"}, {"5.00%"}},
        // Other amounts and a long ASCII line in a narrow unwrapped cell stay one line.
        {{"123456789.123456789"}, {"0.01"}, {"x y z"}, {"7"}, {"100.00%"}},
        {{"瓷砖铺贴"}, {"12.50"}, {"平方米"}, {}, {"1"}},
        {{"瓷砖铺贴很长的名称需要折行显示", true}, {"12.50"}, {"Wall tiles laid on mortar, grouted", true}, {}, {"2"}},
        {{"short ascii that still wraps in a narrow cell", true}, {"1"}, {"1"}, {}, {"3"}},
        {{"12.50", false, 18}, {"12.50", false, 0, true}, {"一\n二\n三", true}, {}, {}},
        {{"12.50\n13", false}, {"¥12.50"}, {""}, {}, {"12.50", false, 7}},
        {{}, {}, {}, {}, {}},
    };
    CGrid1 fitted;
    CGrid1 reference;
    RowHeightCache cache;
    for (CGrid1* grid : {&fitted, &reference}) {
        grid->SetCols(static_cast<int>(std::size(kWidths)));
        grid->SetRows(static_cast<int>(rows.size()));
        for (int c = 0; c < static_cast<int>(std::size(kWidths)); ++c) grid->SetColWidth(c, kWidths[c]);
    }
    // Twice over, so that the second round is answered from the cache.
    for (int round = 0; round < 2; ++round) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", row " << r);
            Fill(fitted, r, rows[static_cast<size_t>(r)]);
            Fill(reference, r, rows[static_cast<size_t>(r)]);
            reference.AutoFitRow(r);
            fitted.SetRowHeight(r, 1);
            cache.FitRow(fitted, r);
            EXPECT_EQ(fitted.GetRowHeight(r), reference.GetRowHeight(r));
            fitted.SetRowHeight(r, 1);
            cache.FitRowIgnoringMerges(fitted, r, -1);
            EXPECT_EQ(fitted.GetRowHeight(r), reference.GetRowHeight(r));
        }
    }
}

// A cell merged over two rows is left out of either row's fit; FitRowIgnoringMerges leaves out
// the column it is told to, and measures the rest as single cells.
TEST(RowHeightCache, MergedCellsAndLeftOutColumns) {
    CGrid1 grid;
    grid.SetCols(3);
    grid.SetRows(2);
    for (int c = 0; c < 3; ++c) grid.SetColWidth(c, 50);
    grid.Cell(0, 0).SetText(QStringLiteral("一个很长的会折成好几行的名称"));
    grid.Cell(0, 0).SetWrapText(true);
    grid.Cell(0, 1).SetText(QStringLiteral("1"));
    RowHeightCache cache;
    cache.FitRow(grid, 0);
    const int tall = grid.GetRowHeight(0);

    cache.FitRowIgnoringMerges(grid, 0, 0);
    const int shortRow = grid.GetRowHeight(0);
    EXPECT_LT(shortRow, tall);

    grid.Range(0, 0, 1, 0).Merge();
    cache.FitRow(grid, 0);
    EXPECT_EQ(grid.GetRowHeight(0), shortRow);
    cache.FitRowIgnoringMerges(grid, 0, -1);
    EXPECT_EQ(grid.GetRowHeight(0), tall);
}
