// Cost of the two exports of the bill-list page that run on the user-interface thread:
//   ExportBench --benchmark_filter=AuxList2000     a 2,000-row auxiliary list written as .xlsx
//                                                  (target: at most 200 ms)
//   ExportBench --benchmark_filter=ExportFile2000  the web conversion's export file of a
//                                                  2,000-row budget, built and written
//                                                  (target: at most 30 ms)
// The export file's body stands in as 2,000 row elements of a project file's length; the body
// writer itself is measured with the project files.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bills/ConversionExportFile.h"
#include "bills/MaterialListExport.h"
#include "grid/GridModel.h"
#include "platform/TextFile.h"

namespace {

constexpr int kRows = 2000;

GridModel AuxList(int items) {
    const int rows = 9 + items;
    GridModel g(rows, 10);
    g.setFixedCols(1);
    g.setText(0, 1, "样板房工程");
    g.setText(2, 1, "项目地址:花园路8号");
    g.setText(3, 1, "客户姓名:李");
    const char* captions[] = {"序号", "材料名称", "规格", "品牌", "单位", "数量", "单价", "合计", "备注"};
    for (int c = 1; c <= 9; ++c) g.setText(4, c, QString::fromUtf8(captions[c - 1]));
    g.setText(5, 1, "基础辅材");
    for (int k = 0; k < items; ++k) {
        const int r = 6 + k;
        g.setText(r, 1, QString::number(k + 1));
        g.setText(r, 2, QStringLiteral("材料%1").arg(k));
        g.setText(r, 3, "PPR 20*2.8");
        g.setText(r, 4, "伟星");
        g.setText(r, 5, "根");
        g.setText(r, 6, "3.00");
        g.setText(r, 7, "27.50");
        g.setText(r, 8, "¥82.50");
        g.setText(r, 9, "含配件");
    }
    g.setText(rows - 3, 1, "每平方米价格: ¥1.80 元 ");
    g.setText(rows - 2, 1, "材料费用: ¥162.24元");
    g.setText(rows - 1, 1, "客户签字:");
    return g;
}

void AuxList2000(benchmark::State& state) {
    const GridModel grid = AuxList(kRows);
    QTemporaryDir dir;
    const QString path = dir.filePath("aux.xlsx");
    for (auto _ : state) {
        if (!ExportAuxMaterialList(grid, path, [] { return true; })) state.SkipWithError("not written");
    }
}
BENCHMARK(AuxList2000)->Unit(benchmark::kMillisecond);

void ExportFile2000(benchmark::State& state) {
    GridModel detail(kRows + 9, 17);
    detail.setText(1, 1, "项目名称:阳光花园");
    detail.setText(2, 1, "项目地址:花园路8号");
    QString body;
    for (int k = 0; k < kRows; ++k) {
        body +=
            QStringLiteral(
                "\n<row kind=\"construct\" name=\"墙面处理%1\" unit=\"平方米\" num=\"12.50\" main=\"12.00\" "
                "auxiliary=\"4.00\" laborcost=\"18.00\" loss=\"0.05\" profit=\"0.10\" "
                "desc=\"基层清理，批刮腻子两遍\" />")
                .arg(k);
    }
    const QList<DescriptionGroup> notes = {{"施工说明", 1, 1, {"一、水电", "二、泥木"}},
                                           {"付款方式", 0, 1, {"分三期"}}};
    QTemporaryDir dir;
    const QString path = dir.filePath("outputtemp.zov");
    for (auto _ : state) {
        const QString text = BuildConversionExportText(detail, notes, 3, body);
        if (!WriteTextFile(path, text)) state.SkipWithError("not written");
    }
}
BENCHMARK(ExportFile2000)->Unit(benchmark::kMillisecond);

}  // namespace
