/*
 * Sizes a split of work and runs its pieces on short-lived threads, the caller taking piece 0.
 * Exceptions are kept per piece until every thread is joined; then the lowest-numbered one is
 * rethrown and the others are dropped.
 */
#include "platform/ParallelPieces.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<quint64> g_severalCoreRuns{0};

}  // namespace

quint64 SeveralCoreRuns() { return g_severalCoreRuns.load(std::memory_order_relaxed); }

int PieceCount(qsizetype size, qsizetype minPerPiece) {
    // Less than two full pieces stays whole: with a minimum of 1000, 1999 units give 1 piece and
    // 2500 give 2 on two or more cores.
    if (minPerPiece <= 0 || size < 2 * minPerPiece) return 1;
    const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min({size / minPerPiece, cores, qsizetype(kMostPieces)}));
}

void RunPieces(int count, const std::function<void(int piece)>& task) {
    if (count <= 0) return;
    if (count > 1) g_severalCoreRuns.fetch_add(1, std::memory_order_relaxed);
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    const auto run = [&](int piece) {
        try {
            task(piece);
        } catch (...) {
            // An exception leaving a thread's function would terminate the program. Each piece
            // writes only its own slot, so no lock is needed.
            failures[static_cast<size_t>(piece)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(count - 1));
    for (int piece = 1; piece < count; ++piece) {
        try {
            threads.emplace_back(run, piece);
        } catch (const std::system_error&) {
            run(piece);  // no thread to be had: the piece runs here instead
        }
    }
    run(0);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}
