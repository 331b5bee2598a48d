#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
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

TEST_F(NumbersTest, ParseReadsTheLeadingDecimalNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5abc", 12.5},   {"  -3", -3},     {"abc", 0},
        {"nan", 0},          {"inf", 0},       {"1e3", 1000},
        {"15%", 15},         {".5", 0.5},      {"", 0},
        {"+7", 7},           {"\t\n 8", 8},    {"5.", 5},
        {"-.5e1", -5},       {"1,5", 1},    // a comma ends the number whatever the locale
        {"1e", 1},           {"2e+", 2},    // an exponent needs a digit
        {"0x10", 0},         {"0x1p3", 0},  // decimal only: the leading "0" is the number
        {"NaN", 0},          {"-infinity", 0}, {"INF", 0},
        {"1e39", 0},         {"-1e39", 0},     {"1e-400", 0},  // beyond float, or underflow
        {"- 3", 0},          {".", 0},         {"-", 0},
        {"\xEF\xBC\x93", 0},  // a full-width digit is not a digit
        {"3.4e38", 3.4e38},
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
        {"¥1e39", 0},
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
