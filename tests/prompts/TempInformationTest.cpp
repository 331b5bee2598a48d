/*
 * Takes one dialog class through several of its modes: running progress, the success and failure
 * notices, and briefly the profit entry. Progress is mostly driven by calling OnTimer directly, so
 * a full run needs no waiting, and only the pace is measured against the real clock. Modal runs
 * are operated from a zero-delay timer set up before DoModal, because that call returns only after
 * the dialog has ended. Layout is checked by positions and by measuring texts in their current
 * font.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "prompts/CTemp_Information.h"
#include "core/CAppData.h"
#include "skin/Skin.h"
#include "tests/prompts/PromptTestSupport.h"

namespace {

class TempInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0));
        g_appData.m_exportState = 0;
        g_appData.m_profitRate = QStringLiteral("0");
    }
};

// Horizontal middle, in dialog pixels, of the text a label draws.
int DrawnTextMiddle(QLabel* label) {
    label->ensurePolished();
    const QSize text(label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height());
    // A label can be much wider than its words, so its own centre says little about where they
    // stand. The text's rectangle is therefore placed inside the label by the label's alignment,
    // and the centre of that is taken.
    const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), text, label->contentsRect());
    return label->mapToParent(drawn.center()).x();
}

std::unique_ptr<CTemp_Information> Progress(int kind) {
    auto dlg = std::make_unique<CTemp_Information>(TEMP_INFO_PROGRESS);
    // Set before Create, so that the dialog is already built for this kind; it stays hidden until
    // StartProgress.
    dlg->m_progressKind = kind;
    dlg->Create();
    return dlg;
}

TEST_F(TempInformationTest, ProgressTextCrawlsByFiveToNinetyThenByOneAndStaysAtOneHundred) {
    auto dlg = Progress(PROGRESS_KIND_GENERATE);
    dlg->StartProgress();
    std::vector<int> shown;
    shown.push_back(dlg->PercentText()->text().chopped(1).toInt());
    ASSERT_EQ(dlg->PercentText()->text(), "0%");
    for (int tick = 0; tick < 30; ++tick) {
        // No event loop runs here, so the real timer adds no ticks of its own and the sequence
        // stays exact.
        dlg->OnTimer(CTemp_Information::kProgressTimer);
        ASSERT_TRUE(dlg->PercentText()->text().endsWith('%'));
        shown.push_back(dlg->PercentText()->text().chopped(1).toInt());
    }
    std::vector<int> expected;
    // The step from 90 to 95 is still a five, and the ones begin after it. That makes 19 values up
    // to 90 and 6 from 95 to 100, 25 in all. The start and 30 ticks give 31 readings, so the
    // resize fills the last 6 with 100.
    for (int p = 0; p <= 90; p += 5) expected.push_back(p);
    for (int p = 95; p <= 100; ++p) expected.push_back(p);
    expected.resize(shown.size(), 100);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(dlg->ProgressBar()->value(), 100);
    EXPECT_EQ(dlg->m_progressStep, 1);
    ExpectTextFits(dlg->PercentText());
}

TEST_F(TempInformationTest, ProgressKindChoosesTextsAndPaceAndAStartResetsTheBar) {
    struct Case {
        int kind;
        const char* title;
        const char* running;
        int msPerTick;
    };
    const Case cases[] = {
        {PROGRESS_KIND_GENERATE, "生成预算", "预算生成中......", 1000},
        {PROGRESS_KIND_EXPORT, "导出Excel", "正在导出中......", 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dlg = Progress(PROGRESS_KIND_GENERATE);
        dlg->m_progressKind = c.kind;  // the main window changes the kind before it starts
        // For the export row Create still ran with the generate kind, so the texts checked below
        // must be chosen at the start, not at creation.
        dlg->StartProgress();
        EXPECT_EQ(dlg->TitleText()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(dlg->MessageText()->text(), QString::fromUtf8(c.running));
        ExpectTextFits(dlg->TitleText());
        ExpectTextFits(dlg->MessageText());
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->HasTimer(CTemp_Information::kProgressTimer));

        // The bar's pace: a timer never fires early, so the lower bounds are firm.
        QTest::qWait(600);
        EXPECT_EQ(dlg->PercentText()->text(), "0%");
        // The first 600 ms are too short for a tick of either kind. The generate kind then has to
        // reach 5%, with 10 seconds allowed for a slow machine. The export kind is watched for 600
        // + 1400 = 2000 ms, long enough for a tick at the faster pace but well short of its own
        // 6000.
        if (c.msPerTick == 1000) {
            QTRY_COMPARE_WITH_TIMEOUT(dlg->PercentText()->text(), QStringLiteral("5%"), 10000);
        } else {
            QTest::qWait(1400);
            EXPECT_EQ(dlg->PercentText()->text(), "0%");
        }

        // After 24 ticks the text stands at 100% and the step has dropped to 1, so 25 ticks make
        // sure the next start has something to reset.
        for (int tick = 0; tick < 25; ++tick) dlg->OnTimer(CTemp_Information::kProgressTimer);
        dlg->StopProgress();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(dlg->HasTimer(CTemp_Information::kProgressTimer));
        dlg->StartProgress();
        EXPECT_EQ(dlg->PercentText()->text(), "0%");
        // The bar runs one step ahead of the text: right after a start the text says 0% while the
        // bar already stands at 5.
        EXPECT_EQ(dlg->ProgressBar()->value(), 5);
        EXPECT_EQ(dlg->m_progressStep, 5);
        SaveScreenshot(*dlg, c.kind == PROGRESS_KIND_EXPORT ? "progress-export" : "progress-generate");
    }
}

TEST_F(TempInformationTest, StartedProgressStandsOnTheMiddleOfTheMainWindow) {
    // Even and odd sides: the dialog goes half of each side of the main window's whole frame
    // less 207 and 115, rounded as integers do.
    for (const QRect& place : {QRect(100, 80, 800, 600), QRect(40, 30, 1205, 821)}) {
        SCOPED_TRACE(place.width());
        QWidget main;
        main.setGeometry(place);
        main.show();
        // The frame includes the title bar and borders that a window manager may add, while
        // setGeometry above places only the inside.
        const QRect frame = main.frameGeometry();
        CTemp_Information dlg(TEMP_INFO_PROGRESS, &main);
        dlg.m_progressKind = PROGRESS_KIND_GENERATE;
        dlg.Create();
        EXPECT_FALSE(dlg.isVisible()) << "the generate kind waits for its start";
        dlg.StartProgress();
        EXPECT_TRUE(dlg.isVisible());
        // The halving comes before the subtraction. Without borders the second place gives x = 40
        // + 602 - 207 = 435 and y = 30 + 410 - 115 = 325.
        EXPECT_EQ(dlg.pos(),
                  QPoint(frame.x() + frame.width() / 2 - 207, frame.y() + frame.height() / 2 - 115));
        EXPECT_EQ(dlg.size(), QSize(CTemp_Information::kWidth, CTemp_Information::kHeight));
        dlg.StopProgress();
    }
}

TEST_F(TempInformationTest, NoticesShowTheirTextsAndTheSureButtonConfirms) {
    struct Case {
        int mode;
        int kind;
        const char* title;
        const char* result;   // the large text
        const char* message;  // the small text; nullptr when hidden
        const char* icon;     // the picture the icon shows
        QPoint sure;
    };
    // The two success rows differ only in the kind, so the kind alone must choose their title and
    // result text.
    const Case cases[] = {
        {TEMP_INFO_SUCCESS,
         PROGRESS_KIND_EXPORT,
         "导出Excel",
         "导出成功",
         nullptr,
         "btn_Temp_Success",
         {174, 175}},
        {TEMP_INFO_SUCCESS,
         PROGRESS_KIND_GENERATE,
         "生成预算",
         "生成成功",
         nullptr,
         "btn_Temp_Success",
         {174, 175}},
        {TEMP_INFO_EXPORT_FAILED,
         0,
         "导出模板",
         "导出失败",
         "请检查网络是否连接!",
         "btn_Temp_Fail.button",
         {173, 183}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        CTemp_Information dlg(c.mode);
        dlg.m_progressKind = c.kind;
        // Fires inside the loop of DoModal. The lambda has to reach the click at its end, or the
        // dialog would stay open and the test would hang, so it uses EXPECT, which carries on
        // after a failure, and not ASSERT, which would return.
        QTimer::singleShot(0, &dlg, [&] {
            EXPECT_EQ(dlg.TitleText()->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(dlg.PercentText()->text(), QString::fromUtf8(c.result));
            EXPECT_EQ(dlg.MessageText()->isVisible(), c.message != nullptr);
            if (c.message) {
                EXPECT_EQ(dlg.MessageText()->text(), QString::fromUtf8(c.message));
            }
            EXPECT_EQ(dlg.IconButton()->property("skinShownPicture").toString(), c.icon);
            EXPECT_TRUE(dlg.IconButton()->isVisible());
            EXPECT_FALSE(dlg.ProgressBar()->isVisible());
            EXPECT_FALSE(dlg.CloseButton()->isVisible());
            EXPECT_EQ(dlg.SureButton()->pos(), c.sure);
            // Icon, result text and sure button stand in one column.
            const int iconMiddle = dlg.IconButton()->geometry().center().x();
            EXPECT_NEAR(DrawnTextMiddle(dlg.PercentText()), iconMiddle, 10);
            EXPECT_NEAR(dlg.SureButton()->geometry().center().x(), iconMiddle, 10);
            for (QWidget* text :
                 {static_cast<QWidget*>(dlg.TitleText()), static_cast<QWidget*>(dlg.PercentText()),
                  static_cast<QWidget*>(dlg.MessageText()), static_cast<QWidget*>(dlg.SureButton())}) {
                // The success rows hide the message label, and a hidden text need not fit.
                if (text->isVisible()) ExpectTextFits(text);
            }
            SaveScreenshot(dlg, c.mode == TEMP_INFO_SUCCESS ? "notice-success" : "notice-failed");
            QTest::mouseClick(dlg.SureButton(), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_result, IDOK);
        EXPECT_EQ(g_appData.m_exportState, 0) << "a notice leaves the export flag alone";
    }
}

TEST_F(TempInformationTest, EscapeDoesNothingInAnyModeAndClosingIsCancel) {
    for (int mode :
         {TEMP_INFO_PROGRESS, TEMP_INFO_SUCCESS, TEMP_INFO_EXPORT_FAILED, TEMP_INFO_PROFIT_ENTRY}) {
        SCOPED_TRACE(mode);
        CTemp_Information dlg(mode);
        dlg.m_progressKind = PROGRESS_KIND_GENERATE;
        bool stillOpenAfterEscape = false;
        QTimer::singleShot(0, &dlg, [&] {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            // In the entry mode the edit can hold the keyboard focus and see the key first, so
            // Escape is tried there as well.
            if (mode == TEMP_INFO_PROFIT_ENTRY) QTest::keyClick(dlg.ProfitEdit(), Qt::Key_Escape);
            // m_result is 0 until the dialog has an answer, so both conditions together show that
            // Escape neither closed nor answered it.
            stillOpenAfterEscape = dlg.isVisible() && dlg.m_result == 0;
            dlg.close();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpenAfterEscape);
        EXPECT_EQ(dlg.m_result, IDCANCEL);
        EXPECT_EQ(g_appData.m_exportState, 0);
    }
}

}  // namespace
