// How long the window goes without taking events while the network is slow. A 10 ms timer on the
// user-interface thread notes the longest gap between its ticks (longest_freeze_ms, the median of
// the runs); the service is the fake one on 127.0.0.1, the program's data the shipped copies.
//
//   UpdateCheckFreeze        the main window started with every host on a service that accepts and
//                            never answers, from its first frame until the update check has begun
//                            (at most 300 ms).
//   OldProjectOpenFreeze/service:N
//                            打开 of a project saved without its template block, whose open asks
//                            the service for the newest copy of its template: 0 a service that never
//                            answers, 1 one that answers after 4 s; from the click until the
//                            project is on screen (at most 100 ms).
//   BillExportFreeze/service:N
//                            the detailed bill of a 200-row project exported through the conversion
//                            service: 0 a service that never answers the network check, 1 one that
//                            answers each of the check, the upload and the download after 2 s; from
//                            the click on Excel until the result is announced (at most 100 ms).
//   ExitAfterClose           the program itself (Pellinvale beside the benchmark), its hosts on a
//                            silent service, closed 3.3 s after its first frame, when the update
//                            check has begun: from the close to the process's end (exit_ms, at most
//                            3.5 s; the requests under way get 3 s of it).
//
// Beside the program's shipped data: build/bin/ResponsivenessBench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/COpneFileDlg.h"
#include "app/CTarvelloDlg.h"
#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "app/StartupWorker.h"
#include "app/account/UpdateCheck.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "prompts/PromptResult.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TempHome.h"

