// The running program as a user meets it: the real main window, shown, in a fresh home, with a
// realistic project of 2,000 table rows (rooms in all measuring modes, items with materials and
// the template block). Modal steps are answered through the main window's hooks; everything else
// is the shipped code path. Each figure runs to a painted frame: after the command the event loop
// paints what the command changed, as on a user's screen, and the figure only counts when the
// shown grid's viewport received its paint. PROGRAMBENCH_FULL_REPAINT=1 repaints the whole window
// instead (the figures of earlier runs). The homes configure no service host, so, as in main.cpp for such a home, the web engine's
// shared GL contexts are not asked for (StartToTable runs main.cpp itself).
//
//   Resident2000          resident memory with the project open, painted, its three lists shown
//                         and both lists exported (rss_mb, target at most 150 MB); webengine is 1
//                         when a web-engine library is mapped into the process (target 0). Run it
//                         first or alone: later figures would carry the heap of earlier windows.
//   Open2000/strip:0      the open command (打开 → 打开本地 → the file dialog answers the path)
//                         to the painted table, from a new budget (target at most 150 ms); the
//                         progress strip is not started.
//   Open2000/strip:1      the same with the shipped progress strip (TarvelloStep beside the
//                         program): the open waits until the strip has announced itself.
//   Reopen2000            the same project opened again over itself.
//   ShowList2000/view:N   WM_SHOW_LIST_PAGE from the budget table to the painted list: 1 the
//                         detailed bill, 2 the auxiliary list, 3 the main list (at most 50 ms).
//   ExportList2000/view:N the page's "Excel" with the save dialog answering a path, until the
//                         workbook is on disk: 2 the auxiliary list, 3 the main list (at most 200 ms).
//   StartToFirstFrame     the program started with PELLINVALE_STARTUP_PROBE in a fresh home, from
//                         the launch to its first painted frame (at most 1 s); median_ms is the
//                         median of the runs, from_main_ms the part after main() began. Under
//                         xvfb-run (DISPLAY set) the program runs on that display, else offscreen.
//   StartToTable/rows:N   the program started as a user starts it, with a project of N table rows
//                         on its command line (2,000 and 20,000), from the launch to the budget
//                         table painted with those rows (at most 300 ms and 1 s); median_ms is
//                         the median of the runs, rss_mb the median resident memory then (at most
//                         100 and 180 MB). The home has seen one start before, as a user's has.
//
// The program beside this benchmark is build/bin, where the shipped data lies:
//   build/bin/ProgramBench
//   xvfb-run -a build/bin/ProgramBench --benchmark_filter=StartToFirstFrame

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/COpneFileDlg.h"
#include "app/CTarvelloDlg.h"
#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "app/StartupWorker.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "prompts/PromptResult.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int kRows = 2000;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

bool WebEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The main window in a home of its own, as the program builds it, with the sample project on disk.
class Program {
public:
    explicit Program(bool withStrip = false) {
        SetNoticeHandler([this](const QString& text, const QString&) { notices << text; });
        dsLoadSkin(QStringLiteral("ControlSKin"), 0);
        SampleProjectOptions options;
        options.rows = kRows;
        projectPath = home.documents() + QStringLiteral("/样板工程.zov");
        written = WriteSampleProject(projectPath, options);

        g_appData.m_modified = 0;
        window = std::make_unique<CTarvelloDlg>();
        CTarvelloDlg& w = *window;
        w.m_pageHooks.prompt = [](int, int) { return IDNO; };
        w.m_pageHooks.runTemplateChooser = [] { return 0; };
        if (!withStrip) w.Strip().m_startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
        ProjectFileCommands& files = w.ProjectFiles();
        files.m_runOpenDialog = [](COpneFileDlg& dialog) { dialog.OnBnClickedOpenLocal(); };
        files.m_openFileDialog = [this](const QString&) { return projectPath; };
        CDetailListDlg& list = *w.ListPage();
        list.m_saveFileDialog = [this](QWidget*, const QString&) { return exportPath; };
        list.m_exportPrompt = [](int) {};
        w.show();
        // The start-up work (the worker, the one-shot timers of the first second) is over before
        // anything is measured.
        QElapsedTimer settle;
        settle.start();
        while ((!w.Worker().IsFinished() || settle.elapsed() < 1200) && settle.elapsed() < 5000) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        w.repaint();
    }

    ~Program() {
        g_appData.m_modified = 0;
        window->close();
        window.reset();
        QApplication::processEvents();
        SetNoticeHandler({});
    }

    CTarvelloDlg& Window() { return *window; }

