// What the estimator picks and types is what the program works on, through the real main window:
// the budget picked in 打开's recent list is the one that opens, and a value still being typed in a
// cell (its editor open, no Enter yet) is in the budget before a command reads or leaves it.
//
// Both start from real project files (the sample projects of tests/support) opened as a user
// opens them; the open-budget dialog is the real modal dialog, driven by mouse and keys.

#include <gtest/gtest.h>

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
#include "tests/support/XlsxReader.h"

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

// ---- typing still in a cell ---------------------------------------------------------------------

class E2eTypingInProgress;

// Where the value is typed, and what the saved file must then hold.
enum class TypedInto { TableQuantity, BillAddress };

struct Leaving {
    const char* name;
    TypedInto typed;
    // What the user does next, the cell's editor still open; the saved file is read afterwards.
    std::function<void(E2eTypingInProgress&)> leave;
    bool asksToSave;  // the typed value alone makes the command ask to save
    // The user went to another program before (the cell's edit stays open then) and comes back
    // with the click on the window, which reaches it before the window is active again.
    bool cameBack = false;
};

void PrintTo(const Leaving& leaving, std::ostream* os) { *os << leaving.name; }

class E2eTypingInProgress : public E2eFixture, public ::testing::WithParamInterface<Leaving> {
public:
    using E2eFixture::Click;
    using E2eFixture::promptAnswer;
    using E2eFixture::window;

    // A project opened through 打开 → 打开本地, so the session is as a reopened budget's.
    void OpenSample() {
        projectFile = WriteSample(home, kOlder);
        CTarvelloDlg& w = Open();
        w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
            QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
        };
        Click(w.Button(IDC_OPEN));
        ASSERT_EQ(w.TablePage()->RowCount(), kOlder.rows);
        ASSERT_EQ(g_appData.m_modified, 0);
        // What follows answers the dialog itself.
        w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg&) {};
    }

    // Grid row of the budget's first construction, which is the file's first item.
    int FirstItemRow() {
        CTableDlg& table = *window->TablePage();
        for (int i = 0; i < table.RowCount(); ++i) {
            if (table.IsConstruction(i)) return i + BudgetTable::kFirstRow;
        }
        return -1;
    }

    // Another window takes the activation, as another program does; the cell's edit stays open.
    void GoToAnotherProgram(QWidget& other) {
        other.show();
        QApplication::setActiveWindow(&other);
        Settle();
        ASSERT_FALSE(window->isActiveWindow());
    }
};

const QString kTypedQuantity = QStringLiteral("7.25");
const QString kTypedAddress = QStringLiteral("Sunny12");

void ClickSave(E2eTypingInProgress& t) { t.Click(t.window->Button(IDC_SAVE)); }

void ClickNew(E2eTypingInProgress& t) {
    t.promptAnswer = IDOK;
    AnswerNext<CChooseTempDlg>(t.window.get(), [](CChooseTempDlg& chooser) { chooser.reject(); });
    t.Click(t.window->Button(IDC_NEW));
}

const Leaving kLeavings[] = {
    {"WindowClosed", TypedInto::TableQuantity,
     [](E2eTypingInProgress& t) {
         t.promptAnswer = IDOK;
         EXPECT_TRUE(t.window->close());
         EXPECT_TRUE(t.window->ClosedForGood());
     },
     true},
    {"Saved", TypedInto::TableQuantity, ClickSave, false},
    {"NewBudget", TypedInto::TableQuantity, ClickNew, true},
    {"SavedOnComingBack", TypedInto::TableQuantity, ClickSave, false, true},
    {"NewBudgetOnComingBack", TypedInto::TableQuantity, ClickNew, true, true},
    {"OpenCommand", TypedInto::TableQuantity,
     [](E2eTypingInProgress& t) {
         t.promptAnswer = IDOK;
         t.Click(t.window->Button(IDC_OPEN));
     },
     true},
    // The pane's page buttons take no focus from the cell: the page switch itself keeps the value.
    {"PagesSwitchedThenSaved", TypedInto::TableQuantity,
     [](E2eTypingInProgress& t) {
         t.Click(t.window->ItemPane()->PageButton(1041));
         EXPECT_EQ(t.window->CurrentViewState(), VIEW_LIST_PAGE);
         t.Click(t.window->ItemPane()->PageButton(1002));
         EXPECT_EQ(t.window->CurrentViewState(), VIEW_BUDGET_TABLE);
         ClickSave(t);
     },
     false},
    {"BillHeaderThenWindowClosed", TypedInto::BillAddress,
     [](E2eTypingInProgress& t) {
         t.promptAnswer = IDOK;
         EXPECT_TRUE(t.window->close());
     },
     true},
    {"BillHeaderThenNewBudgetOnComingBack", TypedInto::BillAddress, ClickNew, true, true},
};

