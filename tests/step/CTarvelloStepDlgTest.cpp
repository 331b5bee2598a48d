// The progress strip in this process, with the main program's end of the channel as its
// partner. The step timer runs at its shortest (10 ms), so the 201 ticks take about 2 s.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/ProgressStripChannel.h"
#include "step/CTarvelloStepDlg.h"

namespace {

constexpr int kFastTick = 1;

// The strip is given this process's own id, so the partner it looks for is the fixture's channel
// in this same process.
QString OwnIdCommandLine() { return " " + QString::number(QCoreApplication::applicationPid()); }

class TarvelloStepDlgTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(partner->Listen()); }

    // Held by pointer so that a test can destroy the partner while the strip is still running. It
    // has to stay declared before ready, whose initialiser takes its address.
    std::unique_ptr<ProgressStripChannel> partner = std::make_unique<ProgressStripChannel>();
    QSignalSpy ready{partner.get(), &ProgressStripChannel::stripReady};
};

TEST_F(TarvelloStepDlgTest, AnnouncesOnceTakesItsPlaceAndEndsOnClose) {
    CTarvelloStepDlg strip(OwnIdCommandLine(), kFastTick);
    QSignalSpy finished(&strip, &QDialog::finished);
    strip.show();
    EXPECT_EQ(strip.partnerId(), QCoreApplication::applicationPid());
    ASSERT_TRUE(ready.wait(2000));

    const QRect place(211, 740, 1068, 10);
    partner->SendPlace(place);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.geometry() == place; }, 2000));
    // The bar fills the strip.
    EXPECT_EQ(strip.progressBar()->geometry(), QRect(QPoint(0, 0), place.size()));

    partner->SendClose();
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Rejected));
    // Fewer ticks than the limit proves that the close ended the dialog and not the strip's own
    // running out.
    EXPECT_LT(strip.ticks(), CTarvelloStepDlg::kDefaultTickLimit);
    // Counted last, so that a second announcement at any point of the run would show.
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(TarvelloStepDlgTest, EndsWhenItsPartnerGoesAway) {
    CTarvelloStepDlg strip(OwnIdCommandLine(), kFastTick);
    QSignalSpy finished(&strip, &QDialog::finished);
    strip.show();
    ASSERT_TRUE(ready.wait(2000));
    partner.reset();
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_LT(strip.ticks(), CTarvelloStepDlg::kDefaultTickLimit);
}

TEST_F(TarvelloStepDlgTest, WithoutAPartnerItStepsAndEndsAtThe201stTick) {
    // Text, nothing at all, and a number at which no partner answers: each has to leave the strip
    // running alone.
    for (const char* commandLine : {"abc", "", " 4194304"}) {
        SCOPED_TRACE(commandLine);
        CTarvelloStepDlg strip(commandLine, kFastTick);
        QList<int> values;
        QObject::connect(strip.progressBar(), &QProgressBar::valueChanged, [&](int v) { values << v; });
        QSignalSpy finished(&strip, &QDialog::finished);
        strip.show();
        EXPECT_FALSE(strip.connectedToPartner());
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(strip.ticks(), 201);
        // The bar climbs by 10 to 100 and then starts again from 0, a cycle of 11 values.
        // valueChanged is emitted only on a change, so 201 values for 201 ticks mean that no tick
        // left the bar where it was.
        EXPECT_EQ(values.mid(0, 12), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
        EXPECT_EQ(values.size(), 201);
        // The fixture's partner listens throughout, so a count of 0 shows that none of the three
        // strips reached it.
        EXPECT_EQ(ready.count(), 0);
    }
}

TEST(TarvelloStepDlg, IsAFramelessStayOnTopToolWindow) {
    CTarvelloStepDlg strip("", kFastTick);
    const Qt::WindowFlags flags = strip.windowFlags();
    // Qt::Tool shares bits with other window types, so the masked type is compared as a whole
    // instead of being tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(strip.progressBar()->minimum(), 0);
    EXPECT_EQ(strip.progressBar()->maximum(), 100);
    EXPECT_FALSE(strip.windowIcon().isNull());
}

}  // namespace