    // Lets the window paint what changed and reports whether `grid` was painted.
    bool Paint(QAbstractScrollArea* grid) {
        if (!grid->isVisible()) return false;
        PaintCounter counter;
        grid->viewport()->installEventFilter(&counter);
        QCoreApplication::sendPostedEvents();
        if (qEnvironmentVariableIntValue("PROGRAMBENCH_FULL_REPAINT") == 1) window->repaint();
        for (QElapsedTimer wait; counter.count == 0;) {
            if (!wait.isValid()) wait.start();
            if (wait.elapsed() > 2000) break;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        grid->viewport()->removeEventFilter(&counter);
        return counter.count > 0;
    }

    // 打开 as the toolbar runs it, to the painted table; false when the project did not open.
    // The command's part and the repaint's part of the last open are kept apart.
    bool OpenAndPaint() {
        QElapsedTimer timer;
        timer.start();
        window->Button(IDC_OPEN)->click();
        commandMs = double(timer.nsecsElapsed()) / 1e6;
        const bool painted = Paint(window->TablePage()->m_grid);
        paintMs = double(timer.nsecsElapsed()) / 1e6 - commandMs;
        return painted && window->TablePage()->RowCount() == kRows && window->CurrentViewState() == VIEW_BUDGET_TABLE;
    }

    // 新建 with nothing to save: an empty budget on the table.
    void NewBudget() {
        g_appData.m_modified = 0;
        window->Button(IDC_NEW)->click();
        Paint(window->TablePage()->m_grid);
    }

    bool ShowList(int code) {
        SendMessage(window.get(), WM_SHOW_LIST_PAGE, 0, code);
        return Paint(window->ListPage()->CurrentGrid());
    }

    void ShowTable() {
        SendMessage(window.get(), WM_RETURN_TO_TABLE, 0, 0);
        Paint(window->TablePage()->m_grid);
    }

    bool Export() {
        QFile::remove(exportPath);
        window->ListPage()->ExcelButton()->click();
        return QFileInfo(exportPath).size() > 0;
    }

    TempHome home;
    QString projectPath;
    QString exportPath = home.documents() + QStringLiteral("/清单.xlsx");
    bool written = false;
    QStringList notices;
    double commandMs = 0;
    double paintMs = 0;

private:
    std::unique_ptr<CTarvelloDlg> window;
};

bool Ready(benchmark::State& state, Program& program) {
    if (!program.written) {
        state.SkipWithError("the sample project was not written");
        return false;
    }
    return true;
}

void Fail(benchmark::State& state, Program& program, const char* what) {
    const QString text = QString::fromUtf8(what) + QStringLiteral(": ") + program.notices.join(QStringLiteral(" | "));
    state.SkipWithError(text.toStdString().c_str());
}

void Resident2000(benchmark::State& state) {
    Program program;
    if (!Ready(state, program)) return;
    for (auto _ : state) {
        if (!program.OpenAndPaint()) return Fail(state, program, "not opened");
        state.counters["rss_open_mb"] = StatusMegabytes("VmRSS");
        for (int code : {LIST_PAGE_DETAIL_BILL, LIST_PAGE_AUX_MATERIALS, LIST_PAGE_MAIN_MATERIALS}) {
            if (!program.ShowList(code)) return Fail(state, program, "list not shown");
            if (code != LIST_PAGE_DETAIL_BILL && !program.Export()) return Fail(state, program, "not exported");
        }
        program.ShowTable();
    }
    state.counters["rss_mb"] = StatusMegabytes("VmRSS");
    state.counters["hwm_mb"] = StatusMegabytes("VmHWM");
    state.counters["webengine"] = WebEngineMapped() ? 1 : 0;
}

// Runs the iterations: `prepare` untimed, then `act` timed; false (and the benchmark skipped with
// `failure`) when an act did not do its work. median_ms is the median of the timed parts and
// first_ms the first of them (the window's first time); for the opens, command_ms and paint_ms
// are the medians of their two parts.
template <class Prepare, class Act>
bool TimeRuns(benchmark::State& state, Program& program, const char* failure, Prepare prepare, Act act) {
    std::vector<double> times, commands, paints;
    for (auto _ : state) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        const bool done = act();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!done) {
            Fail(state, program, failure);
            return false;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        commands.push_back(program.commandMs);
        paints.push_back(program.paintMs);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["first_ms"] = times.empty() ? 0 : times.front();
    if (program.commandMs > 0) {
        state.counters["command_ms"] = Median(commands);
        state.counters["paint_ms"] = Median(paints);
    }
    return true;
}

void Open2000(benchmark::State& state) {
    Program program(state.range(0) != 0);
    if (!Ready(state, program)) return;
    if (TimeRuns(state, program, "not opened", [&] { program.NewBudget(); }, [&] { return program.OpenAndPaint(); }))
        state.counters["rows"] = program.Window().TablePage()->RowCount();
}

void Reopen2000(benchmark::State& state) {
    Program program;
    if (!Ready(state, program) || !program.OpenAndPaint()) return Fail(state, program, "not opened");
    TimeRuns(state, program, "not opened", [] { g_appData.m_modified = 0; }, [&] { return program.OpenAndPaint(); });
}

void ShowList2000(benchmark::State& state) {
    Program program;
    if (!Ready(state, program) || !program.OpenAndPaint()) return Fail(state, program, "not opened");
    program.commandMs = program.paintMs = 0;
    const int code = int(state.range(0));
    if (TimeRuns(state, program, "not shown", [&] { program.ShowTable(); }, [&] { return program.ShowList(code); }))
        state.counters["grid_rows"] = program.Window().ListPage()->CurrentGrid()->GetRows();
}

void ExportList2000(benchmark::State& state) {
    Program program;
    if (!Ready(state, program) || !program.OpenAndPaint()) return Fail(state, program, "not opened");
    program.commandMs = program.paintMs = 0;
    if (!program.ShowList(int(state.range(0)))) return Fail(state, program, "not shown");
    if (!TimeRuns(state, program, "not exported", [] {}, [&] { return program.Export(); })) return;
    state.counters["grid_rows"] = program.Window().ListPage()->CurrentGrid()->GetRows();
    state.counters["xlsx_kb"] = double(QFileInfo(program.exportPath).size()) / 1024.0;
}

// The figures of one probe line: the word after each key.
struct ProbeLine {
    QList<QByteArray> words;
    double value(const char* key) const {
        const int at = int(words.indexOf(key));
        return at >= 0 && at + 1 < words.size() ? words[at + 1].toDouble() : -1;
    }
};

ProbeLine FindProbeLine(const QByteArray& output, const char* prefix) {
    ProbeLine found;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith(prefix)) found.words = line.split(' ');
    return found;
}

