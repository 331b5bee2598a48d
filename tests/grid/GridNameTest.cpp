#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "grid/GridName.h"

namespace {

// Enough names that the table grows through several of its blocks while the threads race.
constexpr int kNames = 3000;
constexpr int kThreads = 8;

QString NameText(int i) { return QStringLiteral("名称-%1").arg(i); }

}  // namespace

TEST(GridName, EmptyNamesAreOneAndReadEmpty) {
    const GridName none;
    for (const GridName& name : {GridName(QString()), GridName(QStringLiteral("")), none}) {
        EXPECT_TRUE(name.isEmpty());
        EXPECT_EQ(name, none);
        EXPECT_TRUE(name.toString().isEmpty());
    }
    GridName set(QStringLiteral("del"));
    ASSERT_FALSE(set.isEmpty());
    set.clear();
    EXPECT_TRUE(set.isEmpty());
}

// Threads name the same texts in different orders; every thread must read back its own texts,
// and a text must be one name whichever thread met it first.
TEST(GridName, ThreadsMeetingTheSameNamesAgree) {
    std::vector<std::vector<GridName>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            std::vector<GridName>& names = seen[static_cast<size_t>(t)];
            names.resize(kNames);
            for (int k = 0; k < kNames; ++k) {
                const int i = t % 2 ? kNames - 1 - k : (k + t * 397) % kNames;
                names[static_cast<size_t>(i)] = NameText(i);
                if (names[static_cast<size_t>(i)].toString() != NameText(i)) return;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kNames; ++i) {
        const GridName& first = seen[0][static_cast<size_t>(i)];
        ASSERT_EQ(first.toString(), NameText(i)) << i;
        ASSERT_EQ(first, NameText(i));
        for (int t = 1; t < kThreads; ++t) {
            ASSERT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], first) << i;
        }
        if (i > 0) {
            ASSERT_FALSE(first == seen[0][static_cast<size_t>(i - 1)]) << i;
        }
    }
}
