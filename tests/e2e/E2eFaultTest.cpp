// The same session meeting faults: damaged project files, an export that cannot be written, a
// service that never answers or answers late, and a close the user cancels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "app/StartupWorker.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/UpdateCheck.h"
#include "bills/CDetailListDlg.h"
#include "core/ServiceHosts.h"
#include "core/WindowMessages.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "prompts/CTemp_Information.h"
#include "prompts/CTipsDlg.h"
#include "prompts/PromptResult.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/OpenedPages.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SampleProject.h"

namespace {

using namespace e2e;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class E2eFaults : public E2eFixture {
protected:
    // Start page, one room with its default items, saved to `projectFile`.
    void BuildAndSave() {
        projectFile = JoinPath(home.documents(), QStringLiteral("好的.zov"));
        Open();
        ChooseDefaultTemplateAndStart();
        AddRoom(3, QStringLiteral("3"), QStringLiteral("2.5"), true, true);
        ASSERT_GT(window->TablePage()->RowCount(), 2);
        Click(window->Button(IDC_SAVE));
        ASSERT_TRUE(QFileInfo(projectFile).isFile());
        ASSERT_EQ(g_appData.m_modified, 0);
    }

    QStringList Screen() const {
        QStringList all = CellTexts(*window->TablePage()->m_grid);
        all << CellTexts(*window->ListPage()->m_detailGrid);
        all << Merges(*window->TablePage()->m_grid);
        all << window->windowTitle() << g_appData.m_projectFilePath << g_appData.m_openedFilePath
            << QString::number(g_appData.m_projectTotal);
        return all;
    }
};

TEST_F(E2eFaults, DamagedProjectFilesAreRefusedWithAMessageAndTheBudgetStays) {
    BuildAndSave();
    const QByteArray good = ReadAll(projectFile);
    ASSERT_GT(good.size(), 1000);
    const QString truncated = JoinPath(home.documents(), QStringLiteral("截断.zov"));
    const QString huge = JoinPath(home.documents(), QStringLiteral("巨大.zov"));
    // Cut in the middle of the budget's rows.
    const qsizetype end = good.indexOf("</fileZov>");
    ASSERT_GT(end, 0);
    ASSERT_TRUE(WriteAll(truncated, good.left(end / 2)));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(good.left(good.indexOf("<Item>"))), good.indexOf("<Item>"));
        const QByteArray block(1 << 20, ' ');
        for (int i = 0; i < 70; ++i) ASSERT_EQ(file.write(block), block.size());
    }
    ASSERT_GE(QFileInfo(huge).size(), 70ll << 20);

    const QStringList before = Screen();
    window->ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    for (const QString& bad : {truncated, huge}) {
        SCOPED_TRACE(bad.toStdString());
        notices.clear();
        projectFile = bad;
        QElapsedTimer clock;
        clock.start();
        Click(window->Button(IDC_OPEN));
        EXPECT_LT(clock.elapsed(), 5000);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_FALSE(notices[0].trimmed().isEmpty());
        EXPECT_EQ(Screen(), before);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(window->CurrentViewState(), VIEW_BUDGET_TABLE);
        EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
        EXPECT_EQ(g_appData.m_modified, 0);
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_F(E2eFaults, AnExportIntoAReadOnlyFolderFailsVisiblyAndKeepsTheOldFile) {
    BuildAndSave();
    const QString folder = JoinPath(home.documents(), QStringLiteral("只读"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = JoinPath(folder, QStringLiteral("辅材.xlsx"));
    ASSERT_TRUE(WriteAll(old, "the old workbook"));
    CDetailListDlg& lists = *window->ListPage();
    lists.m_saveFileDialog = [&](QWidget*, const QString&) { return old; };
    std::vector<int> exportPrompts;
    lists.m_exportPrompt = [&](int mode) { exportPrompts.push_back(mode); };
    for (int button : {1041, 1155}) {
        SCOPED_TRACE(button);
        notices.clear();
        exportPrompts.clear();
        Click(window->ItemPane()->PageButton(button));
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.Holds()) GTEST_SKIP() << "this system cannot make a folder read-only";
        Click(lists.ExcelButton());
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QStringLiteral("导出失败"))) << notices[0].toStdString();
        EXPECT_TRUE(exportPrompts.empty()) << "no success is announced";
        EXPECT_EQ(ReadAll(old), QByteArray("the old workbook"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("辅材.xlsx")});
    }
}

