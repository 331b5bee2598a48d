// Cost of the item pane and the start page's preview on a 2,000-item library, with real trees in
// shown (offscreen) widgets:
//   LibraryBench --benchmark_filter=Search      one keystroke of the search with its result tree
//                                                (some items match / every item matches)
//   LibraryBench --benchmark_filter=Fill        the category tree's refill
//   LibraryBench --benchmark_filter=Preview     the start page's preview tree and item grid

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "core/CAppData.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"

namespace {

constexpr int kItems = 2000;
constexpr int kPerTrade = 50;

// 40 trades of 50 items, each run ending in a placeholder as the shipped libraries do.
void FillLibrary(CAppData& data) {
    data.m_libraryItems.clear();
    for (int k = 0; k < kItems; ++k) {
        LibraryItem item;
        item.projectName = QStringLiteral("工程类%1").arg(k / kPerTrade);
        // One item in ten is a ceiling item, so a search for "吊顶" finds 200.
        item.name = k % kPerTrade == kPerTrade - 1 ? QStringLiteral("自定义")
                    : k % 10 == 0                  ? QStringLiteral("吊顶石膏板施工%1").arg(k)
                                                   : QStringLiteral("墙面乳胶漆施工项目%1").arg(k);
        item.unit = QStringLiteral("平方米");
        data.m_libraryItems.append(item);
    }
}

struct Pane {
    Pane() : pane(nullptr, data) {
        FillLibrary(data);
        pane.LayoutPane(QRect(0, 0, 1366, 900), 1);
        pane.FillCategoryTree();
        QApplication::processEvents();
    }
    CAppData data;
    CItemDlg pane;
};

// Alternates two texts so that every iteration is a real change of the search text.
void RunSearch(benchmark::State& state, const QString& a, const QString& b) {
    Pane p;
    bool flip = false;
    for (auto _ : state) {
        p.pane.SearchEdit()->setText(flip ? a : b);
        flip = !flip;
    }
    state.counters["hits"] = double(p.pane.m_searchHits.size());
}

void BM_SearchSomeHits(benchmark::State& state) { RunSearch(state, QStringLiteral("吊顶"), QStringLiteral("吊顶石")); }
BENCHMARK(BM_SearchSomeHits)->Unit(benchmark::kMillisecond);

void BM_SearchEveryItemMatches(benchmark::State& state) { RunSearch(state, QStringLiteral("*"), QStringLiteral("?")); }
BENCHMARK(BM_SearchEveryItemMatches)->Unit(benchmark::kMillisecond);

void BM_FillCategoryTree(benchmark::State& state) {
    Pane p;
    for (auto _ : state) p.pane.FillCategoryTree();
}
BENCHMARK(BM_FillCategoryTree)->Unit(benchmark::kMillisecond);

void BM_PreviewTree(benchmark::State& state) {
    CAppData data;
    FillLibrary(data);
    CAddListDlg page(nullptr, data);
    page.show();
    for (auto _ : state) page.OnTemplateReplaced();
}
BENCHMARK(BM_PreviewTree)->Unit(benchmark::kMillisecond);

}  // namespace
