// Cost of building and editing a budget in the table page with its detailed bill: both grids are
// real but never shown, so the numbers are those of the model and grid writes, not of painting.
//   TableBench --benchmark_filter=Add2000     the whole build of 2,000 items in 30 rooms
//   TableBench --benchmark_filter=Edit        one quantity edit with its totals
//   TableBench --benchmark_filter=Growth      the build for growing item counts (complexity fit)

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/support/BenchBudget.h"

namespace {

using namespace bench_budget;

void BuildBudget(benchmark::State& state, int items) {
    for (auto _ : state) {
        state.PauseTiming();
        auto budget = std::make_unique<Budget>();
        state.ResumeTiming();
        budget->AddRooms();
        budget->AddItems(items);
        benchmark::DoNotOptimize(budget->data.m_projectTotal);
        state.PauseTiming();
        budget.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(items);
}

void BM_Add2000ItemsIn30Rooms(benchmark::State& state) { BuildBudget(state, 2000); }

void BM_Growth(benchmark::State& state) { BuildBudget(state, static_cast<int>(state.range(0))); }

void BM_EditQuantityWithTotals(benchmark::State& state) {
    Budget budget;
    budget.AddRooms();
    budget.AddItems(2000);
    CTableDlg& page = *budget.page;
    std::vector<int> itemRows;
    for (int i = 0; i < page.RowCount(); ++i) {
        if (page.IsConstruction(i)) itemRows.push_back(i + BudgetTable::kFirstRow);
    }
    size_t next = 0;
    for (auto _ : state) {
        // Rows spread over the table, each typed with a new quantity.
        const int g = itemRows[(next * 7919) % itemRows.size()];
        page.m_grid->Cell(g, 6).SetText(QString::number(1 + next % 97));
        page.OnGridCellEdited(g, 6);
        ++next;
    }
    benchmark::DoNotOptimize(budget.data.m_projectTotal);
}

}  // namespace

BENCHMARK(BM_Add2000ItemsIn30Rooms)->Unit(benchmark::kMillisecond)->Iterations(5);
// Up to 20,000 items: the build must stay linear (20,000 at most 12 times 2,000).
BENCHMARK(BM_Growth)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_EditQuantityWithTotals)->Unit(benchmark::kMicrosecond);
