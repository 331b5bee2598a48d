/*
 * Exercises the room editor through its real widgets: typed keys, clicks, focus moves, visible
 * notes and the geometry it hands back. The first group builds the dialog directly, fills its
 * public fields, calls OnInitDialog by hand and shows it where focus or visibility matters. The
 * second group lets the table page open the editor itself; since that call does not return until
 * the editor closes, a timer set up beforehand operates the dialog from inside. Widgets are
 * addressed by control number, and a running QApplication with a window platform is needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "grid/CGrid1.h"
#include "skin/Skin.h"
#include "table/CRoomDlg.h"
#include "table/TableColumns.h"
#include "tests/table/BudgetFixture.h"

namespace {

using namespace budget_test;

// Controls carry their number as object name. The lookup also filters by type, so asking for the
// right number with the wrong widget class fails.
template <typename T>
T* Control(QWidget* dialog, int id) {
    T* widget = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

QLineEdit* Box(QWidget* dialog, int id) { return Control<QLineEdit>(dialog, id); }

// Replaces the content of a box by real key events, so the dialog sees an edit by the user;
// setText would not emit textEdited.
void Type(QWidget* dialog, int id, const QString& text) {
    QLineEdit* box = Box(dialog, id);
    box->setFocus();
    // With the old text selected, the first key overwrites it instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Clicks a cell of a room editor grid as the user would.
void ClickCell(CGrid1* grid, int row, int col) {
    // CellRect is in the grid's coordinates while the click is sent to its viewport, so the
    // viewport's offset has to be taken off.
    const QPoint centre = grid->CellRect(row, col).center() - grid->viewport()->pos();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

// Writes the text straight into the cell, without opening an editor or sending keys.
void SetCell(CGrid1* grid, int row, int col, const QString& text) { grid->Cell(row, col).SetText(text); }

class RoomDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no dialog is built without
        // its skin.
        ASSERT_TRUE(dsLoadSkin(QStringLiteral("ControlSKin"), 0));
        data.m_programDir = QCoreApplication::applicationDirPath();
    }

    CAppData data;
};

// Walks one new room through the whole editor: measures, two doors and a window, deletion of a
// door, and acceptance.
TEST_F(RoomDlgTest, NewRoomWithOpeningsGivesItsGeometry) {
    CRoomDlg dialog(nullptr, data);
    dialog.m_room.name = QStringLiteral("客厅");
    dialog.m_room.roomType = 1;
    // Has to follow the assignments to m_room, since it sets up the controls from that room.
    dialog.OnInitDialog();
    dialog.show();
    // The focus and visibility checks that follow depend on the window being on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  参数编辑"));
    EXPECT_EQ(dialog.size(), QSize(560, 365));
    EXPECT_TRUE(Control<QCheckBox>(&dialog, 1082)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&dialog, 1205)->isHidden());

    // Enter moves on like Tab; Escape is swallowed.
    Type(&dialog, 1035, "4.5");
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are tried
    // on the way from length to width to height.
    QTest::keyClick(Box(&dialog, 1035), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Box(&dialog, 1020));
    QTest::keyClicks(Box(&dialog, 1020), "3.6");
    QTest::keyClick(Box(&dialog, 1020), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), Box(&dialog, 1021));
    QTest::keyClicks(Box(&dialog, 1021), "2.8");
    QTest::keyClick(Box(&dialog, 1021), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    EXPECT_FALSE(Control<QLabel>(&dialog, 1161)->isVisible()) << "no note before an opening";
    EXPECT_FALSE(dialog.m_doorGrid->isVisible());
    // The first opening makes the dialog 150 pixels taller, from 365 to 515, to give room to the
    // grids.
    Control<QPushButton>(&dialog, 1001)->click();
    EXPECT_EQ(dialog.size(), QSize(560, 515));
    Control<QPushButton>(&dialog, 1001)->click();
    Control<QPushButton>(&dialog, 1002)->click();
    EXPECT_TRUE(Control<QLabel>(&dialog, 1161)->isVisible()) << "the room name holds 厅";
    EXPECT_TRUE(Control<QLabel>(&dialog, 1162)->isVisible());
    CGrid1* doors = dialog.m_doorGrid;
    CGrid1* windows = dialog.m_windowGrid;
    // One heading row plus the two doors added above.
    ASSERT_EQ(doors->GetRows(), 3);
    EXPECT_EQ(doors->Cell(2, 1).GetText(), QStringLiteral("门2"));
    EXPECT_EQ(doors->Cell(1, 4).GetImage(), QStringLiteral("del_Room"));
    EXPECT_EQ(windows->Cell(1, 1).GetText(), QStringLiteral("窗1"));
    // Column 0 has no width, so the name in column 1 is the first thing the user sees.
    EXPECT_EQ(doors->GetColWidth(0), 0);
    EXPECT_EQ(doors->GetColWidth(3), 126);
    EXPECT_EQ(doors->GetRowHeight(0), 25);

    SetCell(doors, 1, 2, "0.9");
    SetCell(doors, 1, 3, "2.1");
    SetCell(doors, 2, 2, "0.8");
    SetCell(doors, 2, 3, "2.0");
    SetCell(windows, 1, 2, "1.8");
    SetCell(windows, 1, 3, "1.5");
    // Tab from the height box goes to the width cell of the last door.
    Box(&dialog, 1021)->setFocus();
    QTest::keyClick(Box(&dialog, 1021), Qt::Key_Tab);
    EXPECT_EQ(doors->CurrentRow(), 2);
    EXPECT_EQ(doors->CurrentCol(), 2);

    // Column 4 holds the delete picture. Removing door 1 moves the second door up to row 1 with
    // its name unchanged, because the remaining doors are not renumbered.
    ClickCell(doors, 1, 4);
    ASSERT_EQ(doors->GetRows(), 2);
    EXPECT_EQ(doors->Cell(1, 1).GetText(), QStringLiteral("门2"));
    EXPECT_EQ(doors->CurrentRow(), 1);
    EXPECT_EQ(doors->CurrentCol(), 1);

    Control<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const RoomGeometry& room = dialog.m_room;
    EXPECT_EQ(room.name, QStringLiteral("客厅"));
    EXPECT_EQ(room.roomType, 1);
    EXPECT_DOUBLE_EQ(room.area, 4.5 * 3.6);
    // 2 × 8.1 × 2.8 = 45.36: the wall area is the full one, with no deduction for the door and the
    // window.
    EXPECT_DOUBLE_EQ(room.wallArea, 2 * (4.5 + 3.6) * 2.8);
    ASSERT_EQ(room.doors.size(), 1);
    // Name and width together prove that the surviving door kept its own data, 0.8 wide, rather
    // than that of the deleted row.
    EXPECT_EQ(room.doors[0].name, QStringLiteral("门2"));
    EXPECT_DOUBLE_EQ(room.doors[0].width, 0.8);
    ASSERT_EQ(room.windows.size(), 1);
    EXPECT_DOUBLE_EQ(room.windows[0].area, 1.8 * 1.5);
    EXPECT_FALSE(dialog.m_changed);
}

// A refused value stays in its box, with the reason beside the boxes, until the user edits it.
TEST_F(RoomDlgTest, RefusedMeasureSaysWhyAndKeepsWhatWasTyped) {
    CRoomDlg dialog(nullptr, data);
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QLabel* reason = dialog.ReasonText();
    EXPECT_FALSE(reason->isVisible());
    // Text that is no number, two ways to write a value above 99999, and a negative one; all must
    // lead to the same reason.
    for (const char* typed : {"abc", "1e9", "99999999", "-2.6"}) {
        SCOPED_TRACE(typed);
        // Length and height are retyped with good values in every round, so the width is the one
        // measure that can be refused.
        Type(&dialog, 1035, "4");
        Type(&dialog, 1020, QString::fromUtf8(typed));
        Type(&dialog, 1021, "2.8");
        Control<QPushButton>(&dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
        // Typing ended in the height box, so the focus here shows that the refusal moved it back
        // to the faulty width.
        EXPECT_EQ(QApplication::focusWidget(), Box(&dialog, 1020));
        EXPECT_EQ(Box(&dialog, 1020)->text(), QString::fromUtf8(typed));
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text(), QStringLiteral("宽度应为大于0、不超过99999的数字"));
        // The whole reason is readable in its place.
        EXPECT_LE(reason->fontMetrics().horizontalAdvance(reason->text()), reason->width());
        EXPECT_LE(reason->geometry().right(), dialog.width());
    }
    // A single keystroke in the refused box is enough to take the reason away; the value need not
    // be valid yet.
    QTest::keyClick(Box(&dialog, 1020), Qt::Key_Backspace);
    EXPECT_FALSE(reason->isVisible());

    // Measures that are each usable but make no room say so too.
    Type(&dialog, 1035, "120");
    Type(&dialog, 1020, "150");
    Control<QPushButton>(&dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("长度或宽度应在0.1到100米之间"));
    // The width stays at 150. One side within 0.1 to 100 is enough, so 5 by 150 is accepted and
    // the dialog closes.
    Type(&dialog, 1035, "5");
    Control<QPushButton>(&dialog, 1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(dialog.m_room.length, 5);
}

TEST_F(RoomDlgTest, ExistingRoomFillsTheBoxesAndHidesTheDefaultsBox) {
    data.m_currentRoomTypeItems.append(LibraryItem{});
    // The last two fields are the expected state of the defaults box, the first three the
    // conditions that decide it.
    struct Case {
        const char* name;
        int existing;
        bool flooringReplaced;
        bool haveItems;
        bool shown;
        bool enabled;
    };
    // The box shows for a new room unless the flooring was replaced, and is enabled only if the
    // room type has default items as well.
    const Case cases[] = {
        {"NewRoomWithDefaults", 0, false, true, true, true},
        {"NewRoomWithoutDefaults", 0, false, false, true, false},
        {"FlooringReplaced", 0, true, true, false, false},
        {"ExistingRoom", 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        data.m_flooringReplaced = c.flooringReplaced;
        data.m_currentRoomTypeItems.clear();
        if (c.haveItems) data.m_currentRoomTypeItems.append(LibraryItem{});
        CRoomDlg dialog(nullptr, data);
        dialog.m_room = MeasuredRoom(QStringLiteral("主卧"), 4, 3.5, 2.8, 0);
        dialog.m_room.checkType = 0;
        dialog.m_existingRoom = c.existing;
        // Called after the room, the existing flag and the data are in place, because the state of
        // the boxes follows from them.
        dialog.OnInitDialog();
        auto* box = Control<QCheckBox>(&dialog, 1070);
        // The dialog is not shown here, so isVisible would be false for every child; isHidden
        // tells whether the control itself was hidden.
        EXPECT_EQ(!box->isHidden(), c.shown) << c.name;
        EXPECT_EQ(box->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(Box(&dialog, 1035)->text(), QStringLiteral("4.00")) << c.name;
        // The room's checkType is 0 in all four cases, yet box 1083 is ticked for the existing
        // room alone; a new room does not start in that mode.
        EXPECT_EQ(c.existing != 0, Control<QCheckBox>(&dialog, 1083)->isChecked()) << c.name;
    }
}

// The mode boxes act like radio buttons: ticking one unticks the other, and the labels change with
// the mode.
TEST_F(RoomDlgTest, ModeBoxesSwitchLabelsAndBoxes) {
    CRoomDlg dialog(nullptr, data);
    dialog.OnInitDialog();
    auto* lengthLabel = Control<QPushButton>(&dialog, 1003);
    auto* widthLabel = Control<QPushButton>(&dialog, 1004);
    auto* areaPerimeter = Control<QCheckBox>(&dialog, 1083);
    auto* lengthWidth = Control<QCheckBox>(&dialog, 1082);
    EXPECT_EQ(lengthLabel->text(), QStringLiteral("长度"));

    areaPerimeter->click();
    EXPECT_EQ(dialog.Form().m_mode, 0);
    EXPECT_FALSE(lengthWidth->isChecked());
    EXPECT_EQ(lengthLabel->text(), QStringLiteral("面积"));
    EXPECT_EQ(widthLabel->text(), QStringLiteral("周长"));
    // A plain check box would untick on this click, which would leave the dialog with no mode
    // ticked.
    areaPerimeter->click();
    EXPECT_TRUE(areaPerimeter->isChecked()) << "clicking the ticked box leaves it ticked";
    EXPECT_EQ(dialog.Form().m_mode, 0);

    // Area alone needs no second measure, so the width box and its label disappear; going back to
    // length and width restores the label text.
    dialog.OnModeAreaOnly();
    EXPECT_TRUE(Box(&dialog, 1020)->isHidden());
    EXPECT_TRUE(widthLabel->isHidden());
    EXPECT_EQ(lengthLabel->text(), QStringLiteral("面积"));
    lengthWidth->click();
    EXPECT_EQ(dialog.Form().m_mode, 1);
    EXPECT_FALSE(Box(&dialog, 1021)->isHidden());
    EXPECT_EQ(widthLabel->text(), QStringLiteral("宽度"));
}

// ---- through the table page ---------------------------------------------------------------------

// Runs `drive` on the room editor once it is up.
void WhenEditorOpens(std::function<void(CRoomDlg*)> drive) {
    // Must be called before the page opens the editor: that call blocks, and the timer then fires
    // in the event loop running inside it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Timer and callback are captured by copy, because this function has returned long before the
    // first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto* dialog = qobject_cast<CRoomDlg*>(QApplication::activeModalWidget());
        // Ticks before the editor is up, or while some other modal window is active, are ignored
        // and the polling goes on.
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the callback runs, so that events handled during it cannot start it a
        // second time. Deletion is deferred because the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        drive(dialog);
    });
    timer->start();
}

TEST(RoomEditorOnTheTable, AddsTheRoomTheUserTyped) {
    BudgetPage b;
    // With no replacement editor set, the page opens the real CRoomDlg that the timer waits for.
    b.page->m_roomEditor = nullptr;
    // Gives the room type a default item, without which the defaults box would be disabled and the
    // call below could not return true.
    b.data.m_currentRoomTypeItems.append(LibraryItem{});
    WhenEditorOpens([](CRoomDlg* dialog) {
        Box(dialog, 1069)->setText(QStringLiteral("主卧"));
        Box(dialog, 1035)->setText("4");
        Box(dialog, 1020)->setText("3.5");
        Box(dialog, 1021)->setText("2.8");
        Control<QPushButton>(dialog, 1)->click();
    });
    EXPECT_TRUE(b.page->AddRoomWithEditor(QStringLiteral("主卧"), 2)) << "the defaults box was ticked";
    ASSERT_EQ(b.Rows(), 1);
    EXPECT_EQ(b.Row(0).room.name, QStringLiteral("主卧"));
    EXPECT_EQ(b.Row(0).room.roomType, 2);
    // 4 × 3.5 = 14, and the same figure must reach the building area, the table's text and the
    // detailed bill.
    EXPECT_DOUBLE_EQ(b.Row(0).room.area, 14);
    EXPECT_DOUBLE_EQ(b.data.m_buildingArea, 14);
    EXPECT_EQ(b.Table().Cell(BudgetPage::G(0), BudgetCol::kDesc).GetText(), AreaBillText(14));
    // The detailed bill carries three more heading rows than the table.
    EXPECT_EQ(b.detail->Cell(BudgetPage::G(0) + 3, BudgetCol::kDesc).GetText(), AreaBillText(14));
    ExpectConsistent(b);
}

// Three ways of leaving without accepting: button 1006, closing the window and reject, the last
// being what a dialog does when dismissed.
TEST(RoomEditorOnTheTable, CancelSkipAndCloseAddNothing) {
    const std::function<void(CRoomDlg*)> ways[] = {
        [](CRoomDlg* d) { Control<QPushButton>(d, 1006)->click(); },
        [](CRoomDlg* d) { d->close(); },
        [](CRoomDlg* d) { d->reject(); },
    };
    for (const auto& way : ways) {
        // A fresh page for every way, so a room added by one of them cannot be mistaken for the
        // result of the next.
        BudgetPage b;
        b.page->m_roomEditor = nullptr;
        WhenEditorOpens([way](CRoomDlg* dialog) {
            // The measures are valid, so the empty table can be put down to the way of leaving and
            // not to a refused value.
            Box(dialog, 1035)->setText("4");
            Box(dialog, 1020)->setText("3");
            Box(dialog, 1021)->setText("2.8");
            way(dialog);
        });
        EXPECT_FALSE(b.page->AddRoomWithEditor(QStringLiteral("新房间"), -1));
        EXPECT_EQ(b.Rows(), 0);
        EXPECT_DOUBLE_EQ(b.data.m_buildingArea, 0);
    }
}

}  // namespace
