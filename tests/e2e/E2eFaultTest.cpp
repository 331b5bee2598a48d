// The same session meeting faults: damaged project files, an export that cannot be written, a
// service that never answers, and a close the user cancels.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <unistd.h>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/UpdateCheck.h"
#include "bills/CDetailListDlg.h"
#include "core/ServiceHosts.h"
#include "core/WindowMessages.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "prompts/CTipsDlg.h"
#include "prompts/PromptResult.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/FakeWebService.h"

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
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("辅材.xlsx")});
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
    for (ServiceEndpoint e : {ServiceEndpoint::PortalHost, ServiceEndpoint::AccountHost, ServiceEndpoint::DataHost})
        ASSERT_TRUE(SetServiceHost(e, service.Host()));
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::NetworkCheckUrl, QStringLiteral("http://%1/").arg(service.Host())));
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
        env->insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
        return;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

// The longest time the event loop went without running a 10 ms timer while `until` was false.
qint64 LongestStall(const std::function<bool()>& until, int timeoutMs) {
    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    ticker.start(10);
    while (!until() && clock.elapsed() < timeoutMs) QTest::qWait(5);
    longest = std::max(longest, sinceTick.elapsed());
    return longest;
}

TEST_F(E2eFaults, ASilentServiceLeavesTheWindowResponsive) {
    FakeWebService service;
    service.SetDefaultReply(FakeWebService::Reply::Silent());
    PointServicesAt(service);
    RememberSignIn();
    AllowWebEngineAsRoot();

    QElapsedTimer clock;
    clock.start();
    CTarvelloDlg& w = Open();
    EXPECT_LT(clock.elapsed(), 1500) << "start-up waits for no answer";
    EXPECT_TRUE(w.IsSignedIn());

    // The statistics (after 1 s) and the update check (3 s after the first frame) ask the silent
    // host while the window goes on taking events.
    ASSERT_NE(w.Updates(), nullptr);
    const qint64 stall = LongestStall([&] { return w.Updates()->Started(); }, 6000);
    EXPECT_TRUE(w.Updates()->Started());
    EXPECT_LT(stall, 300);
    EXPECT_TRUE(service.WaitForRequests(1, 2000)) << "the host was asked";

    // Sign-out.
    clock.restart();
    Click(w.Button(IDC_SIGN_IN));
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_FALSE(w.IsSignedIn());
    EXPECT_LT(LongestStall([] { return false; }, 300), 300);

    // The close is bounded too.
    clock.restart();
    EXPECT_TRUE(w.close());
    EXPECT_LT(clock.elapsed(), 3500);
    EXPECT_TRUE(prompts.empty());
    window.reset();
}

// The real program with the silent service: started, closed by the user right after its first
// frame and again once the update check has begun; it ends with code 0 within 3.5 s of the close
// and leaves its settings behind.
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
        ASSERT_TRUE(run.waitForFinished(30000)) << run.readAllStandardError().toStdString();
        const qint64 exitedAt = QDateTime::currentMSecsSinceEpoch();
        const QString err = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
        const QRegularExpressionMatch closing =
            QRegularExpression(QStringLiteral("closing-epoch-ms (\\d+)")).match(err);
        ASSERT_TRUE(closing.hasMatch()) << err.toStdString();
        EXPECT_LT(exitedAt - closing.captured(1).toLongLong(), 3500) << err.toStdString();
        const QByteArray settingsAfter = ReadAll(settings);
        EXPECT_FALSE(settingsAfter.isEmpty());
        EXPECT_NE(settingsAfter, settingsBefore) << "the close writes the settings";
    }
}

}  // namespace
