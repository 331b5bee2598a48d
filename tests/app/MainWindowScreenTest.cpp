#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "bills/CDetailListDlg.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/OffscreenScreen.h"

namespace {

using namespace main_window_test;

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The visible controls of `page` that reach outside the main window's client area. The pages
// themselves are not controls: the start page keeps its size below its last control.
QStringList ControlsOutside(const CTarvelloDlg& w, const QWidget& page) {
    const QWidget* pages[] = {w.StartPage(), w.TablePage(), w.ItemPane(), w.ListPage()};
    QStringList outside;
    for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || std::find(std::begin(pages), std::end(pages), child) != std::end(pages))
            continue;
        const QRect r(child->mapTo(&w, QPoint(0, 0)), child->size());
        if (!w.rect().contains(r))
            outside.append(QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(' ') +
                           QString::fromStdString(Describe(r)));
    }
    return outside;
}

class MainWindowScreen : public MainWindowFixture {
protected:
    CTarvelloDlg& Shown() {
        CTarvelloDlg& w = Make();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
};

// The tests' screen is 1920×1080: the window opens whole, at its own size, centred.
TEST_F(MainWindowScreen, OpensWholeAndCentredOnALargeScreen) {
    CTarvelloDlg& w = Shown();
    const QRect available = w.screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1920, 1080));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), QSize(1205, 820));
    EXPECT_TRUE(available.contains(w.frameGeometry())) << Describe(w.frameGeometry());
    // Centred by a frame estimated before the window manager draws it: within a title bar.
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - available.center().x()), 4);
    EXPECT_LE(std::abs(w.frameGeometry().center().y() - available.center().y()), 32);
}

// Run by the test below in a process of its own on a 1366×768 screen.
TEST_F(MainWindowScreen, DISABLED_OpensMaximizedOnASmallScreen) {
    CTarvelloDlg& w = Shown();
    const QRect available = w.screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1366, 768));
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(available.contains(w.frameGeometry())) << Describe(w.frameGeometry());
    EXPECT_GE(w.width(), 1366 - 10);
    EXPECT_GE(w.height(), 768 - 10);
    // The pages are laid out for that size: the start page's 下一步, the corner links and, on the
    // budget table, 五金/耗材 and the list buttons are all on the screen.
    EXPECT_EQ(ControlsOutside(w, w), QStringList());
    ASSERT_TRUE(w.StartPage()->isVisible());
    EXPECT_EQ(ControlsOutside(w, *w.StartPage()), QStringList());
    EXPECT_TRUE(w.StartPage()->NextButton()->isVisible());
    w.OnShowBudgetTable();
    EXPECT_EQ(ControlsOutside(w, w), QStringList());
    EXPECT_EQ(ControlsOutside(w, *w.TablePage()), QStringList());
    EXPECT_EQ(ControlsOutside(w, *w.ItemPane()), QStringList());

    // The framework's print preview, at the size the program gives it, comes up inside too.
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, &w);
    preview.resize(1213, 943);
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(preview.frameGeometry())) << Describe(preview.frameGeometry());
    EXPECT_TRUE(preview.isMaximized());
}

TEST(MainWindowOnASmallScreen, OpensMaximizedWithEveryControlOnTheScreen) {
    TempHome folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), OffscreenPlatformFor(folder.path(), QSize(1366, 768)));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=MainWindowScreen.DISABLED_OpensMaximizedOnASmallScreen"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

}  // namespace
