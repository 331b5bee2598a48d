// Resident memory of the program with a large budget on screen: the main window, shown with all
// its pages, builds 2,000 table rows (30 rooms and their items) and paints them. The figure is the
// process's resident set afterwards (counter rss_mb), which must stay at or below 150 MB.
//   MainWindowBench --benchmark_filter=Shown2000Rows

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <memory>

#include "app/CTarvelloDlg.h"
#include "core/CAppData.h"
#include "platform/Notice.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"

namespace {

constexpr int kRows = 2000;
constexpr int kRooms = 30;

double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

LibraryItem BenchItem(int k) {
    static const char* const kTrades[][2] = {{"水电", "水电工程"}, {"泥工", "泥瓦工程"}, {"木工", "木作工程"},
                                             {"油漆", "油漆工程"}, {"安装", "安装工程"}, {"杂项", "其他工程"}};
    LibraryItem item;
    item.kind = QString::fromUtf8(kTrades[k % 6][0]);
    item.projectName = QString::fromUtf8(kTrades[k % 6][1]);
    item.name = QStringLiteral("施工项目%1").arg(k % 40);
    item.desc = QStringLiteral("材料与工艺说明，按规范施工，含辅材及人工费用 %1").arg(k % 17);
    item.unit = QStringLiteral("平方米");
    item.main = 10.0 + static_cast<double>(k % 50);
    item.laborcost = 20.0 + static_cast<double>(k % 13);
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    item.amountSlots[0] = 0;
    return item;
}

void Shown2000Rows(benchmark::State& state) {
    // Notices (no shipped template beside the benchmark) must not wait for a click.
    SetNoticeHandler([](const QString&, const QString&) {});
    double rss = 0;
    for (auto _ : state) {
        auto window = std::make_unique<CTarvelloDlg>();
        window->m_pageHooks.runTemplateChooser = [] { return 0; };
        window->show();
        window->OnShowBudgetTable();
        CTableDlg& table = *window->TablePage();
        g_appData.m_gridReady = 1;
        const int itemsPerRoom = kRows / kRooms - 1;
        for (int r = 0; r < kRooms && table.RowCount() < kRows; ++r) {
            table.AddEditedRoom(MeasuredRoom(QStringLiteral("房间%1").arg(r + 1), 4, 3, 2.8, 0));
            for (int k = 0; k < itemsPerRoom + (r < kRows % kRooms ? 1 : 0) && table.RowCount() < kRows; ++k) {
                table.m_currentItem = BenchItem(r * 100 + k);
                table.AddItemRow(table.RowCount() - 1 + BudgetTable::kFirstRow, 1);
            }
        }
        window->repaint();
        QApplication::processEvents();
        rss = ResidentMegabytes();
        state.counters["rows"] = table.RowCount();
        g_appData.m_modified = 0;
        window->close();
    }
    state.counters["rss_mb"] = rss;
}
BENCHMARK(Shown2000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
