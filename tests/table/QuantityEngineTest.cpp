/*
 * Checks how quantities of budget rows are worked out from a room's measures. Names go through
 * ordered keyword rules (QuantityFromItemName), amount lines through a weighted sum of measures
 * (QuantityFromFormula), and two choosers decide between those results, a row's own quantity and
 * refusal. Small builders make rooms, items and library entries whose numbers differ enough to
 * show which source was used. The name rules run as parameterized tests over tables of names, the
 * rest as plain tests with case tables. No state is shared between tests, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "table/QuantityEngine.h"

namespace {

// Sets area and perimeter straight from the sides and leaves wallArea alone; a test that needs a
// wall area has to assign it, as FormulaRoom does.
RoomGeometry MakeRoom(double length, double width, double height, QList<Opening> doors = {},
                      QList<Opening> windows = {}) {
    RoomGeometry r;
    r.name = "房间";
    r.length = length;
    r.width = width;
    r.height = height;
    // Area and perimeter are stored fields of their own, so a later change of length or width does
    // not carry over to them.
    r.area = length * width;
    r.perimeter = 2 * (length + width);
    r.doors = std::move(doors);
    r.windows = std::move(windows);
    return r;
}

// F 15, P 16, W 3, H 2.5; doors 0.75 × 2 and 0.5 × 2 (n 2, ΣDw 1.25, ΣDwh 2.5, ΣD2 10.5);
// one window 1.5 × 1 (ΣWwh 1.5, ΣW2 5). Every value is exact in binary and the measures differ,
// so each expected quantity shows which measure a rule picked.
RoomGeometry FullRoom() {
    return MakeRoom(5, 3, 2.5, {OpeningOfSize(0.75, 2), OpeningOfSize(0.5, 2)}, {OpeningOfSize(1.5, 1)});
}

// Same sides as FullRoom, so a difference between the two results is the part played by doors and
// windows: base treatment of walls and ceiling gives 55 here and 51 there.
RoomGeometry BareRoom() { return MakeRoom(5, 3, 2.5); }

// A room of no size: every "at least 1" rule bottoms out.
RoomGeometry EmptyRoom() { return MakeRoom(0, 0, 0); }

// One item name, the room it is applied to and the quantity expected from the name rules alone.
struct NameCase {
    const char* name;
    RoomGeometry room;
    double expected;
};

// GoogleTest finds this through the namespace of NameCase, so it must stay beside the struct. It
// makes a failure show the item name instead of the raw bytes of the parameter.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Empty fixture that carries the parameter; the four instantiations below feed the same test body,
// each with its own group of names.
class ItemNameRules : public testing::TestWithParam<NameCase> {};

TEST_P(ItemNameRules, GiveTheQuantityOfTheFirstMatchingRule) {
    const NameCase& c = GetParam();
    // Compared with a tolerance of a few units in the last place, because expected values such as
    // 22.8 and 35.15 have no exact binary form.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(c.room, QString::fromUtf8(c.name)), c.expected);
}

// Traced for FullRoom: paint on walls and ceiling is 15 + 16 × 2.5 = 55, less doors 2.5 and window
// 1.5, so 51. Wall tiles are 16 × 2.4 = 38.4, less doors 2.5 and half the window area, 0.75, so
// 35.15. Kitchen waterproofing is 15 + 0.3 × 16 = 19.8, and the bathroom adds 3 to that.
INSTANTIATE_TEST_SUITE_P(
    EachRule, ItemNameRules,
    testing::Values(NameCase{"自定义项目", FullRoom(), 1}, NameCase{"铺地砖", FullRoom(), 15},
                    NameCase{"铺实木地板", EmptyRoom(), 1}, NameCase{"地砖填缝剂", FullRoom(), 15},
                    NameCase{"PPR水管", FullRoom(), 1}, NameCase{"地面抬高", FullRoom(), 15},
                    NameCase{"卫生间防水处理", FullRoom(), 22.8}, NameCase{"厨房防水处理", FullRoom(), 19.8},
                    NameCase{"大理石挡水", FullRoom(), 3}, NameCase{"大理石门槛", FullRoom(), 1.25},
                    NameCase{"大理石门槛", BareRoom(), 1}, NameCase{"铺设围边", FullRoom(), 16},
                    NameCase{"踢脚线", FullRoom(), 16}, NameCase{"顶面乳胶漆", FullRoom(), 51},
                    NameCase{"墙面滚胶", FullRoom(), 51}, NameCase{"墙面批嵌", FullRoom(), 51},
                    NameCase{"墙顶面基层处理", FullRoom(), 51}, NameCase{"墙顶面基层处理", BareRoom(), 55},
                    NameCase{"修粉门窗樘", FullRoom(), 15.5}, NameCase{"修粉门窗樘", BareRoom(), 0},
                    NameCase{"墙面铺瓷砖", FullRoom(), 35.15}, NameCase{"墙砖填缝剂", BareRoom(), 38.4},
                    NameCase{"铺墙砖", FullRoom(), 35.15}, NameCase{"窗户拼角", FullRoom(), 5},
                    NameCase{"窗户拼角", BareRoom(), 0}, NameCase{"窗帘盒", FullRoom(), 3},
                    NameCase{"石膏线", FullRoom(), 16}, NameCase{"厨卫集成吊顶", FullRoom(), 15},
                    NameCase{"成品套装门", FullRoom(), 2}, NameCase{"成品套装双移门", FullRoom(), 2},
                    NameCase{"成品套装门", BareRoom(), 0}, NameCase{"门套装", FullRoom(), 10.5},
                    NameCase{"门套装", BareRoom(), 0}, NameCase{"移门道轨", FullRoom(), 2.5},
                    NameCase{"移门道轨", BareRoom(), 0}, NameCase{"吊轮", FullRoom(), 2},
                    NameCase{"门锁", FullRoom(), 2}, NameCase{"门锁", BareRoom(), 0},
                    NameCase{"大理石窗台板", BareRoom(), 2}, NameCase{"铰链", FullRoom(), 6},
                    NameCase{"铰链", BareRoom(), 0}, NameCase{"水管排放", FullRoom(), 10.5},
                    NameCase{"1.5平方单芯线", FullRoom(), 60}, NameCase{"2.5平方单芯线", FullRoom(), 90},
                    NameCase{"网络线", BareRoom(), 15}, NameCase{"电视线", EmptyRoom(), 15},
                    NameCase{"电话线", FullRoom(), 15}, NameCase{"音响线", FullRoom(), 50},
                    NameCase{"pvc电线管", FullRoom(), 49.5}, NameCase{"电线墙开槽", FullRoom(), 5},
                    NameCase{"线路排放", FullRoom(), 1}, NameCase{"水管砼墙开槽(含砌粉)", FullRoom(), 5},
                    NameCase{"落水管", FullRoom(), 3}, NameCase{"灯具安装", FullRoom(), 15},
                    NameCase{"石膏板高低吊顶", FullRoom(), 4.5},
                    NameCase{"石膏板平面吊顶(平顶)", FullRoom(), 4.5}, NameCase{"灯槽", FullRoom(), 12.8},
                    NameCase{"防火处理", FullRoom(), 15}, NameCase{"墙体拆除", FullRoom(), 1}));

// Where two rules could apply, the earlier one decides; an exclusion lets a name fall through.
INSTANTIATE_TEST_SUITE_P(
    RuleOrder, ItemNameRules,
    testing::Values(NameCase{"自定义铺地砖", FullRoom(), 1}, NameCase{"铺砖墙面找平层", FullRoom(), 15},
                    NameCase{"铺砖墙面找平层(户外)", FullRoom(), 35.15},
                    NameCase{"铺实木地板(户外)", FullRoom(), 1}, NameCase{"铺地板踢脚线", FullRoom(), 16},
                    NameCase{"铺踢脚线", FullRoom(), 16}, NameCase{"PPR水管排放", FullRoom(), 1},
                    NameCase{"卫生间墙顶面防水处理", FullRoom(), 22.8}, NameCase{"乳胶漆墙面", FullRoom(), 1},
                    NameCase{"成品套装门(白色)", FullRoom(), 10.5}, NameCase{"石膏线条", FullRoom(), 16},
                    NameCase{"4平方单芯线", FullRoom(), 1}, NameCase{"腰线灯槽", FullRoom(), 12.8},
                    NameCase{"水管砼墙开槽", FullRoom(), 1}));

// Keyword tests are case-sensitive: a lower-case or upper-case spelling matches a later rule.
INSTANTIATE_TEST_SUITE_P(CaseSensitive, ItemNameRules,
                         testing::Values(NameCase{"ppr水管排放", FullRoom(), 10.5},
                                         NameCase{"PVC电线管", FullRoom(), 1}));

// "At least 1" raises 0 and negatives; a tiled wall smaller than its door goes below 0 first.
INSTANTIATE_TEST_SUITE_P(
    AtLeastOne, ItemNameRules,
    testing::Values(NameCase{"铺地砖", EmptyRoom(), 1}, NameCase{"卫生间防水处理", EmptyRoom(), 3},
                    NameCase{"踢脚线", EmptyRoom(), 1}, NameCase{"大理石挡水", EmptyRoom(), 1},
                    NameCase{"顶面乳胶漆", MakeRoom(0, 0, 0, {OpeningOfSize(0.9, 2.1)}), 1},
                    NameCase{"墙面铺瓷砖", MakeRoom(0.1, 0.2, 2.4, {OpeningOfSize(0.9, 2.1)}), 1},
                    NameCase{"pvc电线管", EmptyRoom(), 1}, NameCase{"电线墙开槽", EmptyRoom(), 1},
                    NameCase{"灯槽", EmptyRoom(), 1}));

// Uses rooms other than FullRoom, so that a measure which happens to equal a constant there cannot
// hide a wrong rule.
TEST(QuantityExamples, WorkedExamplesByName) {
    EXPECT_DOUBLE_EQ(QuantityFromItemName(MakeRoom(3, 4, 2.8), "铺地砖"), 12);
    // The outdoor suffix takes the name out of the wooden floor rule, which leaves 1 instead of
    // the floor area 12.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(MakeRoom(3, 4, 2.8), "铺实木地板(户外)"), 1);

    RoomGeometry bathroom = MakeRoom(2, 2, 2.5);  // floor 4, perimeter 8
    // 4 + 0.3 × 8 + 3 = 9.4. The width is 2 here, which shows that the added 3 is a constant; in
    // FullRoom the width is 3 as well.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(bathroom, "卫生间防水处理"), 9.4);

    RoomGeometry narrow;  // perimeter 2, one door 0.9 × 2.1, no window
    narrow.perimeter = 2;
    narrow.doors = {OpeningOfSize(0.9, 2.1)};
    // 2 × 2.4 − 0.9 × 2.1 = 4.8 − 1.89 = 2.91. Only the perimeter and the door were assigned, so
    // the wall length must come from the stored perimeter.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(narrow, "墙面铺瓷砖"), 2.91);
    narrow.perimeter = 0.5;
    // 0.5 × 2.4 − 1.89 = −0.69, which the lower bound raises to 1.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(narrow, "墙面铺瓷砖"), 1);

    const RoomGeometry twoDoors = MakeRoom(4, 3, 2.8, {OpeningOfSize(0.8, 2), OpeningOfSize(0.9, 2.1)});
    // The plain name counts doors. With the colour suffix on the next line the same doors are
    // measured by perimeter instead: 2 × (0.8 + 2) = 5.6 and 2 × (0.9 + 2.1) = 6.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(twoDoors, "成品套装门"), 2);
    EXPECT_DOUBLE_EQ(QuantityFromItemName(twoDoors, "成品套装门(白色)"), 5.6 + 6.0);

    EXPECT_DOUBLE_EQ(QuantityFromItemName(twoDoors, "4平方单芯线"), 1);
    EXPECT_DOUBLE_EQ(QuantityFromItemName(twoDoors, "线路排放"), 1);
    // Water pipe gives 1 in a furnished size and in a room of no size alike, so the result does
    // not depend on the measures.
    EXPECT_DOUBLE_EQ(QuantityFromItemName(BareRoom(), "PPR水管"), 1);
    EXPECT_DOUBLE_EQ(QuantityFromItemName(EmptyRoom(), "PPR水管"), 1);
}

TEST(QuantityExamples, NameRulesLeaveRoomAndNameUnchanged) {
    const RoomGeometry room = FullRoom();
    // The call gets a non-const copy, so a rule that wrote to its room argument would show up
    // against the untouched original.
    RoomGeometry copy = room;
    const QString name = "墙面铺瓷砖";
    QuantityFromItemName(copy, name);
    EXPECT_EQ(copy.area, room.area);
    EXPECT_EQ(copy.doors.size(), room.doors.size());
    EXPECT_EQ(name, QString("墙面铺瓷砖"));
}

// A room whose stored measures differ from what its dimensions would give, so that a formula that
// recomputes a measure instead of reading the stored one is caught.
RoomGeometry FormulaRoom() {
    RoomGeometry r = MakeRoom(5, 3, 2.5);
    r.area = 14;       // not 5 × 3
    r.perimeter = 17;  // not 2 × (5 + 3)
    // Differs from both 16 × 2.5 = 40 and 17 × 2.5 = 42.5, so a wall area worked out from
    // perimeter and height would not match.
    r.wallArea = 37;
    Opening door1 = OpeningOfSize(0.75, 2);
    // The stored door areas add up to 1.75 + 1.25 = 3, whereas width times height would give 1.5 +
    // 1 = 2.5.
    door1.area = 1.75;
    door1.perimeter = 6;
    Opening door2 = OpeningOfSize(0.5, 2);
    door2.area = 1.25;
    door2.perimeter = 4.5;
    Opening window = OpeningOfSize(1.5, 1);
    // Stored window areas add up to 2 + 1.5 = 3.5 against 2.5 from the sizes, and stored window
    // perimeters to 7 + 4 = 11 against 9.
    window.area = 2;
    window.perimeter = 7;
    Opening window2 = OpeningOfSize(1, 1);
    window2.area = 1.5;
    window2.perimeter = 4;
    r.doors = {door1, door2};
    r.windows = {window, window2};
    return r;
}

// Pairs one coefficient of the formula with the measure it must multiply.
struct CoefficientCase {
    const char* label;
    // A pointer to member lets one loop set a different coefficient for every case.
    double QuantityFormula::*coefficient;
    double measure;  // of FormulaRoom()
};

// Sets one coefficient at a time and leaves the others at zero, so a coefficient wired to the
// wrong measure gives a different number.
TEST(QuantityFromFormula, EachCoefficientSelectsItsOwnMeasure) {
    const CoefficientCase cases[] = {
        {"Area: floor area", &QuantityFormula::Area, 14},
        {"LaterArea: wall area", &QuantityFormula::LaterArea, 37},
        {"WindowArea: stored window areas", &QuantityFormula::WindowArea, 3.5},
        {"DoorArea: stored door areas", &QuantityFormula::DoorArea, 3},
        {"perimeter", &QuantityFormula::perimeter, 17},
        {"WindowPerimeter: stored window perimeters", &QuantityFormula::WindowPerimeter, 11},
        {"DoorPerimeter: stored door perimeters", &QuantityFormula::DoorPerimeter, 10.5},
        {"length", &QuantityFormula::length, 5},
        {"width", &QuantityFormula::width, 3},
        {"DoorWidth: door widths", &QuantityFormula::DoorWidth, 1.25},
        {"DoorCount: number of doors", &QuantityFormula::DoorCount, 2},
        {"height", &QuantityFormula::height, 2.5},
    };
    const RoomGeometry room = FormulaRoom();
    for (const CoefficientCase& c : cases) {
        // Made anew in every round; a formula kept from the round before would still carry that
        // round's coefficient.
        QuantityFormula line;
        // Member access binds tighter than the .* operator, so this reads as
        // line.*(c.coefficient). The value 2 rather than 1 proves that the measure is multiplied
        // and not just added.
        line.*c.coefficient = 2;
        EXPECT_DOUBLE_EQ(QuantityFromFormula(room, line), 2 * c.measure) << c.label;
    }
}

TEST(QuantityFromFormula, SumsAllTermsPlusConstantWithoutLowerBound) {
    QuantityFormula line;
    line.Area = 1;
    line.LaterArea = 0.5;
    line.DoorCount = 1;
    line.constant = 0.25;
    // 14 × 1 + 37 × 0.5 + 2 doors + 0.25 = 34.75.
    EXPECT_DOUBLE_EQ(QuantityFromFormula(FormulaRoom(), line), 14 + 18.5 + 2 + 0.25);

    QuantityFormula constantOnly;
    constantOnly.constant = 3;
    EXPECT_DOUBLE_EQ(QuantityFromFormula(EmptyRoom(), constantOnly), 3);

    QuantityFormula negative;
    negative.Area = 1;
    negative.constant = -20;
    // 14 − 20 = −6 comes back as it is. Unlike many name rules, the formula has no lower bound of
    // 1; refusing or replacing such a result is left to the two choosers tested below.
    EXPECT_DOUBLE_EQ(QuantityFromFormula(FormulaRoom(), negative), -6);

    EXPECT_EQ(QuantityFromFormula(FormulaRoom(), QuantityFormula{}), 0);
}

// Sums over empty lists of openings must add exactly 0 even with nonzero coefficients, which
// leaves the constant 1.
TEST(QuantityFromFormula, OpeningTermsAreZeroInARoomWithoutDoorsOrWindows) {
    QuantityFormula line;
    line.WindowArea = line.DoorArea = line.WindowPerimeter = line.DoorPerimeter = 5;
    line.DoorWidth = line.DoorCount = 5;
    line.constant = 1;
    EXPECT_EQ(QuantityFromFormula(BareRoom(), line), 1);
}

TEST(QuantityFromFormula, AccumulatesLeftToRight) {
    // 1e17 + 1 is 1e17 in double precision, so the later −1e17 leaves 0 and the constant alone
    // remains; a wider accumulator or another order would keep the 1.
    RoomGeometry room;
    // Doubles near 1e17 lie 16 apart, which is why the added 1 vanishes. The measures are assigned
    // directly because no real room has them.
    room.area = 1e17;
    room.wallArea = 1;
    room.perimeter = 1e17;
    QuantityFormula line;
    line.Area = 1;
    line.LaterArea = 1;
    line.perimeter = -1;
    line.constant = 0.5;
    // Needs exact equality: if the 1 survived, the result would be 1.5, and if the constant were
    // added before the large terms it would be lost too.
    EXPECT_EQ(QuantityFromFormula(room, line), 0.5);
}

// --- quantity of a new construction row ---

ConstructionItem Item(const char* name, std::optional<QuantityFormula> line = std::nullopt) {
    ConstructionItem item;
    item.kind = "瓦工";
    item.name = QString::fromUtf8(name);
    // No rule or line in the cases below yields 7, so a result of 7 can be read as the item's own
    // quantity.
    item.num = 7;
    if (line) {
        // A different first line shows that the line in force is the one used.
        QuantityFormula other;
        other.constant = 99;
        // The line in force stands second in the list, so taking the first line by mistake would
        // give 99.
        item.amounts = {other, *line};
        item.currentAmount = *line;
    }
    return item;
}

// A line over the floor area alone: FloorTimes(2, 1) in FullRoom gives 2 × 15 + 1 = 31.
QuantityFormula FloorTimes(double factor, double constant = 0) {
    QuantityFormula line;
    line.Area = factor;
    line.constant = constant;
    return line;
}

// An empty expected value means that the row must not be added, which is distinct from adding it
// with quantity 0.
struct NewRowCase {
    const char* label;
    ConstructionItem item;
    RoomGeometry room;
    int source;
    std::optional<double> expected;
};

// The cases fix the order of decisions: the keep-quantity source wins outright, then a custom item
// counts as 1, then the line in force, then the name rules. A computed 0 or negative result
// refuses the row, while a kept 0 is accepted.
TEST(ChooseQuantityForNewRow, PicksTheQuantityOrRefusesTheRow) {
    ConstructionItem keptZero = Item("铺地砖");
    keptZero.num = 0;
    const NewRowCase cases[] = {
        {"project reader keeps the item's own quantity", Item("铺地砖", FloorTimes(2)), FullRoom(),
         ADD_ROW_KEEP_QUANTITY, 7},
        {"project reader adds even a zero quantity", keptZero, FullRoom(), ADD_ROW_KEEP_QUANTITY, 0},
        {"custom item is 1 whatever its line gives", Item("自定义项目3", FloorTimes(0, -5)), FullRoom(), 1,
         1},
        {"line in force over the room", Item("铺地砖", FloorTimes(2, 1)), FullRoom(), 1, 31},
        {"scratch source computes as well", Item("铺地砖", FloorTimes(2, 1)), FullRoom(),
         ADD_ROW_FROM_SCRATCH, 31},
        {"line in force gives 0: not added", Item("铺地砖", FloorTimes(0)), FullRoom(), 1, std::nullopt},
        {"line in force negative: not added", Item("铺地砖", FloorTimes(1, -20)), FullRoom(), 1,
         std::nullopt},
        {"no amount line: by name", Item("铺地砖"), FullRoom(), 1, 15},
        {"name gives 0 without windows: not added", Item("窗户拼角"), BareRoom(), ADD_ROW_FROM_SCRATCH,
         std::nullopt},
        {"name without windows still 1 for PPR水管", Item("PPR水管"), EmptyRoom(), 1, 1},
    };
    for (const NewRowCase& c : cases) {
        const std::optional<double> q = ChooseQuantityForNewRow(c.item, c.room, c.source);
        // Must come before the values are read: it ends the test on a mismatch, so below it both
        // optionals are filled or both are empty.
        ASSERT_EQ(q.has_value(), c.expected.has_value()) << c.label;
        if (q) {
            EXPECT_DOUBLE_EQ(*q, *c.expected) << c.label;
        }
    }
}

// --- quantity after a room changed ---

LibraryItem LibraryEntry(const char* kind, const char* name, QList<QuantityFormula> amounts) {
    LibraryItem item;
    item.kind = QString::fromUtf8(kind);
    item.name = QString::fromUtf8(name);
    item.amounts = std::move(amounts);
    item.currentAmount.constant = 99;  // never the line used here
    return item;
}

// The cases pass 4 as the row's quantity, and no case computes 4, so a result of 4 means that the
// old quantity was kept.
ConstructionItem RowItem(const char* kind, const char* name, double num) {
    ConstructionItem item;
    item.kind = QString::fromUtf8(kind);
    item.name = QString::fromUtf8(name);
    item.num = num;
    item.currentAmount.constant = 77;  // the row's own line is not used either
    return item;
}

struct RequantifyCase {
    const char* label;
    ConstructionItem row;
    RoomGeometry changedRoom;
    double expected;
};

// A row is matched to the first library item of equal kind and name. An item without lines falls
// back to the name rules, a result of 0 or less keeps the row's quantity, and a row without a
// match becomes 1.
TEST(ChooseRequantifiedQuantity, FollowsTheLibraryItemsFirstLine) {
    const QList<LibraryItem> library = {
        LibraryEntry("木工", "铺地板", {FloorTimes(3)}),
        LibraryEntry("瓦工", "铺地板", {FloorTimes(1, 0.5), FloorTimes(5)}),
        LibraryEntry("瓦工", "铺地板", {FloorTimes(9)}),
        LibraryEntry("瓦工", "空项", {FloorTimes(0)}),
        LibraryEntry("瓦工", "倒扣", {FloorTimes(1, -100)}),
        LibraryEntry("瓦工", "铺地砖", {}),
        LibraryEntry("瓦工", "窗户拼角", {}),
        LibraryEntry("Paint", "批嵌", {FloorTimes(2)}),
    };
    const RequantifyCase cases[] = {
        {"first item with equal kind and name, its first line", RowItem("瓦工", "铺地板", 4), FullRoom(),
         15.5},
        {"kind tells items of one name apart", RowItem("木工", "铺地板", 4), FullRoom(), 45},
        {"not in the library", RowItem("瓦工", "拆墙", 4), FullRoom(), 1},
        {"kind compared exactly", RowItem("paint", "批嵌", 4), FullRoom(), 1},
        {"line gives exactly 0: quantity kept", RowItem("瓦工", "空项", 4), FullRoom(), 4},
        {"line negative: quantity kept", RowItem("瓦工", "倒扣", 4), FullRoom(), 4},
        {"item without a line follows the room by name", RowItem("瓦工", "铺地砖", 4), MakeRoom(2, 3, 2.8),
         6},
        {"name gives 0 without windows: quantity kept", RowItem("瓦工", "窗户拼角", 4), BareRoom(), 4},
    };
    for (const RequantifyCase& c : cases)
        EXPECT_DOUBLE_EQ(ChooseRequantifiedQuantity(c.row, c.changedRoom, library), c.expected) << c.label;
    // An empty library counts as no match, so the result is 1 and not the row's 4.
    EXPECT_DOUBLE_EQ(ChooseRequantifiedQuantity(RowItem("瓦工", "铺地板", 4), FullRoom(), {}), 1)
        << "empty library";
}

}  // namespace
