// Saving is atomic: a process saving a large project in a loop, killed at random moments, leaves
// the file holding one whole project or the other, never a part.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <random>

#include "platform/TextFile.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TempHome.h"

TEST(ProjectFileKill, AKilledSaveLeavesTheOldOrTheNewProject) {
    TempHome home;
    const QString tool = QCoreApplication::applicationDirPath() + "/sample_project";
    if (!QFile::exists(tool)) GTEST_SKIP() << "sample_project not built";
    SampleProjectOptions a;
    a.rows = 2000;
    SampleProjectOptions b = a;
    b.seed = 2;
    const QByteArray first = EncodeTextBytes(SampleProjectText(a));
    const QByteArray second = EncodeTextBytes(SampleProjectText(b));
    ASSERT_NE(first, second);
    const QString path = home.path() + "/loop.zov";
    ASSERT_TRUE(WriteFileAtomically(path, first));

    std::mt19937 rng(7);
    int seenSecond = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess child;
        child.start(tool, {"--save-loop", path, "2000"});
        ASSERT_TRUE(child.waitForStarted());
        // Killed while it saves: after its texts are ready, at any moment of the loop.
        ASSERT_TRUE(child.waitForReadyRead(30000));
        // After 0 to 2 whole saves, somewhere in the next one.
        const int saves = static_cast<int>(rng() % 3);
        QByteArray output = child.readAll();
        while (output.count("saved") < saves && child.waitForReadyRead(30000)) output += child.readAll();
        QThread::msleep(rng() % 40);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "round " << round;
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes == first || bytes == second)
            << "round " << round << ": " << bytes.size() << " bytes";
        seenSecond += bytes == second;
    }
    // The saves really ran between the kills.
    EXPECT_GT(seenSecond, 0);
    EXPECT_LT(seenSecond, 50);
}
