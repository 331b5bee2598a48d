// Cost of showing the detailed bill (view 0 of the bill-list page): placing the page and grid,
// the current cell, the summary lines and the locks of every item row. The budget is built
// through the table page once per size; only the showing is timed. The page sits in a main
// window that is never shown, so the figures are those of the grid model, not of painting.
//   BillListBench --benchmark_filter=Show2000   a budget of 2,000 rows
//   BillListBench --benchmark_filter=Growth     growing budgets (complexity fit)

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <memory>

#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"

namespace {

constexpr int kItemsPerRoom = 19;  // with its room row, 20 budget rows per room

LibraryItem WallItem(int k) {
    LibraryItem item;
    item.kind = k % 2 ? QStringLiteral("油漆") : QStringLiteral("泥工");
    item.projectName = k % 2 ? QStringLiteral("油漆工程") : QStringLiteral("泥瓦工程");
    item.name = QStringLiteral("墙面处理%1").arg(k);
    item.desc = QStringLiteral("基层清理，批刮腻子两遍，打磨平整");
    item.unit = QStringLiteral("平方米");
    item.main = 12.0f + static_cast<float>(k % 9);
    item.auxiliary = 4.0f;
    item.laborcost = 18.0f;
    item.profit = 0.1f;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    return item;
}

// A main window with the table page and the bill-list page connected, holding `rows` budget rows.
struct ShownBill {
    CAppData data;
    QWidget main;
    std::unique_ptr<CTableDlg> table = std::make_unique<CTableDlg>(nullptr, data);
    CDetailListDlg* list = new CDetailListDlg(&main, data);

    explicit ShownBill(int rows) {
        main.resize(1200, 800);
        list->ConnectBudgetTable(*table);
        data.m_gridReady = 1;
        table->HardwareCheck()->click();
        for (int room = 0; table->RowCount() < rows; ++room) {
            table->AddEditedRoom(MeasuredRoom(QStringLiteral("房间%1").arg(room), 4.0f, 3.5f, 2.8f, 0));
            const int roomRow = table->RowCount() - 1 + BudgetTable::kFirstRow;
            for (int k = 0; k < kItemsPerRoom && table->RowCount() < rows; ++k) {
                table->m_currentItem = WallItem(k);
                table->AddItemRow(roomRow, 1);
            }
        }
        list->m_viewMode = LIST_VIEW_DETAIL_BILL;
    }
};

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
