// Cost of showing the detailed bill (view 0 of the bill-list page): placing the page and grid,
// the current cell, the summary lines and the locks of every item row. The budget is built
// through the table page once per size; only the showing is timed. The page sits in a main
// window that is never shown, so the figures are those of the grid model, not of painting.
//   BillListBench --benchmark_filter=Show2000   a budget of 2,000 rows
//   BillListBench --benchmark_filter=Growth     growing budgets (complexity fit)

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <memory>

#include "bench/support/BenchBill.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"

namespace {

using bench_bill::ShownBill;

void ShowDetailBill(benchmark::State& state) {
    ShownBill bill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bill.list->ShowListPage();
        benchmark::DoNotOptimize(bill.list->m_detailGrid->CurrentRow());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bill_rows"] = bill.list->m_detailGrid->GetRows();
}

}  // namespace

BENCHMARK(ShowDetailBill)->Name("Show2000")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowDetailBill)
    ->Name("Growth")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
