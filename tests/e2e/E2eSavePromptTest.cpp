// Which of the user's actions make closing the window ask to save. Each case starts from a saved
// budget of two rooms with their default items in a fresh main window, does one thing through the
// window's own controls (mouse and keys; pop-up menus are clicked, the room editor, the profit
// entry and the item editor are filled in), then closes the window with the prompt answered
// 取消. A change must bring the prompt and still be on screen afterwards; a view, a selection or a
// refused entry must let the window close without asking.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "bills/CParticulars.h"
#include "core/WindowMessages.h"
#include "library/CEditTempItemDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "prompts/CTipsDlg.h"
#include "prompts/PromptResult.h"
#include "table/BudgetTexts.h"
#include "table/CRoomDlg.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"

namespace {

using namespace e2e;
using namespace BudgetCol;

// The visible pop-up menu holding an entry `text` (blanks around it ignored), or nullptr.
QMenu* ShownMenuWith(const QString& text, QAction** found) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!menu || !menu->isVisible()) continue;
        for (QAction* action : menu->actions()) {
            if (action->text().trimmed() == text) {
                *found = action;
                return menu;
            }
        }
    }
    return nullptr;
}

// Clicks the entries of `path` in the pop-up menu about to open: each but the last opens a
// submenu. Polled like AnswerNext; a menu that never shows its entry is closed, and the test
// fails on what did not happen.
void ChooseNextMenuEntry(QObject* context, QStringList path, int triesLeft = 250) {
    QTimer::singleShot(20, context, [context, path, triesLeft]() mutable {
        QAction* action = nullptr;
        QMenu* menu = ShownMenuWith(path.constFirst(), &action);
        if (!menu) {
            if (triesLeft > 0) {
                ChooseNextMenuEntry(context, path, triesLeft - 1);
                return;
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMenu*>(top) && top->isVisible()) top->close();
            }
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        path.removeFirst();
        if (!path.isEmpty()) ChooseNextMenuEntry(context, path, triesLeft);
    });
}

class E2eSavePrompt : public E2eFixture {
public:
    // The cases below drive the window through these.
    using E2eFixture::AddItemBySearch;
    using E2eFixture::AddItemFromTree;
    using E2eFixture::AddRoom;
    using E2eFixture::Click;
    using E2eFixture::promptAnswer;
    using E2eFixture::prompts;
    using E2eFixture::SetProfitRate;
    using E2eFixture::Settle;
    using E2eFixture::window;

    // Two rooms with their default items (and what `more` does), saved: nothing is unsaved.
    void StartFromSavedBudget(const std::function<void(E2eSavePrompt&)>& more = {}) {
        projectFile = JoinPath(home.documents(), QStringLiteral("两间.zov"));
        Open();
        ChooseDefaultTemplateAndStart();
        AddRoom(1, QStringLiteral("4"), QStringLiteral("3"), false, true);
        AddRoom(3, QStringLiteral("2.5"), QStringLiteral("2"), false, true);
        ASSERT_GT(Table().RowCount(), 4);
        if (more) more(*this);
        Click(window->Button(IDC_SAVE));
        ASSERT_TRUE(QFileInfo(projectFile).isFile());
        ASSERT_EQ(g_appData.m_modified, 0);
        prompts.clear();
    }

    CTableDlg& Table() { return *window->TablePage(); }
    CGrid1& Grid() { return *Table().m_grid; }

