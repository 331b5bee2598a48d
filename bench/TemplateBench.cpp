// Reading and writing large quota libraries. Targets, for items shaped like the shipped ones: a
// 2,000-item library loads in at most 40 ms and its project block is written in at most 20 ms;
// ten times the items may cost at most twelve times the time (the substring searches must stay
// linear). The heavy shape shows how the times grow with the size of the items.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <span>

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/TextFile.h"
#include "bench/support/BenchLibrary.h"

namespace {

using bench_library::kShapes;
using bench_library::SampleItem;
using bench_library::Shape;

// range(0): number of items; range(1): index into kShapes.
QList<LibraryItem> SampleLibrary(const benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Shape shape = kShapes[state.range(1)];
    QList<LibraryItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) items.append(SampleItem(i, shape));
    return items;
}

void Sizes(benchmark::internal::Benchmark* bench) {
    for (int shape : {0, 1})
        for (int count : {2000, 20000}) bench->Args({count, shape});
    bench->ArgNames({"items", "shape"})->Unit(benchmark::kMillisecond);
}

// Every benchmark reports the same counters (the CSV reporter wants them in every run).
void SetCounters(benchmark::State& state, const QString& text) {
    state.counters["items"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.toUtf8().size());
}

void LoadTemplateFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    const QString text =
        WriteTemplateText(SampleLibrary(state), g_appData.m_defaultRoomNames, TemplateLayout::File);
    WriteTextFile(path, text);
    g_appData.m_currentTemplate = 0;
    g_appData.m_projectTemplateSource.clear();
    for (auto _ : state) {
        const bool loaded = g_appData.LoadTemplate(path);
        benchmark::DoNotOptimize(loaded);
        if (!loaded || g_appData.m_libraryItems.size() != count) state.SkipWithError("library not loaded");
    }
    SetCounters(state, text);
}

// The reader alone, without reading and decoding the file.
void ParseTemplate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QString text =
        WriteTemplateText(SampleLibrary(state), g_appData.m_defaultRoomNames, TemplateLayout::File);
    for (auto _ : state) {
        TemplateLibrary library;
        const bool parsed = ParseTemplateText(text, g_appData.m_defaultRoomNames, library);
        benchmark::DoNotOptimize(parsed);
        if (!parsed || library.items.size() != count) state.SkipWithError("library not parsed");
    }
    SetCounters(state, text);
}

void WriteTemplateBlock(benchmark::State& state) {
    g_appData.m_libraryItems = SampleLibrary(state);
    for (auto _ : state) {
        g_appData.m_xmlText.clear();
        g_appData.WriteTemplateBlock();
        benchmark::DoNotOptimize(g_appData.m_xmlText.size());
    }
    SetCounters(state, g_appData.m_xmlText);
}

BENCHMARK(LoadTemplateFile)->Apply(Sizes);
BENCHMARK(ParseTemplate)->Apply(Sizes);
BENCHMARK(WriteTemplateBlock)->Apply(Sizes);

}  // namespace
