/*
 * Checks the two number helpers behind the bills: rounding a quantity up to whole units while
 * forgiving float noise, and adding amounts given as the text shown in cells. Both work on plain
 * values, so no grid is set up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bills/ListNumbers.h"

namespace {

TEST(ListNumbers, CeilingIgnoresFloatNoiseButNotRealFractions) {
    struct Case {
        double quantity;
        double expected;
    };
    const double merged = 0.3 * 7 + 0.3 * 3;  // 3.0000002 in single precision
    const double lossy = 25 * (1 + 0.2);      // 30.000002
    const Case cases[] = {
        {merged, 3},
        {lossy, 30},
        {27.0000019, 27},
        {3.0011, 4},
        {0, 0},
        {-0.5, -0.0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
        {1e12 + 0.5, 1e12 + 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CeilQuantity(c.quantity), c.expected) << c.quantity;
}

TEST(ListNumbers, ShownSumCountsWholeFenOfWhatIsShown) {
    EXPECT_DOUBLE_EQ(ShownSum({"¥0.10", "￥0.20", "0.30"}), 0.6);
    EXPECT_DOUBLE_EQ(ShownSum({}), 0);
    // Counted in whole fen, the sum is exact.
    EXPECT_DOUBLE_EQ(ShownSum({"¥130000.01", "¥130000.01", "¥0.01"}), 260000.03);
    // Text that gives no finite amount adds nothing, so only the ¥1.00 is left.
    EXPECT_DOUBLE_EQ(ShownSum({"¥abc", "inf", "¥1.00"}), 1);
}

}  // namespace
