// Speed and memory of the grid on a budget-sized table:
//   fill 2,000 x 18 cells through CGridCell::SetText         target: at most 30 ms
//   insert 1,000 rows one by one in the middle, with merges   target: at most 100 ms
//   paint one screenful into an image                         target: at most 16 ms
//   memory added by the filled grid (counter rss_delta_MB)    target: at most 40 MB
// Run a Release build.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "grid/CGrid1.h"

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 18;

// Texts like those of a budget row: trade, number, name, description, unit, numbers, money.
std::vector<QString> RowTexts(int row) {
    std::vector<QString> t(kCols);
    t[1] = QStringLiteral("墙面工程");
    t[2] = QString::number(row % 9 + 1);
    t[3] = QStringLiteral("墙面乳胶漆");
    t[4] = QStringLiteral("批刮腻子两遍，打磨，乳胶漆一底两面，阴阳角顺直");
    t[5] = QStringLiteral("平方米");
    for (int c = 6; c <= 13; ++c)
        t[static_cast<size_t>(c)] = QString::asprintf("%0.2f", 12.5 + row * 0.25 + c);
    for (int c = 14; c <= 16; ++c) t[static_cast<size_t>(c)] = QString::asprintf("¥%0.2f", 1234.5 + row + c);
    return t;
}

std::vector<std::vector<QString>> AllTexts() {
    std::vector<std::vector<QString>> texts;
    texts.reserve(kRows);
    for (int r = 0; r < kRows; ++r) texts.push_back(RowTexts(r));
    return texts;
}

std::unique_ptr<CGrid1> NewGrid(int rows) {
    auto grid = std::make_unique<CGrid1>();
    grid->resize(1205, 700);
    grid->SetCols(kCols);
    grid->SetRows(rows);
    grid->SetFixedRows(3);
    grid->SetFixedCols(1);
    const int widths[kCols] = {0, 49, 30, 126, 169, 36, 49, 49, 83, 0, 83, 0, 83, 0, 58, 58, 58, 35};
    for (int c = 0; c < kCols; ++c) grid->Column(c).SetWidth(widths[c]);
    return grid;
}

void Fill(CGrid1& grid, const std::vector<std::vector<QString>>& texts) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 1; c < kCols; ++c)
            grid.Cell(r, c).SetText(texts[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    }
}

// Budget-like looks: rooms every 12 rows with merged name and subtotal, trade runs of column 1
// merged over 4 rows, wrapped and aligned cells, a picture in the last column.
void Format(CGrid1& grid) {
    QImage del(16, 16, QImage::Format_ARGB32_Premultiplied);
    del.fill(Qt::red);
    grid.GetImages().Add(del, "del");
    for (int r = 3; r < grid.GetRows(); ++r) {
        if (r % 12 == 3) {
            grid.Range(r, 1, r, 3).Merge();
            grid.Range(r, 5, r, 16).Merge();
            grid.Range(r, 1, r, 17).SetBackColor(0xF7F3EE);
        } else if (r % 4 == 0) {
            grid.Range(r, 1, std::min(r + 3, grid.GetRows() - 1), 1).Merge();
        }
        grid.Range(r, 1, r, 17).SetWrapText(true);
        grid.Range(r, 5, r, 13).SetAlignment(GridAlign::kCentreMiddle);
        grid.Range(r, 14, r, 16).SetAlignment(GridAlign::kRightMiddle);
        grid.Cell(r, 17).SetImage("del");
        grid.SetRowHeight(r, 39);
    }
}

long RssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs first, on a fresh heap, so that memory freed by other runs does not hide the growth.
void BM_FilledGridMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long before = RssKb();
        auto grid = NewGrid(kRows);
        Fill(*grid, AllTexts());
        Format(*grid);
        state.counters["rss_delta_MB"] = static_cast<double>(RssKb() - before) / 1024.0;
    }
}
BENCHMARK(BM_FilledGridMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillThroughSetText(benchmark::State& state) {
    const bool redraw = state.range(0) != 0;
    const auto texts = AllTexts();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = NewGrid(kRows);
        grid->show();
        QApplication::processEvents();
        state.ResumeTiming();
        grid->SetAutoRedraw(redraw);
        Fill(*grid, texts);
        grid->SetAutoRedraw(true);
        benchmark::DoNotOptimize(grid->Model().text(kRows - 1, kCols - 2));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetLabel(redraw ? "redraw on" : "redraw off");
}
BENCHMARK(BM_FillThroughSetText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InsertRowsInTheMiddle(benchmark::State& state) {
    const auto texts = AllTexts();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = NewGrid(kRows);
        Fill(*grid, texts);
        Format(*grid);
        grid->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) grid->InsertRows(kRows / 2 + (i % 7), 1);
        benchmark::DoNotOptimize(grid->Model().mergedAreas().size());
        state.PauseTiming();
        if (grid->GetRows() != kRows + 1000) state.SkipWithError("rows were not inserted");
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRowsInTheMiddle)->Unit(benchmark::kMillisecond);

void BM_PaintOneScreen(benchmark::State& state) {
    auto grid = NewGrid(kRows);
    Fill(*grid, AllTexts());
    Format(*grid);
    grid->show();
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);

}  // namespace