TEST_F(E2eFaults, ClosingWithUnsavedChangesAndCancellingLosesNothing) {
    projectFile = JoinPath(home.documents(), QStringLiteral("未保存.zov"));
    CTarvelloDlg& w = Open();
    ChooseDefaultTemplateAndStart();
    AddRoom(1, QStringLiteral("4"), QStringLiteral("3.5"), true, true);
    ASSERT_EQ(g_appData.m_modified, 1);
    const QStringList before = Screen();
    promptAnswer = IDCANCEL;
    EXPECT_FALSE(w.close());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], std::make_pair(int(TIPS_SAVE_CHANGES), int(TIPS_BUTTONS_OK_NO_CANCEL)));
    Settle();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ClosedForGood());
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(g_appData.m_modified, 1);
    EXPECT_FALSE(QFileInfo::exists(projectFile));
    // Still a working window: the next close that saves goes through.
    promptAnswer = IDOK;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.ClosedForGood());
    EXPECT_TRUE(QFileInfo(projectFile).isFile());
    window.reset();
}

// ---- a service host that accepts and never answers ------------------------------------------------

// Every service host names `service`; a valid remembered sign-in waits in the profile.
void PointServicesAt(const FakeWebService& service) {
    for (ServiceEndpoint e :
         {ServiceEndpoint::PortalHost, ServiceEndpoint::AccountHost, ServiceEndpoint::DataHost})
        ASSERT_TRUE(SetServiceHost(e, service.Host()));
    ASSERT_TRUE(
        SetServiceHost(ServiceEndpoint::NetworkCheckUrl, QStringLiteral("http://%1/").arg(service.Host())));
}

void RememberSignIn() {
    QSettings profile(RememberedSignIn::ProfilePath(), QSettings::NativeFormat);
    profile.setValue(QStringLiteral("TarvelloUser/Auth"),
                     QString::number(RememberedSignIn::DayStamp(RememberedSignIn::Today())));
    profile.setValue(QStringLiteral("TarvelloUser/Account"), QStringLiteral("张工"));
}

