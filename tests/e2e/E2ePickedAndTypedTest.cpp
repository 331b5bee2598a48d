// What the estimator picks and types is what the program works on, through the real main window:
// the budget picked in 打开's recent list is the one that opens, and a value still being typed in a
// cell (its editor open, no Enter yet) is in the budget before a command reads or leaves it.
//
// Both start from real project files (the sample projects of tests/support) opened as a user
// opens them; the open-budget dialog is the real modal dialog, driven by mouse and keys.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/COpneFileDlg.h"
#include "app/ProjectFile.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "prompts/CTipsDlg.h"
#include "prompts/PromptResult.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/support/SampleProject.h"

namespace {

using namespace e2e;

// Two projects told apart by their row counts.
struct SampleFile {
    const char* name;
    int rows;
};
constexpr SampleFile kOlder{"甲.zov", 12};
constexpr SampleFile kNewer{"乙.zov", 30};

QString WriteSample(const TempHome& home, const SampleFile& file) {
    const QString path = JoinPath(home.documents(), QString::fromUtf8(file.name));
    SampleProjectOptions options;
    options.rows = file.rows;
    options.rooms = 2;
    options.projectName = QString::fromUtf8(file.name).chopped(4);
    EXPECT_TRUE(WriteSampleProject(path, options));
    return path;
}

// ---- 打开's recent list ---------------------------------------------------------------------------

struct Pick {
    const char* name;
    // Picks `older` (the second entry; the newer one is selected when the dialog opens).
    std::function<void(COpneFileDlg&, QTreeWidgetItem* older)> pick;
};

void PrintTo(const Pick& pick, std::ostream* os) { *os << pick.name; }

const Pick kPicks[] = {
    {"ClickedThenNext",
     [](COpneFileDlg& dialog, QTreeWidgetItem* older) {
         ClickNode(dialog.RecentTree(), older);
         QTest::mouseClick(dialog.OpenSelectedButton(), Qt::LeftButton);
     }},
    {"ArrowKeyThenNext",
     [](COpneFileDlg& dialog, QTreeWidgetItem*) {
         dialog.RecentTree()->setFocus();
         QTest::keyClick(dialog.RecentTree(), Qt::Key_Down);
         QTest::mouseClick(dialog.OpenSelectedButton(), Qt::LeftButton);
     }},
    {"ArrowKeyThenEnter",
     [](COpneFileDlg& dialog, QTreeWidgetItem*) {
         dialog.RecentTree()->setFocus();
         QTest::keyClick(dialog.RecentTree(), Qt::Key_Down);
         QTest::keyClick(dialog.RecentTree(), Qt::Key_Return);
     }},
    {"DoubleClicked",
     [](COpneFileDlg& dialog, QTreeWidgetItem* older) { ClickNode(dialog.RecentTree(), older, true); }},
};

class E2eOpenPick : public E2eFixture, public ::testing::WithParamInterface<Pick> {};

TEST_P(E2eOpenPick, ThePickedRecentBudgetOpens) {
    const QString older = WriteSample(home, kOlder);
    const QString newer = WriteSample(home, kNewer);
    // The recent list as the settings keep it: oldest first.
    SkipChooserAtStart();
    CIniFile settings(g_appData.SettingsFilePath());
    settings.SetString(QStringLiteral("saveazj"), QStringLiteral("1"), older);
    settings.SetString(QStringLiteral("saveazj"), QStringLiteral("2"), newer);
    CTarvelloDlg& w = Open();

    bool shown = false;
    AnswerNext<COpneFileDlg>(&w, [&](COpneFileDlg& dialog) {
        shown = true;
        QTreeWidget* tree = dialog.RecentTree();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* second = tree->topLevelItem(1);
        ASSERT_EQ(second->data(0, COpneFileDlg::kPathRole).toString(), older);
        GetParam().pick(dialog, second);
        Settle();
        EXPECT_FALSE(dialog.isVisible()) << "the dialog stayed open";
        if (dialog.isVisible()) dialog.reject();
    });
    Click(w.Button(IDC_OPEN));
    ASSERT_TRUE(shown) << "no open-budget dialog came up";

    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g_appData.m_projectFilePath, older);
    EXPECT_EQ(w.TablePage()->RowCount(), kOlder.rows);
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
}

std::string PickName(const ::testing::TestParamInfo<Pick>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(E2e, E2eOpenPick, ::testing::ValuesIn(kPicks), PickName);

}  // namespace