    // Grid row of the first construction row of room `room` (0: the first room).
    int ItemRow(int room = 0) {
        int rooms = -1;
        for (int i = 0; i < Table().RowCount(); ++i) {
            if (!Table().IsConstruction(i)) {
                ++rooms;
            } else if (rooms == room) {
                return i + BudgetTable::kFirstRow;
            }
        }
        return -1;
    }
    // Grid row of room `room`.
    int RoomRow(int room) {
        int rooms = -1;
        for (int i = 0; i < Table().RowCount(); ++i) {
            if (!Table().IsConstruction(i) && ++rooms == room) return i + BudgetTable::kFirstRow;
        }
        return -1;
    }
    // Grid row of the first row of the second trade run in the first room.
    int SecondRunRow() {
        const int first = ItemRow(0) - BudgetTable::kFirstRow;
        for (int i = first + 1; i < Table().RowCount() && Table().IsConstruction(i); ++i) {
            if (Table().m_rows[size_t(i)].construction.kind !=
                Table().m_rows[size_t(first)].construction.kind)
                return i + BudgetTable::kFirstRow;
        }
        return -1;
    }

    QPoint CellCentre(int row, int col) {
        Grid().EnsureVisible(row, col);
        QApplication::processEvents();
        return Grid().CellRect(row, col).center() - Grid().viewport()->pos();
    }
    void ClickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Grid().viewport(), button, {}, CellCentre(row, col));
        Settle();
    }
    // A click on a cell that opens a pop-up menu, and the entries chosen in it.
    void ClickCellAndChoose(int row, int col, const QStringList& path) {
        ChooseNextMenuEntry(window.get(), path);
        ClickCell(row, col);
        Settle(50);
    }

    // What the budget shows: every table cell, the hardware box, the summary line.
    QStringList Budget() {
        QStringList all = CellTexts(Grid());
        all << (Table().HardwareCheck()->isChecked() ? QStringLiteral("五金 ✓") : QStringLiteral("五金 ✗"));
        all << Table().SummaryLabel()->text();
        return all;
    }
};

struct Action {
    using Step = std::function<void(E2eSavePrompt&)>;
    Action(const char* name, Step act, bool showsInTable = true, Step savedBefore = {})
        : name(name), act(std::move(act)), showsInTable(showsInTable), savedBefore(std::move(savedBefore)) {}

    const char* name;
    Step act;
    bool showsInTable;  // the change can be seen in the table
    Step savedBefore;   // done and saved before the case starts
};

void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

// ---- changes: the close asks, 取消 keeps them -------------------------------------------------------

std::string CaseName(const ::testing::TestParamInfo<Action>& info) { return info.param.name; }

// One case: the saved budget, the action, and what the budget shows before and after it.
class SavePromptCase : public E2eSavePrompt, public ::testing::WithParamInterface<Action> {
protected:
    struct Shown {
        QStringList before;
        QStringList after;
    };
    Shown Act() {
        Shown shown;
        StartFromSavedBudget(GetParam().savedBefore);
        if (HasFatalFailure()) return shown;
        shown.before = Budget();
        GetParam().act(*this);
        Settle();
        shown.after = Budget();
        prompts.clear();
        promptAnswer = IDCANCEL;
        return shown;
    }
};

class ChangeAsksToSave : public SavePromptCase {};

