// Reading and writing large quota libraries. Targets: a 2,000-item library loads in at most
// 40 ms and its project block is written in at most 20 ms; ten times the items may cost at most
// twelve times the time (the substring searches must stay linear).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/TextFile.h"

namespace {

// An item heavier than the shipped ones: four amount lines, three auxiliary and one main material.
LibraryItem SampleItem(int index) {
    LibraryItem item;
    item.projectName = QStringLiteral("工程类%1").arg(index / 40);
    item.kind = QStringLiteral("工种%1").arg(index / 40);
    item.name = QStringLiteral("施工项目%1").arg(index);
    item.desc = QStringLiteral("1:3水泥砂浆找平，厚度30mm以内，平整度每2m误差不大于3mm，阴阳角顺直。");
    for (int serial : {0, 1, 4, 7}) {
        QuantityFormula line;
        line.serial = static_cast<float>(serial);
        line.bDefault = serial == 0 ? 0 : 1;
        line.RoomName = RoomTypeName(serial);
        line.Area = 1;
        line.perimeter = 0.3f;
        line.constant = static_cast<float>(index % 7) * 0.5f;
        item.amountSlots[static_cast<size_t>(AmountSlotOfRoomType(serial))] = static_cast<int>(item.amounts.size());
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
    for (int m = 0; m < 4; ++m) {
        MaterialLine material;
        material.serial = QStringLiteral("M%1").arg(m);
        material.name = QStringLiteral("材料%1").arg(index * 4 + m);
        material.classify = m == 3 ? QStringLiteral("主材") : QStringLiteral("泥工");
        material.model = QStringLiteral("P.O 42.5");
        material.unit = QStringLiteral("袋");
        material.price = 28.5f + static_cast<float>(m);
        material.num = 0.35f;
        material.brand = QStringLiteral("海峰");
        material.desc = QStringLiteral("50kg/袋");
        (m == 3 ? item.mainMaterials : item.auxiliaryMaterials).append(material);
    }
    return item;
}

QList<LibraryItem> SampleLibrary(int count) {
    QList<LibraryItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) items.append(SampleItem(i));
    return items;
}

void LoadTemplateFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    WriteTextFile(path, WriteTemplateText(SampleLibrary(count), g_appData.m_defaultRoomNames, TemplateLayout::File));
    g_appData.m_currentTemplate = 0;
    g_appData.m_projectTemplateSource.clear();
    for (auto _ : state) {
        const bool loaded = g_appData.LoadTemplate(path);
        benchmark::DoNotOptimize(loaded);
        if (!loaded || g_appData.m_libraryItems.size() != count) state.SkipWithError("library not loaded");
    }
    state.counters["items"] = count;
}

// The reader alone, without reading and decoding the file.
void ParseTemplate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QString text = WriteTemplateText(SampleLibrary(count), g_appData.m_defaultRoomNames, TemplateLayout::File);
    for (auto _ : state) {
        TemplateLibrary library;
        const bool parsed = ParseTemplateText(text, g_appData.m_defaultRoomNames, library);
        benchmark::DoNotOptimize(parsed);
        if (!parsed || library.items.size() != count) state.SkipWithError("library not parsed");
    }
}

void WriteTemplateBlock(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    g_appData.m_libraryItems = SampleLibrary(count);
    for (auto _ : state) {
        g_appData.m_xmlText.clear();
        g_appData.WriteTemplateBlock();
        benchmark::DoNotOptimize(g_appData.m_xmlText.size());
    }
    state.counters["bytes"] = static_cast<double>(g_appData.m_xmlText.toUtf8().size());
}

BENCHMARK(LoadTemplateFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseTemplate)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTemplateBlock)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
