// How the dear paths grow with the work: each benchmark runs its path at a small and a large size
// in one run and reports the ratio of the two times. A path is linear enough when the ratio stays
// within 2.2 per doubling of the work, and within 12 for ten times the work ("allowed").
// Times are the thread's CPU time, steadier than the wall clock on a shared machine, the median of
// five runs at each size; only the path itself is timed, its input is made beforehand. Both sizes
// start from the same state of the machine:
// - the processor's caches are emptied before each run: input made just before would still sit in
//   them at the small size and not at the large one, so the ratio would measure the cache's size,
//   not the work (a user's command meets its data after other work, out of cache, at either size);
// - the heap keeps the memory it frees, and one untimed run of the large size grows it first, so
//   that the large size's runs, like the small ones, reuse pages the heap holds instead of paying
//   the system for fresh ones.
//
//   GrowthBench                                   every path
//   GrowthBench --benchmark_filter=TableShown     one of them
//
//   TemplateLoad/2000-20000      a quota library file of N items read into the library
//   TemplateBlockWrite/2000-20000  the project's template block of N heavy items (four lines,
//                                four materials each)
//   BillListShow/4000-8000       the detailed bill of an N-row budget shown on the bill-list page
//   MainListGather/500-4000      the main materials of N rows, each with one of its own, merged
//   TableShown/2000-20000        a budget of N items built through the table page while it is shown
//
// The instruction counts tell the algorithm apart from the machine's noise, one dump per run of
// the path (one large, then five small, then five large):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='CAppData::WriteTemplateBlock()'
//       --dump-after='CAppData::WriteTemplateBlock()' build/bench/GrowthBench --benchmark_filter=TemplateBlockWrite
//   grep ^summary callgrind.out.*.[2-6]; grep ^summary callgrind.out.*.[7-9] callgrind.out.*.1[01]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "bench/support/BenchBill.h"
#include "bench/support/BenchBudget.h"
#include "bills/MainMaterialList.h"
#include "bench/support/BenchLibrary.h"
#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/TextFile.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Writes over a buffer well beyond the last-level cache, so what a run touches comes from memory.
void EmptyCaches() {
    const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
    const size_t size = 2 * std::max<size_t>(reported > 0 ? size_t(reported) : 0, size_t(32) << 20);
    static std::vector<char> buffer;
    if (buffer.size() < size) buffer.resize(size);
    for (size_t at = 0; at < buffer.size(); at += 64) buffer[at] = char(buffer[at] + 1);
    benchmark::ClobberMemory();
}

// A path at one size: `make` prepares its input (untimed) and returns the work to time.
using MakeRun = std::function<std::function<void()>(int size)>;

double RunMs(const MakeRun& make, int size) {
    const std::function<void()> work = make(size);
    EmptyCaches();
    const double start = ThreadCpuMs();
    work();
    return ThreadCpuMs() - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Growth(benchmark::State& state, int small, int large, const MakeRun& make) {
    // The heap keeps what it frees and one untimed run of the large size grows it first, so that
    // neither size pays the system for fresh pages that the other finds ready.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    RunMs(make, large);
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) smallMs.push_back(RunMs(make, small));
        for (int i = 0; i < 5; ++i) largeMs.push_back(RunMs(make, large));
        state.SetIterationTime(Median(largeMs) / 1000);
    }
    const double factor = double(large) / small;
    state.counters["small_ms"] = Median(smallMs);
    state.counters["large_ms"] = Median(largeMs);
    state.counters["ratio"] = Median(largeMs) / Median(smallMs);
    state.counters["allowed"] = factor == 10 ? 12 : std::pow(2.2, std::log2(factor));
}

QList<LibraryItem> QuotaLibrary(int count, int lines, int materials) {
    QList<LibraryItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) items.append(bench_library::SampleItem(i, {lines, materials}));
    return items;
}

void TemplateLoad(benchmark::State& state) {
    QTemporaryDir dir;
    Growth(state, 2000, 20000, [&dir](int size) -> std::function<void()> {
        const QString path = dir.filePath(QStringLiteral("library%1.xml").arg(size));
        if (!QFileInfo::exists(path))
            WriteTextFile(path, WriteTemplateText(QuotaLibrary(size, 2, 2), g_appData.m_defaultRoomNames,
                                                  TemplateLayout::File));
        g_appData.m_currentTemplate = 0;
        g_appData.m_projectTemplateSource.clear();
        return [path] { benchmark::DoNotOptimize(g_appData.LoadTemplate(path)); };
    });
}

void TemplateBlockWrite(benchmark::State& state) {
    Growth(state, 2000, 20000, [](int size) -> std::function<void()> {
        g_appData.m_libraryItems = QuotaLibrary(size, 4, 4);
        g_appData.m_xmlText.clear();
        return [] { g_appData.WriteTemplateBlock(); };
    });
}

void BillListShow(benchmark::State& state) {
    std::shared_ptr<bench_bill::ShownBill> bill;
    Growth(state, 4000, 8000, [&bill](int size) -> std::function<void()> {
        bill.reset();
        bill = std::make_shared<bench_bill::ShownBill>(size);
        return [&bill] { bill->list->ShowListPage(); };
    });
}

void MainListGather(benchmark::State& state) {
    auto rows = std::make_shared<TableRowList>();
    Growth(state, 500, 4000, [rows](int size) -> std::function<void()> {
        rows->clear();
        TableRow room;
        room.kind = QStringLiteral("room");
        rows->push_back(room);
        for (int k = 0; k < size; ++k) {
            TableRow row;
            row.kind = QStringLiteral("construct");
            row.construction.num = 4.0 + double(k % 7);
            MaterialLine m;
            m.name = QStringLiteral("主材%1").arg(k);
            m.classify = QStringLiteral("主材");
            m.brand = QStringLiteral("品牌%1").arg(k % 37);
            m.price = 12.5 + double(k % 90);
            m.num = 1.25;
            row.construction.mainMaterials = {m};
            rows->push_back(row);
        }
        return [rows] { benchmark::DoNotOptimize(GatherMainMaterials(*rows)); };
    });
}

void TableShown(benchmark::State& state) {
    std::shared_ptr<bench_budget::Budget> budget;
    Growth(state, 2000, 20000, [&budget](int size) -> std::function<void()> {
        budget.reset();
        budget = std::make_shared<bench_budget::Budget>();
        budget->page->resize(1200, 700);
        budget->page->show();
        QApplication::processEvents();
        return [&budget, size] {
            budget->AddRooms();
            budget->AddItems(size);
        };
    });
    budget.reset();
}

}  // namespace

BENCHMARK(TemplateLoad)->Name("TemplateLoad/2000-20000")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateBlockWrite)->Name("TemplateBlockWrite/2000-20000")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BillListShow)->Name("BillListShow/4000-8000")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MainListGather)->Name("MainListGather/500-4000")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TableShown)->Name("TableShown/2000-20000")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