TEST_P(E2eTypingInProgress, IsInTheBudgetBeforeTheCommand) {
    OpenSample();
    if (HasFatalFailure()) return;
    const Leaving& leaving = GetParam();
    CGrid1* typedIn = window->TablePage()->m_grid;
    if (leaving.typed == TypedInto::TableQuantity) {
        const int row = FirstItemRow();
        ASSERT_GT(row, 0);
        TypeIntoCellWithoutEnter(*typedIn, row, BudgetCol::kQuantity, kTypedQuantity);
    } else {
        Click(window->ItemPane()->PageButton(1003));
        ASSERT_EQ(window->CurrentViewState(), VIEW_LIST_PAGE);
        typedIn = window->ListPage()->m_detailGrid;
        // The address cell, label and all: the label comes back in front of the value.
        TypeIntoCellWithoutEnter(*typedIn, 2, 1, kTypedAddress);
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(typedIn->IsEditing());
    ASSERT_TRUE(prompts.empty());
    QWidget otherProgram;
    if (leaving.cameBack) GoToAnotherProgram(otherProgram);

    leaving.leave(*this);
    Settle();

    if (leaving.asksToSave) {
        ASSERT_EQ(prompts.size(), 1u) << "the typed value did not ask to be saved";
        EXPECT_EQ(prompts[0].first, int(TIPS_SAVE_CHANGES));
    } else {
        EXPECT_TRUE(prompts.empty());
    }
    const ProjectRead saved = ReadProjectForOpen(projectFile, g_appData.m_defaultRoomNames, true);
    ASSERT_EQ(saved.contents.status, ProjectFileStatus::Ok);
    if (leaving.typed == TypedInto::TableQuantity) {
        ASSERT_FALSE(saved.body.rooms.isEmpty());
        ASSERT_FALSE(saved.body.rooms[0].items.isEmpty());
        EXPECT_EQ(saved.body.rooms[0].items[0].num, 7.25);
    } else {
        EXPECT_EQ(ReadProjectHeadValues(saved.part).value(1), kTypedAddress);
    }
}

std::string LeavingName(const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(E2e, E2eTypingInProgress, ::testing::ValuesIn(kLeavings), LeavingName);

// The bill-list page's export is started on the page itself, not from the toolbar.
TEST_F(E2eTypingInProgress, AnExportTakesTheHeaderStillBeingTyped) {
    OpenSample();
    if (HasFatalFailure()) return;
    CDetailListDlg& lists = *window->ListPage();
    const QString workbook = JoinPath(home.documents(), QStringLiteral("辅材.xlsx"));
    lists.m_saveFileDialog = [&](QWidget*, const QString&) { return workbook; };
    lists.m_exportPrompt = [](int) {};
    Click(window->ItemPane()->PageButton(1041));
    ASSERT_EQ(lists.m_viewMode, LIST_VIEW_AUX_MATERIALS);
    TypeIntoCellWithoutEnter(*lists.m_auxGrid, 2, 1, kTypedAddress);
    QWidget otherProgram;
    GoToAnotherProgram(otherProgram);
    if (HasFatalFailure()) return;

    Click(lists.ExcelButton());
    const std::map<QString, QString> cells = XlsxSheetCells(workbook);
    ASSERT_TRUE(cells.count(QStringLiteral("A3"))) << "no workbook written";
    EXPECT_EQ(cells.at(QStringLiteral("A3")), QStringLiteral("项目地址:") + kTypedAddress);
}

}  // namespace
