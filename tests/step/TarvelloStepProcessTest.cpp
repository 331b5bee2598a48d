// The progress-strip program as a process beside a partner in this test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "platform/ProgressStripChannel.h"

namespace {

QString StripProgram() { return QCoreApplication::applicationDirPath() + "/TarvelloStep"; }

class TarvelloStepProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(partner.Listen()); }
    // Ends a strip that a failed assertion, or a test that expects it to keep running, has left
    // behind. Waiting after the kill lets the process end before its QProcess is destroyed.
    void TearDown() override {
        if (strip.state() != QProcess::NotRunning) {
            strip.kill();
            strip.waitForFinished();
        }
    }

    ProgressStripChannel partner;
    QSignalSpy ready{&partner, &ProgressStripChannel::stripReady};
    QProcess strip;
};

TEST_F(TarvelloStepProcessTest, AnnouncesOnceAndEndsSoonAfterAClose) {
    strip.start(StripProgram(), {" " + QString::number(QCoreApplication::applicationPid())});
    ASSERT_TRUE(strip.waitForStarted());
    ASSERT_TRUE(ready.wait(10000));
    QSignalSpy gone(&partner, &ProgressStripChannel::stripGone);
    partner.SendPlace(QRect(100, 100, 400, 10));
    // Keeps the event loop turning, so that a second announcement would be received and counted by
    // the next check.
    QTest::qWait(200);
    EXPECT_EQ(ready.count(), 1);

    partner.SendClose();
    // Waits with the event loop running, which waitForFinished would block; the partner's channel
    // needs that loop to notice that the strip has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(strip.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(strip.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.count() == 1; }, 5000));
}

TEST_F(TarvelloStepProcessTest, TextForAnIdConnectsNowhere) {
    // Were "abc" misread as id 0, the strip would knock here.
    QLocalServer zero;
    // A socket file left by a run that crashed would make listen fail.
    QLocalServer::removeServer(ProgressStripChannel::SocketPath(0));
    ASSERT_TRUE(zero.listen(ProgressStripChannel::SocketPath(0)));
    strip.start(StripProgram(), {"abc"});
    ASSERT_TRUE(strip.waitForStarted());
    QTest::qWait(1500);
    EXPECT_EQ(strip.state(), QProcess::Running);
    EXPECT_EQ(ready.count(), 0);
    // The event loop ran during the wait above, so a connection made in that time would be pending
    // by now.
    EXPECT_FALSE(zero.hasPendingConnections());
}

}  // namespace
