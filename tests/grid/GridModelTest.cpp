#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "grid/GridModel.h"

namespace {

// A 10 x 4 grid whose cells read "r,c", so that moved rows can be recognised.
GridModel LabelledGrid(int rows = 10, int cols = 4) {
    GridModel m(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) m.setText(r, c, QString("%1,%2").arg(r).arg(c));
    }
    return m;
}

std::vector<GridArea> Areas(const GridModel& m) { return m.mergedAreas(); }

}  // namespace

struct InsertCase {
    const char* name;
    int row;
    int count;
    GridArea expected;
};

class MergeUnderInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(MergeUnderInsert, AreaFollowsTheRows) {
    GridModel m = LabelledGrid();
    m.merge({3, 1, 5, 2});
    m.insertRows(GetParam().row, GetParam().count);
    ASSERT_EQ(Areas(m).size(), 1u);
    EXPECT_EQ(Areas(m)[0], GetParam().expected);
    // The anchor's own text moves with it.
    const GridArea a = Areas(m)[0];
    EXPECT_EQ(m.text(a.row1, a.col1), "3,1");
    EXPECT_EQ(m.rows(), 10 + GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeUnderInsert,
    ::testing::Values(InsertCase{"above", 1, 1, {4, 1, 6, 2}}, InsertCase{"aboveTwo", 0, 2, {5, 1, 7, 2}},
                      InsertCase{"atTop", 3, 1, {4, 1, 6, 2}}, InsertCase{"inside", 4, 1, {3, 1, 6, 2}},
                      InsertCase{"insideAtLastRow", 5, 3, {3, 1, 8, 2}},
                      InsertCase{"justBelow", 6, 1, {3, 1, 5, 2}}, InsertCase{"atEnd", 10, 1, {3, 1, 5, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RemoveCase {
    const char* name;
    int row;
    GridArea expected;
    const char* anchorText;
};

class MergeUnderRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(MergeUnderRemove, AreaShrinksOrMoves) {
    GridModel m = LabelledGrid();
    m.merge({3, 1, 5, 2});
    m.removeRow(GetParam().row);
    ASSERT_EQ(Areas(m).size(), 1u);
    EXPECT_EQ(Areas(m)[0], GetParam().expected);
    EXPECT_EQ(m.text(Areas(m)[0].row1, 1), GetParam().anchorText);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeUnderRemove,
                         ::testing::Values(RemoveCase{"above", 0, {2, 1, 4, 2}, "3,1"},
                                           // The next row takes the anchor's place and shows its own text.
                                           RemoveCase{"anchor", 3, {3, 1, 4, 2}, "4,1"},
                                           RemoveCase{"middle", 4, {3, 1, 4, 2}, "3,1"},
                                           RemoveCase{"last", 5, {3, 1, 4, 2}, "3,1"},
                                           RemoveCase{"below", 6, {3, 1, 5, 2}, "3,1"},
                                           RemoveCase{"outOfRange", 42, {3, 1, 5, 2}, "3,1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Removing a range in one pass leaves exactly what removing its rows one at a time leaves.
TEST(GridModelMerge, RangeRemovalEqualsRowByRowRemoval) {
    const GridArea areas[] = {{1, 0, 2, 1}, {3, 1, 5, 2}, {6, 0, 8, 3}, {9, 1, 11, 1}};
    for (int start = 0; start < 12; ++start) {
        for (int count = 1; start + count <= 13; ++count) {
            GridModel once = LabelledGrid();
            GridModel oneByOne = LabelledGrid();
            for (const GridArea& a : areas) {
                once.merge(a);
                oneByOne.merge(a);
            }
            once.removeRows(start, count);
            for (int i = 0; i < count; ++i) oneByOne.removeRow(start);
            EXPECT_EQ(Areas(once), Areas(oneByOne)) << "rows " << start << " + " << count;
            ASSERT_EQ(once.rows(), oneByOne.rows());
            for (int r = 0; r < once.rows(); ++r) EXPECT_EQ(once.text(r, 1), oneByOne.text(r, 1));
        }
    }
}

TEST(GridModelMerge, AreaShrunkToOneCellOrEmptiedDisappears) {
    GridModel m = LabelledGrid();
    m.merge({2, 1, 3, 1});
    m.merge({6, 0, 8, 3});
    m.removeRow(2);
    ASSERT_EQ(Areas(m).size(), 1u);  // (2,1)-(2,1) is no area any more
    EXPECT_EQ(Areas(m)[0], (GridArea{5, 0, 7, 3}));
    EXPECT_FALSE(m.mergedAreaAt(2, 1).has_value());

    while (m.rows() > 0) m.removeRow(0);
    EXPECT_TRUE(Areas(m).empty());
    EXPECT_FALSE(m.mergedAreaAt(0, 0).has_value());
    m.insertRows(0, 3);
    EXPECT_TRUE(Areas(m).empty());
}

TEST(GridModelMerge, RepeatedInsertsInsideKeepGrowingOneArea) {
    // A trade run grows one row at a time in the middle; its column-1 area must stretch along.
    GridModel m = LabelledGrid();
    m.merge({2, 1, 3, 1});
    for (int i = 0; i < 5; ++i) m.insertRows(3, 1);
    ASSERT_EQ(Areas(m).size(), 1u);
    EXPECT_EQ(Areas(m)[0], (GridArea{2, 1, 8, 1}));
    for (int r = 2; r <= 8; ++r) EXPECT_EQ(m.cellArea(r, 1), (GridArea{2, 1, 8, 1})) << r;
    EXPECT_EQ(m.cellArea(9, 1), (GridArea{9, 1, 9, 1}));
}

struct MergeCase {
    const char* name;
    std::vector<GridArea> merges;
    std::vector<GridArea> expected;
};

class MergeRules : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeRules, ResultingAreas) {
    GridModel m = LabelledGrid();
    for (const GridArea& a : GetParam().merges) m.merge(a);
    EXPECT_EQ(Areas(m), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRules,
    ::testing::Values(MergeCase{"sameAnchorExtends", {{2, 1, 3, 1}, {2, 1, 5, 1}}, {{2, 1, 5, 1}}},
                      // A smaller merge from the same anchor (re-merging the start of a run) keeps the area.
                      MergeCase{"sameAnchorSmallerKeeps", {{2, 1, 5, 1}, {2, 1, 3, 1}}, {{2, 1, 5, 1}}},
                      MergeCase{"sameAnchorWidens", {{2, 1, 5, 1}, {2, 1, 2, 3}}, {{2, 1, 5, 3}}},
                      MergeCase{"overlapReplaces", {{1, 1, 2, 3}, {2, 2, 4, 3}}, {{2, 2, 4, 3}}},
                      MergeCase{"overlapReplacesSeveral",
                                {{0, 0, 1, 1}, {3, 0, 4, 1}, {6, 0, 7, 1}, {1, 1, 3, 2}},
                                {{1, 1, 3, 2}, {6, 0, 7, 1}}},  // listed top to bottom
                      MergeCase{"disjointKept", {{0, 0, 0, 3}, {1, 0, 2, 0}}, {{0, 0, 0, 3}, {1, 0, 2, 0}}},
                      MergeCase{"singleCellInsideUnmerges", {{1, 1, 3, 3}, {2, 2, 2, 2}}, {}},
                      MergeCase{"singleCellAtAnchorKeeps", {{1, 1, 3, 3}, {1, 1, 1, 1}}, {{1, 1, 3, 3}}},
                      MergeCase{"cornersInAnyOrder", {{5, 3, 4, 1}}, {{4, 1, 5, 3}}},
                      MergeCase{"clippedToGrid", {{8, 2, 20, 9}}, {{8, 2, 9, 3}}},
                      MergeCase{"outsideIgnored", {{12, 0, 14, 1}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridModelMerge, MemberCellsKeepTheirOwnTextAndLooks) {
    GridModel m = LabelledGrid();
    m.mutableCell(1, 2)->setBackColor(0x0000FF);
    m.merge({1, 1, 3, 2});
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(m.text(r, c), QString("%1,%2").arg(r).arg(c));
            EXPECT_EQ(m.cellArea(r, c), (GridArea{1, 1, 3, 2}));
        }
    }
    m.setText(3, 2, "own");
    EXPECT_EQ(m.text(3, 2), "own");
    EXPECT_EQ(m.text(1, 1), "1,1");
    EXPECT_EQ(m.effectiveBackColor(1, 2), 0x0000FFu);
    // Unmerging by a replacing merge brings every member's own text back into view.
    m.merge({0, 0, 1, 1});
    EXPECT_EQ(m.text(3, 2), "own");
    EXPECT_FALSE(m.mergedAreaAt(3, 2).has_value());
}

TEST(GridModelShape, ShrinkingClipsMergesAndDropsCells) {
    GridModel m = LabelledGrid();
    m.merge({1, 1, 8, 3});
    m.merge({0, 2, 0, 3});
    m.setCols(3);
    m.setRows(5);
    EXPECT_EQ(Areas(m), (std::vector<GridArea>{{1, 1, 4, 2}}));  // (0,2)-(0,2) became a single cell
    EXPECT_EQ(m.text(4, 2), "4,2");
    EXPECT_EQ(m.text(4, 3), "");
    EXPECT_EQ(m.text(5, 0), "");
    m.setCols(5);
    m.setRows(7);
    EXPECT_EQ(m.text(4, 4), "");
    EXPECT_EQ(m.text(6, 0), "");
    EXPECT_EQ(m.text(4, 2), "4,2");
}

TEST(GridModelShape, OutOfRangeAccessIsHarmless) {
    GridModel m(3, 3);
    EXPECT_EQ(m.mutableCell(3, 0), nullptr);
    EXPECT_EQ(m.mutableCell(0, -1), nullptr);
    m.setText(-1, 0, "x");
    m.setRowHeight(7, 10);
    m.setColWidth(-2, 10);
    m.clear({-5, -5, 50, 50});
    EXPECT_EQ(m.text(5, 5), "");
    EXPECT_EQ(m.rowHeight(9), 0);
    EXPECT_EQ(m.colWidth(9), 0);
}

TEST(GridModelShape, InsertedRowsAreBlankAndTakeTheDefaultHeight) {
    GridModel m = LabelledGrid(4, 2);
    m.setDefaultRowHeight(39);
    m.insertRows(2, 2);
    m.insertRows(-3, 1);  // clamped to the top
    m.insertRows(99, 1);  // clamped to the end
    ASSERT_EQ(m.rows(), 8);
    const char* expected[] = {"", "0,0", "1,0", "", "", "2,0", "3,0", ""};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(m.text(r, 0), expected[r]) << r;
    EXPECT_EQ(m.rowHeight(3), 39);
    EXPECT_EQ(m.rowHeight(1), GridModel::kDefaultRowHeight);
}

TEST(GridModelGeometry, HiddenRowsAndColumnsTakeNoRoom) {
    GridModel m(5, 4);
    for (int r = 0; r < 5; ++r) m.setRowHeight(r, 10 * (r + 1));  // 10 20 30 40 50
    m.setRowHeight(2, 0);
    m.setColWidth(1, 0);
    EXPECT_EQ(m.rowTop(3), 30);
    EXPECT_EQ(m.totalHeight(), 120);
    EXPECT_EQ(m.colLeft(2), 64);
    const std::pair<int, int> ys[] = {{0, 0},  {9, 0},  {10, 1},  {29, 1},   {30, 3},
                                      {69, 3}, {70, 4}, {119, 4}, {120, -1}, {-1, -1}};
    for (auto [y, row] : ys) EXPECT_EQ(m.rowAtY(y), row) << y;
    EXPECT_EQ(m.colAtX(63), 0);
    EXPECT_EQ(m.colAtX(64), 2);
    // Geometry follows later changes.
    m.insertRows(0, 1);
    EXPECT_EQ(m.rowAtY(0), 0);
    EXPECT_EQ(m.rowAtY(GridModel::kDefaultRowHeight), 1);
    m.removeRow(0);
    m.setRowHeight(2, 5);
    EXPECT_EQ(m.rowAtY(32), 2);
}

struct AlignCase {
    int code;
    bool fixed;
    int expected;
};

TEST(GridModelLooks, AlignmentCodesResolveBothParts) {
    const AlignCase cases[] = {
        {5, false, 5}, {6, false, 6},  {10, false, 10}, {14, false, 14}, {0, false, 6}, {0, true, 10},
        {1, true, 9},  {8, false, 10}, {12, false, 14}, {15, false, 15}, {4, true, 6},  {3, false, 7},
    };
    for (const AlignCase& c : cases) {
        GridModel m(3, 3);
        m.setFixedRows(1);
        const int row = c.fixed ? 0 : 2;
        m.mutableCell(row, 1)->alignment = c.code;
        EXPECT_EQ(m.effectiveAlignment(row, 1), c.expected) << c.code << (c.fixed ? " fixed" : "");
    }
}

TEST(GridModelLooks, DefaultsResolveAndOwnValuesWin) {
    GridModel m(3, 3);
    m.setFixedRows(1);
    m.setFixedCols(1);
    EXPECT_EQ(m.effectiveBackColor(0, 2), m.fixedBackColor());
    EXPECT_EQ(m.effectiveBackColor(2, 0), m.fixedBackColor());
    EXPECT_EQ(m.effectiveBackColor(2, 2), m.backColor());
    EXPECT_EQ(m.effectiveFont(2, 2), (GridFont{"微软雅黑", 9, false}));
    GridCell* c = m.mutableCell(2, 2);
    c->setBackColor(0xD5D6DA);
    c->setFontSize(12);
    c->setFontBold(true);
    EXPECT_EQ(m.effectiveBackColor(2, 2), 0xD5D6DAu);
    EXPECT_EQ(m.effectiveFont(2, 2), (GridFont{"微软雅黑", 12, true}));
    // Colours are kept as given, 0xBBGGRR, not turned into another order.
    c->setForeColor(0x123456);
    EXPECT_EQ(m.effectiveForeColor(2, 2), 0x123456u);
}

// Cells of the same look share one entry: changing a part of one cell keeps its other parts and
// leaves the other cells as they were, and the same change on cells of different looks keeps
// each one's own parts.
TEST(GridModelLooks, LookPartsChangeOneAtATime) {
    GridModel m(1, 3);
    for (int col : {0, 1}) {
        GridCell* c = m.mutableCell(0, col);
        c->setImageKey("del");
        c->setFontName("宋体");
        c->setFontSize(14);
        c->setFontBold(true);
    }
    GridCell* first = m.mutableCell(0, 0);
    first->setImageKey("More_Blue");
    first->setFontSize(0);
    EXPECT_EQ(first->imageKey(), "More_Blue");
    EXPECT_EQ(m.effectiveFont(0, 0), (GridFont{"宋体", 9, true}));
    EXPECT_EQ(m.cell(0, 1).imageKey(), "del");
    EXPECT_EQ(m.effectiveFont(0, 1), (GridFont{"宋体", 14, true}));

    m.mutableCell(0, 2)->setFontName("黑体");
    for (int col : {0, 1, 2}) m.mutableCell(0, col)->setBackColor(0x00FFFF);
    const GridFont fonts[] = {{"宋体", 9, true}, {"宋体", 14, true}, {"黑体", 9, false}};
    for (int col : {0, 1, 2}) {
        EXPECT_EQ(m.effectiveBackColor(0, col), 0x00FFFFu) << col;
        EXPECT_EQ(m.effectiveFont(0, col), fonts[col]) << col;
    }
    m.clear(GridArea{0, 0, 0, 2});
    EXPECT_TRUE(m.cell(0, 1).imageKey().isEmpty());
    EXPECT_EQ(m.effectiveFont(0, 1), (GridFont{"宋体", 14, true}));
    EXPECT_EQ(m.effectiveBackColor(0, 1), 0x00FFFFu);
}

TEST(GridModelImages, AddingAKeyAgainReplacesAndCopiesAreIndependent) {
    GridModel m(2, 2);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    m.addImage("del", red);
    red.fill(Qt::green);  // the caller's later drawing does not reach the grid's copy
    ASSERT_NE(m.image("del"), nullptr);
    EXPECT_EQ(m.image("del")->pixelColor(0, 0), QColor(Qt::red));

    QImage blue(8, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    m.addImage("del", blue);
    EXPECT_EQ(m.image("del")->size(), QSize(8, 2));
    EXPECT_EQ(m.images().size(), 1u);
    EXPECT_EQ(m.image("none"), nullptr);

    GridModel copy = m;
    copy.setText(0, 0, "copy");
    copy.merge({0, 0, 1, 1});
    copy.addImage("del", red);
    EXPECT_EQ(m.text(0, 0), "");
    EXPECT_TRUE(m.mergedAreas().empty());
    EXPECT_EQ(m.image("del")->size(), QSize(8, 2));
}

TEST(GridPageSetupTest, PrintedRowsCountTheLimitRowInclusively) {
    GridPageSetup s;
    const std::tuple<int, int, int> cases[] = {
        // limit, rows, last printed row
        {-1, 20, 19}, {9, 20, 9}, {0, 20, 0}, {20, 20, 19}, {25, 20, 19}, {9, 0, -1},
    };
    for (auto [limit, rows, last] : cases) {
        s.printRowLimit = limit;
        EXPECT_EQ(s.lastPrintedRow(rows), last) << limit << " " << rows;
    }
}

TEST(GridPageSetupTest, PageFieldsAndOptions) {
    EXPECT_EQ(GridPageSetup::expandPageFields("共 &N 页，第 &P 页", 2, 7), "共 7 页，第 2 页");
    EXPECT_EQ(GridPageSetup::expandPageFields("- 封面页 -", 1, 1), "- 封面页 -");
    // "&&" is a literal "&", read left to right; a lone "&" and an unknown field stay as they are.
    const std::tuple<const char*, const char*> escapes[] = {
        {"A&&P装修", "A&P装修"}, {"&&&P", "&2"}, {"&&&&N", "&&N"}, {"R&D &x &", "R&D &x &"}, {"&P&N", "27"},
    };
    for (auto [text, expanded] : escapes) {
        EXPECT_EQ(GridPageSetup::expandPageFields(QString::fromUtf8(text), 2, 7), QString::fromUtf8(expanded))
            << text;
    }
    GridPageSetup s;
    EXPECT_EQ(s.option(GridPrintOption::GridLines), 1);
    EXPECT_EQ(s.option(GridPrintOption::RepeatFixedRows), 0);
    s.setOption(GridPrintOption::GridLines, 0);
    s.setOption(GridPrintOption::Orientation, 2);
    EXPECT_EQ(s.option(GridPrintOption::GridLines), 0);
    EXPECT_EQ(s.option(GridPrintOption::Orientation), 2);
}

// Row tops and merged areas are kept up to date piece by piece; after any mix of inserts,
// removals, height changes and merges they must equal what the rows say from scratch.
TEST(GridModelIncremental, GeometryAndMergesMatchARecountAfterMixedEdits) {
    GridModel m = LabelledGrid(40, 5);
    unsigned seed = 12345;
    auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(bound));
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        switch (next(5)) {
            case 0:
                m.insertRows(next(m.rows() + 1), 1 + next(3));
                break;
            case 1:
                if (m.rows() > 5) m.removeRows(next(m.rows()), 1 + next(3));
                break;
            case 2:
                m.setRowHeight(next(m.rows()), next(40));
                break;
            default: {
                const int row = next(m.rows());
                const int col = next(5);
                m.merge({row, col, std::min(m.rows() - 1, row + next(6)), std::min(4, col + next(2))});
                break;
            }
        }
        int top = 0;
        for (int r = 0; r < m.rows(); ++r) {
            ASSERT_EQ(m.rowTop(r), top) << "row " << r;
            if (m.rowHeight(r) > 0) {
                ASSERT_EQ(m.rowAtY(top), r);
            }
            top += m.rowHeight(r);
        }
        ASSERT_EQ(m.totalHeight(), top);
        // Every cell of every area finds that area, and no cell lies in two.
        std::map<std::pair<int, int>, GridArea> owner;
        for (const GridArea& a : m.mergedAreas()) {
            ASSERT_FALSE(a.isSingleCell());
            for (int r = a.row1; r <= a.row2; ++r) {
                for (int c = a.col1; c <= a.col2; ++c) {
                    ASSERT_TRUE(owner.emplace(std::pair(r, c), a).second) << r << "," << c;
                    ASSERT_EQ(m.mergedAreaAt(r, c), a);
                }
            }
        }
        for (int r = 0; r < m.rows(); ++r) {
            for (int c = 0; c < 5; ++c) {
                if (!owner.count({r, c})) {
                    ASSERT_FALSE(m.mergedAreaAt(r, c)) << r << "," << c;
                }
            }
        }
    }
    // A copy is a value of its own.
    GridModel copy = m;
    copy.insertRows(0, 2);
    copy.setText(0, 0, QStringLiteral("copy"));
    EXPECT_EQ(copy.rows(), m.rows() + 2);
    EXPECT_NE(m.text(0, 0), QStringLiteral("copy"));
}

// Rows waiting to be fitted are measured once each, only when their own height is read or the
// row at a y lands on them; positions count them as they stand; a height set meanwhile wins over
// the waiting fit. The measure answers 40 for every row, the default height being 24.
TEST(GridModelLateFit, RowsAreMeasuredOnlyWhenTheirOwnHeightIsNeeded) {
    constexpr int kDefault = GridModel::kDefaultRowHeight;
    GridModel m(100, 3);
    std::vector<int> measured;
    m.setRowMeasure([&](const GridModel&, int row, int skipCol) {
        measured.push_back(row);
        EXPECT_EQ(skipCol, row % 2 ? 1 : -1) << row;
        return 40;
    });
    for (int r = 10; r < 100; ++r) m.fitRowLater(r, r % 2 ? 1 : -1);
    m.setRowHeight(20, 0);  // hidden meanwhile: stays hidden

    EXPECT_TRUE(measured.empty());
    EXPECT_TRUE(m.isRowFitPending(50));
    EXPECT_EQ(m.totalHeight(), 99 * kDefault) << "waiting rows count at their present height";

    struct Step {
        const char* name;
        std::function<int()> read;
        int expected;
        std::vector<int> measuredNow;
    };
    const Step steps[] = {
        {"OwnHeight", [&] { return m.rowHeight(50); }, 40, {50}},
        {"AgainMeasuresNothing", [&] { return m.rowHeight(50); }, 40, {}},
        // Row 20 takes no room; row 50 is fitted, the others above row 52 stand at 24.
        {"TopCountsTheRowsAboveAsTheyStand", [&] { return m.rowTop(52); }, 51 * kDefault + 16, {}},
        // Row 10 spans 240 to 264 before and 240 to 280 after its fit.
        {"RowAtYFitsTheRowItFinds", [&] { return m.rowAtY(10 * kDefault + 5); }, 10, {10}},
        // Row 11 (280 to 304) is passed over; row 12 grows from 304 to 344 and still holds y.
        {"OnlyTheRowAtY", [&] { return m.rowAtY(10 * kDefault + 40 + kDefault + 1); }, 12, {12}},
        {"HiddenRow", [&] { return m.rowHeight(20); }, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        measured.clear();
        EXPECT_EQ(s.read(), s.expected);
        EXPECT_EQ(measured, s.measuredNow);
    }
    EXPECT_TRUE(m.isRowFitPending(11));

    // Rows removed above a waiting row: it moves up and still waits.
    m.removeRows(0, 4);
    EXPECT_TRUE(m.isRowFitPending(30 - 4));
    EXPECT_FALSE(m.isRowFitPending(50 - 4));
    // A copy fits its own rows with the same measure and leaves the original waiting.
    const GridModel copy = m;
    measured.clear();
    EXPECT_EQ(copy.rowHeight(90), 40);
    EXPECT_EQ(measured, std::vector<int>{90});
    EXPECT_TRUE(m.isRowFitPending(90));
    // Once every height is read (as printing reads them) positions and the total are exact.
    int sum = 0;
    for (int r = 0; r < m.rows(); ++r) sum += m.rowHeight(r);
    EXPECT_EQ(m.rowTop(m.rows()), sum);
    EXPECT_EQ(m.totalHeight(), sum);
    EXPECT_EQ(sum, 6 * kDefault + 89 * 40);
    for (int r = 0; r < m.rows(); ++r) EXPECT_FALSE(m.isRowFitPending(r)) << r;
}