// The update check's web engine cannot run its sandbox as root: turned off for that case only.
void AllowWebEngineAsRoot(QProcessEnvironment* env = nullptr) {
    if (geteuid() != 0) return;
    if (env) {
        env->insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env->insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                    QStringLiteral("--no-sandbox --disable-gpu"));
        return;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

// The ticks of a 10 ms timer on this thread while `until` is false (at most `timeoutMs`): a window
// that waits on the network gets none meanwhile. How long it goes without one is a figure of
// bench/ResponsivenessBench, not a test's bound.
int TicksUntil(const std::function<bool()>& until, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    while (!until() && clock.elapsed() < timeoutMs) QTest::qWait(5);
    return ticks;
}

TEST_F(E2eFaults, ASilentServiceLeavesTheWindowResponsive) {
    FakeWebService service;
    service.SetDefaultReply(FakeWebService::Reply::Silent());
    PointServicesAt(service);
    RememberSignIn();
    AllowWebEngineAsRoot();

    CTarvelloDlg& w = Open();
    // Up while the start-up worker's first request still waits for its answer.
    EXPECT_FALSE(w.Worker().IsFinished()) << "start-up waited for an answer";
    EXPECT_TRUE(w.IsSignedIn());

    // The statistics (after 1 s) and the update check (3 s after the first frame) ask the silent
    // host while the window goes on taking events.
    ASSERT_NE(w.Updates(), nullptr);
    EXPECT_GT(TicksUntil([&] { return w.Updates()->Started(); }, 60000), 20);
    EXPECT_TRUE(w.Updates()->Started());
    EXPECT_TRUE(service.WaitForRequests(1, 10000)) << "the host was asked";

    // Sign-out asks nothing: it is over long before a request to the silent host could end.
    QElapsedTimer clock;
    clock.start();
    Click(w.Button(IDC_SIGN_IN));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(w.IsSignedIn());
    EXPECT_GT(TicksUntil([] { return false; }, 500), 0);

    // The close ends the requests under way instead of waiting them out.
    clock.restart();
    EXPECT_TRUE(w.close());
    EXPECT_LT(clock.elapsed(), 3500);
    EXPECT_FALSE(StartupWorker::AnyAbandoned());
    EXPECT_TRUE(prompts.empty());
    window.reset();
}

// The real program with the silent service: started, closed by the user right after its first
// frame and again once the update check has begun; it ends with code 0 and leaves its settings
// behind. Its own bound of the way out (3 s for the requests under way, the report at exit and the
// statistics) is shown in process by AccountRequestsTest; the whole figure, teardown included, by
// bench/ResponsivenessBench. Here the bound only tells an end from a hang.
TEST_F(E2eFaults, TheProgramExitsWithinItsBoundWhenTheServiceNeverAnswers) {
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("Pellinvale"));
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    FakeWebService service;
    service.SetDefaultReply(FakeWebService::Reply::Silent());
    for (int closeAfterMs : {0, 3300}) {
        SCOPED_TRACE(closeAfterMs);
        TempHome programHome;  // points this process at it, so the settings code writes there
        PointServicesAt(service);
        RememberSignIn();
        SkipChooserAtStart();
        const QString settings = g_appData.SettingsFilePath();
        ASSERT_TRUE(settings.startsWith(programHome.path()));
        const QByteArray settingsBefore = ReadAll(settings);

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("PELLINVALE_STARTUP_PROBE_CLOSE_MS"), QString::number(closeAfterMs));
        AllowWebEngineAsRoot(&env);
        // A sanitized build of the program leaks what system libraries keep for the process's life.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" PELLINVALE_LSAN_SUPPRESSIONS ":print_suppressions=0"));
        run.setProcessEnvironment(env);
        run.start(program, {});
        ASSERT_TRUE(run.waitForStarted(5000));
        ASSERT_TRUE(run.waitForFinished(90000)) << run.readAllStandardError().toStdString();
        const qint64 exitedAt = QDateTime::currentMSecsSinceEpoch();
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
        const QRegularExpressionMatch closing =
            QRegularExpression(QStringLiteral("closing-epoch-ms (\\d+)")).match(err);
        ASSERT_TRUE(closing.hasMatch()) << err.toStdString();
        EXPECT_LT(exitedAt - closing.captured(1).toLongLong(), 30000) << err.toStdString();
        const QByteArray settingsAfter = ReadAll(settings);
        EXPECT_FALSE(settingsAfter.isEmpty());
        EXPECT_NE(settingsAfter, settingsBefore) << "the close writes the settings";
    }
}

// ---- an older project while the template service is slow or silent ----------------------------------

// A project saved before projects carried their template opens on the system template of its
// index, for which the open first asks the service for the newest copy. The window goes on
// taking events while that request is out, and the open ends on the refreshed copy when it
// arrives, or on the copy already in the data folder when the service never answers.

// The marker items that tell the two copies of template 2 apart.
const QString kLocalItem = QStringLiteral("本地拆墙");
const QString kRefreshedItem = QStringLiteral("新版拆墙");
constexpr int kOldProjectTemplate = 2;  // the start-up worker reaches it only after two requests
const QByteArray kOldProjectQuery = "budgettype=0&city=2";

// Template 2 as shipped, its first item renamed to `marker`.
QString TemplateWithMarker(const QString& marker) {
    QString text;
    if (!ReadTextFile(JoinPath(ProgramFolder(), QStringLiteral("Tarvello3.xml")), text)) return {};
    return text.replace(QStringLiteral("拆除墙体(240墙)"), marker);
}

struct OldProjectCase {
    const char* name;
    bool silent;           // else the service answers with the refreshed copy after 4 s
    bool fromCommandLine;  // else through 打开
};

class E2eOldProjectOpen : public E2eFixture, public ::testing::WithParamInterface<OldProjectCase> {};

