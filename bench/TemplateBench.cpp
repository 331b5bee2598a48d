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

namespace {

// Item shapes: like the shipped templates (two amount lines, two materials; about 1.2 kB of
// text per item) and a heavy one (four lines, four materials; about 2 kB).
struct Shape {
    int lines;
    int materials;
};
constexpr Shape kShapes[] = {{2, 2}, {4, 4}};

LibraryItem SampleItem(int index, Shape shape) {
    LibraryItem item;
    item.projectName = QStringLiteral("工程类%1").arg(index / 40);
    item.kind = QStringLiteral("工种%1").arg(index / 40);
    item.name = QStringLiteral("施工项目%1").arg(index);
    item.desc = QStringLiteral("1:3水泥砂浆找平，厚度30mm以内，平整度每2m误差不大于3mm，阴阳角顺直。");
    const int serials[] = {0, 4, 1, 7};
    for (int serial : std::span(serials, static_cast<size_t>(shape.lines))) {
        QuantityFormula line;
        line.serial = static_cast<float>(serial);
        line.bDefault = serial == 0 ? 0 : 1;
        line.RoomName = RoomTypeName(serial);
        line.Area = 1;
        line.perimeter = 0.3f;
        line.constant = static_cast<float>(index % 7) * 0.5f;
        item.amountSlots[static_cast<size_t>(AmountSlotOfRoomType(serial))] =
            static_cast<int>(item.amounts.size());
        item.amounts.append(line);
    }
    item.currentAmount = item.amounts[0];
    item.unit = QStringLiteral("㎡");
    item.loss = 0.05f;
    item.main = 125.5f;
    item.profit = 0.08f;
    item.auxiliary = 23.75f;
    item.auxprofit = 0.15f;
    item.laborcost = 45;
    item.laborprofit = 0.2f;
    for (int m = 0; m < shape.materials; ++m) {
        MaterialLine material;
        material.serial = QStringLiteral("M%1").arg(m);
        material.name = QStringLiteral("材料%1").arg(index * 4 + m);
        const bool main = m == shape.materials - 1;
        material.classify = main ? QStringLiteral("主材") : QStringLiteral("泥工");
        material.model = QStringLiteral("P.O 42.5");
        material.unit = QStringLiteral("袋");
        material.price = 28.5f + static_cast<float>(m);
        material.num = 0.35f;
        material.brand = QStringLiteral("海峰");
        material.desc = QStringLiteral("50kg/袋");
        (main ? item.mainMaterials : item.auxiliaryMaterials).append(material);
    }
    return item;
}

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
