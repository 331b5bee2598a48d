#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ScreenFit.h"

namespace {

// The main window's client size and a window manager's usual frame: a 26-pixel title bar and a
// one-pixel border.
constexpr QSize kMainWindow(1205, 820);
constexpr QMargins kFrame(1, 26, 1, 1);

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The main window centred on common screens, panels taken off: it opens at its full size where
// that fits with its frame, and maximized where it does not (a laptop's 1366×768).
TEST(ScreenFit, MainWindowOnCommonScreens) {
    struct Case {
        const char* screen;
        QRect available;
        bool maximized;
    };
    const Case cases[] = {
        {"1366x768, panel below", QRect(0, 0, 1366, 728), true},
        {"1366x768, panel above", QRect(0, 27, 1366, 741), true},
        {"1366x768, no panel", QRect(0, 0, 1366, 768), true},
        {"1600x1000, no panel", QRect(0, 0, 1600, 1000), false},
        {"1920x1080, panel below", QRect(0, 0, 1920, 1040), false},
        {"1920x1080, panel left", QRect(64, 0, 1856, 1080), false},
        {"1920x1080, second screen", QRect(1920, 0, 1920, 1080), false},
        {"1207x847, just fits", QRect(0, 0, 1207, 847), false},
        {"1207x846, a pixel short", QRect(0, 0, 1207, 846), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect wanted = CentredFrame(c.available, kMainWindow, kFrame);
        const FramePlacement placed = FitFrame(c.available, wanted, QSize(500, 300));
        EXPECT_EQ(placed.maximized, c.maximized);
        EXPECT_TRUE(c.available.contains(placed.frame)) << Describe(placed.frame);
        if (c.maximized) {
            EXPECT_EQ(placed.frame, c.available);
        } else {
            EXPECT_EQ(placed.frame.size(), kMainWindow.grownBy(kFrame));
            // Centred: as much room on either side.
            EXPECT_LE(std::abs((placed.frame.left() - c.available.left()) -
                               (c.available.right() - placed.frame.right())),
                      1);
            EXPECT_LE(std::abs((placed.frame.top() - c.available.top()) -
                               (c.available.bottom() - placed.frame.bottom())),
                      1);
        }
    }
}

// Windows placed where they asked to be, each against a 1366×728 area.
TEST(ScreenFit, WindowsComeInsideOrKeepTheirTitleBarOnTheScreen) {
    const QRect available(0, 0, 1366, 728);
    struct Case {
        const char* what;
        QRect frame;
        QSize minimumFrame;
        FramePlacement expected;
    };
    const Case cases[] = {
        {"inside: stays", QRect(100, 50, 415, 230), QSize(415, 230), {QRect(100, 50, 415, 230), false}},
        {"title bar above the top",
         QRect(80, -26, 600, 400),
         QSize(600, 400),
         {QRect(80, 0, 600, 400), false}},
        {"past the right and bottom",
         QRect(1200, 600, 415, 230),
         QSize(415, 230),
         {QRect(951, 498, 415, 230), false}},
        {"left of the screen", QRect(-300, 100, 415, 230), QSize(415, 230), {QRect(0, 100, 415, 230), false}},
        {"print preview too high, can shrink", QRect(76, -87, 1215, 970), QSize(400, 300), {available, true}},
        {"fixed size too high: title bar kept",
         QRect(76, -87, 700, 900),
         QSize(700, 900),
         {QRect(76, 0, 700, 900), false}},
        {"fixed size too wide and high",
         QRect(-50, -50, 1400, 800),
         QSize(1400, 800),
         {QRect(0, 0, 1400, 800), false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FramePlacement placed = FitFrame(available, c.frame, c.minimumFrame);
        EXPECT_EQ(placed.frame, c.expected.frame) << Describe(placed.frame);
        EXPECT_EQ(placed.maximized, c.expected.maximized);
    }
}

// Shown by the program, a dialog larger than the screen comes up inside it, maximized when it can
// shrink; the test screen is 1920×1080.
TEST(ScreenFit, ShownDialogsAreKeptOnTheScreen) {
    InstallScreenFit();  // as the program does; a second call changes nothing
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    QDialog tall;
    tall.setMinimumSize(400, 300);
    tall.setGeometry(available.left() + 200, available.top() - 40, 900, available.height() + 200);
    tall.show();
    EXPECT_TRUE(tall.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(available.contains(tall.frameGeometry())) << Describe(tall.frameGeometry());

    // Not placed by the program: it centres itself over its parent and is fitted right after.
    QDialog parent;
    parent.setGeometry(available.left() + 100, available.top() + 100, 600, 400);
    parent.show();
    QDialog preview(&parent);
    preview.setMinimumSize(400, 300);
    preview.resize(1213, available.height() + 30);
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(available.contains(preview.frameGeometry())) << Describe(preview.frameGeometry());

    QDialog offTheEdge;
    offTheEdge.setFixedSize(415, 230);
    offTheEdge.move(available.right() - 100, available.bottom() - 50);
    offTheEdge.show();
    EXPECT_FALSE(offTheEdge.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(offTheEdge.size(), QSize(415, 230));
    EXPECT_TRUE(available.contains(offTheEdge.frameGeometry())) << Describe(offTheEdge.frameGeometry());
}

}  // namespace
