#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/Numbers.h"

namespace {

// Runs each test under a locale whose C library writes a decimal comma.
class NumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%0.2f", 1.5);
        ASSERT_STREQ(probe, "1,50");  // the locale really is in force
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(NumbersTest, FormatFixedIsCLocalePrintf) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.5, 2, "1.50"},
        {378.99997, 2, "379.00"},
        {2.675, 2, "2.67"},  // the double lies below the half
        {0.125, 2, "0.12"},  // an exact half rounds to even, as printf does
        {0.375, 2, "0.38"},
        {-0.001, 2, "-0.00"},
        {1234567.891, 2, "1234567.89"},
        {3.0, 0, "3"},
        {2.5, 0, "2"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
    // Between a prefix and a suffix, and the longest text any double makes.
    EXPECT_EQ(FormatFixed(-2.675, 2, u"¥", u"元"), "¥-2.67元");
    const QString longest = FormatFixed(-DBL_MAX, 100, u"[", u"]");
    EXPECT_EQ(longest.size(), 1 + 1 + 309 + 1 + 100 + 1);
    EXPECT_TRUE(longest.startsWith("[-17976931348623157")) << longest.left(20).toStdString();
    EXPECT_TRUE(longest.endsWith("." + QString(100, u'0') + "]"));
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(1234567), "1234567");
}

// Half away from zero on the decimal the value stands for, where printf rounds the binary value:
// 1.155, 7.475 and 2.675 lie just below their halves as doubles, 0.125 is an exact half.
TEST(FormatShown, RoundsTheDecimalHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.155, 2, "1.16"},
        {7.475, 2, "7.48"},
        {2.875, 2, "2.88"},
        {2.675, 2, "2.68"},
        {0.125, 2, "0.13"},
        {-1.155, 2, "-1.16"},
        {1500 * 85.80, 2, "128700.00"},
        {0.1 + 0.2, 2, "0.30"},
        {356.99999999999994, 2, "357.00"},  // residue of a product that is whole in decimal
        {12874128.9895, 2, "12874128.99"},  // a half fen at eight digits before the point
        {9.995, 2, "10.00"},                // the carry runs through every digit
        {0.004999, 2, "0.00"},
        {-0.004, 2, "0.00"},  // rounds to zero: no sign
        {-0.0, 2, "0.00"},
        {1e-300, 2, "0.00"},
        {2.5, 0, "3"},
        {11.25, 1, "11.3"},
        {1e20, 2, "100000000000000000000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatShown(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(FormatShown(1.155, 2, u"¥", u"元"), "¥1.16元");
    EXPECT_EQ(FormatShown(std::numeric_limits<double>::infinity(), 2), FormatFixed(HUGE_VAL, 2));
}

TEST(ShownUnits, CountTheLastShownPlace) {
    EXPECT_EQ(ShownUnits(1.155, 2), 116);
    EXPECT_EQ(ShownUnits(-7.475, 2), -748);
    EXPECT_EQ(ShownUnits(12874128.9895, 2), 1287412899);
    EXPECT_EQ(ShownUnits(-0.004, 2), 0);
    EXPECT_EQ(ShownUnits(8999999999999.99, 2), 899999999999999);
    EXPECT_EQ(ShownUnits(1e17, 2), 0);  // beyond any budget
    EXPECT_EQ(ShownUnits(std::nan(""), 2), 0);
}

TEST(FormatHundredths, WritesYuanAndFen) {
    EXPECT_EQ(FormatHundredths(1287412899), "12874128.99");
    EXPECT_EQ(FormatHundredths(5), "0.05");
    EXPECT_EQ(FormatHundredths(-5), "-0.05");
    EXPECT_EQ(FormatHundredths(0), "0.00");
    EXPECT_EQ(FormatHundredths(std::numeric_limits<long long>::min()), "-92233720368547758.08");
}

TEST(FormatShortest, ReadsBackAsTheSameDouble) {
    for (const double value : {0.1, 14.7, 0.1 + 0.2, 2.65 * 14.3, 12.3 / 7, 1e-20, 1e30, -3.25}) {
        const QString text = FormatShortest(value);
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        EXPECT_EQ(ParseNumber(text), value) << text.toStdString();
    }
    EXPECT_EQ(FormatShortest(14.7), "14.7");
    EXPECT_EQ(FormatShortest(0.1 + 0.2), "0.30000000000000004");
}

TEST_F(NumbersTest, ParseReadsTheLeadingDecimalNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5abc", 12.5},
        {"  -3", -3},
        {"abc", 0},
        {"nan", 0},
        {"inf", 0},
        {"1e3", 1000},
        {"15%", 15},
        {".5", 0.5},
        {"", 0},
        {"+7", 7},
        {"\t\n 8", 8},
        {"5.", 5},
        {"-.5e1", -5},
        {"1,5", 1},  // a comma ends the number whatever the locale
        {"1e", 1},
        {"2e+", 2},  // an exponent needs a digit
        {"0x10", 0},
        {"0x1p3", 0},  // decimal only: the leading "0" is the number
        {"NaN", 0},
        {"-infinity", 0},
        {"INF", 0},
        {"1e309", 0},
        {"-1e309", 0},
        {"1e-400", 0},  // beyond the double's range
        {"- 3", 0},
        {".", 0},
        {"-", 0},
        {"\xEF\xBC\x93", 0},  // a full-width digit is not a digit
        {"3.4e38", 3.4e38},
        {"1e39", 1e39},
        {"-3.5e38", -3.5e38},  // past the float's range
        {"1.7976931348623157e308", DBL_MAX},
        {"-1.7976931348623157e308", -DBL_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

// Money texts as the lists, bills and editors write them and as a user types them back.
TEST_F(NumbersTest, ParseMoneyDropsBothCurrencySignsThenReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"¥550.00", 550},
        {"￥550.00", 550},  // the profit refresh writes the full-width sign
        {"1234.5", 1234.5},
        {"", 0},
        {"abc", 0},
        {"¥", 0},
        {"￥12.30", 12.3},
        {"¥-3.25", -3.25},
        {"-¥3.25", -3.25},  // the sign is dropped wherever it stands
        {" ¥ 12.5 ", 12.5},
        {"¥1,234.50", 1234.5},
        {"1,234", 1234},
        {"12.00元", 12},
        {"5.00%", 5},
        {"¥nan", 0},
        {"￥inf", 0},
        {"¥1e39", 1e39},
        {"¥1e309", 0},
        {"材料费用: ¥12.00", 0},  // a label in front is no number
        {"¥130000.01", 130000.01},
        {"¥¥7", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMoney(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST_F(NumbersTest, ParseIntTruncatesTowardZero) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"12.9", 12},
                          {"-12.9", -12},
                          {"7abc", 7},
                          {"3e9", 0},
                          {"-2147483648", -2147483648},
                          {"2147483647", 2147483647},
                          {"x", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

}  // namespace