const Action kChanges[] = {
    {"QuantityTyped",
     [](E2eSavePrompt& t) { TypeIntoCell(t.Grid(), t.ItemRow(), kQuantity, QStringLiteral("7.25")); }},
    {"RowDeleted",
     [](E2eSavePrompt& t) { t.ClickCellAndChoose(t.ItemRow(), kOperation, {QStringLiteral("删除")}); }},
    {"RunMoved",
     [](E2eSavePrompt& t) {
         ASSERT_GT(t.SecondRunRow(), 0) << "the first room has one trade only";
         t.ClickCellAndChoose(t.SecondRunRow(), kProject,
                              {QStringLiteral("移动至"), QStringLiteral("第1项")});
     }},
    {"RowCopiedToTheOtherRoom",
     [](E2eSavePrompt& t) {
         t.ClickCellAndChoose(t.ItemRow(), kNumber, {QStringLiteral("添加到其它房间")});
     }},
    {"RowSavedIntoALibraryCategory",
     [](E2eSavePrompt& t) {
         const QString category = g_appData.m_libraryItems.value(0).projectName;
         t.ClickCellAndChoose(t.ItemRow(), kNumber, {QStringLiteral("保存到工程类项目"), category});
     },
     false},
    {"RoomAddedWithoutDefaults",
     [](E2eSavePrompt& t) { t.AddRoom(2, QStringLiteral("3"), QStringLiteral("3"), false, false); }},
    {"RoomAddedWithDefaults",
     [](E2eSavePrompt& t) { t.AddRoom(2, QStringLiteral("3"), QStringLiteral("3"), false, true); }},
    {"RoomEdited",
     [](E2eSavePrompt& t) {
         bool answered = false;
         AnswerNext<CRoomDlg>(t.window.get(), [&](CRoomDlg& editor) {
             answered = true;
             auto* length = editor.findChild<QLineEdit*>(QStringLiteral("1035"));
             ASSERT_NE(length, nullptr);
             length->setFocus();
             length->selectAll();
             QTest::keyClicks(length, QStringLiteral("5"));
             QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
             if (editor.isVisible()) editor.reject();
         });
         t.promptAnswer = IDOK;  // "requantify the room's rows?"
         t.ClickCell(t.RoomRow(0), kDesc);
         EXPECT_TRUE(answered);
     }},
    {"RoomDeleted",
     [](E2eSavePrompt& t) {
         t.promptAnswer = IDOK;  // "delete the room and its rows?"
         t.ClickCell(t.RoomRow(1), kOperation);
     }},
    {"ItemDoubleClickedInTheTree",
     [](E2eSavePrompt& t) {
         t.ClickCell(t.ItemRow(), kName);  // the item goes to the current room
         EXPECT_FALSE(t.AddItemFromTree(0, 0).isEmpty());
     }},
    {"ItemFoundBySearch",
     [](E2eSavePrompt& t) {
         const QTreeWidgetItem* trade = t.window->ItemPane()->CategoryTree()->topLevelItem(1);
         ASSERT_TRUE(trade && trade->child(0));
         EXPECT_FALSE(t.AddItemBySearch(trade->child(0)->text(0).trimmed().left(2)).isEmpty());
     }},
    {"ItemAddedToEveryRoom",
     [](E2eSavePrompt& t) {
         QTreeWidget* tree = t.window->ItemPane()->CategoryTree();
         QTreeWidgetItem* trade = tree->topLevelItem(0);
         trade->setExpanded(true);
         tree->scrollToItem(trade->child(0));
         QApplication::processEvents();
         ChooseNextMenuEntry(t.window.get(), {QStringLiteral("添加到所有房间")});
         QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                           tree->visualItemRect(trade->child(0)).center());
         E2eSavePrompt::Settle(50);
     }},
    {"ProfitRateSet", [](E2eSavePrompt& t) { t.SetProfitRate(QStringLiteral("12")); }},
    {"LibraryItemEditedFromTheTable",
     [](E2eSavePrompt& t) {
         bool answered = false;
         AnswerNext<CEditTempItemDlg>(t.window.get(), [&](CEditTempItemDlg& editor) {
             answered = true;
             E2eSavePrompt::Settle();
             // The unit of the item (row 3 of the item grid): the row made from it follows.
             TypeIntoCell(*editor.ItemGrid(), 3, 2, QStringLiteral("M2"));
             QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
             if (editor.isVisible()) editor.reject();
         });
         DoubleClick(t.Grid().viewport(), t.CellCentre(t.ItemRow(), kName));
         E2eSavePrompt::Settle();
         EXPECT_TRUE(answered);
     }},
};

TEST_P(ChangeAsksToSave, AndCancelKeepsTheChange) {
    const Shown shown = Act();
    if (HasFatalFailure()) return;
    if (GetParam().showsInTable) {
        EXPECT_NE(shown.after, shown.before) << "the action changed nothing on screen";
    }

    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts.size(), 1u) << "no save prompt";
    EXPECT_EQ(prompts[0], std::make_pair(int(TIPS_SAVE_CHANGES), int(TIPS_BUTTONS_OK_NO_CANCEL)));
    Settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Budget(), shown.after);
    EXPECT_EQ(g_appData.m_modified, 1);
}