TEST_P(E2eOldProjectOpen, TheWindowKeepsTakingEventsAndTheOpenEndsOnTheRightCopy) {
    const OldProjectCase c = GetParam();
    FakeWebService service;
    service.SetDefaultReply(
        c.silent ? FakeWebService::Reply::Silent()
                 : FakeWebService::Reply::Ok(TemplateWithMarker(kRefreshedItem).toUtf8()).Delayed(4000));
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, service.Host()));
    const QString dataCopy = JoinPath(DataFolder(), QStringLiteral("Tarvello3.xml"));
    QDir().mkpath(DataFolder());
    ASSERT_TRUE(WriteTextFile(dataCopy, TemplateWithMarker(kLocalItem)));
    SampleProjectOptions options;
    options.rows = 24;
    options.templateIndex = kOldProjectTemplate;
    options.templateBlock = false;
    projectFile = JoinPath(home.documents(), QStringLiteral("旧版预算.zov"));
    ASSERT_TRUE(WriteSampleProject(projectFile, options));

    // Ticks of a timer on this thread while the open's request is out and the project not yet on
    // screen: a window that waits on the network gets none.
    int ticksWhileAsking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        int asked = 0;
        for (const FakeWebService::Request& r : service.Requests()) asked += r.body == kOldProjectQuery;
        if (asked > 0 && g_appData.m_projectFilePath != projectFile) ++ticksWhileAsking;
    });
    ticker.start(10);

    if (c.fromCommandLine) {
        Open(false, projectFile);  // the open begins at the first frame
    } else {
        Open();
        window->ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
            QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
        };
        Click(window->Button(IDC_OPEN));
    }
    // Bounded only against a hang: the request ends by its own limits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return g_appData.m_projectFilePath == projectFile; }, 60000));
    ticker.stop();

    EXPECT_GT(ticksWhileAsking, 2) << "the window waited on the network";
    EXPECT_EQ(window->CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_EQ(window->TablePage()->RowCount(), SampleProjectRows(options).size());
    EXPECT_EQ(g_appData.m_currentTemplate, kOldProjectTemplate);
    QStringList markers;
    for (const LibraryItem& item : g_appData.m_libraryItems)
        if (item.name == kLocalItem || item.name == kRefreshedItem) markers << item.name;
    EXPECT_EQ(markers, QStringList{c.silent ? kLocalItem : kRefreshedItem});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    SetServiceHost(ServiceEndpoint::DataHost, QString());
}

