/*
 * Runs MatchWildcard over a table of pattern and text pairs, then SearchLibrary over a small
 * library, where results are item indexes in library order.
 */
#include <gtest/gtest.h>

#include "library/LibrarySearch.h"
#include "tests/library/LibraryFixture.h"

namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    bool match;
};

// Hits count pattern characters found in order: a to d of "abcde" sit at 1 to 4 in "eabcd", while
// e, at 0, lies behind them and misses.
const MatchCase kMatchCases[] = {
    {"墙面 乳胶漆", "墙面乳胶漆", true},
    {"墙面乳胶漆", "墙面涂乳胶漆", true},
    {"乳胶漆墙面", "墙面乳胶漆", false},  // 3 hits, 2 misses
    {"石膏板吊顶x", "石膏板吊顶", true},  // 5 hits, 1 miss
    {"abcde", "eabcd", true},             // 4 hits
    {"abc", "cba", false},                // 1 hit
    {"aa", "a", true},                    // both find position 0
    {"ABC", "abc", false},
    {"*? ", "anything", true},
    {"", "", true},
    {"a", "", false},
};

TEST(MatchWildcard, Pairs) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(MatchWildcard(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.match);
    }
}

TEST(SearchLibrary, WildcardsOnlyListEveryItemWithPlaceholders) {
    const auto items = MakeLibrary({{"油漆", "墙面乳胶漆"}, {"油漆", "自定义"}, {"水电", "开槽"}});
    // Blanks and wildcards alone filter nothing out, so the placeholder at index 1 is listed too.
    EXPECT_EQ(SearchLibrary(items, " *? "), QList<int>({0, 1, 2}));
    EXPECT_EQ(SearchLibrary(items, "自定义"), QList<int>({1}));
    EXPECT_TRUE(SearchLibrary(items, "地砖").isEmpty());
}

}  // namespace