QProcessEnvironment ProgramEnvironment(const char* probe) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE"), QString::fromLatin1(probe));
    env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE_EXIT"), QStringLiteral("1"));
    return env;
}

void StartToTable(benchmark::State& state) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Pellinvale");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("no Pellinvale beside the benchmark");
        return;
    }
    const int rows = int(state.range(0));
    TempHome home;
    QTemporaryDir projects;
    SampleProjectOptions options;
    options.rows = rows;
    const QString project = projects.filePath(QStringLiteral("样板工程.zov"));
    if (!WriteSampleProject(project, options)) {
        state.SkipWithError("the sample project was not written");
        return;
    }
    // Runs the program once; the launch-to-table time in ms and the probe line, or a negative time.
    const auto run = [&](ProbeLine& line) {
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment("table"));
        const qint64 launched = QDateTime::currentMSecsSinceEpoch();
        process.start(program, {project});
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return -1.0;
        }
        line = FindProbeLine(process.readAllStandardError(), "table-frame-ms");
        return line.words.isEmpty() ? -1.0 : line.value("epoch-ms") - double(launched);
    };
    ProbeLine line;
    if (run(line) < 0) {  // the home's first start, untimed
        state.SkipWithError("the program did not report its painted table within 30 s");
        return;
    }
    std::vector<double> times, resident;
    for (auto _ : state) {
        const double ms = run(line);
        if (ms < 0 || int(line.value("rows")) != rows) {
            state.SkipWithError("the table was not painted with the project's rows");
            return;
        }
        times.push_back(ms);
        resident.push_back(line.value("rss-kb") / 1024.0);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["rss_mb"] = Median(resident);
    state.counters["rows"] = rows;
}

void StartToFirstFrame(benchmark::State& state) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Pellinvale");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("no Pellinvale beside the benchmark");
        return;
    }
    std::vector<double> times;
    std::vector<double> fromMain;
    for (auto _ : state) {
        // A fresh home for every run: the first start of a new user.
        TempHome home;
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment("1"));
        const qint64 launched = QDateTime::currentMSecsSinceEpoch();
        process.start(program, {});
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            state.SkipWithError("the program did not report its first frame within 10 s");
            return;
        }
        const ProbeLine line = FindProbeLine(process.readAllStandardError(), "first-frame-ms");
        if (line.value("epoch-ms") < 0) {
            state.SkipWithError("no first-frame line from the probe");
            return;
        }
        const double ms = line.value("epoch-ms") - double(launched);
        times.push_back(ms);
        fromMain.push_back(line.value("first-frame-ms"));
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["from_main_ms"] = Median(fromMain);
    state.counters["on_display"] = qEnvironmentVariableIsEmpty("DISPLAY") ? 0 : 1;
}

}  // namespace

BENCHMARK(Resident2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Open2000)->ArgName("strip")->Arg(0)->Arg(1)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reopen2000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShowList2000)
    ->ArgName("view")
    ->Arg(LIST_PAGE_DETAIL_BILL)
    ->Arg(LIST_PAGE_AUX_MATERIALS)
    ->Arg(LIST_PAGE_MAIN_MATERIALS)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ExportList2000)
    ->ArgName("view")
    ->Arg(LIST_PAGE_AUX_MATERIALS)
    ->Arg(LIST_PAGE_MAIN_MATERIALS)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartToTable)->ArgName("rows")->Arg(2000)->Arg(20000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
