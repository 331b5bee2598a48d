// The real pages behind the main window: the start page, the item pane, the room editor, the
// bill-list page, the project-file commands and the progress strip, driven through the window's
// own buttons and messages with mouse and key events.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <functional>

#include "app/COpneFileDlg.h"
#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "table/CRoomDlg.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using namespace main_window_test;

// Every cell text of a grid, row by row.
QStringList CellTexts(const CGrid1& grid) {
    QStringList texts;
    for (int r = 0; r < grid.GetRows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.GetCols(); ++c) row << const_cast<CGrid1&>(grid).Cell(r, c).GetText();
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

void ExpectSameRows(const QStringList& now, const QStringList& before, const char* grid) {
    SCOPED_TRACE(grid);
    EXPECT_EQ(now.size(), before.size());
    for (qsizetype r = 0; r < std::min(now.size(), before.size()); ++r)
        EXPECT_EQ(now[r].toStdString(), before[r].toStdString()) << "row " << r;
}

// Answers the next room editor once it is on screen: the measures typed, one door and one window.
void AnswerNextRoomEditor(QWidget* context, const QString& length, const QString& width) {
    QTimer::singleShot(20, context, [context, length, width] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<CRoomDlg*>(top);
            if (!editor || !editor->isVisible()) continue;
            const std::pair<const char*, QString> boxes[] = {{"1035", length}, {"1020", width}, {"1021", "2.8"}};
            for (const auto& [name, text] : boxes) {
                auto* box = editor->findChild<QLineEdit*>(QLatin1String(name));
                ASSERT_NE(box, nullptr) << name;
                box->selectAll();
                QTest::keyClicks(box, text);
            }
            editor->OnAddDoor();
            editor->OnAddWindow();
            editor->OnBnClickedOk();
            return;
        }
        AnswerNextRoomEditor(context, length, width);
    });
}

// Alive and not a zombie waiting for its parent.
bool ProcessRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.size() > close + 2 && text[close + 2] != 'Z';
}

void DoubleClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    tree->scrollToItem(node);
    tree->setCurrentItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The first item leaf of the category tree whose text contains `part`.
QTreeWidgetItem* FindLeaf(QTreeWidget* tree, const std::function<bool(QTreeWidgetItem*)>& wanted) {
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* trade = tree->topLevelItem(t);
        for (int i = 0; i < trade->childCount(); ++i) {
            if (wanted(trade->child(i))) return trade->child(i);
        }
    }
    return nullptr;
}

class MainWindowWiring : public MainWindowFixture {
protected:
    // A window on screen with the real project files: the save and open dialogs answer `file`.
    CTarvelloDlg& MakeShown() {
        CTarvelloDlg& w = Make();
        w.m_projectFiles = {};
        file = JoinPath(home.documents(), QStringLiteral("样板间.zov"));
        w.ProjectFiles().m_saveFileDialog = [this](const QString&) { return file; };
        w.ProjectFiles().m_openFileDialog = [this](const QString&) { return file; };
        w.show();
        QApplication::processEvents();
        return w;
    }