INSTANTIATE_TEST_SUITE_P(E2e, ChangeAsksToSave, ::testing::ValuesIn(kChanges), CaseName);

// ---- views, selections and refused entries: the window closes without asking ---------------------

class ViewClosesWithoutAsking : public SavePromptCase {};

const Action kViews[] = {
    {"DetailedBillAndBack",
     [](E2eSavePrompt& t) {
         t.Click(t.Table().NextButton());
         t.Settle(50);
         EXPECT_EQ(t.window->CurrentViewState(), VIEW_LIST_PAGE);
         t.Click(t.window->ListPage()->PreviousButton());
     }},
    {"AuxiliaryListBuiltAndBack",
     [](E2eSavePrompt& t) {
         t.Click(t.Table().AuxListButton());
         EXPECT_EQ(t.window->ListPage()->m_viewMode, LIST_VIEW_AUX_MATERIALS);
         t.Click(t.window->ListPage()->PreviousButton());
     }},
    {"MainListBuiltAndBack",
     [](E2eSavePrompt& t) {
         t.Click(t.Table().MainListButton());
         EXPECT_EQ(t.window->ListPage()->m_viewMode, LIST_VIEW_MAIN_MATERIALS);
         t.Click(t.window->ListPage()->PreviousButton());
     }},
    {"TableScrolled",
     [](E2eSavePrompt& t) {
         QScrollBar* bar = t.Grid().verticalScrollBar();
         const QPoint at = t.Grid().viewport()->rect().center();
         QWheelEvent wheel(at, t.Grid().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(t.Grid().viewport(), &wheel);
         E2eSavePrompt::Settle();
         ASSERT_GT(bar->maximum(), 0) << "nothing to scroll";
         EXPECT_GT(bar->value(), 0);
     }},
    {"RowSelected", [](E2eSavePrompt& t) { t.ClickCell(t.ItemRow(1), kName); }},
    {"RoomFoldedAndUnfolded",
     [](E2eSavePrompt& t) {
         t.ClickCell(t.RoomRow(0), kProject);
         EXPECT_TRUE(t.Table().IsRoomCollapsed(t.RoomRow(0) - BudgetTable::kFirstRow));
         t.ClickCell(t.RoomRow(0), kProject);
     }},
    {"MaterialPopUpShown",
     [](E2eSavePrompt& t) {
         int row = -1;
         for (int i = 1; i < t.Table().RowCount() && row < 0; ++i) {
             if (t.Table().IsConstruction(i) &&
                 !t.Table().m_rows[size_t(i)].construction.auxiliaryMaterials.isEmpty())
                 row = i + BudgetTable::kFirstRow;
         }
         ASSERT_GT(row, 0) << "no row with auxiliary materials";
         QTest::mouseMove(t.Grid().viewport(), t.CellCentre(row, kDesc));
         E2eSavePrompt::Settle(300);
         QTest::mouseMove(t.Grid().viewport(), t.CellCentre(row, kDesc) + QPoint(2, 1));
         E2eSavePrompt::Settle();
         auto* popUp = t.window->findChild<CParticulars*>();
         ASSERT_NE(popUp, nullptr);
         EXPECT_TRUE(popUp->isVisible());
     }},
    // A typed value that leaves the cell as it was changes nothing.
    {"SameQuantityTypedAgain",
     [](E2eSavePrompt& t) {
         const int row = t.ItemRow();
         const QString shown = t.Grid().Model().text(row, kQuantity);
         TypeIntoCell(t.Grid(), row, kQuantity, shown + QStringLiteral("0"));
         EXPECT_EQ(t.Grid().Model().text(row, kQuantity), shown);
     }},
    {"QuantityEmptied",
     [](E2eSavePrompt& t) {
         const int row = t.ItemRow();
         const QString shown = t.Grid().Model().text(row, kQuantity);
         t.ClickCell(row, kQuantity);
         QTest::keyClick(&t.Grid(), Qt::Key_Delete);
         E2eSavePrompt::Settle();
         EXPECT_EQ(t.Grid().Model().text(row, kQuantity), shown);
     }},
    // The surcharge rule ticks the box whenever the budget has a price: the click is taken back.
    {"HardwareBoxClickedOnAPricedBudget",
     [](E2eSavePrompt& t) {
         QCheckBox* box = t.Table().HardwareCheck();
         ASSERT_TRUE(box->isChecked());
         QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         E2eSavePrompt::Settle();
         EXPECT_TRUE(box->isChecked());
     }},
    {"SameProfitRateConfirmedAgain", [](E2eSavePrompt& t) { t.SetProfitRate(QStringLiteral("12")); }, true,
     [](E2eSavePrompt& t) { t.SetProfitRate(QStringLiteral("12")); }},
    {"RoomDeletionCancelled",
     [](E2eSavePrompt& t) {
         t.promptAnswer = IDCANCEL;
         t.ClickCell(t.RoomRow(1), kOperation);
         EXPECT_EQ(t.prompts.size(), 1u) << "the deletion was not asked";
     }},
};

TEST_P(ViewClosesWithoutAsking, AndNothingChanged) {
    const Shown shown = Act();
    if (HasFatalFailure()) return;
    EXPECT_EQ(shown.after, shown.before);

    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.empty()) << "asked to save";
    EXPECT_TRUE(window->ClosedForGood());
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(E2e, ViewClosesWithoutAsking, ::testing::ValuesIn(kViews), CaseName);

}  // namespace

