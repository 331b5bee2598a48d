/*
 * Drives a real main window in-process through remembered sign-in, command-line start, view
 * switching, New, close and start-up, then checks what is left in its widgets, in g_appData and on
 * disk. Make builds the window and swaps its modal steps and file work for counters and canned
 * answers held by the fixture. Messages and timer handlers are mostly called directly, so their
 * effects can be checked on the next line without waiting. g_appData outlives each window, so
 * loops that need a fresh document call ResetDocumentState before Make and set their own flags
 * after BuildBudget, which marks the budget modified.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "app/account/RememberedSignIn.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "prompts/CTipsDlg.h"
#include "table/BillHeaderCells.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using namespace main_window_test;

// ---- remembered sign-in ---------------------------------------------------------------------------

using MainWindowSignIn = MainWindowFixture;

// Only a stamp equal to today's day number signs the user in here; text, a negative number and a
// missing stamp all leave the window signed out. There is no reset between cases: the first one
// signs out again and checks that the account is empty, so the later ones start from an empty
// account.
TEST_F(MainWindowSignIn, StartRestoresAFreshStampAndSignOutForgetsIt) {
    const QString today = QString::number(RememberedSignIn::DayStamp(RememberedSignIn::Today()));
    struct Case {
        const char* name;
        QString auth;
        bool restores;
    };
    const Case cases[] = {{"Today", today, true}, {"Letters", "abc", false}, {"Negative", "-1", false}, {"None", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block destroys this object before the window is built, so the values are
            // flushed to the profile the window reads. Removing the whole group first keeps the
            // stamp of the previous case from leaking into this one.
            QSettings profile(RememberedSignIn::ProfilePath(), QSettings::NativeFormat);
            profile.remove(QStringLiteral("TarvelloUser"));
            // Null means that no key is written at all: the "None" case has an account name but no
            // stamp.
            if (!c.auth.isNull()) profile.setValue(QStringLiteral("TarvelloUser/Auth"), c.auth);
            // The leading blanks are deliberate: the checks below expect the name without them, so
            // restoring has to trim it.
            profile.setValue(QStringLiteral("TarvelloUser/Account"), QStringLiteral("  张工"));
        }
        CTarvelloDlg& w = Make();
        EXPECT_EQ(w.IsSignedIn(), c.restores);
        EXPECT_EQ(g_appData.m_account, c.restores ? QStringLiteral("张工") : QString());
        EXPECT_EQ(!w.AccountNameLabel()->isHidden(), c.restores);
        if (c.restores) {
            EXPECT_EQ(w.AccountNameLabel()->text(), QStringLiteral("张工"));
            w.OnSignInOut();
            EXPECT_FALSE(w.IsSignedIn());
            EXPECT_TRUE(w.AccountNameLabel()->isHidden());
            EXPECT_TRUE(g_appData.m_account.isEmpty());
            // Signing out must also clear the stored stamp, which then reads as 0; otherwise the
            // next start would sign the user in again.
            EXPECT_EQ(RememberedSignIn::Read().auth, 0u);
            // Make replaces the fixture's window, so `w` dangles from here on. The new window
            // reads the same profile and shows that signing out lasts beyond the window in which
            // it was done.
            CTarvelloDlg& next = Make();
            EXPECT_FALSE(next.IsSignedIn());
        }
    }
}

TEST_F(MainWindowSignIn, SignInWhileSignedOutGoesThroughTheAccountHook) {
    CTarvelloDlg& w = Make();
    int runs = 0;
    w.m_account.signIn = [&] { ++runs; };
    w.OnSignInOut();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(w.IsSignedIn());
}

TEST_F(MainWindowSignIn, CornerButtonsReachTheAccountLinks) {
    CTarvelloDlg& w = Make();
    std::vector<int> links;
    w.m_account.openLink = [&](int command) { links.push_back(command); };
    // Each button passes its own control id on as the link command, so the recorded list equals
    // the ids in click order.
    for (int id : {IDC_FEEDBACK, IDC_CONTACT, IDC_MORE_PRODUCTS}) w.Button(id)->click();
    EXPECT_EQ(links, (std::vector<int>{IDC_FEEDBACK, IDC_CONTACT, IDC_MORE_PRODUCTS}));
    int statistics = 0;
    w.m_account.sendStatistics = [&] { ++statistics; };
    // Calling the handler directly avoids waiting for the interval. One firing sends the
    // statistics once and stops the timer.
    w.OnTimer(TIMER_USAGE_STATISTICS);
    EXPECT_EQ(statistics, 1);
    EXPECT_FALSE(w.HasTimer(TIMER_USAGE_STATISTICS));
}

// ---- command line ------------------------------------------------------------------------------------

using MainWindowCommandLine = MainWindowFixture;

// Construction only records the pending operation and starts a timer; the work happens when that
// timer fires. This is why the test can look at the pending state first, and why the import hook
// can still be set after Make.
TEST_F(MainWindowCommandLine, KeywordStartsTheImportAndAnyOtherTextIsAPath) {
    const QString folder = home.documents();
    const QString withBlanks = JoinPath(folder, QStringLiteral("我的 工程 1.zov"));
    // Quotation marks are legal in file names on Linux, so they belong to the path and must not be
    // stripped as if they were shell quoting.
    const QString withQuotes = JoinPath(folder, QStringLiteral("\"引号\".zov"));
    ASSERT_TRUE(WriteFile(withBlanks, "x"));
    ASSERT_TRUE(WriteFile(withQuotes, "x"));
    struct Case {
        const char* name;
        QString commandLine;
        int pending;
        unsigned timer;
        QString opens;  // empty: nothing opens when the timer fires
    };
    // The keyword is matched with its case: "cadtotarvello" is taken for a path, gets the
    // open-project timer and then opens nothing, because no such file exists. A missing file takes
    // the same route, so the pending operation alone does not prove that a file will open.
    const Case cases[] = {
        {"Keyword", "CADTOTARVELLO", PENDING_CAD_IMPORT, TIMER_CAD_IMPORT, {}},
        {"KeywordInLowerCase", "cadtotarvello", PENDING_OPEN_PROJECT, TIMER_OPEN_COMMAND_LINE_PROJECT, {}},
        {"PathWithBlanks", withBlanks, PENDING_OPEN_PROJECT, TIMER_OPEN_COMMAND_LINE_PROJECT, withBlanks},
        {"PathWithQuotes", withQuotes, PENDING_OPEN_PROJECT, TIMER_OPEN_COMMAND_LINE_PROJECT, withQuotes},
        {"MissingFile", JoinPath(folder, "gone.zov"), PENDING_OPEN_PROJECT, TIMER_OPEN_COMMAND_LINE_PROJECT, {}},
        {"None", {}, PENDING_NONE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This must come before Make, because the constructor sets the pending operation from the
        // command line and a later reset would wipe it.
        ResetDocumentState();
        opened.clear();
        int imports = 0;
        CTarvelloDlg& w = Make(c.commandLine);
        w.m_pageHooks.importRoomsFile = [&] { ++imports; };
        EXPECT_EQ(g_appData.m_pendingOperation, c.pending);
        for (unsigned t : {TIMER_CAD_IMPORT, TIMER_OPEN_COMMAND_LINE_PROJECT}) EXPECT_EQ(w.HasTimer(t), t == c.timer) << t;
        if (c.timer) w.OnTimer(c.timer);
        EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
        EXPECT_EQ(imports, c.timer == TIMER_CAD_IMPORT ? 1 : 0);
        EXPECT_EQ(opened, c.opens.isEmpty() ? QStringList{} : QStringList{c.opens});
        // The reset turned this flag on, and only a project that really opens turns it off. It
        // therefore stays on for the keyword and the missing file, although both had a timer.
        EXPECT_EQ(g_appData.m_showChooserAtStart, c.opens.isEmpty());
    }
}

TEST_F(MainWindowCommandLine, ProjectOpensRightAfterTheFirstFrame) {
    const QString path = JoinPath(home.documents(), QStringLiteral("工程.zov"));
    ASSERT_TRUE(WriteFile(path, "x"));
    CTarvelloDlg& w = Make(path);
    w.show();
    // Paints at once instead of waiting for a paint event, so the first frame is done before the
    // event loop runs.
    w.repaint();
    // Before a timer of most of the half second the window used to wait whatever happened: timers
    // due together run in the order they fall due, however late this thread gets to them.
    bool halfSecondPassed = false;
    // A snapshot taken inside the timer callback: looking at `opened` only after the wait could
    // count a project that opened later than the 450 ms mark.
    QStringList openedByThen;
    QTimer::singleShot(450, &w, [&] {
        halfSecondPassed = true;
        openedByThen = opened;
    });
    // The 30 seconds are only an upper limit for a slow machine; the wait ends as soon as the 450
    // ms timer has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return halfSecondPassed; }, 30000));
    EXPECT_EQ(openedByThen, QStringList{path});
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
}

// ---- views -----------------------------------------------------------------------------------------------

using MainWindowViews = MainWindowFixture;

enum class Page { Start, Table, List };

// Brings the window to a known view before each message. The list view is entered through its
// message, with the auxiliary materials as the list.
void GoTo(CTarvelloDlg& w, Page page) {
    if (page == Page::Start) w.ShowStartPage();
    if (page == Page::Table) w.OnShowBudgetTable();
    if (page == Page::List) SendMessage(&w, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_AUX_MATERIALS);
}

// Sends 8 messages from each of 3 views, 24 combinations in one window, so a message has to work
// whatever the earlier ones left behind.
TEST_F(MainWindowViews, ViewMessagesFromEveryView) {
    struct Message {
        const char* name;
        unsigned msg;
        MsgLParam lParam;
        int view;      // -1: the view stays
        int listMode;  // the bill-list page's view mode when the list is shown
        int chooserRuns;
    };
    // The view changes only for known parameters: the table message with lParam 1 and list code 4
    // are accepted, return 0 and leave the view alone. The chooser code also keeps the view but
    // runs the chooser once.
    const Message messages[] = {
        {"Table", WM_SHOW_BUDGET_TABLE, 0, VIEW_BUDGET_TABLE, -1, 0},
        {"TableWithParameter", WM_SHOW_BUDGET_TABLE, 1, -1, -1, 0},
        {"Chooser", WM_SHOW_LIST_PAGE, LIST_PAGE_CHOOSE_TEMPLATE, -1, -1, 1},
        {"DetailBill", WM_SHOW_LIST_PAGE, LIST_PAGE_DETAIL_BILL, VIEW_LIST_PAGE, 0, 0},
        {"AuxList", WM_SHOW_LIST_PAGE, LIST_PAGE_AUX_MATERIALS, VIEW_LIST_PAGE, 1, 0},
        {"MainList", WM_SHOW_LIST_PAGE, LIST_PAGE_MAIN_MATERIALS, VIEW_LIST_PAGE, 2, 0},
        {"UnknownList", WM_SHOW_LIST_PAGE, 4, -1, -1, 0},
        {"Return", WM_RETURN_TO_TABLE, 0, VIEW_BUDGET_TABLE, -1, 0},
    };
    CTarvelloDlg& w = Make();
    EXPECT_EQ(w.CurrentViewState(), VIEW_START_PAGE);
    for (Page from : {Page::Start, Page::Table, Page::List}) {
        for (const Message& m : messages) {
            SCOPED_TRACE(testing::Message() << "from " << int(from) << " " << m.name);
            GoTo(w, from);
            // Read after GoTo, so that a row with view -1 is compared with the view the message
            // was sent from.
            const int before = w.CurrentViewState();
            chooserRuns = 0;
            EXPECT_EQ(SendMessage(&w, m.msg, 0, m.lParam), 0);
            const int view = m.view < 0 ? before : m.view;
            EXPECT_EQ(w.CurrentViewState(), view);
            EXPECT_EQ(chooserRuns, m.chooserRuns);
            EXPECT_EQ(!w.StartPage()->isHidden(), view == VIEW_START_PAGE);
            EXPECT_EQ(!w.TablePage()->isHidden(), view == VIEW_BUDGET_TABLE);
            EXPECT_EQ(!w.ListPage()->isHidden(), view == VIEW_LIST_PAGE);
            // The item pane accompanies both the table and the lists, so it is tied to leaving the
            // start page and not to one view. The save and edit buttons follow the same rule.
            EXPECT_EQ(!w.ItemPane()->isHidden(), view != VIEW_START_PAGE);
            EXPECT_EQ(w.Button(IDC_SAVE)->isEnabled(), view != VIEW_START_PAGE);
            EXPECT_EQ(w.Button(IDC_EDIT_TEMPLATE)->isEnabled(), view != VIEW_START_PAGE);
            // Rows that show no list skip this check, because the mode may still be that of an
            // earlier message.
            if (m.listMode >= 0) {
                EXPECT_EQ(w.ListPage()->m_viewMode, m.listMode);
            }
        }
    }
}

TEST_F(MainWindowViews, ProgressStripDisablesTheWindowUntilItIsDone) {
    struct Case {
        const char* name;
        int pending;
        unsigned timer;  // 0: none
    };
    const Case cases[] = {{"CadImport", PENDING_CAD_IMPORT, TIMER_CAD_IMPORT_AFTER_PROGRESS},
                          {"Open", PENDING_OPEN_PROJECT, TIMER_OPEN_PENDING_PROJECT},
                          {"Nothing", PENDING_NONE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvelloDlg& w = Make();
        std::vector<std::uintptr_t> closed;
        QRect placed;
        w.m_pageHooks.placeProgressStrip = [&](std::uintptr_t, const QRect& r) { placed = r; };
        w.m_pageHooks.closeProgressStrip = [&](std::uintptr_t strip) { closed.push_back(strip); };
        g_appData.m_pendingOperation = c.pending;
        // 77 stands for the strip's window handle. The ready message disables the main window,
        // places the strip and starts the timer that matches the pending operation; with nothing
        // pending, neither timer starts.
        SendMessage(&w, WM_PROGRESS_NOTIFY, 77, PROGRESS_NOTIFY_STRIP_READY);
        EXPECT_FALSE(w.isEnabled());
        // The strip is 212 pixels narrower than the window and 10 high: at the starting width of
        // 1205 it is 993 wide.
        EXPECT_EQ(placed.size(), QSize(w.width() - 212, 10));
        for (unsigned t : {TIMER_CAD_IMPORT_AFTER_PROGRESS, TIMER_OPEN_PENDING_PROJECT}) EXPECT_EQ(w.HasTimer(t), t == c.timer);
        // This message carries 0 and not the handle, yet the strip closed is 77, so the window has
        // to remember the handle from the ready message.
        SendMessage(&w, WM_PROGRESS_NOTIFY, 0, PROGRESS_NOTIFY_DONE);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(closed, std::vector<std::uintptr_t>{77});
        // The follow-up timer clears the pending operation. Without a timer it was PENDING_NONE
        // from the start.
        if (c.timer) w.OnTimer(c.timer);
        EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
    }
}

// A dialog would normally close on Escape and press its default button on Enter. Neither may
// happen here, not even as far as a save prompt.
TEST_F(MainWindowViews, EscapeAndEnterDoNothingAndANarrowWindowKeepsThePages) {
    CTarvelloDlg& w = Make();
    w.show();
    w.OnShowBudgetTable();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(&w, Qt::Key(key));
        EXPECT_TRUE(w.isVisible()) << key;
        EXPECT_EQ(prompts.size(), 0u);
    }
    const QRect table = w.TablePage()->geometry();
    // At a width of 480 the pages keep their last layout instead of being squeezed; at 1000 they
    // are laid out again.
    w.resize(480, 600);
    EXPECT_EQ(w.TablePage()->geometry(), table);
    w.resize(1000, 700);
    EXPECT_NE(w.TablePage()->geometry(), table);
    w.hide();
}

// Without the right, the user gets one notice and the view stays. With it, editing from a bill
// list leads to the budget table and adds no further prompt.
TEST_F(MainWindowViews, EditTemplateNeedsTheRightToEdit) {
    CTarvelloDlg& w = Make();
    g_appData.m_templateEditable = false;
    w.OnEditTemplate();
    EXPECT_EQ(prompts, (std::vector<std::pair<int, int>>{{TIPS_NO_TEMPLATE_RIGHT, TIPS_BUTTONS_OK}}));
    EXPECT_EQ(w.CurrentViewState(), VIEW_START_PAGE);
    g_appData.m_templateEditable = true;
    SendMessage(&w, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_DETAIL_BILL);
    w.OnEditTemplate();
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(MainWindowViews, TitleNamesTheOpenedFile) {
    CTarvelloDlg& w = Make();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("家装Quenby造价 - 新建.zov"));
    // The folder is dropped from the title and ".xml" is cut out even in the middle of the name:
    // "样板.xml间.zov" becomes "样板间.zov".
    g_appData.m_openedFilePath = QStringLiteral("/home/u/样板.xml间.zov");
    // The command goes to the table page, not to the window, so this also checks that the page
    // passes the title change on to its main window.
    SendMessage(w.TablePage(), WM_TABLE_COMMAND, 0, TABLE_CMD_SET_TITLE);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("家装Quenby造价 - 样板间.zov"));
}

// ---- New and close through the save prompt ---------------------------------------------------------

struct PromptCase {
    // One path through the save prompt, shared by the New and the close test. Where `modified` is
    // false no prompt appears, so `answer` and `saveClears` have no effect.
    const char* name;
    bool modified;
    int answer;
    bool saveClears;
    bool goesOn;  // New clears the budget / the window closes
    int saves;
};

// Answering yes is not enough to go on: in "YesSaveCancelled" the save runs once but leaves the
// modified flag set, and this stops New or close just as Cancel does.
const PromptCase kPromptCases[] = {
    {"Unmodified", false, IDOK, true, true, 0},
    {"YesSaved", true, IDOK, true, true, 1},
    {"YesSaveCancelled", true, IDOK, false, false, 1},
    {"No", true, IDNO, true, true, 0},
    {"Cancel", true, IDCANCEL, true, false, 0},
};

using MainWindowNewAndClose = MainWindowFixture;

QString DetailCell(CTarvelloDlg& w, int row, int col) { return w.ListPage()->m_detailGrid->Cell(row, col).GetText(); }

TEST_F(MainWindowNewAndClose, NewThroughEveryPromptPath) {
    for (const PromptCase& c : kPromptCases) {
        SCOPED_TRACE(c.name);
        ResetDocumentState();
        saves = chooserRuns = 0;
        prompts.clear();
        CTarvelloDlg& w = Make();
        w.OnShowBudgetTable();
        BuildBudget();
        // BuildBudget sets the flag to 1, so the case's own value has to be written after it.
        g_appData.m_modified = c.modified ? 1 : 0;
        g_appData.m_gridReady = 1;
        g_appData.m_profitRateSet = true;
        g_appData.m_projectFilePath = QStringLiteral("/x/旧.zov");
        // The cell is looked up by its label, so the test does not depend on where the bill header
        // places it. Label and value share this cell, and New must cut it back to the label alone.
        const BillHeaderCell address = FindBillHeaderCell(BillKind::DetailBill, QStringLiteral("项目地址:"));
        w.ListPage()->m_detailGrid->Cell(0, 1).SetText(QStringLiteral("旧工程"));
        w.ListPage()->m_detailGrid->Cell(address.row, address.col).SetText(QStringLiteral("项目地址:东路1号"));
        const int rowsBefore = w.TablePage()->RowCount();
        const double totalBefore = g_appData.m_projectTotal;
        // Without rows and a total above zero, the zeros expected after New would prove nothing.
        ASSERT_GT(rowsBefore, 0);
        ASSERT_GT(totalBefore, 0.);
        promptAnswer = c.answer;
        saveClears = c.saveClears;

        w.OnNewProject();

        EXPECT_EQ(prompts.size(), c.modified ? 1u : 0u);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(chooserRuns, c.goesOn ? 1 : 0);
        EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
        if (c.goesOn) {
            EXPECT_EQ(w.TablePage()->RowCount(), 0);
            EXPECT_EQ(g_appData.m_projectTotal, 0.);
            EXPECT_EQ(g_appData.m_projectCost, 0.);
            EXPECT_EQ(g_appData.m_laborTotal, 0.);
            EXPECT_EQ(g_appData.m_buildingArea, 0.);
            EXPECT_FALSE(w.TablePage()->HardwareCheck()->isChecked());
            // New clears the flag even after the answer No, because the changes are gone with the
            // old budget. Closing with No leaves it set.
            EXPECT_EQ(g_appData.m_modified, 0);
            EXPECT_EQ(g_appData.m_gridReady, 1);
            EXPECT_FALSE(g_appData.m_profitRateSet);
            EXPECT_TRUE(g_appData.m_projectFilePath.isEmpty());
            // The opened path gets a default file name while the project path is emptied, so the
            // two must not be treated as one value.
            EXPECT_TRUE(g_appData.m_openedFilePath.endsWith(QStringLiteral("/新建.zov")));
            EXPECT_EQ(DetailCell(w, 0, 1), QStringLiteral("新工程"));
            EXPECT_EQ(DetailCell(w, address.row, address.col), QStringLiteral("项目地址:"));
            EXPECT_EQ(w.StartPage()->GetProjectHeaderValues().value(0), QStringLiteral("新工程"));
        } else {
            EXPECT_EQ(w.TablePage()->RowCount(), rowsBefore);
            EXPECT_EQ(g_appData.m_projectTotal, totalBefore);
            // Both cases that stop are modified ones, so the flag must still be 1 and all the old
            // data in place.
            EXPECT_EQ(g_appData.m_modified, 1);
            EXPECT_TRUE(g_appData.m_profitRateSet);
            EXPECT_EQ(g_appData.m_projectFilePath, QStringLiteral("/x/旧.zov"));
            EXPECT_EQ(DetailCell(w, 0, 1), QStringLiteral("旧工程"));
            EXPECT_EQ(DetailCell(w, address.row, address.col), QStringLiteral("项目地址:东路1号"));
        }
    }
}

TEST_F(MainWindowNewAndClose, CloseThroughEveryPromptPath) {
    for (const PromptCase& c : kPromptCases) {
        SCOPED_TRACE(c.name);
        ResetDocumentState();
        saves = 0;
        prompts.clear();
        CTarvelloDlg& w = Make();
        w.show();
        w.OnShowBudgetTable();
        BuildBudget(1);
        g_appData.m_modified = c.modified ? 1 : 0;
        promptAnswer = c.answer;
        saveClears = c.saveClears;
        const QString rc = g_appData.m_resDir;
        // Three probes for the clean-up on closing: a bitmap directly in the folder is deleted,
        // while one in a subfolder and a file of another type stay. They are written anew for each
        // case, since a close that goes through removes the first.
        const QString label = JoinPath(rc, "房间1.bmp");
        const QString nested = JoinPath(rc, "sub/房间2.bmp");
        const QString other = JoinPath(rc, "notes.txt");
        for (const QString& f : {label, nested, other}) ASSERT_TRUE(WriteFile(f, "BM"));
        const QString settings = g_appData.SettingsFilePath();
        // The key is deleted first, so finding it afterwards proves that this close wrote it. A
        // refused close must leave it absent.
        CIniFile(settings).DeleteKey(QStringLiteral("currentcfg"), QStringLiteral("showloss"));
        const int rows = w.TablePage()->RowCount();

        EXPECT_EQ(w.close(), c.goesOn);

        EXPECT_EQ(w.ClosedForGood(), c.goesOn);
        EXPECT_EQ(w.isVisible(), !c.goesOn);
        EXPECT_EQ(saves, c.saves);
        // Closing hides the window but does not destroy it or empty its table, so `w` can still be
        // used here.
        EXPECT_EQ(w.TablePage()->RowCount(), rows);
        EXPECT_EQ(QFile::exists(label), !c.goesOn);
        EXPECT_TRUE(QFile::exists(nested));
        EXPECT_TRUE(QFile::exists(other));
        EXPECT_EQ(CIniFile(settings).GetString(QStringLiteral("currentcfg"), QStringLiteral("showloss")).isEmpty(),
                  !c.goesOn);
        // Closing never clears the flag itself. "No" closes with 1, "YesSaved" ends at 0 because
        // the save cleared it, "Unmodified" was 0 all along, and both refused closes keep 1.
        EXPECT_EQ(g_appData.m_modified, c.goesOn && c.modified && c.answer == IDNO ? 1
                                        : c.goesOn                                    ? 0
                                                                                      : 1);
        // A refused close leaves the window on screen; hiding it takes it away without asking
        // again.
        w.hide();
    }
}

// ---- timer 1013 -------------------------------------------------------------------------------------

using MainWindowFirstTemplate = MainWindowFixture;

TEST_F(MainWindowFirstTemplate, DataFolderCopyReplacesTheFirstTemplateOnlyOnceLoaded) {
    struct Case {
        const char* name;
        QByteArray content;  // empty: no copy in the data folder
        bool replaces;
    };
    // The shipped template serves as known good content for the "Present" case, so the test needs
    // this file in the program folder.
    QFile shipped(JoinPath(ProgramFolder(), "Tarvello0.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray valid = shipped.readAll();
    const Case cases[] = {
        {"Absent", {}, false},
        {"Present", valid, true},
        {"Unreadable", "<root><broken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocumentState();
        CTarvelloDlg& w = Make();
        const QString copy = JoinPath(g_appData.m_dataDir, g_appData.m_templateCatalog.first().fileId + ".xml");
        // Clears away any copy already there, so that "Absent" really runs without one.
        QFile::remove(copy);
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(WriteFile(copy, c.content));
        }
        // Marker entries replace the lists loaded at start. If they are still there after the
        // timer, nothing was loaded; if they are gone, the copy was read.
        g_appData.m_templateProjects = {{QStringLiteral("标记"), QStringLiteral("标记类")}};
        g_appData.m_libraryItems = {PricedItem(QStringLiteral("标记项"))};
        const QStringList files = g_appData.m_templateFiles;
        ASSERT_TRUE(w.HasTimer(TIMER_LOAD_FIRST_TEMPLATE));
        // The reset had set this to false, so true here means that construction has already loaded
        // a template, which the timer may then replace.
        ASSERT_TRUE(g_appData.m_templateLoaded);

        w.OnTimer(TIMER_LOAD_FIRST_TEMPLATE);

        // The timer stops whatever the outcome, so a broken copy is not tried again and again.
        EXPECT_FALSE(w.HasTimer(TIMER_LOAD_FIRST_TEMPLATE));
        if (c.replaces) {
            // Only the first entry changes to the copy's path; the other templates keep their
            // places.
            EXPECT_EQ(g_appData.m_templateFiles.first(), copy);
            EXPECT_EQ(g_appData.m_templateFiles.mid(1), files.mid(1));
            EXPECT_GT(g_appData.m_libraryItems.size(), 1);
        } else {
            // The malformed XML must fail before anything is overwritten: file list, items and
            // projects all stay as they were, as if there were no copy.
            EXPECT_EQ(g_appData.m_templateFiles, files);
            ASSERT_EQ(g_appData.m_libraryItems.size(), 1);
            EXPECT_EQ(g_appData.m_libraryItems.first().name, QStringLiteral("标记项"));
            ASSERT_EQ(g_appData.m_templateProjects.size(), 1);
            EXPECT_EQ(g_appData.m_templateProjects.first().kind, QStringLiteral("标记"));
        }
        // Keeps the copy out of the data folder when the next case builds its window.
        QFile::remove(copy);
    }
}

// ---- start-up side effects ------------------------------------------------------------------------------

TEST_F(MainWindowFixture, StartUpStampsTheSettingsAndWiresThePages) {
    CTarvelloDlg& w = Make();
    EXPECT_EQ(CIniFile(g_appData.SettingsFilePath()).GetString("currentcfg", "ShowChoose"), QStringLiteral("1"));
    // The box is ticked at start, and the surcharge rule clears it again on an empty table.
    EXPECT_FALSE(w.TablePage()->m_hardwareChecked);
    EXPECT_EQ(g_appData.m_projectTotal, 0.);
    // The cast yields the address of the IMainWindow base, which can differ from that of the whole
    // object under multiple inheritance.
    EXPECT_EQ(g_appData.m_mainDlg, static_cast<IMainWindow*>(&w));
    EXPECT_EQ(w.size(), QSize(CTarvelloDlg::kWidth, CTarvelloDlg::kHeight));
    EXPECT_TRUE(w.HasTimer(TIMER_USAGE_STATISTICS));
    EXPECT_EQ(w.HasTimer(TIMER_DEFERRED_CHOOSE_TEMPLATE), g_appData.m_openChooseTemp == QStringLiteral("0"));
    // Both pages hold the same detail grid, so what one writes there the other shows.
    EXPECT_EQ(w.TablePage()->m_detailGrid, w.ListPage()->m_detailGrid);
}

}  // namespace