INSTANTIATE_TEST_SUITE_P(SlowOrSilentService, E2eOldProjectOpen,
                         ::testing::Values(OldProjectCase{"SilentFromCommandLine", true, true},
                                           OldProjectCase{"SilentThroughOpen", true, false},
                                           OldProjectCase{"SlowFromCommandLine", false, true},
                                           OldProjectCase{"SlowThroughOpen", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the detailed bill's conversion and the feedback query while the service is slow or silent ----

// Both commands wait on the service after a click. The window goes on taking events meanwhile, and
// the command ends as it always has: the converted workbook written over the old file, or the
// failure shown with the old file kept (export); the chat opened on the number, or the network
// notice (feedback). The hosts are set once the start-up worker is done, so that the command's
// requests alone reach the service.

enum class WebCommand { BillExport, Feedback };

struct WebCommandCase {
    const char* name;
    WebCommand command;
    bool silent;  // else every reply comes late, well within the requests' 5 s limits
};

constexpr int kLateMs = 1000;
const QByteArray kConvertedWorkbook("PK\x03\x04 converted workbook");
const QString kChatLink = QStringLiteral("https://chat.example/talk?uin=%1");

class E2eWebCommand : public E2eFixture, public ::testing::WithParamInterface<WebCommandCase> {};

TEST_P(E2eWebCommand, TheWindowKeepsTakingEventsAndTheCommandEndsAsBefore) {
    const WebCommandCase c = GetParam();
    using Reply = FakeWebService::Reply;
    FakeWebService service;
    if (c.silent) {
        service.SetDefaultReply(Reply::Silent());
    } else if (c.command == WebCommand::BillExport) {
        // The network check, the upload answered with the workbook's address, the workbook.
        service.QueueReply(Reply::Ok("ok", "text/plain").Delayed(kLateMs));
        service.QueueReply(Reply::Ok("/files/bill.xlsx", "text/plain").Delayed(kLateMs));
        service.QueueReply(Reply::Ok(kConvertedWorkbook, "application/zip").Delayed(kLateMs));
    } else {
        service.QueueReply(Reply::Ok("12345", "text/plain").Delayed(kLateMs));
    }

    CTarvelloDlg& w = Open();
    ChooseDefaultTemplateAndStart();
    AddRoom(3, QStringLiteral("3"), QStringLiteral("2.5"), true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Worker().IsFinished(); }, 60000));

    const QString target = JoinPath(home.documents(), QStringLiteral("明细.xlsx"));
    ASSERT_TRUE(WriteAll(target, "the old workbook"));
    std::vector<int> exportPrompts;
    OpenedPages opened;
    QWidget* button = nullptr;
    std::function<bool()> ended;
    if (c.command == WebCommand::BillExport) {
        CDetailListDlg& lists = *w.ListPage();
        lists.m_saveFileDialog = [&](QWidget*, const QString&) { return target; };
        lists.m_exportPrompt = [&](int mode) { exportPrompts.push_back(mode); };
        Click(w.ItemPane()->PageButton(1003));
        ASSERT_EQ(lists.m_viewMode, LIST_VIEW_DETAIL_BILL);
        ASSERT_TRUE(SetServiceHost(ServiceEndpoint::NetworkCheckUrl,
                                   QStringLiteral("http://%1/ping").arg(service.Host())));
        ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, service.Host()));
        button = lists.ExcelButton();
        ended = [&] { return !exportPrompts.empty(); };
    } else {
        CIniFile(ServiceSettingsPath())
            .SetString(QStringLiteral("service"), QStringLiteral("ChatLink"), kChatLink);
        ASSERT_TRUE(SetServiceHost(ServiceEndpoint::AccountHost, service.Host()));
        button = w.Button(IDC_FEEDBACK);
        ended = [&] { return !notices.isEmpty() || !opened.urls.isEmpty(); };
    }

    // Ticks of a timer on this thread while a request is out and the command has not ended: a
    // window that waits on the network gets none.
    int ticksWhileAsking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!service.Requests().isEmpty() && !ended()) ++ticksWhileAsking;
    });
    ticker.start(10);
    Click(button);
    // Bounded only against a hang: the requests end by their own limits.
    EXPECT_TRUE(QTest::qWaitFor(ended, 60000));
    ticker.stop();

    EXPECT_GT(ticksWhileAsking, 0) << "the window waited on the network";
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(prompts.empty());
    if (c.command == WebCommand::BillExport) {
        EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
        EXPECT_EQ(service.Requests().size(), c.silent ? 1 : 3);
        EXPECT_EQ(exportPrompts, std::vector<int>{c.silent ? TEMP_INFO_EXPORT_FAILED : TEMP_INFO_SUCCESS});
        EXPECT_EQ(ReadAll(target), c.silent ? QByteArray("the old workbook") : kConvertedWorkbook);
        EXPECT_EQ(QDir(home.documents()).entryList({QStringLiteral("明细*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("明细.xlsx")});
    } else {
        EXPECT_EQ(service.Requests().size(), 1);
        EXPECT_EQ(notices, c.silent ? QStringList{QStringLiteral("网络异常，请检查网络")} : QStringList());
        EXPECT_EQ(opened.urls, c.silent ? QList<QUrl>() : QList<QUrl>{QUrl(kChatLink.arg(12345))});
    }
}

INSTANTIATE_TEST_SUITE_P(SlowOrSilentService, E2eWebCommand,
                         ::testing::Values(WebCommandCase{"SilentBillExport", WebCommand::BillExport, true},
                                           WebCommandCase{"LateBillExport", WebCommand::BillExport, false},
                                           WebCommandCase{"SilentFeedback", WebCommand::Feedback, true},
                                           WebCommandCase{"LateFeedback", WebCommand::Feedback, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