namespace {

// ---- the file the next save goes to -------------------------------------------------------------

TEST_F(E2eSavePrompt, TheTitleNamesTheSavedFileAndADamagedFileIsNeverProposed) {
    StartFromSavedBudget();
    if (HasFatalFailure()) return;
    CTarvelloDlg& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("家装Quenby造价 - 两间.zov"));
    QStringList proposed;
    w.ProjectFiles().m_saveFileDialog = [&](const QString& path) {
        proposed << path;
        return projectFile;
    };
    TypeIntoCell(Grid(), ItemRow(), kQuantity, QStringLiteral("6"));
    Click(w.Button(IDC_SAVE));
    EXPECT_EQ(proposed, QStringList{projectFile});

    // Bytes that are not text in a room's name: the file opens in part.
    QFile file(projectFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype name = bytes.indexOf("<room name=\"");
    ASSERT_GT(name, 0);
    bytes.insert(name + 12, "\xFF\xFE");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    w.ProjectFiles().m_openFileDialog = [&](const QString&) { return projectFile; };
    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    Click(w.Button(IDC_OPEN));
    EXPECT_EQ(notices, QStringList{QStringLiteral("文件内容不完整，部分内容未能读取")});
    ASSERT_GT(Table().RowCount(), 0);
    const QString recovery = JoinPath(home.documents(), QStringLiteral("两间 (恢复).zov"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("家装Quenby造价 - 两间 (恢复).zov"));

    TypeIntoCell(Grid(), ItemRow(), kQuantity, QStringLiteral("8"));
    proposed.clear();
    w.ProjectFiles().m_saveFileDialog = [&](const QString& path) {
        proposed << path;
        return path;
    };
    Click(w.Button(IDC_SAVE));
    EXPECT_EQ(proposed, QStringList{recovery});
    EXPECT_TRUE(QFileInfo(recovery).isFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes) << "the damaged file was overwritten";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("家装Quenby造价 - 两间 (恢复).zov"));
    EXPECT_EQ(g_appData.m_modified, 0);
}

}  // namespace
