/*
 * Checks a question box with up to three buttons: which buttons a layout shows and where, what
 * each way of leaving it answers, which text belongs to each kind, and where it appears. The first
 * and third groups look at a dialog that is built but never shown. The others open it with DoModal
 * and act on it from a zero-delay timer, which fires once the modal loop is running.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"
#include "tests/prompts/PromptTestSupport.h"

namespace {

class TipsDlgTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0)); }
};

TEST_F(TipsDlgTest, EachLayoutShowsItsButtonsInPlace) {
    // x of OK, No and Cancel; -1 for a hidden button.
    struct Case {
        int layout;
        int okX;
        int noX;
        int cancelX;
        const char* okElement;
    };
    // A lone OK stands in the middle of the 415 wide dialog: (415 - 60) / 2 gives 177. It also
    // takes another element than the OK that has neighbours.
    const Case cases[] = {
        {TIPS_BUTTONS_OK_NO_CANCEL, 294, 176, 58, "TipsDlgOK"},
        {TIPS_BUTTONS_OK, 177, -1, -1, "TipsDlgYes"},
        {TIPS_BUTTONS_OK_CANCEL, 246, -1, 108, "TipsDlgOK"},
        {5, 294, 176, 58, "TipsDlgOK"},  // a value outside the table shows all three
        {-1, 294, 176, 58, "TipsDlgOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CTipsDlg dlg(TIPS_SAVE_CHANGES, c.layout);
        const std::pair<QPushButton*, int> buttons[] = {
            {dlg.OkButton(), c.okX}, {dlg.NoButton(), c.noX}, {dlg.CancelButton(), c.cancelX}};
        for (const auto& [button, x] : buttons) {
            // The dialog is not shown here, so isVisible() would be false for each button.
            // isVisibleTo() tells whether the button would appear along with the dialog.
            EXPECT_EQ(button->isVisibleTo(&dlg), x >= 0) << button->text().toStdString();
            if (x >= 0) {
                EXPECT_EQ(button->geometry(), QRect(x, 168, 60, 22));
            }
        }
        EXPECT_EQ(dlg.OkButton()->property(kSkinElementProperty).toString(), c.okElement);
        EXPECT_EQ(dlg.size(), QSize(CTipsDlg::kWidth, CTipsDlg::kHeight));
        EXPECT_EQ(dlg.m_result, 0);
    }
}

TEST_F(TipsDlgTest, AnswersOkNoAndCancelAndTreatsEveryCloseAsCancel) {
    struct Case {
        const char* name;
        std::function<void(CTipsDlg&)> act;
        int result;
        int modalReturn;
    };
    // DoModal returns IDCANCEL for No as well, so a caller that must tell No from Cancel has to
    // read m_result.
    const Case cases[] = {
        {"OK", [](CTipsDlg& d) { QTest::mouseClick(d.OkButton(), Qt::LeftButton); }, IDOK, IDOK},
        {"No", [](CTipsDlg& d) { QTest::mouseClick(d.NoButton(), Qt::LeftButton); }, IDNO, IDCANCEL},
        {"Cancel", [](CTipsDlg& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }, IDCANCEL,
         IDCANCEL},
        {"Escape", [](CTipsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL, IDCANCEL},
        {"title-bar close", [](CTipsDlg& d) { d.close(); }, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTipsDlg dlg(TIPS_SAVE_CHANGES, TIPS_BUTTONS_OK_NO_CANCEL);
        QTimer::singleShot(0, &dlg, [&] { c.act(dlg); });
        EXPECT_EQ(dlg.DoModal(), c.modalReturn);
        EXPECT_EQ(dlg.m_result, c.result);
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(TipsDlgTest, ShowsTheQuestionOfItsKindInFull) {
    struct Case {
        int kind;
        const char* text;
    };
    // Numbers without a question, whether between the known kinds like 4 or beyond them like 13,
    // give an empty text.
    const Case cases[] = {
        {2, "项目已更改，是否保存？"},
        {3, "是否删除该项？"},
        {6, "请新建至少两个房间"},
        {7, "请先新建项目"},
        {8, "房间面积已修改，是否更新原有预算？"},
        {9, "项目名称已存在，是否覆盖？"},
        {10, "你没有权限操作此模板"},
        {11, "该工程类已存在，请重新命名。"},
        {12, "该施工种类已存在，请重新命名。"},
        {0, ""},
        {4, ""},
        {13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CTipsDlg dlg(c.kind, TIPS_BUTTONS_OK);
        EXPECT_EQ(dlg.MessageText()->text(), QString::fromUtf8(c.text));
        ExpectTextFits(dlg.MessageText());
        ExpectTextFits(dlg.OkButton());
    }
}

TEST_F(TipsDlgTest, AppearsCentredOverTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 80, 1205, 820);
    main.show();
    CTipsDlg dlg(TIPS_DELETE_ITEM, TIPS_BUTTONS_OK_CANCEL, &main);
    QPoint shownAt;
    QTimer::singleShot(0, &dlg, [&] {
        // Taken while the dialog is open, as this is the position the user sees.
        shownAt = dlg.pos();
        dlg.close();
    });
    dlg.DoModal();
    // The offsets are 790 / 2 = 395 and 590 / 2 = 295, counted from where the main window really
    // stands.
    EXPECT_EQ(shownAt, main.pos() + QPoint((1205 - 415) / 2, (820 - 230) / 2));
    SaveScreenshot(dlg, "prompt");
}

}  // namespace
