/*
 * Drives a real grid widget in a shown window with keys, clicks, drags and program calls, then
 * checks cell texts, geometry, painted pixels and the signals raised. Most tests share a fixture
 * that fills the grid with known texts and writes each signal as a short line into a log; a test
 * clears the log, acts, and compares it with the expected lines, which also fixes their order.
 * Painting tests grab the viewport and read single pixels, so they depend on the fixture's sizes.
 * The last two tests build grids of their own, one to destroy it under its handles and one to
 * count how many rows get measured.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "grid/CGrid1.h"

namespace {

// Grid colours hold red in the lowest byte: 0x0000FF shows up in a grabbed image as QColor(255, 0,
// 0).
constexpr quint32 kRedBgr = 0x0000FF;
constexpr quint32 kLineBgr = 0x00FF00;

// A window with a 30 x 6 grid (one fixed row, one fixed column, columns 80 px, rows 24 px) and a
// line edit to move the focus to. Every grid signal is written into `log`.
class GridView : public ::testing::Test {
protected:
    // The signals are connected last, after the pending events have run, so the filling and the
    // first focus leave nothing in the log.
    void SetUp() override {
        window.resize(640, 480);
        grid = new CGrid1(&window);
        grid->setGeometry(0, 0, 600, 400);
        other = new QLineEdit(&window);
        other->setGeometry(0, 440, 100, 20);
        grid->SetCols(6);
        grid->SetRows(30);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        for (int c = 0; c < 6; ++c) grid->Column(c).SetWidth(80);
        for (int r = 0; r < 30; ++r) {
            // Each text names its own cell, such as "2,2", so a test can tell an untouched cell
            // from a changed one.
            for (int c = 0; c < 6; ++c) grid->Cell(r, c).SetText(QString("%1,%2").arg(r).arg(c));
        }
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window; without it the tests on editing and lost focus
        // would fail for reasons outside the grid.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
        Record();
    }

    void Record() {
        QObject::connect(grid, &CGrid1::CellEdited, [this](int r, int c) { Note("edited", r, c); });
        // Click carries no position, so the current cell is read while the signal is being raised.
        // A line "click 5,3" therefore also proves that the current cell had moved before the
        // handler ran.
        QObject::connect(grid, &CGrid1::Click,
                         [this] { Note("click", grid->CurrentRow(), grid->CurrentCol()); });
        QObject::connect(grid, &CGrid1::GridEvent10,
                         [this] { Note("dblclick", grid->CurrentRow(), grid->CurrentCol()); });
        QObject::connect(grid, &CGrid1::GridEvent27, [this](int r, int c) { Note("focuslost", r, c); });
        QObject::connect(grid, &CGrid1::GridEvent28, [this] { log.push_back("left"); });
        QObject::connect(grid, &CGrid1::GridEvent29, [this](int c, int w) { Note("resized", c, w); });
    }

    void Note(const char* what, int a, int b) {
        log.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
    }

    // Asked again for every key: the first character goes to the grid and opens the editor, the
    // following ones must go to that editor.
    QWidget* KeyTarget() { return grid->IsEditing() ? static_cast<QWidget*>(grid->Editor()) : grid; }
    void Type(const QString& text) {
        for (QChar ch : text) {
            // The event carries text and no key code, so characters without a key of their own,
            // such as Chinese ones, go the same way as digits.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(KeyTarget(), &press);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), key, mods);
    }
    QPoint Centre(int r, int c) { return grid->CellRect(r, c).center(); }
    void ClickAt(QPoint p) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, p); }
    void ClickCell(int r, int c) { ClickAt(Centre(r, c)); }

    std::vector<std::string> log;  // outlives the window: closing it still reports the lost focus
    // The window owns the grid and the line edit as child widgets and deletes them with itself.
    QWidget window;
    CGrid1* grid = nullptr;
    QLineEdit* other = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace

// Runs the changes a program can make, among them merging, inserting, removing, moving the current
// cell and hiding a row, and expects silence from all of them.
TEST_F(GridView, ProgramChangesRaiseNoEvents) {
    grid->Cell(2, 2).SetText("x");
    grid->Range(1, 1, 3, 3).Merge();
    grid->Range(1, 1, 3, 3).Clear();
    grid->Range(4, 1, 4, 5).SetLocked(true);
    grid->InsertRows(5, 3);
    grid->RemoveRow(2);
    grid->Cell(6, 2).SetFocus();
    grid->Cell(7, 2).Select();
    grid->SetRowHeight(8, 0);
    grid->Column(3).SetWidth(10);
    QApplication::processEvents();
    EXPECT_EQ(log, Log{});
    // The moves did take effect: the last Select left row 7 active, it just raised no event.
    EXPECT_EQ(grid->GetActiveCell().GetRow(), 7);
}

// Every case starts with "42" typed over "old" in cell 2,2 and ends the edit in its own way. The
// exact log shows that the edit is reported once and ahead of the events that follow from it.
TEST_F(GridView, EachWayOfCommittingRaisesOneCellEdited) {
    struct Case {
        const char* name;
        std::function<void()> commit;
        Log expected;
    };
    const Case cases[] = {
        {"enter", [&] { Key(Qt::Key_Return); }, {"edited 2,2"}},
        {"tab", [&] { Key(Qt::Key_Tab); }, {"edited 2,2"}},
        {"arrowDown", [&] { Key(Qt::Key_Down); }, {"edited 2,2"}},
        {"focusElsewhere", [&] { other->setFocus(); }, {"edited 2,2", "focuslost 2,2"}},
        // The edit lands before the Click, and the Click sees the clicked cell as current.
        {"clickElsewhere", [&] { ClickCell(5, 3); }, {"edited 2,2", "click 5,3"}},
        {"programMovesCurrentCell", [&] { grid->Cell(9, 1).SetFocus(); }, {"edited 2,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that moves the focus to the line edit leaves it there, so the grid takes it
        // back before each case.
        grid->setFocus();
        grid->Cell(2, 2).SetText("old");
        grid->Cell(2, 2).SetFocus();
        // Cleared after the set-up calls, because regaining the focus or moving the cell is no
        // part of what the case checks.
        log.clear();
        // The first key replaces the old text rather than adding to it, which is why the result is
        // "42" and not "old42".
        Type("4");
        ASSERT_TRUE(grid->IsEditing());
        Type("2");
        EXPECT_EQ(grid->Cell(2, 2).GetText(), "old");  // nothing is written before the commit
        c.commit();
        QApplication::processEvents();
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->Cell(2, 2).GetText(), "42");
        EXPECT_EQ(log, c.expected);
    }
}

// From 2,2 Return goes down, Tab right, Backtab left and Up up. The key both commits the open edit
// and makes the move, counted from the edited cell.
TEST_F(GridView, NavigationAfterCommitMovesFromTheEditedCell) {
    const std::pair<Qt::Key, std::pair<int, int>> cases[] = {
        {Qt::Key_Return, {3, 2}}, {Qt::Key_Tab, {2, 3}}, {Qt::Key_Backtab, {2, 1}}, {Qt::Key_Up, {1, 2}}};
    for (auto [key, cell] : cases) {
        grid->Cell(2, 2).SetFocus();
        Type("7");
        Key(key);
        EXPECT_EQ(std::make_pair(grid->CurrentRow(), grid->CurrentCol()), cell) << key;
    }
}

// Two ways to leave an edit without a change: Escape throws the typed text away, and Return on the
// text F2 opened with finds nothing different to write.
TEST_F(GridView, UnchangedOrCancelledEditsRaiseNothing) {
    grid->Cell(2, 2).SetFocus();
    Type("9");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->Cell(2, 2).GetText(), "2,2");

    Key(Qt::Key_F2);  // opens with the cell's text
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Editor()->text(), "2,2");
    Key(Qt::Key_Return);
    EXPECT_EQ(log, Log{});
}

TEST_F(GridView, HidingTheGridDropsAnOpenEditSilently) {
    grid->Cell(2, 2).SetFocus();
    Type("9");
    ASSERT_TRUE(grid->IsEditing());
    grid->hide();
    QApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->Cell(2, 2).GetText(), "2,2");
    // Hiding may also make the pointer leave the grid, so lines saying "left" are tolerated and
    // anything else fails.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s != "left"; }), 0);
}

// Each case enters text by another route into a cell holding "old"; after Return the cell must
// hold exactly the expected text, reported as one edit.
TEST_F(GridView, TypedTextArrivesWhole) {
    struct Case {
        const char* name;
        std::function<void()> type;
        QString expected;
    };
    const Case cases[] = {
        {"chineseKeys", [&] { Type("铺地砖"); }, "铺地砖"},
        // Keys the grid itself receives after the first one opened the editor are not dropped.
        {"keysAllSentToTheGrid", [&] { QTest::keyClicks(grid, "a1b"); }, "a1b"},
        {"composedInput",
         [&] {
             // The unfinished composition "pu" reaches the grid while no editor is open. The
             // commit then goes to whichever widget takes keys by that time, and "pu" must not
             // remain in the result.
             QInputMethodEvent compose(QStringLiteral("pu"), {});
             QApplication::sendEvent(grid, &compose);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("铺地砖"));
             QApplication::sendEvent(KeyTarget(), &commit);
         },
         "铺地砖"},
        // Keys the editor passes on reach the grid and stop there.
        {"keysTheEditorIgnores",
         [&] {
             // F5 is sent once by way of the editor and once straight to the grid with Control.
             // Neither may end the edit or lose the "1", so the "2" still joins it.
             Type("1");
             Key(Qt::Key_F5);
             QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier);
             Type("2");
         },
         "12"},
        {"backspaceStartsTheCellOver",
         [&] {
             // Backspace on a closed cell opens an empty editor, so "old" is gone before the "5"
             // arrives.
             Key(Qt::Key_Backspace);
             Type("5");
         },
         "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocus();
        grid->Cell(3, 1).SetText("old");
        grid->Cell(3, 1).SetFocus();
        log.clear();
        c.type();
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cell(3, 1).GetText(), c.expected);
        EXPECT_EQ(log, Log{"edited 3,1"});
    }
}

namespace {

// Where the text's ink starts and ends horizontally inside `r` (min > max when there is none).
std::pair<int, int> InkColumns(const QImage& image, const QRect& r) {
    int lo = r.right(), hi = r.left();
    // The outer few pixels are skipped so that grid lines, the current-cell frame and the editor's
    // border do not count as ink.
    for (int y = r.top() + 4; y < r.bottom() - 4; ++y) {
        for (int x = r.left() + 3; x < r.right() - 3; ++x) {
            // Pixels with a grey value of 120 or more, background and faint smoothing, are passed
            // over.
            if (qGray(image.pixel(x, y)) >= 120) continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    return {lo, hi};
}

}  // namespace

// Measures where the ink of the text lies in the painted cell, opens the editor on it and measures
// again: the text must not shift by more than one pixel at either end, whatever the alignment.
TEST_F(GridView, EditorCoversTheCellAndKeepsTheTextInPlace) {
    struct Case {
        const char* name;
        int alignment;
        GridArea merged;
    };
    const Case cases[] = {
        {"left", GridAlign::kLeftMiddle, {}},
        {"right", GridAlign::kRightMiddle, {}},
        {"centre", GridAlign::kCentreMiddle, {}},
        {"mergedCentre", GridAlign::kCentreMiddle, {3, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The merge stays in the grid for the rest of the test, so the merged case has to remain
        // the last one.
        if (!c.merged.isEmpty())
            grid->Range(c.merged.row1, c.merged.col1, c.merged.row2, c.merged.col2).Merge();
        grid->Cell(3, 2).SetText("1234.5");
        grid->Cell(3, 2).SetAlignment(c.alignment);
        // The current cell is moved away first, so the reference picture shows the cell without a
        // current-cell frame.
        grid->Cell(8, 4).SetFocus();
        const QRect cell = grid->CellRect(3, 2);
        const auto drawn = InkColumns(grid->viewport()->grab().toImage(), cell);
        grid->Cell(3, 2).SetFocus();
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid->IsEditing());
        grid->Editor()->setCursorPosition(0);  // the caret is no ink of the text
        // The last pixel column and row are left to the grid lines: over a cell of 80 x 24 the
        // editor is 79 x 23.
        EXPECT_EQ(grid->Editor()->geometry(), cell.adjusted(0, 0, -1, -1));
        EXPECT_EQ(grid->Editor()->font().pixelSize(), 12);  // 9 points at 96 dpi, as drawn
        const auto edited = InkColumns(grid->viewport()->grab().toImage(), cell);
        EXPECT_NEAR(edited.first, drawn.first, 1);
        EXPECT_NEAR(edited.second, drawn.second, 1);
        Key(Qt::Key_Escape);
    }
}

// Typing, F2, Delete and a double click all fail to edit a locked cell. A cell in the fixed row
// takes an edit, which shows that the lock decides and not the place.
TEST_F(GridView, LockedCellOpensNoEditorButFixedRowsStayEditable) {
    grid->Cell(2, 2).SetLocked(true);
    grid->Cell(2, 2).SetFocus();
    Type("5");
    Key(Qt::Key_F2);
    Key(Qt::Key_Delete);
    EXPECT_FALSE(grid->IsEditing());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(2, 2));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->Cell(2, 2).GetText(), "2,2");
    // The lock stops the editor and not the event: the double click is still reported, once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "dblclick 2,2"), 1);
    // rfind with position 0 tests for a prefix, so an edit of any cell would be counted here.
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("edited", 0) == 0; }),
        0);

    log.clear();
    grid->Cell(0, 3).SetFocus();
    Type("单价");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cell(0, 3).GetText(), "单价");
    EXPECT_EQ(log, Log{"edited 0,3"});
}

TEST_F(GridView, DoubleClickEditsAnUnlockedCellAndRaisesEvent10) {
    struct Case {
        const char* name;
        int x;  // from the cell's left edge
        int caret;
    };
    // The caret lands where the text was clicked.
    const Case cases[] = {{"beforeTheText", 2, 0}, {"pastTheText", 70, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Cell(4, 2).SetFocus();
        log.clear();
        // "4,2" has three characters: two pixels from the left edge lies before them and gives
        // caret 0, seventy pixels lies behind them and gives caret 3.
        const QPoint at(grid->CellRect(4, 2).left() + c.x, Centre(4, 2).y());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(grid->IsEditing());
        EXPECT_EQ(grid->Editor()->text(), "4,2");
        EXPECT_EQ(grid->Editor()->cursorPosition(), c.caret);
        // The editor is already open when the double click has been reported, and no later signal
        // follows it.
        EXPECT_EQ(log.back(), "dblclick 4,2");
        EXPECT_LE(std::count(log.begin(), log.end(), "click 4,2"), 1);  // the second release is no Click
        Key(Qt::Key_Escape);
    }
}

// The handlers delete rows while the grid is still in the middle of a commit or a click.
// Afterwards the current cell must either not exist or be valid, and keys, a click and a repaint
// must still work.
TEST_F(GridView, HandlersThatRemoveRowsLeaveTheGridUsable) {
    struct Case {
        const char* name;
        std::function<void()> handler;
    };
    const Case cases[] = {
        {"clickedRow", [&] { grid->RemoveRow(grid->CurrentRow()); }},
        {"allRows", [&] { grid->SetRows(0); }},
        {"allButFixed",
         [&] {
             while (grid->GetRows() > 1) grid->RemoveRow(grid->GetRows() - 1);
         }},
        {"modalDialogThenRows",
         [&] {
             QDialog dialog(&window);
             // The timer fires inside the dialog's own event loop and closes it, so the handler
             // runs a nested loop in the middle of the grid's mouse handling.
             QTimer::singleShot(0, &dialog, &QDialog::accept);
             dialog.exec();
             grid->RemoveRow(grid->CurrentRow());
             grid->InsertRows(0, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the rows the previous case removed, so that the merge and the click below
        // have cells to act on.
        grid->SetRows(30);
        grid->Range(5, 1, 8, 2).Merge();
        grid->Cell(6, 4).SetFocus();
        Type("1");  // an open edit that the click commits first
        // The same handler hangs on both signals, so it can run first inside the commit and again
        // inside the click, when the rows the click was aimed at may be gone.
        auto edited = QObject::connect(grid, &CGrid1::CellEdited, grid, [&] { c.handler(); });
        auto clicked = QObject::connect(grid, &CGrid1::Click, grid, [&] { c.handler(); });
        // The cell clicked is a member of the area merged above, not its anchor at 5,1.
        ClickCell(7, 1);
        // Disconnected before the keys below, so that they meet a grid whose rows stay as the
        // handlers left them.
        QObject::disconnect(edited);
        QObject::disconnect(clicked);
        QApplication::processEvents();
        const int row = grid->CurrentRow();
        const int col = grid->CurrentCol();
        // Row and column must be -1 together; a mix of -1 and a real index would fail as an
        // invalid cell.
        EXPECT_TRUE((row == -1 && col == -1) || grid->Cell(row, col).IsValid()) << row << "," << col;
        for (Qt::Key k :
             {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End, Qt::Key_F2, Qt::Key_Escape})
            Key(k);
        ClickAt(QPoint(50, 50));
        grid->repaint();
    }
}

// Four rows of 24 pixels end at y = 96, so y = 350 hits no cell. The click is still reported, with
// the current cell unchanged.
TEST_F(GridView, ClickOutsideTheCellsKeepsTheCurrentCell) {
    grid->SetRows(4);
    grid->Cell(2, 3).SetFocus();
    ClickAt(QPoint(300, 350));  // below the last row
    EXPECT_EQ(log, Log{"click 2,3"});
    EXPECT_FALSE(grid->CellFromPoint(300, 350).IsValid());
}

// Looks up points around a merged area, a hidden row and a hidden column. A hidden row takes no
// height, so y = 168 belongs to row 8 while y = 167 is still row 6.
TEST_F(GridView, CellFromPointSkipsHiddenRowsAndAnswersAnchors) {
    grid->Range(3, 2, 5, 3).Merge();
    grid->SetRowHeight(7, 0);
    grid->Column(4).SetWidth(0);
    struct Case {
        int x, y, row, col;
    };
    // Columns: 0 at 0, 1 at 80, 2 at 160, 3 at 240, 4 hidden, 5 at 320. Rows 24 px; 7 hidden.
    const Case cases[] = {
        {250, 5 * 24 + 3, 3, 2},  // a member of the merged area
        {170, 3 * 24, 3, 2},      // its anchor
        {10, 7 * 24 - 1, 6, 0},   // just above the hidden row
        {10, 7 * 24, 8, 0},       // where the hidden row would be
        {325, 10, 0, 5},          // past the hidden column
        {599 - 15, 10, -1, -1},   // right of the last column
        {-1, 10, -1, -1},
    };
    for (const Case& c : cases) {
        const CGridCell cell = grid->CellFromPoint(c.x, c.y);
        // A point outside the cells answers with row and column both -1. The columns end at x =
        // 400, so x = 584 lies to their right.
        EXPECT_EQ(std::make_pair(cell.GetRow(), cell.GetCol()), std::make_pair(c.row, c.col))
            << c.x << "," << c.y;
    }
}

// Scrolls by ten rows and 40 pixels, then checks the hit test, the cell positions and the
// painting, all of which have to keep the fixed row and column in place.
TEST_F(GridView, FixedRowsAndColumnsStayWhileScrolling) {
    for (int c = 1; c < 6; ++c) grid->Column(c).SetWidth(150);  // columns 1.. start at 80, 230, 380 ...
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(10 * 24);
    grid->horizontalScrollBar()->setValue(40);
    // Asserted because a scroll bar clamps its value to its range; every x position below counts
    // on the full 40 pixels.
    ASSERT_EQ(grid->horizontalScrollBar()->value(), 40);
    // The fixed row and column answer at their places; the body moved by the scroll offsets.
    EXPECT_EQ(grid->CellFromPoint(10, 10).GetRow(), 0);
    // y = 30 lies below the fixed row, so the scroll counts: 30 + 240 = 270, and 270 / 24 falls in
    // row 11.
    EXPECT_EQ(grid->CellFromPoint(10, 30).GetRow(), 11);
    EXPECT_EQ(grid->CellFromPoint(10, 30).GetCol(), 0);
    EXPECT_EQ(grid->CellFromPoint(90, 30).GetCol(), 1);  // column 1 is partly under column 0
    // 200 + 40 = 240 lies past the start of column 2 at 230.
    EXPECT_EQ(grid->CellFromPoint(200, 30).GetCol(), 2);
    EXPECT_EQ(grid->Cell(12, 2).GetTop(), 2 * 24);
    EXPECT_EQ(grid->Cell(12, 2).GetLeft(), 230 - 40);
    EXPECT_EQ(grid->Cell(0, 2).GetTop(), 0);

    // Red for the fixed row and white for the body let one pixel of each tell which of them was
    // painted there.
    grid->Range(0, 1, 0, 5).SetBackColor(kRedBgr);
    grid->Range(1, 1, 29, 5).SetBackColor(0xFFFFFF);
    const QImage image = grid->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(300, 12), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(300, 40), QColor(255, 255, 255));
}

// Row 11 is given a mark and scrolled halfway under the fixed row. There the red must stay
// untouched, while the visible half still shows the mark.
TEST_F(GridView, CellsScrolledUnderTheFixedRowsLeaveNoMarksOnThem) {
    struct Case {
        const char* name;
        std::function<void()> mark;  // on row 11, which the scroll puts half under the fixed row
    };
    const Case cases[] = {
        {"currentFrame", [&] { grid->Cell(11, 2).SetFocus(); }},
        {"selection",
         [&] {
             grid->SelectArea(GridArea{11, 1, 13, 4});
         }},
        {"editor",
         [&] {
             grid->Cell(11, 2).SetFocus();
             Key(Qt::Key_F2);
         }},
    };
    grid->Range(0, 1, 0, 5).SetBackColor(kRedBgr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->verticalScrollBar()->setValue(0);
        c.mark();
        // Row 11 starts at 264 and the scroll is 252, so it spans y = 12 to 36, and the fixed row
        // covers its part above 24.
        grid->verticalScrollBar()->setValue(10 * 24 + 12);
        QApplication::processEvents();
        const QImage image = grid->viewport()->grab().toImage();
        // The sample points lie in the covered half, near the edges and inside columns 1 and 2,
        // where a frame, a selection or an editor would show through.
        for (int x : {82, 120, 170, 200}) {
            for (int y : {13, 22}) EXPECT_EQ(image.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
        }
        // The half below the fixed row still shows the mark.
        EXPECT_NE(image.pixelColor(160, 30), QColor(255, 255, 255));
        if (grid->IsEditing()) Key(Qt::Key_Escape);
    }
}

TEST_F(GridView, MergedAreaIsDrawnAsOneCell) {
    grid->Range(1, 1, 29, 5).SetBackColor(0xFFFFFF);
    auto* model = const_cast<GridModel*>(&grid->Model());
    model->setGridLineColor(kLineBgr);
    // The area covers rows 2 and 3 and columns 1 to 3, that is x from 80 to 320 and y from 48 to
    // 96.
    grid->Range(2, 1, 3, 3).Merge();
    grid->Cell(3, 2).SetText("");  // members keep text, but only the anchor is drawn
    grid->Cell(2, 1).SetText("");
    grid->repaint();
    const QImage image = grid->viewport()->grab().toImage();
    const QColor line(0, 255, 0);
    // Inner borders of the area are gone; the borders of a plain row are there.
    EXPECT_NE(image.pixelColor(160 - 1, 2 * 24 + 12), line);  // between columns 1 and 2, inside
    EXPECT_NE(image.pixelColor(120, 3 * 24 - 1), line);       // between rows 2 and 3, inside
    // A line is painted on the last pixel of its cell: column 2 starts at 160, so the line between
    // columns 1 and 2 is at x = 159.
    EXPECT_EQ(image.pixelColor(160 - 1, 5 * 24 + 12), line);  // between columns 1 and 2, row 5
    EXPECT_EQ(image.pixelColor(320 - 1, 2 * 24 + 12), line);  // the area's right edge
    // A member answers with the place and size of the whole area: left edge 80, top 48, width 3 *
    // 80 and height 2 * 24.
    EXPECT_EQ(grid->Cell(3, 3).GetLeft(), 80);
    EXPECT_EQ(grid->Cell(3, 3).GetTop(), 2 * 24);
    EXPECT_EQ(grid->Cell(3, 3).GetWidth(), 240);
    EXPECT_EQ(grid->Cell(3, 3).GetHeight(), 48);
}

// Walks one path through a grid with row 3 and column 3 hidden and an area merged from 5,2 to 6,4.
// Each step starts where the previous one ended, so the order of the table matters.
TEST_F(GridView, KeyboardSkipsHiddenCellsAndMergedAreas) {
    grid->SetRowHeight(3, 0);
    grid->Column(3).SetWidth(0);
    grid->Range(5, 2, 6, 4).Merge();
    grid->Cell(2, 2).SetFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int row, col;
    };
    // Down from 2,2 passes the hidden row and reaches 4,2, then the area's anchor at 5,2, then 7,2
    // below the whole area. Tab at the end of row 5 goes on to 6,1, and Backtab from 2,1 goes back
    // to 1,5.
    const Step steps[] = {
        {Qt::Key_Down, {}, 4, 2},
        {Qt::Key_Down, {}, 5, 2},
        {Qt::Key_Down, {}, 7, 2},
        {Qt::Key_Up, {}, 5, 2},
        {Qt::Key_Right, {}, 5, 5},
        {Qt::Key_Left, {}, 5, 2},
        {Qt::Key_Tab, {}, 5, 5},
        {Qt::Key_Tab, {}, 6, 1},
        {Qt::Key_Up, {}, 5, 1},
        {Qt::Key_Right, {}, 5, 2},
        {Qt::Key_End, {}, 5, 5},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
        // The keys stay out of the fixed row and column.
        {Qt::Key_Up, {}, 1, 1},
        {Qt::Key_Left, {}, 1, 1},
        {Qt::Key_Backtab, {}, 1, 1},
        {Qt::Key_Down, {}, 2, 1},
        {Qt::Key_Backtab, {}, 1, 5},
        {Qt::Key_End, Qt::ControlModifier, 29, 5},
    };
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(std::make_pair(grid->CurrentRow(), grid->CurrentCol()), std::make_pair(s.row, s.col))
            << s.key;
    }
    // A page up moves by one window height of rows and keeps the current cell in view.
    const GridModel& m = grid->Model();
    // The fixed row does not scroll, so its height, which is the top of row 1, is taken off the
    // page.
    const int page = grid->viewport()->height() - m.rowTop(1);
    Key(Qt::Key_PageUp);
    // The target is the row found one page of pixels above the top of row 29, so rows of other
    // heights, such as the hidden one, count with their real height.
    EXPECT_EQ(grid->CurrentRow(), m.rowAtY(m.rowTop(29) - page));
    const QRect r = grid->CellRect(grid->CurrentRow(), grid->CurrentCol());
    EXPECT_TRUE(grid->viewport()->rect().contains(r)) << r.y();
}

// Presses on either side of the edge of column 2, drags 31 pixels and releases. The column must
// grow by the distance dragged, wherever in the grip the press was.
TEST_F(GridView, DraggingAColumnEdgeResizesItThenClicks) {
    struct Case {
        const char* name;
        int hiddenCol;
        int pressX;
    };
    // The right edge of column 2 lies at x = 240 in the fixed row.
    const Case cases[] = {
        {"leftOfEdge", -1, 239},
        {"rightOfEdge", -1, 242},
        {"edgeBeforeHiddenColumn", 3, 241},  // the hidden column 3 has no grip; column 2 has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widths are set anew for each case, since the drag of the previous one left column 2 at
        // 111 and a case may have hidden column 3.
        for (int col = 0; col < 6; ++col) grid->Column(col).SetWidth(col == c.hiddenCol ? 0 : 80);
        log.clear();
        const QPoint from(c.pressX, 10);
        const QPoint to(c.pressX + 31, 10);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The move states that the left button is held, which makes it part of a drag and not a
        // plain hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        // 80 + 31 = 111 in each case, so the few pixels between the press and the edge are not
        // added to the width.
        EXPECT_EQ(grid->Column(2).GetWidth(), 111);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "resized 2,111");
        EXPECT_EQ(log[1].rfind("click", 0), 0u);
    }
}

// Checks that pointer positions arrive in viewport pixels, that leaving is reported once, and that
// the lost focus names the cell that was current, 4,3.
TEST_F(GridView, PointerAndFocusEvents) {
    std::vector<std::tuple<int, int, float, float>> moves;
    QObject::connect(grid, &CGrid1::MouseMove,
                     [&](int b, int s, float x, float y) { moves.emplace_back(b, s, x, y); });
    QTest::mouseMove(grid->viewport(), QPoint(123, 45));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(std::get<2>(moves.back()), 123.0f);
    EXPECT_EQ(std::get<3>(moves.back()), 45.0f);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid, &leave);
    grid->Cell(4, 3).SetFocus();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(std::count(log.begin(), log.end(), "left"), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "focuslost 4,3");
}

// Compares the fitted height of one long text with and without wrapping, then tries a mixed text
// at 101 column widths, where a difference of one pixel in the wrapping would cut off a line.
TEST_F(GridView, AutoFitRowFitsWrappedText) {
    grid->Column(3).SetWidth(60);
    grid->Cell(4, 3).SetWrapText(true);
    grid->Cell(4, 3).SetText("800×800抛光砖，1:3水泥砂浆找平，专用瓷砖胶铺贴，十字卡控制缝宽");
    grid->AutoFitRow(4);
    const int tall = grid->GetRowHeight(4);
    grid->Cell(4, 3).SetWrapText(false);
    grid->AutoFitRow(4);
    const int single = grid->GetRowHeight(4);
    EXPECT_GT(single, 12);
    EXPECT_LT(single, 30);
    // The allowance of 16 covers the padding, which a row has once however many lines it holds:
    // with a single row of 20 the wrapped one must exceed 64.
    EXPECT_GT(tall, 4 * single - 4 * 4);  // at least several lines
    // At every width the fitted row holds every line the cell draws in its padded inner room.
    grid->Cell(4, 3).SetWrapText(true);
    grid->Cell(4, 3).SetText("Cement mortar screed, tile adhesive, cross spacers 十字卡控制缝宽");
    // The font comes from the painter, so the lines are measured with what the cell is drawn in.
    const QFontMetrics fm(GridPainter().font(grid->Cell(4, 3).GetFont()));
    for (int width = 40; width <= 140; ++width) {
        grid->Column(3).SetWidth(width);
        grid->AutoFitRow(4);
        // The padding takes 7 pixels of the width, so a column of 60 leaves 53 for the text. The
        // height is made huge so that it does not limit the wrapping.
        const QRect inner = QRect(0, 0, width, 1 << 20).adjusted(3, 2, -4, -3);
        const int lines = fm.boundingRect(inner, Qt::TextWordWrap, grid->Cell(4, 3).GetText()).height();
        // The 5 is the vertical padding, 2 above and 3 below, which has to fit besides the lines.
        EXPECT_GE(grid->GetRowHeight(4) - 5, lines) << width;
    }
    grid->Column(3).SetWidth(60);
    // An area merged over rows is left out of the fit.
    grid->Cell(6, 3).SetWrapText(true);
    grid->Cell(6, 3).SetText(grid->Cell(4, 3).GetText());
    grid->Range(6, 3, 7, 3).Merge();
    grid->AutoFitRow(6);
    // The text in the merged area would need several lines, yet row 6 gets the height of a single
    // one, because the other cells in it set the fit.
    EXPECT_EQ(grid->GetRowHeight(6), single);
}

// Whether the text painted into a right-aligned cell reaches its left padding: the mark of a number
// cut at the column's left edge. The cell is painted alone on white, as the grid paints it.
bool InkInLeftPadding(const GridModel& model, int row, int col, int* inked = nullptr) {
    const int width = model.colWidth(col);
    const int height = model.rowHeight(row);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    GridPainter().paintCell(p, model, GridArea{row, col, row, col}, image.rect());
    p.end();
    int ink = 0;
    bool padding = false;
    // The last row and column of pixels are left out, since grid lines are drawn there and would
    // count as ink.
    for (int y = 0; y < height - 1; ++y) {
        for (int x = 0; x < width - 1; ++x) {
            if (qGray(image.pixel(x, y)) > 128) continue;
            ++ink;
            // Any dark pixel left of the padding's end is enough: right-aligned text that is too
            // wide runs out on this side.
            padding = padding || x < GridPainter::kPaddingX;
        }
    }
    if (inked) *inked = ink;
    return padding;
}

// Amounts in the money columns of the pages (widths of the table at the starting window size and
// of the bills): each shows whole, shrunk when needed, the column widened only when even the
// smallest size cannot hold it.
TEST_F(GridView, NumbersShowWholeInEveryColumnWidth) {
    const QStringList amounts{"¥12345.00",    "¥293706.00",   "¥12345678.90",
                              "¥99999999.99", "-99999999.99", "99999.99%"};
    const int widths[] = {35, 44, 58, 64, 83, 88};
    for (const QString& amount : amounts) {
        for (const int width : widths) {
            SCOPED_TRACE(amount.toStdString() + " in " + std::to_string(width));
            grid->Cell(3, 2).SetAlignment(GridAlign::kRightMiddle);
            grid->Cell(3, 2).SetText(amount);
            grid->Column(2).SetWidth(width);
            // Refresh brings the layout up to date, so the width read below includes any widening;
            // it may differ from the one just set.
            grid->Refresh();
            const GridModel& m = grid->Model();
            // The room is what remains after the padding on both sides and one pixel for the grid
            // line.
            const int room = m.colWidth(2) - 2 * GridPainter::kPaddingX - 1;
            const QFont drawn =
                GridPainter::fittedFont(GridPainter().font(m.effectiveFont(3, 2)), amount, room);
            EXPECT_LE(QFontMetricsF(drawn).horizontalAdvance(amount), room);
            EXPECT_GE(drawn.pixelSize(), GridPainter::kMinFontPixels);
            // Widened only as far as the smallest size needs.
            if (m.colWidth(2) > width) {
                // A widened column together with a larger font would mean that it was widened
                // before shrinking was used up.
                EXPECT_EQ(drawn.pixelSize(), GridPainter::kMinFontPixels);
            }
            int ink = 0;
            EXPECT_FALSE(InkInLeftPadding(m, 3, 2, &ink));
            // An empty cell would pass the padding check as well, so some ink is required to show
            // that the amount was drawn.
            EXPECT_GT(ink, 20);
        }
    }
}

// Only a lone one-line number widens its column; words wrap or shrink, merged areas and hidden
// columns keep their widths, and a column set narrower later still holds its numbers.
TEST_F(GridView, ColumnsWidenOnlyForNumbers) {
    struct Case {
        const char* name;
        std::function<void(CGrid1&)> setup;
        int expectedWidth;  // -1: wider than 30
    };
    const Case cases[] = {
        {"number", [](CGrid1& g) { g.Cell(3, 2).SetText("¥99999999.99"); }, -1},
        {"words", [](CGrid1& g) { g.Cell(3, 2).SetText("石膏板吊顶轻钢龙骨"); }, 30},
        {"wrapped number",
         [](CGrid1& g) {
             g.Cell(3, 2).SetWrapText(true);
             g.Cell(3, 2).SetText("99999999.99");
         },
         30},
        {"merged after",
         [](CGrid1& g) {
             g.Cell(3, 2).SetText("¥99999999.99");
             // The number alone would widen the column; once merged over columns 2 to 5 it must no
             // longer do so.
             g.Range(3, 2, 3, 5).Merge();
         },
         30},
        {"hidden",
         [](CGrid1& g) {
             g.Column(2).SetWidth(0);
             g.Cell(3, 2).SetText("¥99999999.99");
         },
         0},
        {"set narrower",
         [](CGrid1& g) {
             g.Cell(3, 2).SetText("¥99999999.99");
             // The layout is done once before the change, so the case shows that a later width
             // makes the grid measure the number again.
             g.Refresh();
             g.Column(2).SetWidth(10);
         },
         -1},
        {"bigger font",
         [](CGrid1& g) {
             g.Cell(3, 2).SetText("12345.00");
             g.Refresh();
             g.Cell(3, 2).SetFontSize(40);
         },
         -1},
        // Measured against the width asked for, not the one the column had.
        {"set narrow from very wide",
         [](CGrid1& g) {
             g.Column(2).SetWidth(1000);
             g.Cell(3, 2).SetText("¥99999999.99");
             g.Refresh();
             g.Column(2).SetWidth(10);
         },
         -1},
        {"shown again",
         [](CGrid1& g) {
             g.Column(2).SetWidth(0);
             g.Cell(3, 2).SetText("¥99999999.99");
             g.Refresh();
             g.Column(2).SetWidth(20);
         },
         -1},
        {"full-width digits", [](CGrid1& g) { g.Cell(3, 2).SetText("１２３４５６７８.９９"); }, -1},
        {"written in bulk", [](CGrid1& g) { g.SetCellText(3, 2, "¥99999999.99"); }, -1},
        // A number that fitted when written may stop fitting through a later change of its cell.
        {"unwrapped later",
         [](CGrid1& g) {
             g.Cell(3, 2).SetWrapText(true);
             g.Cell(3, 2).SetText("¥99999999.99");
             g.Refresh();
             g.Cell(3, 2).SetWrapText(false);
         },
         -1},
        {"unmerged before layout",
         [](CGrid1& g) {
             g.Range(3, 2, 3, 5).Merge();
             g.Cell(3, 2).SetText("¥99999999.99");
             // This merge overlaps the first area, which dissolves it: cell 3,2 stands alone again
             // and its number counts for the column.
             g.Range(3, 3, 3, 4).Merge();
         },
         -1},
        {"picture beside it",
         [](CGrid1& g) {
             // The picture is 40 pixels wide and the column 30, so even the short "1.00" has no
             // room left beside it.
             QImage picture(40, 8, QImage::Format_RGB32);
             picture.fill(Qt::red);
             g.GetImages().Add(picture, "wide");
             g.Cell(3, 2).SetText("1.00");
             g.Refresh();
             g.Cell(3, 2).SetImage("wide");
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking all rows away and adding new ones clears the texts, formats and merged areas of
        // the previous case.
        grid->SetRows(0);
        grid->SetRows(30);
        grid->Column(2).SetWidth(30);
        c.setup(*grid);
        grid->Refresh();
        if (c.expectedWidth < 0) {
            EXPECT_GT(grid->GetColWidth(2), 30);
        } else {
            EXPECT_EQ(grid->GetColWidth(2), c.expectedWidth);
        }
    }
}

TEST_F(GridView, ImagesAndPageSetupReachTheModel) {
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(grid->GetImages().Add(image, "del"));
    // A file that cannot be read makes Add return false, and its name stays unknown afterwards.
    EXPECT_FALSE(grid->GetImages().Add("/nonexistent/del.bmp", "x"));
    EXPECT_FALSE(grid->GetImages().Contains("x"));
    // A bitmap file, named with Windows separators below the folder as the pages build the names.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("icon"));
    // At 5 x 3 its size differs from the 6 x 6 image above, so the size check also shows that the
    // file itself was loaded.
    QImage green(5, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(dir.path() + "/icon/sel.bmp"));
    EXPECT_TRUE(grid->GetImages().Add(dir.path() + "\\icon\\sel.bmp", "sel"));
    ASSERT_NE(grid->Model().image("sel"), nullptr);
    EXPECT_EQ(grid->Model().image("sel")->size(), QSize(5, 3));
    grid->Cell(2, 5).SetImage("del");
    grid->GetPageSetup().SetFooterText("共 &N 页，第 &P 页");
    grid->GetPageSetup().SetPrintRowLimit(9);
    grid->GetPageSetup().SetOption14(2);
    grid->GetPageSetup().SetOption1A();
    grid->GetPageSetup().SetHeaderFont(grid->Cell(0, 1).GetFont());
    const GridModel& m = grid->Model();
    EXPECT_EQ(m.cell(2, 5).imageKey(), "del");
    EXPECT_EQ(m.pageSetup().footerText, "共 &N 页，第 &P 页");
    // The grid has 30 rows, and the limit of 9 makes row 9 the last one printed.
    EXPECT_EQ(m.pageSetup().lastPrintedRow(m.rows()), 9);
    EXPECT_EQ(m.pageSetup().option(GridPrintOption::Orientation), 2);
    // SetOption1A takes no value; calling it switches the fit to page width on, seen here as 1.
    EXPECT_EQ(m.pageSetup().option(GridPrintOption::FitToPageWidth), 1);
    EXPECT_EQ(m.pageSetup().headerFont, (GridFont{"微软雅黑", 9, false}));
}

// Keeps a cell and a range beyond the life of their grid. Afterwards writing and merging do
// nothing, and reading gives an empty text, a width of 0 and an invalid cell.
TEST(GridHandles, OutliveTheirGridSafely) {
    CGridCell cell;
    CGridRange range;
    {
        CGrid1 grid;
        grid.SetRows(3);
        grid.SetCols(3);
        cell = grid.Cell(1, 1);
        range = grid.Range(0, 0, 2, 2);
        cell.SetText("a");
        EXPECT_EQ(cell.GetText(), "a");
    }
    cell.SetText("b");
    range.Merge();
    EXPECT_EQ(cell.GetText(), "");
    EXPECT_FALSE(cell.IsValid());
    EXPECT_EQ(cell.GetWidth(), 0);
}

namespace {

// A shown grid of 5,000 rows waiting to be fitted (each to 48 px) measures only the rows it
// paints, and its scroll range follows the heights it has learnt; reading every height, as
// printing does, fits every row.
TEST(GridLateFit, AShownGridMeasuresWhatItPaints) {
    QWidget window;
    window.resize(400, 300);
    CGrid1 grid(&window);
    grid.setGeometry(0, 0, 400, 300);
    grid.SetCols(3);
    grid.SetRows(5001);
    grid.SetFixedRows(1);
    int measured = 0;
    // The measure counts its calls and returns a fixed height, so the count tells how many rows
    // were fitted.
    grid.SetRowMeasure([&](const GridModel&, int, int) {
        ++measured;
        return 48;
    });
    // This marks the rows for fitting without measuring them, which the count after the first
    // paint relies on.
    for (int r = 1; r <= 5000; ++r) grid.FitRowLater(r, -1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid.viewport()->repaint();
    QApplication::processEvents();
    EXPECT_GT(measured, 0);
    // The rows on screen, counted at their height before the fit.
    EXPECT_LE(measured, 300 / GridModel::kDefaultRowHeight + 2);
    const int rangeBefore = 5001 * GridModel::kDefaultRowHeight - grid.viewport()->height();
    // Rows not yet measured count with the default height, so each measured one lengthens the
    // range by 48 less that default.
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), rangeBefore + measured * (48 - GridModel::kDefaultRowHeight));

    // Asking for a height fits the row at once if that is still due, so this loop works off all
    // the waiting rows.
    for (int r = 1; r <= 5000; ++r) ASSERT_EQ(grid.GetRowHeight(r), 48) << r;
    // Exactly one call per row: those fitted while painting were not measured a second time.
    EXPECT_EQ(measured, 5000);
    // Row 0 was not marked for fitting and keeps the default height.
    EXPECT_EQ(grid.Model().totalHeight(), GridModel::kDefaultRowHeight + 5000 * 48);
}

}  // namespace
