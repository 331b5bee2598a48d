/*
 * Runs pretend exports through ExportProgress and checks when its dialog appears, how closing it
 * stops the work and what remains afterwards. The fixture sets the global stop flag to 1 before
 * each test, so a 0 seen later shows that the new export cleared it. The tests share one loop that
 * asks Step() before each row and ends at the first refusal. Their callbacks run between rows, to
 * close the dialog or to note whether it is visible.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include "prompts/ExportProgress.h"
#include "core/CAppData.h"
#include "skin/Skin.h"

namespace {

// Looks through the whole application's top-level widgets, so it finds a dialog left open even
// after its ExportProgress is gone.
bool AnyWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) return true;
    }
    return false;
}

class ExportProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes gtest skip the test body, so no dialog is built without
        // its skin.
        ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0));
        g_appData.m_exportState = 1;  // left over from an earlier stopped export
    }

    // Exports `rows` rows; `onRow` runs after a row was written. Returns the rows written.
    static int Export(ExportProgress& progress, int rows, const std::function<void(int)>& onRow = {}) {
        int written = 0;
        for (int row = 0; row < rows; ++row) {
            if (!progress.Step()) break;
            ++written;
            if (onRow) onRow(row);
        }
        return written;
    }
};

TEST_F(ExportProgressTest, ClosingTheDialogStopsTheExportAtItsNextRow) {
    QWidget main;
    main.resize(800, 600);
    main.show();
    ExportProgress progress(&main, 0, 0);
    CTemp_Information* dlg = progress.Dialog();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->isModal());
    EXPECT_EQ(g_appData.m_exportState, 0) << "an export clears the stop flag when it starts";
    EXPECT_EQ(dlg->MessageText()->text(), "正在导出中......");
    EXPECT_EQ(dlg->PercentText()->text(), "0%");

    // The user's close arrives through the event loop while row 4 is written.
    const int written = Export(progress, 100, [&](int row) {
        // The queued call only posts an event. The loop runs no event loop of its own, so the
        // close is delivered inside the next Step().
        if (row == 4) QMetaObject::invokeMethod(dlg, "close", Qt::QueuedConnection);
    });
    // Rows 0 to 4 are written, which makes 5; the Step() before row 5 handles the close and
    // returns false.
    EXPECT_EQ(written, 5);
    EXPECT_TRUE(progress.Stopped());
    EXPECT_EQ(g_appData.m_exportState, 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(progress.Step()) << "a stopped export stays stopped";
}

TEST_F(ExportProgressTest, ExportThatRunsToTheEndLeavesNoDialogBehind) {
    struct Case {
        const char* name;
        int showAfterMs;
        bool dialogShows;
    };
    const Case cases[] = {
        {"quick export: the dialog never appears", ExportProgress::kShowAfterMs, false},
        {"dialog shown at once", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_appData.m_exportState = 1;
        bool shownMeanwhile = false;
        {
            // The inner block destroys progress before the checks below, so they cover an export
            // that ends without a call to Finish().
            ExportProgress progress(nullptr, c.showAfterMs);
            EXPECT_EQ(Export(progress, 50, [&](int) { shownMeanwhile |= progress.Dialog()->isVisible(); }),
                      50);
            EXPECT_FALSE(progress.Stopped());
        }
        EXPECT_EQ(shownMeanwhile, c.dialogShows);
        EXPECT_FALSE(AnyWindowShown());
        EXPECT_EQ(g_appData.m_exportState, 0);
    }
}

TEST_F(ExportProgressTest, SlowExportShowsTheDialogAndKeepsItAlive) {
    ExportProgress progress(nullptr, 50, 10);
    bool appeared = false;
    const int written = Export(progress, 40, [&](int) {
        // 40 rows of at least 5 ms take 200 ms or more, well past the 50 ms after which the dialog
        // may show.
        QThread::msleep(5);
        appeared |= progress.Dialog()->isVisible();
    });
    EXPECT_EQ(written, 40);
    EXPECT_TRUE(appeared);
    // The bar's timer ran inside the export's steps; the dialog disappears with the export.
    progress.Finish();
    EXPECT_FALSE(progress.Dialog()->isVisible());
    EXPECT_FALSE(progress.Dialog()->HasTimer(CTemp_Information::kProgressTimer));
}

TEST_F(ExportProgressTest, ParentGoingFirstTakesTheDialogAlong) {
    auto main = std::make_unique<QWidget>();
    ExportProgress progress(main.get(), 0, 0);
    // Qt deletes child widgets with their parent, so Dialog() has to turn null instead of keeping
    // a dangling pointer.
    main.reset();
    EXPECT_EQ(progress.Dialog(), nullptr);
    // Losing the dialog with its parent is no request to stop, unlike closing it: the export goes
    // on.
    EXPECT_TRUE(progress.Step());
}

}  // namespace