namespace {

// The update check loads the web engine from a plugin, which needs shared GL contexts set up
// before the application object exists: done here, before main runs.
const bool kSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The longest time the event loop went without running a 10 ms timer until `done`.
class FreezeMeter {
public:
    FreezeMeter() {
        m_sinceTick.start();
        QObject::connect(&m_ticker, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
        m_ticker.start(10);
    }
    // Runs the events until `done` (at most `timeoutMs`); false on time-out.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    qint64 Longest() { return std::max(m_longest, m_sinceTick.elapsed()); }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// A fresh home whose service hosts name `service`, with no template chooser at start.
struct Home {
    explicit Home(const FakeWebService& service, bool allHosts) {
        for (ServiceEndpoint e :
             {ServiceEndpoint::PortalHost, ServiceEndpoint::AccountHost, ServiceEndpoint::DataHost})
            if (allHosts || e == ServiceEndpoint::DataHost) SetServiceHost(e, service.Host());
        const QString settings = g_appData.SettingsFilePath();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        CIniFile(settings).SetString(QStringLiteral("currentcfg"), QStringLiteral("OpenChooseTemp"),
                                     QStringLiteral("1"));
    }
    TempHome home;
};

std::unique_ptr<CTarvelloDlg> MakeWindow() {
    g_appData.m_modified = 0;
    auto window = std::make_unique<CTarvelloDlg>();
    window->m_pageHooks.prompt = [](int, int) { return IDNO; };
    window->Strip().m_startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
    return window;
}

void Close(std::unique_ptr<CTarvelloDlg>& window) {
    g_appData.m_modified = 0;
    window->close();
    window.reset();
    QApplication::processEvents();
}

void ReportMedian(benchmark::State& state, std::vector<double> freezes) {
    if (freezes.empty()) return;
    std::sort(freezes.begin(), freezes.end());
    state.counters["longest_freeze_ms"] = freezes[freezes.size() / 2];
}

// A 200-row project of template 2 in the home's documents, with or without its own template block;
// empty when it could not be written.
QString WriteProject(const Home& home, const QString& name, bool templateBlock) {
    SampleProjectOptions options;
    options.rows = 200;
    options.templateIndex = 2;
    options.templateBlock = templateBlock;
    const QString project = JoinPath(home.home.documents(), name);
    return WriteSampleProject(project, options) ? project : QString();
}

// A window whose 打开 opens `project` from the local folder, shown.
std::unique_ptr<CTarvelloDlg> MakeWindowOpening(const QString& project) {
    std::unique_ptr<CTarvelloDlg> window = MakeWindow();
    window->ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) { dialog.OnBnClickedOpenLocal(); };
    window->ProjectFiles().m_openFileDialog = [project](const QString&) { return project; };
    window->show();
    return window;
}

// Clicks `button` from the event loop and notes the longest freeze from then until `done`; false
// when `done` did not come.
bool NoteFreezeOfClick(benchmark::State& state, std::vector<double>& freezes, QAbstractButton* button,
                       const std::function<bool()>& done) {
    FreezeMeter meter;
    QTimer::singleShot(0, button, [button] { button->click(); });
    const bool ended = meter.RunUntil(done, 60000);
    const qint64 longest = meter.Longest();
    state.SetIterationTime(double(longest) / 1000.0);
    freezes.push_back(double(longest));
    return ended;
}

void UpdateCheckFreeze(benchmark::State& state) {
    // The update check's web engine cannot run its sandbox as root.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    std::vector<double> freezes;
    for (auto _ : state) {
        FakeWebService service;
        service.SetDefaultReply(FakeWebService::Reply::Silent());
        Home home(service, true);
        std::unique_ptr<CTarvelloDlg> window = MakeWindow();
        window->show();
        FreezeMeter meter;
        const bool started =
            meter.RunUntil([&] { return window->Updates() && window->Updates()->Started(); }, 20000);
        const qint64 longest = meter.Longest();
        state.SetIterationTime(double(longest) / 1000.0);
        freezes.push_back(double(longest));
        Close(window);
        if (!started) {
            state.SkipWithError("the update check did not begin");
            return;
        }
    }
    ReportMedian(state, freezes);
}

void OldProjectOpenFreeze(benchmark::State& state) {
    const bool answers = state.range(0) == 1;
    std::vector<double> freezes;
    for (auto _ : state) {
        FakeWebService service;
        Home home(service, false);
        const QString project = WriteProject(home, QStringLiteral("旧版预算.zov"), false);
        if (project.isEmpty()) {
            state.SkipWithError("the project could not be written");
            return;
        }
        QString refreshed;
        ReadTextFile(JoinPath(ProgramFolder(), QStringLiteral("Tarvello3.xml")), refreshed);
        service.SetDefaultReply(answers ? FakeWebService::Reply::Ok(refreshed.toUtf8()).Delayed(4000)
                                        : FakeWebService::Reply::Silent());
        std::unique_ptr<CTarvelloDlg> window = MakeWindowOpening(project);
        FreezeMeter settle;
        settle.RunUntil([] { return false; }, 1500);

        const bool opened = NoteFreezeOfClick(state, freezes, window->Button(IDC_OPEN),
                                              [&] { return g_appData.m_projectFilePath == project; });
        Close(window);
        if (!opened) {
            state.SkipWithError("the project did not open");
            return;
        }
    }
    ReportMedian(state, freezes);
}

void BillExportFreeze(benchmark::State& state) {
    const bool answers = state.range(0) == 1;
    std::vector<double> freezes;
    for (auto _ : state) {
        FakeWebService service;
        // The hosts are set once the project is open: the start-up worker asks nothing of the
        // service.
        Home home(service, false);
        SetServiceHost(ServiceEndpoint::DataHost, QString());
        const QString project = WriteProject(home, QStringLiteral("预算.zov"), true);
        if (project.isEmpty()) {
            state.SkipWithError("the project could not be written");
            return;
        }
        using Reply = FakeWebService::Reply;
        if (answers) {
            service.QueueReply(Reply::Ok("ok", "text/plain").Delayed(2000));
            service.QueueReply(Reply::Ok("/files/bill.xlsx", "text/plain").Delayed(2000));
            service.QueueReply(Reply::Ok("PK\x03\x04 workbook", "application/zip").Delayed(2000));
        } else {
            service.SetDefaultReply(Reply::Silent());
        }
        std::unique_ptr<CTarvelloDlg> window = MakeWindowOpening(project);
        FreezeMeter settle;
        window->Button(IDC_OPEN)->click();
        settle.RunUntil([&] { return window->Worker().IsFinished(); }, 60000);
        window->ItemPane()->PageButton(1003)->click();
        SetServiceHost(ServiceEndpoint::NetworkCheckUrl,
                       QStringLiteral("http://%1/ping").arg(service.Host()));
        SetServiceHost(ServiceEndpoint::DataHost, service.Host());
        CDetailListDlg& lists = *window->ListPage();
        const QString target = JoinPath(home.home.documents(), QStringLiteral("明细.xlsx"));
        lists.m_saveFileDialog = [&](QWidget*, const QString&) { return target; };
        int announced = 0;
        lists.m_exportPrompt = [&](int) { ++announced; };

        const bool ended =
            NoteFreezeOfClick(state, freezes, lists.ExcelButton(), [&] { return announced > 0; });
        const bool written = QFileInfo(target).isFile();
        Close(window);
        if (!ended || written != answers) {
            state.SkipWithError("the export did not end as it should");
            return;
        }
    }
    ReportMedian(state, freezes);
}

void ExitAfterClose(benchmark::State& state) {
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("Pellinvale"));
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("no Pellinvale beside the benchmark");
        return;
    }
    std::vector<double> exits;
    for (auto _ : state) {
        FakeWebService service;
        service.SetDefaultReply(FakeWebService::Reply::Silent());
        Home home(service, true);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE_CLOSE_MS"), QStringLiteral("3300"));
        if (geteuid() == 0) {
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
            env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--no-sandbox --disable-gpu"));
        }
        run.setProcessEnvironment(env);
        run.start(program, {});
        if (!run.waitForFinished(90000)) {
            state.SkipWithError("the program did not end");
            return;
        }
        const qint64 exitedAt = QDateTime::currentMSecsSinceEpoch();
        const QRegularExpressionMatch closing = QRegularExpression(QStringLiteral("closing-epoch-ms (\\d+)"))
                                                    .match(QString::fromUtf8(run.readAllStandardError()));
        if (!closing.hasMatch()) {
            state.SkipWithError("the program was not closed");
            return;
        }
        const double exitMs = double(exitedAt - closing.captured(1).toLongLong());
        state.SetIterationTime(exitMs / 1000.0);
        exits.push_back(exitMs);
    }
    std::sort(exits.begin(), exits.end());
    if (!exits.empty()) state.counters["exit_ms"] = exits[exits.size() / 2];
}

}  // namespace

BENCHMARK(UpdateCheckFreeze)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OldProjectOpenFreeze)
    ->ArgName("service")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BillExportFreeze)
    ->ArgName("service")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ExitAfterClose)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
