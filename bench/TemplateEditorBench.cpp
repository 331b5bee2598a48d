// Cost of the template item editor on a 2,000-item library whose items all hold the same selected
// main material, so that one changed price is carried into every other item:
//   TemplateEditorBench --benchmark_filter=Open         opening: copy of the library, node list,
//                                                       both grids (model over grid models)
//   TemplateEditorBench --benchmark_filter=OpenDialog   the same in the dialog with its real tree
//   TemplateEditorBench --benchmark_filter=Store        one store of a changed price with its
//                                                       carry-over into 1,999 items

#include <benchmark/benchmark.h>

#include "core/CAppData.h"
#include "grid/GridModel.h"
#include "library/CEditTempItemDlg.h"
#include "library/TemplateEditorGrid.h"
#include "library/TemplateItemEditor.h"
#include "library/TemplateItemGrids.h"

namespace {

constexpr int kItems = 2000;
constexpr int kPerTrade = 50;

MaterialLine Line(const QString& name, const QString& classify, double price) {
    MaterialLine m;
    m.name = name;
    m.classify = classify;
    m.price = price;
    m.num = 2;
    m.unit = QStringLiteral("桶");
    return m;
}

// 40 trades of 50 items, each run ending in a placeholder as the shipped libraries do.
QList<LibraryItem> MakeLibrary() {
    QList<LibraryItem> items;
    items.reserve(kItems);
    for (int k = 0; k < kItems; ++k) {
        LibraryItem item;
        item.projectName = QStringLiteral("工程类%1").arg(k / kPerTrade);
        item.name = k % kPerTrade == kPerTrade - 1 ? QStringLiteral("自定义")
                                                   : QStringLiteral("墙面乳胶漆施工项目%1").arg(k);
        item.unit = QStringLiteral("平方米");
        item.auxiliaryMaterials = {Line(QStringLiteral("腻子"), QStringLiteral("辅材"), 10),
                                   Line(QStringLiteral("砂纸"), QStringLiteral("辅材"), 1)};
        item.mainMaterials = {Line(QStringLiteral("乳胶漆"), QStringLiteral("主材"), 10)};
        item.auxiliary = 22;
        item.main = 20;
        items.append(item);
    }
    return items;
}

struct ModelEditor {
    ModelEditor()
        : items(6, 6),
          materials(kMaterialGridLastRow + 1, kMaterialGridColumns),
          itemCells(items),
          materialCells(materials),
          editor(data, itemCells, materialCells) {
        data.m_libraryItems = MakeLibrary();
        data.m_selectedLibraryItem = 0;
    }
    CAppData data;
    GridModel items;
    GridModel materials;
    TemplateEditorModelGrid itemCells;
    TemplateEditorModelGrid materialCells;
    TemplateItemEditor editor;
};

void Open(benchmark::State& state) {
    ModelEditor e;
    for (auto _ : state) {
        e.editor.Open();
        benchmark::DoNotOptimize(e.editor.TreeNodes().size());
    }
}
BENCHMARK(Open)->Unit(benchmark::kMillisecond);

void OpenDialog(benchmark::State& state) {
    CAppData data;
    data.m_libraryItems = MakeLibrary();
    for (auto _ : state) {
        data.m_selectedLibraryItem = 0;
        CEditTempItemDlg dialog(nullptr, data);
        benchmark::DoNotOptimize(dialog.ItemTree());
    }
}
BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond);

void Store(benchmark::State& state) {
    ModelEditor e;
    e.editor.Open();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        e.materials.setText(4, 7, high ? QStringLiteral("12") : QStringLiteral("10"));
        if (!e.editor.StoreEditedItem()) state.SkipWithError("refused");
    }
    if (e.data.m_editLibraryItems[1].mainMaterials[0].price !=
        e.data.m_editLibraryItems[0].mainMaterials[0].price)
        state.SkipWithError("the price was not carried");
}
BENCHMARK(Store)->Unit(benchmark::kMillisecond);

}  // namespace
