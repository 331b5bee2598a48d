// Registering the project file type in a large mimeapps.list: 10,000 lines over the three
// sections of per-user choices, with entries for the type scattered in each. Target: at most
// 20 ms per edit.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "assoc/MimeAppsListEditor.h"

namespace {

QByteArray LargeMimeAppsList(int lines) {
    const char* const sections[] = {"[Default Applications]\n", "[Added Associations]\n",
                                    "[Removed Associations]\n"};
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (i % (lines / 3) == 0 && i / (lines / 3) < 3)
            text += sections[i / (lines / 3)];
        else if (i % 500 == 0)
            text += "application/x-zov=other" + QByteArray::number(i) + ".desktop;\n";
        else
            text += "application/x-type" + QByteArray::number(i) + "=program" + QByteArray::number(i % 37) +
                    ".desktop;\n";
    }
    return text;
}

void BM_RegisterInMimeAppsList(benchmark::State& state) {
    const QByteArray text = LargeMimeAppsList(int(state.range(0)));
    for (auto _ : state) {
        QByteArray edited = MimeAppsListEditor::Edit(text, "application/x-zov", "pellinvale.desktop");
        benchmark::DoNotOptimize(edited);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_RegisterInMimeAppsList)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
