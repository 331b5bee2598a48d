/*
 * Runs one table of typed rates through two levels: first the checking function alone, then the
 * dialog that refuses an entry or asks for confirmation. In the dialog an accepted text leads to a
 * question, and only the answer to it changes the global rate, sets the flag, informs the table
 * and calls the save hook. The global data outlives each dialog, so the fixture sets it back
 * before every test, and the looping tests do so again for each row.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "prompts/CTemp_Information.h"
#include "prompts/ProfitRateEntry.h"
#include "core/CAppData.h"
#include "core/WindowMessages.h"
#include "skin/Skin.h"
#include "tests/prompts/PromptTestSupport.h"

namespace {

// An entry and what becomes of it: refused (rate null) or the rate that is stored.
struct RateCase {
    const char* typed;
    const char* stored;  // nullptr: refused
};

const RateCase kRateCases[] = {
    {"12", "12"},
    {"12%", "12"},
    {"150%", "150"},  // the percent form has no upper bound
    {"100", "100"},
    {"0", "0"},
    {"0100", "0100"},
    {" 5 0", "50"},  // blanks around and between digits are dropped everywhere
    {"\t5\u30000 ", "50"},
    {"%12", "12"},
    {"101", nullptr},
    {"12.5", nullptr},
    {"12.5%", nullptr},
    {"", nullptr},
    {"   ", nullptr},
    {"a", nullptr},
    {"%", nullptr},  // no digit
    {"12%%", nullptr},
    {"-5", nullptr},
    {"１２", nullptr},  // only the digits 0-9 count
    {"99999999999999999999", nullptr},
};

TEST(ProfitRateEntryTest, AcceptsDigitsUpToOneHundredOrWithAPercentSign) {
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.typed);
        const ProfitRateEntry entry = CheckProfitRateEntry(QString::fromUtf8(c.typed));
        EXPECT_EQ(entry.accepted, c.stored != nullptr);
        // For a refused entry the table makes no claim about what rate holds.
        if (c.stored) {
            EXPECT_EQ(entry.rate, QString::fromUtf8(c.stored));
        }
    }
}

class ProfitRateDialogTest : public ::testing::Test {
protected:
    // The looping tests call this again to start each row afresh; the assignment to dlg then
    // destroys the dialog of the previous row. The rate 7 is entered by no test, so finding it
    // later proves that nothing was stored.
    void SetUp() override {
        ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0));
        g_appData.m_profitRate = QStringLiteral("7");
        g_appData.m_profitRateSet = false;
        g_appData.m_exportState = 0;
        table.messages.clear();
        saves = 0;
        dlg = std::make_unique<CTemp_Information>(TEMP_INFO_PROFIT_ENTRY);
        dlg->SetProfitRateHooks({&table, [this] { ++saves; }});
        dlg->Create();
        dlg->show();
    }

    void Type(const QString& text) {
        dlg->ProfitEdit()->setText(text);
        QTest::mouseClick(dlg->SureButton(), Qt::LeftButton);
    }

    // Several rounds leave room for events that are posted while earlier ones are being handled.
    static void DeliverPosted() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    RecordingTarget table;
    int saves = 0;
    // Declared after table and saves so that it is destroyed before them, because the hooks it was
    // given refer to both.
    std::unique_ptr<CTemp_Information> dlg;
};

TEST_F(ProfitRateDialogTest, EntryStartsWithTheCurrentRate) {
    EXPECT_EQ(dlg->ProfitEdit()->text(), "7");
    EXPECT_TRUE(dlg->ProfitEdit()->isVisible());
    EXPECT_FALSE(dlg->ReminderEdit()->isVisible());
    EXPECT_EQ(dlg->TitleText()->text(), "设置利润");
    EXPECT_EQ(dlg->MessageText()->text(), "利润率(%)");
    SaveScreenshot(*dlg, "rate-entry");
}

TEST_F(ProfitRateDialogTest, RefusedEntryKeepsThePreviousRateAndAcceptedOneIsStoredOnConfirmation) {
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        Type(QString::fromUtf8(c.typed));
        DeliverPosted();

        // A refusal stays in the entry mode; the reminder merely takes the place of the edit.
        if (!c.stored) {
            EXPECT_EQ(dlg->m_mode, TEMP_INFO_PROFIT_ENTRY);
            EXPECT_TRUE(dlg->ReminderEdit()->isVisible());
            EXPECT_EQ(dlg->ReminderEdit()->text(), "请输入有效的数字");
            EXPECT_FALSE(dlg->ProfitEdit()->isVisible());
            EXPECT_EQ(g_appData.m_profitRate, "7");
            EXPECT_FALSE(g_appData.m_profitRateSet);
            EXPECT_TRUE(table.messages.empty());
            continue;
        }
        // Accepted: the question comes, nothing is stored before the user confirms.
        EXPECT_EQ(dlg->m_mode, TEMP_INFO_PROFIT_CONFIRM);
        EXPECT_EQ(dlg->MessageText()->text(), "确定统一设置项目利润?");
        EXPECT_EQ(dlg->SureButton()->pos(), QPoint(248, 166));
        EXPECT_EQ(dlg->CloseButton()->pos(), QPoint(123, 166));
        EXPECT_EQ(g_appData.m_profitRate, "7");
        EXPECT_TRUE(table.messages.empty());

        QTest::mouseClick(dlg->SureButton(), Qt::LeftButton);
        // click() also works on a button that is no longer visible, so the press gets through even
        // if the dialog has closed by now.
        dlg->SureButton()->click();  // a second press must not set it twice
        DeliverPosted();
        EXPECT_EQ(g_appData.m_profitRate, QString::fromUtf8(c.stored));
        EXPECT_TRUE(g_appData.m_profitRateSet);
        // The whole list is compared, so a second message from the second press would fail here,
        // as a second save would below.
        EXPECT_EQ(table.messages,
                  (std::vector<RecordingTarget::Message>{{WM_TABLE_COMMAND, 0, TABLE_CMD_APPLY_PROFIT}}));
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(dlg->m_result, IDOK);
        EXPECT_FALSE(dlg->isVisible());
    }
}

TEST_F(ProfitRateDialogTest, LeavingAtTheQuestionKeepsThePreviousRate) {
    for (bool byCloseButton : {true, false}) {
        SCOPED_TRACE(byCloseButton ? "close-style button" : "title-bar close");
        SetUp();
        // 30 is a valid rate, so what is dropped here is an entry that only lacked its
        // confirmation.
        Type(QStringLiteral("30"));
        ASSERT_EQ(dlg->m_mode, TEMP_INFO_PROFIT_CONFIRM);
        if (byCloseButton) {
            QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton);
        } else {
            dlg->close();
        }
        DeliverPosted();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(g_appData.m_profitRate, "7");
        EXPECT_FALSE(g_appData.m_profitRateSet);
        EXPECT_TRUE(table.messages.empty());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(g_appData.m_exportState, 0) << "the rate entry leaves the export flag alone";
    }
}

TEST_F(ProfitRateDialogTest, ReminderGivesWayToAnEmptyEntryForAnotherTry) {
    Type(QStringLiteral("abc"));
    ASSERT_TRUE(dlg->ReminderEdit()->isVisible());
    SaveScreenshot(*dlg, "rate-refused");

    // The reminder itself is the way back: clicking it shows the edit again, emptied of the
    // refused text.
    QTest::mouseClick(dlg->ReminderEdit(), Qt::LeftButton);
    EXPECT_FALSE(dlg->ReminderEdit()->isVisible());
    EXPECT_TRUE(dlg->ProfitEdit()->isVisible());
    EXPECT_TRUE(dlg->ProfitEdit()->text().isEmpty());

    QTest::keyClicks(dlg->ProfitEdit(), QStringLiteral("25"));
    QTest::keyClick(dlg->ProfitEdit(), Qt::Key_Return);  // Enter presses the sure button
    EXPECT_EQ(dlg->m_mode, TEMP_INFO_PROFIT_CONFIRM);
    SaveScreenshot(*dlg, "rate-confirm");
    QTest::mouseClick(dlg->SureButton(), Qt::LeftButton);
    // Read without DeliverPosted, since the rate is stored during the click itself.
    EXPECT_EQ(g_appData.m_profitRate, "25");
}

}  // namespace
