// Cost of the main-material list on a grid that is never shown, so the numbers are those of the
// gather, the grid writes and the row heights, not of painting.
//   MainListBench --benchmark_filter=Default   build and profit refresh of a 2,000-row budget of
//                                              the shipped default library (Tarvello9.xml)
//   MainListBench --benchmark_filter=Own       every row with a material of its own, 500 to 4,000
//                                              rows: gather alone and the whole build (complexity fit)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "bills/MainMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"

namespace {

// The shipped library lies beside the program (build/bin); benchmarks run from build/bench.
const QList<LibraryItem>& DefaultLibrary() {
    static const bool loaded = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString& path :
             {dir + QStringLiteral("/../bin/Tarvello9.xml"), dir + QStringLiteral("/Tarvello9.xml")}) {
            if (QFileInfo::exists(path) && g_appData.LoadTemplate(path)) return true;
        }
        return false;
    }();
    if (!loaded || g_appData.m_libraryItems.isEmpty()) {
        fprintf(stderr, "Tarvello9.xml not found beside the program\n");
        std::exit(1);
    }
    return g_appData.m_libraryItems;
}

TableRow RoomRow() {
    TableRow row;
    row.kind = QStringLiteral("room");
    return row;
}

TableRow ConstructRow(const ConstructionItem& item, double num) {
    TableRow row;
    row.kind = QStringLiteral("construct");
    row.construction = item;
    row.construction.num = num;
    return row;
}

// A room, then `count` rows going round the default library, quantities 5 to 24.
TableRowList DefaultBudget(int count) {
    const QList<LibraryItem>& library = DefaultLibrary();
    TableRowList rows;
    rows.push_back(RoomRow());
    for (int k = 0; k < count; ++k) rows.push_back(ConstructRow(library[k % library.size()], 5.0 + k % 20));
    return rows;
}

// A room, then `count` rows with one main material each, no two alike.
TableRowList OwnMaterialBudget(int count) {
    TableRowList rows;
    rows.push_back(RoomRow());
    for (int k = 0; k < count; ++k) {
        ConstructionItem item;
        item.name = QStringLiteral("施工项目%1").arg(k);
        item.loss = 0.05;
        item.profit = 0.1;
        MaterialLine m;
        m.name = QStringLiteral("主材%1").arg(k);
        m.classify = QStringLiteral("主材");
        m.model = QStringLiteral("600×600");
        m.brand = QStringLiteral("品牌%1").arg(k % 37);
        m.unit = QStringLiteral("块");
        m.price = 12.5 + static_cast<double>(k % 90);
        m.num = 1.25;
        item.mainMaterials = {m};
        rows.push_back(ConstructRow(item, 4.0 + k % 7));
    }
    return rows;
}

struct ListBench {
    ListBench() : list(grid, data, nullptr) {
        data.m_showLoss = true;
        list.InitMainGrid();
        data.m_gridReady = 1;
    }
    CAppData data;
    CGrid1 grid;
    MainMaterialList list;
};

void BM_DefaultBuild2000(benchmark::State& state) {
    const TableRowList rows = DefaultBudget(2000);
    ListBench b;
    b.list.BuildMainMaterialList(rows);  // the first showing measures the texts
    for (auto _ : state) b.list.BuildMainMaterialList(rows);
    state.counters["listRows"] = b.list.m_mainItemRows;
}
BENCHMARK(BM_DefaultBuild2000)->Unit(benchmark::kMillisecond);

void BM_DefaultRefresh2000(benchmark::State& state) {
    const TableRowList rows = DefaultBudget(2000);
    ListBench b;
    b.list.BuildMainMaterialList(rows);
    int rate = 0;
    for (auto _ : state) {
        b.data.m_profitRate = QString::number(5 + rate++ % 20);
        b.list.RefreshMainTotalsForProfit();
    }
    state.counters["listRows"] = b.list.m_mainItemRows;
}
BENCHMARK(BM_DefaultRefresh2000)->Unit(benchmark::kMillisecond);

void BM_OwnGather(benchmark::State& state) {
    const TableRowList rows = OwnMaterialBudget(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GatherMainMaterials(rows));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OwnGather)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_OwnBuild(benchmark::State& state) {
    const TableRowList rows = OwnMaterialBudget(static_cast<int>(state.range(0)));
    ListBench b;
    b.list.BuildMainMaterialList(rows);
    for (auto _ : state) b.list.BuildMainMaterialList(rows);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OwnBuild)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
