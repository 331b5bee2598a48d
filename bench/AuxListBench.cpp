// Cost of building the auxiliary-material list from a budget: gathering and merging the materials
// of every row, writing the list and the 五金/耗材 block, and the snapshot. The grid is real but
// never shown, so the numbers are those of the model and grid writes, not of painting.
//   AuxListBench --benchmark_filter=Build     a first build on a freshly laid-out grid
//   AuxListBench --benchmark_filter=Rebuild   a build over the list of the previous one
// Each runs on 2,000 and 4,000 budget rows in 30 rooms, three materials per item out of 300.

#include <benchmark/benchmark.h>

#include <memory>

#include "bills/AuxMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/BudgetTable.h"

namespace {

constexpr int kRooms = 30;
constexpr int kDistinctMaterials = 300;
constexpr int kMaterialsPerItem = 3;

const char* const kClasses[] = {"水工", "电工", "泥工", "木工", "油工", "辅材"};
const char* const kUnits[] = {"米", "个", "kg", "升", "张", "平方米"};

MaterialLine BenchMaterial(int id) {
    MaterialLine m;
    m.name = QStringLiteral("辅料%1").arg(id);
    m.classify = QString::fromUtf8(kClasses[id % 6]);
    m.model = QStringLiteral("规格%1").arg(id % 37);
    m.brand = QStringLiteral("品牌%1").arg(id % 11);
    m.unit = QString::fromUtf8(kUnits[id % 6]);
    m.price = 1.5 + static_cast<double>(id % 23);
    m.num = 0.25 + static_cast<double>(id % 5) * 0.5;
    m.desc = QStringLiteral("说明%1").arg(id % 7);
    return m;
}

TableRow BenchItem(int k) {
    TableRow row;
    row.kind = QStringLiteral("construct");
    ConstructionItem& c = row.construction;
    c.name = QStringLiteral("施工项目%1").arg(k % 40);
    c.num = 5.0 + static_cast<double>(k % 17);
    c.loss = 0.03;
    c.auxprofit = 0.05;
    for (int j = 0; j < kMaterialsPerItem; ++j) {
        c.auxiliaryMaterials.push_back(BenchMaterial((k * 7 + j * 101) % kDistinctMaterials));
    }
    return row;
}

// `rows` budget rows: 30 rooms with their items, the box ticked.
struct BenchBudget {
    CAppData data;
    BudgetTable budget{data};

    explicit BenchBudget(int rows) {
        const int items = rows - kRooms;
        int k = 0;
        for (int room = 0; room < kRooms; ++room) {
            TableRow roomRow;
            roomRow.kind = QStringLiteral("room");
            roomRow.room.name = QStringLiteral("房间%1").arg(room);
            budget.m_rows.push_back(roomRow);
            const int count = items / kRooms + (room < items % kRooms ? 1 : 0);
            for (int i = 0; i < count; ++i) budget.m_rows.push_back(BenchItem(k++));
        }
        budget.SetHardwareBox(true);
        data.m_buildingArea = 120;
    }
};

void Build(benchmark::State& state) {
    BenchBudget b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CGrid1>();
        auto list = std::make_unique<AuxMaterialList>(*grid, b.data);
        list->InitAuxGrid();
        state.ResumeTiming();
        list->BuildAuxMaterialList(b.budget);
        benchmark::DoNotOptimize(list->m_auxTotal);
        state.PauseTiming();
        list.reset();
        grid.reset();
        state.ResumeTiming();
    }
}

void Rebuild(benchmark::State& state) {
    BenchBudget b(static_cast<int>(state.range(0)));
    CGrid1 grid;
    AuxMaterialList list(grid, b.data);
    list.InitAuxGrid();
    list.BuildAuxMaterialList(b.budget);
    for (auto _ : state) {
        list.BuildAuxMaterialList(b.budget);
        benchmark::DoNotOptimize(list.m_auxTotal);
    }
    state.counters["listRows"] = grid.GetRows();
}

BENCHMARK(Build)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(Rebuild)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