    void Shoot(CTarvelloDlg& w, const char* name) {
        const QString folder = qEnvironmentVariable("PELLINVALE_SCREENSHOT_DIR");
        QApplication::processEvents();
        if (!folder.isEmpty()) w.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // Start page → "下一步" → a measured room and a room type with its defaults → two items by
    // double-click, one by search.
    void BuildBudgetAsAUser(CTarvelloDlg& w) {
        ASSERT_EQ(w.CurrentViewState(), VIEW_START_PAGE);
        Shoot(w, "start-page");
        QTest::mouseClick(w.StartPage()->NextButton(), Qt::LeftButton);
        ASSERT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
        CItemDlg& pane = *w.ItemPane();
        ASSERT_GT(pane.CategoryTree()->topLevelItemCount(), 0);

        AnswerNextRoomEditor(&w, "4", "3");
        QTest::mouseDClick(pane.RoomButton(1), Qt::LeftButton);
        AnswerNextRoomEditor(&w, "2.5", "2");
        QTest::mouseDClick(pane.RoomButton(3), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_GE(w.TablePage()->RowCount(), 2);

        int added = 0;
        for (int t = 0; t < pane.CategoryTree()->topLevelItemCount() && added < 2; ++t) {
            QTreeWidgetItem* trade = pane.CategoryTree()->topLevelItem(t);
            if (trade->childCount() == 0) continue;
            DoubleClickNode(pane.CategoryTree(), trade->child(0));
            QApplication::processEvents();
            ++added;
        }
        QTreeWidgetItem* anyLeaf = FindLeaf(pane.CategoryTree(), [](QTreeWidgetItem* n) { return n->text(0).size() >= 2; });
        ASSERT_NE(anyLeaf, nullptr);
        // Typed as a user types Chinese: one key event carrying each character.
        for (const QChar ch : anyLeaf->text(0).left(2))
            QTest::sendKeyEvent(QTest::Click, pane.SearchEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QApplication::processEvents();
        ASSERT_GT(pane.SearchTree()->topLevelItemCount(), 0);
        QTreeWidgetItem* hit = pane.SearchTree()->topLevelItem(0);
        while (hit->childCount() > 0) hit = hit->child(0);
        DoubleClickNode(pane.SearchTree(), hit);
        QApplication::processEvents();
        pane.SearchEdit()->clear();
        QApplication::processEvents();
    }

    QString file;
};

TEST_F(MainWindowWiring, StartPageToTableThenSaveNewAndOpenGiveTheSameBudget) {
    CTarvelloDlg& w = MakeShown();
    BuildBudgetAsAUser(w);
    const int rows = w.TablePage()->RowCount();
    ASSERT_GT(rows, 4);
    ASSERT_GT(g_appData.m_projectTotal, 0.);
    Shoot(w, "table");
    EXPECT_FALSE(w.ItemPane()->isHidden());
    EXPECT_TRUE(w.StartPage()->isHidden());

    QTest::mouseClick(w.Button(IDC_SAVE), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(g_appData.m_modified, 0);
    const QStringList table = CellTexts(*w.TablePage()->m_grid);
    const QStringList detail = CellTexts(*w.ListPage()->m_detailGrid);
    const double total = g_appData.m_projectTotal;

    QTest::mouseClick(w.Button(IDC_NEW), Qt::LeftButton);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(w.TablePage()->RowCount(), 0);

    // 打开 → the open-budget dialog → "打开本地" answered by the file dialog.
    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) { dialog.OpenLocalButton()->click(); };
    QTest::mouseClick(w.Button(IDC_OPEN), Qt::LeftButton);
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_EQ(w.TablePage()->RowCount(), rows);
    EXPECT_EQ(g_appData.m_projectTotal, total);
    // Below the title row: the file keeps the blank its head format writes after the name.
    ExpectSameRows(CellTexts(*w.TablePage()->m_grid).mid(1), table.mid(1), "table");
    ExpectSameRows(CellTexts(*w.ListPage()->m_detailGrid).mid(1), detail.mid(1), "detailed bill");
    EXPECT_TRUE(w.TablePage()->m_grid->Cell(0, 1).GetText().startsWith(QStringLiteral("新工程")));
    EXPECT_TRUE(w.isEnabled());
    g_appData.m_modified = 0;
    w.close();
}

TEST_F(MainWindowWiring, PaneButtonsShowTheBillListPagesGrids) {
    CTarvelloDlg& w = MakeShown();
    BuildBudgetAsAUser(w);
    struct Case {
        int button;
        const char* shot;
        int viewMode;
    };
    const Case cases[] = {{1003, "detail-bill", LIST_VIEW_DETAIL_BILL},
                          {1041, "aux-list", LIST_VIEW_AUX_MATERIALS},
                          {1003, "detail-bill-again", LIST_VIEW_DETAIL_BILL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        QTest::mouseClick(w.ItemPane()->PageButton(c.button), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(w.CurrentViewState(), VIEW_LIST_PAGE);
        EXPECT_EQ(w.ListPage()->m_viewMode, c.viewMode);
        CGrid1* shown = w.ListPage()->CurrentGrid();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(w.TablePage()->isHidden());
        // The bill holds the budget: more than its header and foot rows.
        EXPECT_GT(shown->GetRows(), 9);
        EXPECT_FALSE(w.ItemPane()->PageButton(c.button)->isEnabled());
        Shoot(w, c.shot);
    }
    // The detailed bill mirrors the table row for row.
    EXPECT_EQ(w.ListPage()->m_detailGrid->GetRows() - 9, w.TablePage()->RowCount());
    QTest::mouseClick(w.ListPage()->PreviousButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    g_appData.m_modified = 0;
    w.close();
}

// ---- the progress strip around an open ----------------------------------------------------------

class MainWindowStrip : public MainWindowWiring {
protected:
    // A saved one-room budget, a New, and the window ready to open it again.
    CTarvelloDlg& WithSavedBudget() {
        CTarvelloDlg& w = MakeShown();
        w.OnShowBudgetTable();
        BuildBudget(1);
        w.OnSaveProject();
        EXPECT_TRUE(QFile::exists(file));
        w.OnNewProject();
        EXPECT_EQ(w.TablePage()->RowCount(), 0);
        return w;
    }
};

TEST_F(MainWindowStrip, AStripThatNeverAnnouncesItselfHoldsTheOpenOneSecondAtMost) {
    CTarvelloDlg& w = WithSavedBudget();
    int starts = 0;
    w.Strip().m_startProgram = [&](const QString&, const QStringList&, qint64*) { return ++starts > 0; };
    QElapsedTimer clock;
    clock.start();
    w.OpenProjectWithDialog(true);
    const qint64 took = clock.elapsed();
    EXPECT_EQ(starts, 1);
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 10000);
    EXPECT_EQ(w.TablePage()->RowCount(), 2);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
    // A strip that cannot start does not hold the open at all.
    w.OnNewProject();
    w.Strip().m_startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
    w.Strip().m_announceWaitMs = 60000;  // waiting for it at all would show
    clock.restart();
    w.OpenProjectWithDialog(true);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(w.TablePage()->RowCount(), 2);
    EXPECT_TRUE(w.isEnabled());
    w.close();
}

TEST_F(MainWindowStrip, TheRealStripAnnouncesItselfAndIsClosedWhenTheOpenEnds) {
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("TarvelloStep"));
    ASSERT_TRUE(QFile::exists(program)) << "TarvelloStep is built beside the tests";
    CTarvelloDlg& w = WithSavedBudget();
    w.Strip().m_startProgram = nullptr;  // the real program
    // A sanitized strip program on a busy machine may take longer than a second to start.
    w.Strip().m_announceWaitMs = 20000;
    bool enabledDuringTheOpen = true;
    bool stripUpDuringTheOpen = false;
    w.ProjectFiles().m_hideProgress = [&] {
        enabledDuringTheOpen = w.isEnabled();
        stripUpDuringTheOpen = w.Strip().IsUp();
    };
    w.OpenProjectWithDialog(true);
    EXPECT_TRUE(stripUpDuringTheOpen);
    EXPECT_FALSE(enabledDuringTheOpen);
    EXPECT_EQ(w.TablePage()->RowCount(), 2);
    EXPECT_TRUE(w.isEnabled());
    const qint64 pid = w.Strip().LastStartedPid();
    ASSERT_GT(pid, 0);
    // Told to close, the strip program ends; its dropped connection reaches the window through
    // the event loop, so the strip may still count as up for a moment after the process is gone.
    QElapsedTimer clock;
    clock.start();
    while ((ProcessRunning(pid) || w.Strip().IsUp()) && clock.elapsed() < 5000) QTest::qWait(20);
    EXPECT_FALSE(ProcessRunning(pid));
    EXPECT_FALSE(w.Strip().IsUp());
    w.close();
}

// A project on the command line has its strip started with the first frame, so the open finds it
// up; without a project to open no strip is started.
TEST_F(MainWindowStrip, TheCommandLineOpenFindsItsStripUp) {
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("TarvelloStep"));
    ASSERT_TRUE(QFile::exists(program)) << "TarvelloStep is built beside the tests";
    const QString project = JoinPath(home.documents(), QStringLiteral("工程.zov"));
    ASSERT_TRUE(WriteFile(project, "x"));
    struct Case {
        const char* name;
        QString commandLine;
        int starts;
    };
    const Case cases[] = {{"project", project, 1},
                          {"missing file", JoinPath(home.documents(), QStringLiteral("无.zov")), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvelloDlg& w = Make(c.commandLine);
        int starts = 0;
        // Started with the frame: the open has not begun when the strip program is started.
        int openedWhenStarted = -1;
        w.Strip().m_startProgram = [&](const QString& path, const QStringList& args, qint64* pid) {
            ++starts;
            openedWhenStarted = int(opened.size());
            return QProcess::startDetached(path, args, QString(), pid);
        };
        w.Strip().m_announceWaitMs = 20000;  // a slow start is no fault here
        bool stripUpDuringTheOpen = false;
        w.m_projectFiles.openCurrentProject = [&] {
            stripUpDuringTheOpen = w.Strip().IsUp();
            opened.push_back(g_appData.m_openedFilePath);
        };
        w.show();
        if (c.starts > 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 30000));
        }
        QTest::qWait(700);  // past the time a window that is never painted waits
        if (c.starts > 0) {
            EXPECT_EQ(openedWhenStarted, 0);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(opened.size(), c.starts);
        EXPECT_EQ(stripUpDuringTheOpen, c.starts > 0);
        const qint64 pid = w.Strip().LastStartedPid();
        QElapsedTimer clock;
        clock.start();
        while (((pid > 0 && ProcessRunning(pid)) || w.Strip().IsUp()) && clock.elapsed() < 5000)
            QTest::qWait(20);
        EXPECT_FALSE(w.Strip().IsUp());
        EXPECT_TRUE(w.isEnabled());
        w.close();
        opened.clear();
    }
}

}  // namespace

namespace {

using namespace main_window_test;

// The CAD companion's keyword: the room list of the data folder comes in through the table page,
// around the overlay and the progress strip, and the window shows the budget afterwards.
TEST_F(MainWindowStrip, CadKeywordImportsTheRoomListIntoTheTable) {
    CTarvelloDlg& w = Make(QString::fromLatin1(kCadCommandLine));
    ASSERT_TRUE(WriteFile(JoinPath(g_appData.m_dataDir, QStringLiteral("Tarvello_Room.xml")),
                          "<rooms>\n<room name=\"主卧\" area=\"15.5\" perimeter=\"16\">\n"
                          "  <door width=\"0.9\" long=\"2.1\"/>\n</room>\n"
                          "<room name=\"厨房\" area=\"6\" perimeter=\"10\"/>\n</rooms>\n"));
    int starts = 0;
    w.Strip().m_startProgram = [&](const QString&, const QStringList&, qint64*) { return ++starts < 0; };
    w.show();
    ASSERT_TRUE(w.HasTimer(TIMER_CAD_IMPORT));
    w.OnTimer(TIMER_CAD_IMPORT);
    EXPECT_EQ(starts, 1);
    EXPECT_GE(w.TablePage()->RowCount(), 2);
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.TablePage()->isEnabled());
    EXPECT_EQ(g_appData.m_pendingOperation, PENDING_NONE);
    g_appData.m_modified = 0;
    w.close();
}

}  // namespace

namespace {

using namespace main_window_test;

// A strip that dies while the open runs leaves nothing disabled behind.
TEST_F(MainWindowStrip, AStripThatDiesDuringTheOpenLeavesTheWindowEnabled) {
    CTarvelloDlg& w = WithSavedBudget();
    w.Strip().m_startProgram = nullptr;
    w.Strip().m_announceWaitMs = 20000;  // as above: a slow start is no fault here
    bool killed = false;
    w.ProjectFiles().m_hideProgress = [&] {
        const qint64 pid = w.Strip().LastStartedPid();
        killed = w.Strip().IsUp() && pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
    };
    w.OpenProjectWithDialog(true);
    EXPECT_TRUE(killed);
    EXPECT_EQ(w.TablePage()->RowCount(), 2);
    EXPECT_TRUE(w.isEnabled());
    QElapsedTimer clock;
    clock.start();
    while (w.Strip().IsUp() && clock.elapsed() < 3000) QTest::qWait(20);
    EXPECT_FALSE(w.Strip().IsUp());
    EXPECT_TRUE(w.isEnabled());
    // The next open starts a new strip.
    w.ProjectFiles().m_hideProgress = nullptr;
    w.OnNewProject();
    w.OpenProjectWithDialog(true);
    EXPECT_EQ(w.TablePage()->RowCount(), 2);
    EXPECT_TRUE(w.isEnabled());
    w.close();
}

}  // namespace
