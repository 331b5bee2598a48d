// The strip as a separate program laid over the bottom edge of a window of this test, on a
// real X display (skipped elsewhere: offscreen and Wayland have no screen coordinates to
// check). The window is a flat magenta, so the strip shows as the only other colour there.
// With PELLINVALE_SCREENSHOT set, the screen is saved to that file for a look.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/ProgressStripChannel.h"

namespace {

TEST(TarvelloStepOnScreen, LiesOverThePartnersBottomEdge) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    QWidget window;
    window.setStyleSheet("background: #ff00ff;");
    window.setAutoFillBackground(true);
    window.setGeometry(100, 100, 800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ProgressStripChannel partner;
    ASSERT_TRUE(partner.Listen());
    QSignalSpy ready(&partner, &ProgressStripChannel::stripReady);
    QProcess strip;
    strip.start(QCoreApplication::applicationDirPath() + "/TarvelloStep",
                {" " + QString::number(QCoreApplication::applicationPid())});
    ASSERT_TRUE(ready.wait(10000));
    // Where the main window puts it: 211 in from the left, 29 up from the bottom, 10 high.
    const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect place(client.left() + 211, client.bottom() - 29, client.width() - 212, 10);
    partner.SendPlace(place);
    QTest::qWait(1500);

    const QImage screen = window.screen()->grabWindow(0).toImage();
    if (!qEnvironmentVariableIsEmpty("PELLINVALE_SCREENSHOT"))
        screen.save(qEnvironmentVariable("PELLINVALE_SCREENSHOT"));
    const QColor magenta(255, 0, 255);
    EXPECT_NE(screen.pixelColor(place.center()), magenta);
    EXPECT_EQ(screen.pixelColor(place.left() - 5, place.center().y()), magenta);
    EXPECT_EQ(screen.pixelColor(place.center().x(), place.top() - 5), magenta);

    partner.SendClose();
    EXPECT_TRUE(strip.waitForFinished(5000));
    EXPECT_EQ(strip.exitCode(), 0);
}

}  // namespace
