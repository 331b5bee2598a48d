/*
 * Exercises the room dialog's form logic without showing a dialog: texts go into the public fields
 * of a RoomForm, Accept or a click or Tab handler is called, and the result is compared with a
 * table of expectations. Forms start either from StoredRoom, which builds a measured room to be
 * loaded for editing, or from NewForm, which loads an unmeasured one and types into it. Load has
 * to come before typing, since it sets up the state that the later calls read. The tests share no
 * state, but several of them drive one form through a series of calls, and there the order
 * matters.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include "table/RoomForm.h"

namespace {

// A room of the table as the editor receives it: length, width and height in `mode`, measured.
RoomGeometry StoredRoom(double length, double width, double height, int mode, QList<Opening> doors = {},
                        QList<Opening> windows = {}) {
    RoomGeometry room;
    room.name = QStringLiteral("主卧");
    room.length = length;
    room.width = width;
    room.height = height;
    room.checkType = mode;
    room.doors = doors;
    room.windows = windows;
    // Runs last because the derived measures come from the sides, height and mode set above; a
    // field changed afterwards would leave them stale.
    MeasureRoom(room);
    return room;
}

// A new room typed in `mode`.
RoomForm NewForm(int mode, const QString& a, const QString& b = {}, const QString& c = {}) {
    // Load comes first because it puts a new room into mode 1, which would undo an earlier
    // SetMode. The texts go in last, so Accept reads exactly these whatever the two calls left in
    // the boxes.
    RoomForm form;
    RoomGeometry room;
    room.name = QStringLiteral("新房间");
    form.Load(room, false);
    form.SetMode(mode);
    form.m_measures[0] = a;
    form.m_measures[1] = b;
    form.m_measures[2] = c;
    return form;
}

// ---- geometry of each mode ----------------------------------------------------------------------

TEST(RoomFormGeometry, EachModeMeasuresTheRoom) {
    // The strings a, b and c are what is typed into the three boxes; the numbers after them are
    // what Accept must return. In mode 2 only the area is typed, yet a height of 2.65 is expected
    // back.
    struct Case {
        const char* name;
        int mode;
        QString a, b, c;
        double length, width, height, area, perimeter;
    };
    // Mode 0 carries area and perimeter in length and width; mode 2 is the 20 m² room whose
    // sides follow from the 1.3 : 1 rule (width √(20 / 1.3) = 3.922).
    const Case cases[] = {
        {"AreaAndPerimeter", 0, "15", "16", "2.7", 15, 16, 2.7, 15, 16},
        {"LengthWidthHeight", 1, "4", "3", "2.8", 4, 3, 2.8, 12, 14},
        {"AreaOnly", 2, "20", "", "", 5.0990, 3.9223, 2.65, 20, 18.0426},
    };
    for (const Case& c : cases) {
        // The true passed here is expected back as addDefaults.
        const RoomFormResult r = NewForm(c.mode, c.a, c.b, c.c).Accept(true);
        ASSERT_TRUE(r.accepted) << c.name;
        EXPECT_EQ(r.room.checkType, c.mode) << c.name;
        // The sides and the perimeter get a tolerance because the table holds four decimals. For
        // 20 m² the width is 3.9223, the length 1.3 times that, 5.0990, and the perimeter 2 *
        // (5.0990 + 3.9223) = 18.0426. The area is compared tightly, as it must be the typed
        // number and not a product of the rounded sides.
        EXPECT_NEAR(r.room.length, c.length, 1e-3) << c.name;
        EXPECT_NEAR(r.room.width, c.width, 1e-3) << c.name;
        EXPECT_DOUBLE_EQ(r.room.height, c.height) << c.name;
        EXPECT_DOUBLE_EQ(r.room.area, c.area) << c.name;
        EXPECT_NEAR(r.room.perimeter, c.perimeter, 1e-3) << c.name;
        // Checked against the result's own perimeter, so the rule holds in every mode: 16 * 2.7 =
        // 43.2 in mode 0 and 14 * 2.8 = 39.2 in mode 1.
        EXPECT_DOUBLE_EQ(r.room.wallArea, r.room.perimeter * r.room.height) << c.name;
        EXPECT_TRUE(r.addDefaults) << c.name;
        EXPECT_FALSE(r.changed) << c.name << ": a new room is never marked changed";
    }
}

TEST(RoomFormGeometry, NameIsTrimmedAndABlankOneBecomesNewRoom) {
    // Spelling out std::pair in the first element fixes the type for the whole list; its deduction
    // turns the literals, which differ in length, into plain const char pointers.
    for (const auto& [typed, stored] : {std::pair{"  客厅 ", "客厅"}, {"", "新房间"}, {"   ", "新房间"}}) {
        RoomForm form = NewForm(1, "4", "3", "2.8");
        form.m_name = QString::fromUtf8(typed);
        EXPECT_EQ(form.Accept(false).room.name, QString::fromUtf8(stored)) << typed;
    }
}

TEST(RoomFormGeometry, OpeningsWithoutAUsableWidthOrHeightAreDropped) {
    RoomForm form = NewForm(1, "4", "3", "2.8");
    // The rows must exist before their texts can be set: m_doors[0] to m_doors[2] are the three
    // doors added here.
    form.AddDoor();
    form.AddDoor();
    form.AddDoor();
    form.AddWindow();
    form.m_doors[0].width = "0.9";
    form.m_doors[0].height = "2.1";
    form.m_doors[1].width = "0.8";  // height left empty
    // One unusable size is enough to drop the door, even though its height is fine.
    form.m_doors[2].width = "100000";
    form.m_doors[2].height = "2";
    form.m_windows[0].width = "1.5";
    form.m_windows[0].height = "1.2";
    const RoomFormResult r = form.Accept(false);
    // A bad opening does not refuse the room, unlike a bad measure; it is only left out of the
    // result.
    ASSERT_TRUE(r.accepted);
    ASSERT_EQ(r.room.doors.size(), 1);
    EXPECT_EQ(r.room.doors[0].name, QStringLiteral("门1"));
    EXPECT_DOUBLE_EQ(r.room.doors[0].area, 0.9 * 2.1);
    EXPECT_DOUBLE_EQ(r.room.doors[0].perimeter, 2 * (0.9 + 2.1));
    ASSERT_EQ(r.room.windows.size(), 1);
    EXPECT_EQ(r.room.windows[0].name, QStringLiteral("窗1"));
}

// ---- refusals and the acceptance rule -----------------------------------------------------------

TEST(RoomFormRefusals, BadValuesFocusTheirBoxAndOutOfRangeRoomsStay) {
    // Every refusal says why; an accepted room has nothing to say.
    const QString number = QStringLiteral("应为大于0、不超过99999的数字");
    // Used when the numbers themselves are usable but the room as a whole is out of range, so no
    // single box is named and the focus stays None.
    const QString lengthOrWidth = QStringLiteral("长度或宽度应在0.1到100米之间");
    const QString areaOnly = QStringLiteral("面积应在0.1到100平方米之间");
    struct Case {
        int mode;
        QString a, b, c;
        bool accepted;
        RoomBox focus;
        QString reason;
    };
    // Two checks follow each other: each box the mode uses must hold a usable number, and only
    // then is the room judged as a whole. So 100.01 / 100.01 / 99.99 fails, with both sides above
    // 100 and the third box short of 100, while 0.05 / 150 / 100 passes because the third reaches
    // 100 and the second is at least 0.1. Mode 2 ignores the empty second and third boxes.
    const Case cases[] = {
        // Unusable values, each box in turn: the first bad box takes the focus and is named.
        {1, "0", "3", "2.8", false, RoomBox::First, "长度" + number},
        {1, "4", "-3", "2.8", false, RoomBox::Second, "宽度" + number},
        {1, "4", "3", "", false, RoomBox::Third, "高度" + number},
        {1, "abc", "3", "2.8", false, RoomBox::First, "长度" + number},
        {1, "1e9", "3", "2.8", false, RoomBox::First, "长度" + number},
        {1, "4", "99999999", "2.8", false, RoomBox::Second, "宽度" + number},
        {1, "4", "3", "-2.6", false, RoomBox::Third, "高度" + number},
        {1, "4", "3", "100000", false, RoomBox::Third, "高度" + number},
        {0, "15", "0", "2.7", false, RoomBox::Second, "周长" + number},
        {2, "0", "", "", false, RoomBox::First, "面积" + number},
        {2, "abc", "", "", false, RoomBox::First, "面积" + number},
        {2, "100000", "", "", false, RoomBox::First, "面积" + number},
        // The acceptance rule: first or second box in 0.1 ... 100, or third >= 100 with a second
        // of at least 0.1; otherwise OK stays where it is and says so.
        {1, "120", "150", "2.8", false, RoomBox::None, lengthOrWidth},
        {1, "5", "150", "2.8", true, RoomBox::None, ""},
        {1, "150", "0.1", "2.8", true, RoomBox::None, ""},
        {1, "0.09", "0.09", "2.8", false, RoomBox::None, lengthOrWidth},
        {1, "100.01", "100.01", "99.99", false, RoomBox::None, lengthOrWidth},
        {1, "150", "150", "100", true, RoomBox::None, ""},
        {1, "0.05", "150", "100", true, RoomBox::None, ""},
        {1, "0.05", "0.09", "100", false, RoomBox::None, lengthOrWidth},
        {0, "120", "150", "2.8", false, RoomBox::None, "面积或周长应在0.1到100之间"},
        {2, "0.09", "", "", false, RoomBox::None, areaOnly},
        {2, "100", "", "", true, RoomBox::None, ""},
        {2, "100.01", "", "", false, RoomBox::None, areaOnly},
    };
    for (const Case& c : cases) {
        const RoomFormResult r = NewForm(c.mode, c.a, c.b, c.c).Accept(true);
        // The three texts go in through one arg call, which replaces all markers in a single pass,
        // so a typed text is not itself searched for markers.
        const QString label = QStringLiteral("mode %1: %2 / %3 / %4").arg(c.mode).arg(c.a, c.b, c.c);
        EXPECT_EQ(r.accepted, c.accepted) << label.toStdString();
        EXPECT_EQ(r.focus, c.focus) << label.toStdString();
        EXPECT_EQ(r.reason, c.reason) << label.toStdString();
    }
}

// ---- loading ------------------------------------------------------------------------------------

TEST(RoomFormLoading, LoadedDoorNamesSetTheNextNumber) {
    struct Case {
        std::vector<const char*> names;
        int next;
    };
    // The next number comes from the numbers in the names, not from the count of doors: 门5 and 推拉门
    // give 6 rather than 3, and 主门 alone, having no number, gives 1.
    const Case cases[] = {
        {{"门1", "门2"}, 3},
        {{"主门"}, 1},
        {{"门5", "推拉门"}, 6},
        {{}, 1},
    };
    for (const Case& c : cases) {
        QList<Opening> doors;
        for (const char* name : c.names) doors.append(OpeningOfSize(0.9, 2.1, QString::fromUtf8(name)));
        RoomForm form;
        form.Load(StoredRoom(4, 3, 2.8, 1, doors), true);
        // Read before AddDoor, which uses this number for the new door's name.
        EXPECT_EQ(form.m_nextDoorNumber, c.next) << c.names.size();
        // AddDoor returns a grid row, and row 0 is the header, so the third door is in row 3.
        EXPECT_EQ(form.AddDoor(), static_cast<int>(c.names.size()) + 1);
        EXPECT_EQ(form.m_doors.back().name, QStringLiteral("门%1").arg(c.next));
    }
}

TEST(RoomFormLoading, DeletingEveryDoorRestartsTheNumbering) {
    RoomForm form;
    // In the calls below, false selects the door grid, and grid row n stands for m_doors[n - 1].
    form.Load(StoredRoom(4, 3, 2.8, 1, {OpeningOfSize(0.9, 2.1, "门1"), OpeningOfSize(0.8, 2, "门2")}), true);
    // Not the delete column, the header row, a row past the end: nothing goes.
    EXPECT_FALSE(form.OnGridClick(false, 1, RoomForm::kWidthCol).removed);
    EXPECT_FALSE(form.OnGridClick(false, 0, RoomForm::kDeleteCol).removed);
    EXPECT_FALSE(form.OnGridClick(false, 3, RoomForm::kDeleteCol).removed);
    // The last row goes: the new last row is selected; then the first and only one.
    EXPECT_EQ(form.OnGridClick(false, 2, RoomForm::kDeleteCol).selectRow, 1);
    // While a door remains the count goes on, so the number of the deleted 门2 is not given out
    // again.
    EXPECT_EQ(form.m_nextDoorNumber, 3);
    const GridClickResult last = form.OnGridClick(false, 1, RoomForm::kDeleteCol);
    EXPECT_TRUE(last.removed);
    // With no row left there is nothing to select, which is reported as -1.
    EXPECT_EQ(last.selectRow, -1);
    EXPECT_EQ(form.m_nextDoorNumber, 1);
}

TEST(RoomFormLoading, ModeAndBoxesFollowTheStoredRoom) {
    RoomForm form;
    // The same form is loaded four times in this test, so each Load must also replace what the one
    // before it left behind. The sides multiply to 19.992, which would show as 19.99; the box must
    // show the room's area instead.
    form.Load(StoredRoom(5.1, 3.92, 2.65, 2), true);
    EXPECT_EQ(form.m_mode, 2);
    EXPECT_EQ(form.m_measures[0], QStringLiteral("20.00"));  // the stored area, rounded
    EXPECT_TRUE(form.m_measures[1].isEmpty());
    EXPECT_FALSE(form.IsBoxShown(RoomBox::Second));

    form.Load(StoredRoom(5.1, 3.92, 2.65, 7), true);
    EXPECT_EQ(form.m_mode, 1) << "an unknown mode is edited as length x width";

    // Mode 0 is set on purpose: Load with false must ignore the room's own mode.
    RoomGeometry fresh = StoredRoom(4, 3, 2.8, 0);
    form.Load(fresh, false);
    EXPECT_EQ(form.m_mode, 1) << "a new room starts in length x width";

    // With a height of only 0.1 the room is expected to load with empty boxes and without change
    // tracking, although its sides are usable.
    RoomGeometry flat = StoredRoom(4, 3, 0.1, 1);
    form.Load(flat, true);
    EXPECT_FALSE(form.m_trackChanges);
    EXPECT_TRUE(form.m_measures[0].isEmpty());
}

// ---- what counts as a change --------------------------------------------------------------------

TEST(RoomFormChanges, OnlyWhatDiffersAtTheShownPrecisionCounts) {
    const RoomGeometry bedroom = StoredRoom(4, 3, 2.8, 1, {OpeningOfSize(0.9, 2.1, "门1")});
    struct Case {
        const char* name;
        RoomGeometry room;
        // Runs between Load and Accept, in the place of the user's typing.
        std::function<void(RoomForm&)> edit;
        bool changed;
    };
    // A changed name alone does not count, and neither does 4.00 typed over a length of 4, because
    // the comparison is made on the text as shown.
    const Case cases[] = {
        {"Nothing", bedroom, [](RoomForm&) {}, false},
        {"NameOnly", bedroom, [](RoomForm& f) { f.m_name = "次卧"; }, false},
        {"SameTextTypedAgain", bedroom, [](RoomForm& f) { f.m_measures[0] = "4.00"; }, false},
        {"OneMeasure", bedroom, [](RoomForm& f) { f.m_measures[1] = "3.1"; }, true},
        {"DoorSize", bedroom, [](RoomForm& f) { f.m_doors[0].height = "2.2"; }, true},
        {"DoorCount", bedroom,
         [](RoomForm& f) {
             // The new door needs both sizes, since Accept drops an opening without them and the
             // door count would then be the same as before.
             f.AddDoor();
             f.m_doors[1].width = "0.8";
             f.m_doors[1].height = "2";
         },
         true},
        {"DoorDeleted", bedroom, [](RoomForm& f) { f.OnGridClick(false, 1, RoomForm::kDeleteCol); }, true},
        {"Mode", bedroom, [](RoomForm& f) { f.SetMode(0); }, true},
        {"AreaOnlyUntouched", StoredRoom(5.1, 3.92, 2.65, 2), [](RoomForm&) {}, false},
        {"AreaOnlyTyped", StoredRoom(5.1, 3.92, 2.65, 2), [](RoomForm& f) { f.m_measures[0] = "21"; }, true},
    };
    for (const Case& c : cases) {
        // A fresh form for each case keeps one edit from leaking into the next.
        RoomForm form;
        form.Load(c.room, true);
        c.edit(form);
        const RoomFormResult r = form.Accept(false);
        ASSERT_TRUE(r.accepted) << c.name;
        EXPECT_EQ(r.changed, c.changed) << c.name;
    }
}

TEST(RoomFormChanges, UnchangedValuesKeepTheirStoredNumbers) {
    // 12.345 shows as "12.35"; pressing OK must neither change nor round it.
    RoomForm form;
    // In mode 0 the length carries the area, so 12.345 must come back in both fields. The door
    // sizes also have a third decimal that the shown text cannot hold.
    form.Load(StoredRoom(12.345, 14.2, 2.8, 0, {OpeningOfSize(0.875, 2.105, "门1")}), true);
    RoomFormResult r = form.Accept(false);
    EXPECT_FALSE(r.changed);
    // Compared exactly on purpose: a value read back from its text would be 12.35.
    EXPECT_EQ(r.room.length, 12.345);
    EXPECT_EQ(r.room.area, 12.345);
    EXPECT_EQ(r.room.doors[0].width, 0.875);
    EXPECT_EQ(r.room.doors[0].height, 2.105);

    // A stored area-only room keeps its sides; a typed area is taken as it stands.
    const RoomGeometry areaOnly = StoredRoom(5.1, 3.92, 2.65, 2);
    form.Load(areaOnly, true);
    r = form.Accept(false);
    EXPECT_EQ(r.room.length, 5.1);
    EXPECT_EQ(r.room.width, 3.92);
    // The area must not be worked out again from the sides, which would give 19.992.
    EXPECT_EQ(r.room.area, 20);
    // Accept leaves the form usable, so typing can go on and it can be called again.
    form.m_measures[0] = "20.4";
    r = form.Accept(false);
    EXPECT_DOUBLE_EQ(r.room.area, 20.4);
    EXPECT_TRUE(r.changed);
}

// ---- Tab ----------------------------------------------------------------------------------------

TEST(RoomFormTab, SequencesThroughBoxesAndGrids) {
    using K = TabStep::Kind;
    // The first three fields are the input to OnTab, the rest the expected answer. Only the fields
    // that belong to the kind are compared: box for Box, and windowGrid, toRow and toCol for Cell.
    // Elsewhere they are fillers.
    struct Step {
        RoomBox focus;
        int row, col;  // current cell of the grid Tab works on
        K kind;
        RoomBox box;
        bool windowGrid;
        int toRow, toCol;
    };
    struct Case {
        const char* name;
        int mode, doors, windows;
        std::vector<Step> steps;
    };
    const RoomBox N = RoomBox::None;
    // Leaving the last box enters the first grid that has rows, at its last row and column 2. Tab
    // then moves right up to column 4 and on to the next row, where it lands in column 1: from (1,
    // 4) to (2, 1) with two windows. A cell in row 0 or column 0 stays put, and without openings
    // Tab keeps its default behaviour.
    const Case cases[] = {
        {"LengthWidthHeightWithDoors",
         1,
         2,
         1,
         {{RoomBox::Name, 0, 0, K::Box, RoomBox::First, false, 0, 0},
          {RoomBox::First, 0, 0, K::Box, RoomBox::Second, false, 0, 0},
          {RoomBox::Second, 0, 0, K::Box, RoomBox::Third, false, 0, 0},
          {RoomBox::Third, 0, 0, K::Cell, N, false, 2, 2},
          {N, 2, 2, K::Cell, N, false, 2, 3},
          {N, 2, 3, K::Cell, N, false, 2, 4},
          {N, 2, 4, K::Cell, N, true, 1, 2},  // last door row: on into the windows
          {N, 1, 4, K::Stay, N, true, 0, 0},  // last window row: nowhere to go
          {N, 0, 1, K::Stay, N, true, 0, 0}}},
        {"AreaPerimeterWindowsOnly",
         0,
         0,
         2,
         {{RoomBox::Third, 0, 0, K::Cell, N, true, 2, 2},
          {N, 1, 4, K::Cell, N, true, 2, 1},
          {N, 2, 0, K::Stay, N, true, 0, 0}}},
        {"AreaOnlySkipsTheHiddenBoxes",
         2,
         1,
         0,
         {{RoomBox::Name, 0, 0, K::Box, RoomBox::First, false, 0, 0},
          {RoomBox::First, 0, 0, K::Cell, N, false, 1, 2},
          {N, 1, 4, K::Stay, N, false, 0, 0}}},
        {"NoOpenings",
         1,
         0,
         0,
         {{RoomBox::Third, 0, 0, K::Default, N, false, 0, 0}, {N, 0, 0, K::Default, N, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        // One form serves all steps of a case, because m_tabInWindowGrid carries over and decides
        // which grid the next row and column refer to.
        RoomForm form = NewForm(c.mode, "4", "3", "2.8");
        for (int i = 0; i < c.doors; ++i) form.AddDoor();
        for (int i = 0; i < c.windows; ++i) form.AddWindow();
        // Set after the rows are added, so that each case starts from the door grid.
        form.m_tabInWindowGrid = false;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const TabStep t = form.OnTab(s.focus, s.row, s.col);
            const std::string at = std::string(c.name) + " step " + std::to_string(i);
            // Stops the test at the first wrong kind, since the later steps depend on the grid
            // reached so far.
            ASSERT_EQ(t.kind, s.kind) << at;
            if (t.kind == K::Box) {
                EXPECT_EQ(t.box, s.box) << at;
            }
            if (t.kind == K::Cell) {
                EXPECT_EQ(t.windowGrid, s.windowGrid) << at;
                EXPECT_EQ(t.row, s.toRow) << at;
                EXPECT_EQ(t.col, s.toCol) << at;
                EXPECT_EQ(form.m_tabInWindowGrid, s.windowGrid)
                    << at << ": Tab goes on in the grid it entered";
            }
        }
    }
}

}  // namespace
