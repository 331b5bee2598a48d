// Cost of building and editing a budget in the table page with its detailed bill: both grids are
// real but never shown, so the numbers are those of the model and grid writes, not of painting.
//   TableBench --benchmark_filter=Add2000     the whole build of 2,000 items in 30 rooms
//   TableBench --benchmark_filter=Edit        one quantity edit with its totals
//   TableBench --benchmark_filter=Growth      the build for growing item counts (complexity fit)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <memory>

#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/RoomInput.h"

namespace {

constexpr int kRooms = 30;

const char* const kTrades[][2] = {{"水电", "水电工程"}, {"泥工", "泥瓦工程"}, {"木工", "木作工程"},
                                  {"油漆", "油漆工程"}, {"安装", "安装工程"}, {"杂项", "其他工程"}};

LibraryItem BenchItem(int k) {
    LibraryItem item;
    const auto& trade = kTrades[k % 6];
    item.kind = QString::fromUtf8(trade[0]);
    item.projectName = QString::fromUtf8(trade[1]);
    item.name = QStringLiteral("施工项目%1").arg(k % 40);
    item.desc = QStringLiteral("材料与工艺说明，按规范施工，含辅材及人工费用 %1").arg(k % 17);
    item.unit = QStringLiteral("平方米");
    item.main = 10.0f + static_cast<float>(k % 50);
    item.profit = 0.1f;
    item.auxiliary = 3.5f;
    item.auxprofit = 0.05f;
    item.laborcost = 20.0f + static_cast<float>(k % 13);
    item.laborprofit = 0.1f;
    item.loss = 0.03f;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    return item;
}

// A table page and a detailed bill, neither shown.
struct Budget {
    CAppData data;
    std::unique_ptr<CGrid1> detail = std::make_unique<CGrid1>();
    std::unique_ptr<CTableDlg> page = std::make_unique<CTableDlg>(nullptr, data);

    Budget() {
        LayoutDetailBillGrid(*detail);
        page->m_detailGrid = detail.get();
        data.m_gridReady = 1;
        page->HardwareCheck()->click();
    }

    void AddRooms() {
        for (int i = 0; i < kRooms; ++i) {
            page->AddEditedRoom(MeasuredRoom(QStringLiteral("房间%1").arg(i), 3.0f + i % 4, 4.0f, 2.8f, 0));
        }
    }

    // Items go round the rooms, so most land in the middle of the table.
    void AddItems(int count) {
        std::vector<int> itemsIn(kRooms, 0);
        for (int k = 0; k < count; ++k) {
            page->m_currentItem = BenchItem(k);
            const int room = k % kRooms;
            int index = room;  // the room row's index: rooms and the items of the rooms above
            for (int r = 0; r < room; ++r) index += itemsIn[static_cast<size_t>(r)];
            page->AddItemRow(index + BudgetTable::kFirstRow, 1);
            ++itemsIn[static_cast<size_t>(room)];
        }
    }
};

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
