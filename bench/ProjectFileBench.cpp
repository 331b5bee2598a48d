// Opening and saving project files through the main window's commands with the table page, the
// detailed bill and the bill-list page in place, and importing a room list.
//
// Targets: opening a 2,000-row project (read, parse, template block, both grids, labels) within
// 100 ms and saving it within 50 ms; 20,000 rows within twelve times as long, also with every
// row in one room; a room list of 100 rooms within 100 ms.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/ProjectFile.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/Notice.h"
#include "platform/TextFile.h"
#include "table/CTableDlg.h"
#include "tests/support/SampleProject.h"

namespace {

// Settings and label bitmaps go to a folder of the benchmark's own, never the user's home.
QTemporaryDir& Home() {
    static QTemporaryDir dir;
    static const bool once = [] {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + "/.local/share").toUtf8());
        SetNoticeHandler([](const QString&, const QString&) {});
        return true;
    }();
    (void)once;
    return dir;
}

struct Window {
    Window()
        : table(nullptr, data),
          start(nullptr, data),
          bills(nullptr, data),
          items(nullptr, data),
          commands(data, {&table, &items, &start, &bills, nullptr}) {
        data.m_dataDir = Home().path() + "/data";
        data.m_resDir = Home().path() + "/res";
        data.m_programDir = Home().path();
        QDir().mkpath(data.m_dataDir);
        QDir().mkpath(data.m_resDir);
        data.m_defaultRoomNames = RoomTypeNamesInCodeOrder();
        table.m_detailGrid = bills.m_detailGrid;
        start.ResetProjectHeaderLabels();
        data.m_gridReady = 1;
    }
    CAppData data;
    CTableDlg table;
    CAddListDlg start;
    CDetailListDlg bills;
    CItemDlg items;
    ProjectFileCommands commands;
};

QString SampleFile(int rows, int rooms) {
    const QString path = Home().path() + QStringLiteral("/sample_%1_%2.zov").arg(rows).arg(rooms);
    if (!QFile::exists(path)) {
        SampleProjectOptions options;
        options.rows = rows;
        options.rooms = rooms;
        WriteSampleProject(path, options);
    }
    return path;
}

void BM_OpenProject(benchmark::State& state) {
    const QString path = SampleFile(int(state.range(0)), int(state.range(1)));
    Window window;
    for (auto _ : state) {
        window.commands.ReadProjectFile(path);
        benchmark::DoNotOptimize(window.table.RowCount());
    }
    state.counters["rows"] = window.table.RowCount();
}

// The reading alone (file, checks, body and template block), without the budget it fills.
void BM_ReadAndParseProject(benchmark::State& state) {
    const QString path = SampleFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const ProjectFileContents contents = ReadProjectFileContents(path);
        const ProjectBody body = ParseProjectBody(ProjectPartOf(contents.text));
        TemplateLibrary library;
        ParseTemplateText(ExtractFileTemplateBlock(contents.text), RoomTypeNamesInCodeOrder(), library);
        benchmark::DoNotOptimize(body.rowCount);
    }
}

void BM_SaveProject(benchmark::State& state) {
    const QString path = SampleFile(int(state.range(0)), int(state.range(1)));
    Window window;
    window.commands.ReadProjectFile(path);
    const QString target = Home().path() + "/saved.zov";
    window.commands.m_saveFileDialog = [&](const QString&) { return target; };
    for (auto _ : state) benchmark::DoNotOptimize(window.commands.SaveProjectAs());
}

void BM_ImportRoomList(benchmark::State& state) {
    Window window;
    // Rooms of the listed types get their default items from the shipped template.
    window.data.LoadTemplate(ShippedTemplatePath());
    WriteTextFile(window.data.m_dataDir + "/Tarvello_Room.xml", SampleRoomListText(int(state.range(0))));
    for (auto _ : state) {
        window.table.ImportRoomsFile();
        benchmark::DoNotOptimize(window.table.RowCount());
    }
    state.counters["rows"] = window.table.RowCount();
}

}  // namespace

BENCHMARK(BM_OpenProject)->Args({2000, 0})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndParseProject)->Args({2000, 0})->Args({20000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Args({2000, 0})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRoomList)->Arg(100)->Unit(benchmark::kMillisecond);
