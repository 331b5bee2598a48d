#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ParallelPieces.h"

namespace {

TEST(ParallelPieces, SmallWorkStaysInOnePieceAndLargeWorkSplitsUpToTheCores) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        qsizetype size, minPerPiece;
        int pieces;
    };
    const Case cases[] = {
        {0, 100, 1},
        {199, 100, 1},
        {200, 100, std::min(2, cores)},
        {1000000, 100, std::min(kMostPieces, cores)},
        {1000, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(PieceCount(c.size, c.minPerPiece), c.pieces) << c.size;
}

// Every piece runs once, piece 0 on the calling thread; a piece that fails is reported only once
// all have ended, so none is left running on data the caller is about to drop.
TEST(ParallelPieces, EveryPieceRunsAndAFailureComesBackAfterAllEnded) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> runs(6);
    std::atomic<int> ended{0};
    std::thread::id firstPiece;
    EXPECT_THROW(RunPieces(6,
                           [&](int piece) {
                               if (piece == 0) firstPiece = std::this_thread::get_id();
                               ++runs[static_cast<size_t>(piece)];
                               if (piece == 3) throw std::runtime_error("piece 3");
                               std::this_thread::sleep_for(std::chrono::milliseconds(20));
                               ++ended;
                           }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 5);
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
    EXPECT_EQ(firstPiece, caller);
}

}  // namespace
