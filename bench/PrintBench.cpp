// Cost of printing the detailed bill of a large budget. The budget is built through the table
// page once per size (rooms of 19 wall items each, so the bill has its merged trade cells and
// wrapped descriptions); only the print is timed.
//   PrintBench --benchmark_filter=Prepare   snapshot, cover and body models and their page plans,
//                                           as the print makes them
//   PrintBench --benchmark_filter=Pdf       every body page painted into a PDF file
// Each runs for bills of 2,000 and 4,000 budget rows, so the growth can be read off the two.
//
// A print copies the bill twice and frees both copies at its end. Left to its defaults the C
// library hands the freed top of the heap back to the system after every print of the larger bill
// only (its thresholds move with the size of the freed blocks), and then pays for faulting those
// pages in again on the next one; that would measure the allocator's regime rather than the print.
// The benchmark therefore keeps the heap as a running program does, whose heap stays grown.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "app/print/BillPrint.h"
#include "bench/support/BenchBill.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "grid/GridPageLayout.h"
#include "grid/GridPrinter.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"

namespace {

const bool kSteadyHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

const QString kProjectName = QStringLiteral("翠湖花园 3-1201");

using BudgetBill = bench_bill::ShownBill;

// One bill per size for the whole program: building it costs far more than what is measured.
const BudgetBill& BillOf(int rows) {
    static std::map<int, std::unique_ptr<BudgetBill>> bills;
    auto& bill = bills[rows];
    if (!bill) bill = std::make_unique<BudgetBill>(rows);
    return *bill;
}

GridPagePlan PlanOf(const GridModel& pages) {
    const GridPrinter printer(pages);
    return LayoutGridPages(pages, printer.frame(printer.pageLayout()));
}

// Lays out the pages of each part it is given, as a preview or a printer would first do.
class PagePlanOutput : public PrintOutput {
public:
    bool Print(const GridModel& pages, BillPrintPart) override {
        pageCount += PlanOf(pages).pageCount();
        return true;
    }
    int pageCount = 0;
};

void Prepare(benchmark::State& state) {
    const GridModel& bill = BillOf(static_cast<int>(state.range(0))).Bill();
    int pages = 0;
    for (auto _ : state) {
        PagePlanOutput out;
        PrintDetailBill(bill, kProjectName, out);
        pages = out.pageCount;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["bill_rows"] = bill.rows();
    state.counters["pages"] = pages;
    benchmark::DoNotOptimize(kSteadyHeap);
}

void PaintBodyToPdf(benchmark::State& state) {
    const GridModel& bill = BillOf(static_cast<int>(state.range(0))).Bill();
    const GridModel body = PrepareBillBody(bill, BillKind::DetailBill, kProjectName);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("body.pdf"));
    for (auto _ : state) {
        if (!PrintGridToPdf(body, path)) state.SkipWithError("the PDF could not be written");
    }
    state.counters["pages"] = PlanOf(body).pageCount();
}

}  // namespace

BENCHMARK(Prepare)->Name("Prepare")->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBodyToPdf)->Name("Pdf")->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);
