// Cost of the table's commands on a budget of rooms and items (30 rooms, items of six trades):
//   TableCommandsBench --benchmark_filter=Sync      the library sync reaching every row
//   TableCommandsBench --benchmark_filter=MoveRun   moving a room's first run (about ten rows at
//                                                  2,000) to its last place
//   TableCommandsBench --benchmark_filter=AddToAll  one library item added to every room
// Each runs for growing budgets (2,000 rows is the target size) with a complexity fit.

#include <benchmark/benchmark.h>

#include "bench/support/BenchBudget.h"
#include "core/WindowMessages.h"

namespace {

using namespace bench_budget;

// The 120 distinct library items the budget's rows are made from.
QList<LibraryItem> Library() {
    QList<LibraryItem> items;
    for (int k = 0; k < 120; ++k) {
        items.append(BenchItem(k));
        items.back().treeItem = TreeItemHandle(1000 + k);
    }
    return items;
}

std::unique_ptr<Budget> BuiltBudget(int rows, bool mixedTrades = false) {
    auto budget = std::make_unique<Budget>();
    budget->AddRooms();
    budget->AddItems(rows - kRooms, mixedTrades);
    budget->data.m_libraryItems = Library();
    return budget;
}

void BM_SyncEveryRow(benchmark::State& state) {
    auto budget = BuiltBudget(static_cast<int>(state.range(0)));
    CTableDlg& page = *budget->page;
    double price = 1;
    for (auto _ : state) {
        // Every library item repriced: every row follows.
        state.PauseTiming();
        budget->data.m_editLibraryItems = budget->data.m_libraryItems;
        price += 1;
        for (LibraryItem& item : budget->data.m_editLibraryItems) item.main = price;
        state.ResumeTiming();
        SendMessage(&page, WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
    }
    benchmark::DoNotOptimize(budget->data.m_projectTotal);
    state.SetComplexityN(state.range(0));
}

void BM_MoveRun(benchmark::State& state) {
    auto budget = BuiltBudget(static_cast<int>(state.range(0)), true);
    CTableDlg& page = *budget->page;
    // The middle room: its first run goes to the last place and back.
    int room = 0;
    for (int seen = 0; seen <= kRooms / 2; ++room) seen += page.IsConstruction(room) ? 0 : 1;
    --room;
    const int runs = static_cast<int>(page.RoomRunStarts(room).size()) - 1;
    for (auto _ : state) {
        page.MoveRun(room + 1, runs - 1);
        state.PauseTiming();
        page.MoveRun(page.RoomRunStarts(room)[static_cast<size_t>(runs) - 1], 0);
        state.ResumeTiming();
    }
    state.counters["runRows"] = page.RoomRunStarts(room)[1] - room - 1;
    state.SetComplexityN(state.range(0));
}

void BM_AddToAllRooms(benchmark::State& state) {
    std::unique_ptr<Budget> budget;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!budget || ++added == 5) {
            budget = BuiltBudget(static_cast<int>(state.range(0)));
            added = 0;
        }
        state.ResumeTiming();
        SendMessage(budget->page.get(), WM_TABLE_COMMAND, 1000 + 7, TABLE_CMD_ADD_LIBRARY_ITEM);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_SyncEveryRow)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MoveRun)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_AddToAllRooms)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
