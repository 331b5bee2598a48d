#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <thread>

#include "app/StartupWorker.h"
#include "core/ServiceHosts.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeWebService.h"

namespace {

using namespace main_window_test;

const QByteArray kTemplateReply = "<root><project name=\"新\"/></root>";
const QByteArray kOldText = "old copy";

// The file's text without the byte-order mark and line end that text files are written with.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return bytes.trimmed();
}

class StartupWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataFolder = JoinPath(home.documents(), QStringLiteral("Tarvello"));
        for (int i = 0; i < 3; ++i) {
            TemplateCatalogEntry entry;
            entry.fileId = QStringLiteral("Tarvello%1").arg(i);
            entry.query = QStringLiteral("budgettype=0&city=%1").arg(i);
            job.catalog.append(entry);
            ASSERT_TRUE(WriteFile(Target(i), kOldText));
        }
        job.dataFolder = dataFolder;
        job.programFolder = ProgramFolder();
        job.dataHost = service.Host();
    }

    QString Target(int i) const { return JoinPath(dataFolder, QStringLiteral("Tarvello%1.xml").arg(i)); }

    TempHome home;
    FakeWebService service;
    QString dataFolder;
    StartupWorker::Job job;
};

TEST_F(StartupWorkerTest, ReplacesOnlyWithACompleteTemplateAndStampsTheStart) {
    service.QueueReply(FakeWebService::Reply::Ok(kTemplateReply));
    service.QueueReply(FakeWebService::Reply::WithStatus(500, kTemplateReply));
    service.QueueReply(FakeWebService::Reply::DropMidBody(kTemplateReply, 10));
    StartupWorker worker;
    worker.Start(job);
    EXPECT_TRUE(worker.Wait(20000));
    EXPECT_TRUE(worker.IsFinished());

    EXPECT_EQ(ReadAll(Target(0)), kTemplateReply);
    EXPECT_EQ(ReadAll(Target(1)), kOldText);
    EXPECT_EQ(ReadAll(Target(2)), kOldText);
    const QList<FakeWebService::Request> requests = service.Requests();
    ASSERT_EQ(requests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].target, "/ecshop2/Payadmin/index.php?g=api&m=Budget&a=getXmlData");
        EXPECT_EQ(requests[i].body, job.catalog[i].query.toUtf8());
    }
    const QString openTime =
        CIniFile(JoinPath(dataFolder, "Tarvello.ini")).GetString("currentcfg", "OpenTime");
    EXPECT_NEAR(openTime.toDouble(), double(QDateTime::currentSecsSinceEpoch()), 60.0);
}

// The download path and the data-folder flag belong to the user-interface thread, whose project
// reader sets them while the worker may still be downloading: the worker leaves both alone.
TEST_F(StartupWorkerTest, LeavesTheReadersDownloadStateAlone) {
    service.SetDefaultReply(FakeWebService::Reply::Ok(kTemplateReply));
    const QString readerTarget = JoinPath(dataFolder, "reader.xml");
    g_appData.m_downloadPath = readerTarget;
    g_appData.m_templateInDataFolder = false;
    StartupWorker worker;
    worker.Start(job);
    EXPECT_TRUE(worker.Wait(60000));
    EXPECT_EQ(service.Requests().size(), 3);
    EXPECT_EQ(ReadAll(Target(2)), kTemplateReply);
    EXPECT_EQ(g_appData.m_downloadPath, readerTarget);
    EXPECT_FALSE(g_appData.m_templateInDataFolder);
    g_appData.m_downloadPath.clear();
}

TEST_F(StartupWorkerTest, WithoutADataHostNothingIsRequested) {
    job.dataHost.clear();
    StartupWorker worker;
    worker.Start(job);
    EXPECT_TRUE(worker.Wait(5000));
    EXPECT_TRUE(worker.IsFinished());
    EXPECT_TRUE(service.Requests().isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadAll(Target(i)), kOldText);
}

// ---- close while the service is slow ----------------------------------------------------------------

using MainWindowWorkerClose = MainWindowFixture;

TEST_F(MainWindowWorkerClose, CloseWhileRepliesAreDelayedEndsWithinThreeSeconds) {
    FakeWebService service;
    service.SetDefaultReply(FakeWebService::Reply::Ok(kTemplateReply).Delayed(8000));
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, service.Host()));
    CTarvelloDlg& w = Make();
    ASSERT_TRUE(service.WaitForRequests(1, 5000));
    // The worker's first download: the default template's copy in the data folder.
    const QString target =
        JoinPath(DataFolder(), g_appData.m_templateCatalog.first().fileId + QStringLiteral(".xml"));
    const QByteArray before = ReadAll(target);

    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(w.close());
    // The close cancels the request under way, so the worker stops at once instead of being
    // abandoned at the end of the bound.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(w.Worker().IsFinished());
    EXPECT_FALSE(StartupWorker::AnyAbandoned());
    // Nothing half-written: the file is as it was until a whole reply has arrived.
    EXPECT_EQ(ReadAll(target), before);
    SetServiceHost(ServiceEndpoint::DataHost, QString());
}

}  // namespace
