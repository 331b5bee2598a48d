/*
 * Turns a room's geometry into the quantity of a construction item by one of two routes: a
 * weighted sum driven by the item's amount line, or the first matching entry in an ordered table
 * of name tests. New rows and rows whose room changed choose between these routes separately, and
 * both end in the same test for a positive result. When that test fails, a new row gets no
 * quantity at all, while an existing row keeps the one it had. Nothing is cached between calls, so
 * results depend only on the arguments and the constant rule table.
 */
#include "table/QuantityEngine.h"

#include <QStringView>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Sums one measure over a list of openings, in list order.
template <typename Measure>
double SumOver(const QList<Opening>& openings, Measure measure) {
    // An empty list gives 0, so a room without doors or windows adds nothing to a formula and
    // loses nothing from a wall surface.
    double sum = 0;
    for (const Opening& o : openings) sum += measure(o);
    return sum;
}

// Works from width and height, not from the opening's stored area, which only the amount-line
// route reads.
double WidthTimesHeight(const Opening& o) { return o.width * o.height; }

// All four sides count, the bottom edge included: a door 0.9 wide and 2.1 high gives 2 × 3.0 =
// 6.0.
double OutlineLength(const Opening& o) {
    const double widthPlusHeight = o.width + o.height;
    return 2.0 * widthPlusHeight;
}

// The measures of a room that the item-name rules read, computed once per call.
struct NameMeasures {
    double floor = 0;           // F
    double perimeter = 0;       // P
    double height = 0;          // H
    double width = 0;           // W
    double doorCount = 0;       // n
    double doorWidths = 0;      // ΣDw
    double doorSurface = 0;     // ΣDwh
    double windowSurface = 0;   // ΣWwh
    double doorOutlines = 0;    // ΣD2
    double windowOutlines = 0;  // ΣW2
};

// Fills every measure even though a rule reads only a few, so a rule can use another one without
// changing its signature.
NameMeasures MeasuresOf(const RoomGeometry& room) {
    NameMeasures m;
    m.floor = room.area;
    m.perimeter = room.perimeter;
    m.height = room.height;
    m.width = room.width;
    m.doorCount = static_cast<double>(room.doors.size());
    m.doorWidths = SumOver(room.doors, [](const Opening& o) { return o.width; });
    m.doorSurface = SumOver(room.doors, WidthTimesHeight);
    m.windowSurface = SumOver(room.windows, WidthTimesHeight);
    m.doorOutlines = SumOver(room.doors, OutlineLength);
    m.windowOutlines = SumOver(room.windows, OutlineLength);
    return m;
}

// Matches anywhere in the name, and letter case matters: "PVC电线管" does not hold "pvc电线管", so it
// drops to the general "线" rule and counts 1.
bool Holds(const QString& name, QStringView word) { return name.contains(word, Qt::CaseSensitive); }

bool HoldsAny(const QString& name, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (Holds(name, w)) return true;
    return false;
}

// Whole-name test, needed where a longer name must go elsewhere: "成品套装门" counts doors, but the
// same words with anything added fall to the "套装" rule and measure door outlines.
bool Is(const QString& name, QStringView whole) { return name == whole; }

// Walls and ceiling less the openings: perimeter × height + floor − doors − windows.
double WallsAndCeiling(const NameMeasures& m) {
    // With perimeter 14, height 2.8, floor 12, doors 1.89 and windows 2.7: 39.2 + 12 − 1.89 − 2.7
    // = 46.61. The floor area stands in for the ceiling.
    const double walls = m.perimeter * m.height;
    const double withCeiling = walls + m.floor;
    const double lessDoors = withCeiling - m.doorSurface;
    return lessDoors - m.windowSurface;
}

// Tiled wall up to 2.4 m, less the doors and half the windows.
double TiledWall(const NameMeasures& m) {
    // The room's own height plays no part. With perimeter 8, doors 1.6 and windows 1.2: 19.2 − 1.6
    // − 0.6 = 17.
    const double wall = 2.4 * m.perimeter;
    const double lessDoors = wall - m.doorSurface;
    const double halfWindows = 0.5 * m.windowSurface;
    return lessDoors - halfWindows;
}

// The wall strip is 0.3 high along the whole perimeter, with no deduction for doors: floor 5 and
// perimeter 9 give 7.7, or 10.7 under the bathroom rule.
double Waterproofing(const NameMeasures& m) {
    const double skirting = 0.3 * m.perimeter;
    return m.floor + skirting;
}

// Decides what becomes of a result that is not positive. Unbounded rules let 0 through, so an item
// counted by doors can come out as 0 in a room without any.
enum Bound { kNoBound, kAtLeastOne };

// Plain function pointers: the lambdas in the table must capture nothing, and a rule sees only the
// name when matching and only the measures when computing.
struct NameRule {
    bool (*matches)(const QString& name);
    double (*quantity)(const NameMeasures& m);
    Bound bound;
};

double One(const NameMeasures&) { return 1; }

// The rules in the order they are tried; the first match decides. A rule that is an alternative of
// several tests, or whose quantity depends on a further test, is split into adjacent entries.
const NameRule kNameRules[] = {
    {[](const QString& n) { return Holds(n, u"自定义"); }, One, kNoBound},
    // Floor work, unless the name marks outdoor work, an edging or a skirting.
    {[](const QString& n) {
         // The exclusions let such names travel on to later rules: "铺地砖踢脚线" is passed over here
         // and takes the perimeter from the "踢脚线" rule.
         return Holds(n, u"铺") && HoldsAny(n, {u"地板", u"地砖", u"地面", u"找平层"}) &&
                !HoldsAny(n, {u"户外", u"围边", u"踢脚线"});
     },
     [](const NameMeasures& m) { return m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"地砖填缝剂"); }, [](const NameMeasures& m) { return m.floor; },
     kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"PPR水管"); }, One, kNoBound},
    {[](const QString& n) { return Holds(n, u"地面抬高"); }, [](const NameMeasures& m) { return m.floor; },
     kAtLeastOne},
    // Waterproofing covers the floor and a strip of wall; a bathroom adds a fixed 3 on top.
    {[](const QString& n) { return Holds(n, u"防水处理") && Holds(n, u"卫生间"); },
     [](const NameMeasures& m) { return Waterproofing(m) + 3.0; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"防水处理"); }, Waterproofing, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"大理石挡水"); }, [](const NameMeasures& m) { return m.width; },
     kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"大理石门槛"); },
     [](const NameMeasures& m) { return m.doorWidths; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"铺设围边"); },
     [](const NameMeasures& m) { return m.perimeter; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"踢脚线"); }, [](const NameMeasures& m) { return m.perimeter; },
     kAtLeastOne},
    {[](const QString& n) {
         // "乳胶漆" needs "顶面" beside it, while "滚胶" or "批嵌" is enough alone.
         return (Holds(n, u"乳胶漆") && Holds(n, u"顶面")) || Holds(n, u"滚胶") || Holds(n, u"批嵌");
     },
     WallsAndCeiling, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"墙顶面") && Holds(n, u"处理"); }, WallsAndCeiling, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"修粉门窗樘"); },
     [](const NameMeasures& m) { return m.windowOutlines + m.doorOutlines; }, kNoBound},
    {[](const QString& n) {
         return HoldsAny(n, {u"墙面铺", u"墙砖填缝剂", u"铺墙砖", u"铺砖墙面找平层"});
     },
     TiledWall, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"拼角"); },
     [](const NameMeasures& m) { return m.windowOutlines; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"窗帘盒"); }, [](const NameMeasures& m) { return m.width; },
     kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"石膏线"); }, [](const NameMeasures& m) { return m.perimeter; },
     kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"厨卫集成吊顶"); },
     [](const NameMeasures& m) { return m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Is(n, u"成品套装门") || Is(n, u"成品套装双移门"); },
     [](const NameMeasures& m) { return m.doorCount; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"套装"); }, [](const NameMeasures& m) { return m.doorOutlines; },
     kNoBound},
    {[](const QString& n) { return Holds(n, u"移门道轨"); },
     [](const NameMeasures& m) { return 2.0 * m.doorWidths; }, kNoBound},
    {[](const QString& n) {
         // Stands after the "套装" rule, so a name holding both "套装" and "锁" is measured by door
         // outlines, not by door count.
         return HoldsAny(n, {u"吊轮", u"锁"});
     },
     [](const NameMeasures& m) { return m.doorCount; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"大理石窗台板"); }, [](const NameMeasures&) { return 2.0; },
     kNoBound},
    {[](const QString& n) { return Holds(n, u"铰链"); },
     [](const NameMeasures& m) { return 3.0 * m.doorCount; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"水管排放"); },
     [](const NameMeasures& m) { return 0.7 * m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"1.5平方单芯线"); },
     [](const NameMeasures& m) { return 4.0 * m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"2.5平方单芯线"); },
     [](const NameMeasures& m) { return 6.0 * m.floor; }, kAtLeastOne},
    {[](const QString& n) {
         // A flat length whatever the room's size. These words all end in "线", so this entry must
         // stay ahead of the general "线" rules, which would give 1.
         return HoldsAny(n, {u"网络线", u"电视线", u"电话线"});
     },
     [](const NameMeasures&) { return 15.0; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"音响线"); }, [](const NameMeasures&) { return 50.0; },
     kNoBound},
    // Any other wiring ("线", but not a decorative 腰线): conduit and wall chasing follow the floor.
    {[](const QString& n) { return Holds(n, u"线") && !Holds(n, u"腰线") && Holds(n, u"pvc电线管"); },
     [](const NameMeasures& m) { return 3.3 * m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"线") && !Holds(n, u"腰线") && Holds(n, u"墙开槽"); },
     [](const NameMeasures& m) { return m.floor / 3.0; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"线") && !Holds(n, u"腰线"); }, One, kNoBound},
    {[](const QString& n) { return Is(n, u"水管砼墙开槽(含砌粉)"); },
     [](const NameMeasures& m) { return m.floor / 3.0; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"落水管"); }, [](const NameMeasures&) { return 3.0; }, kNoBound},
    {[](const QString& n) { return Holds(n, u"灯具安装"); }, [](const NameMeasures& m) { return m.floor; },
     kAtLeastOne},
    {[](const QString& n) {
         // The second word includes its bracketed suffix; without it the name does not match here.
         return HoldsAny(n, {u"石膏板高低吊顶", u"石膏板平面吊顶(平顶)"});
     },
     [](const NameMeasures& m) { return 0.3 * m.floor; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"灯槽"); },
     [](const NameMeasures& m) { return 0.8 * m.perimeter; }, kAtLeastOne},
    {[](const QString& n) { return Holds(n, u"防火处理"); }, [](const NameMeasures& m) { return m.floor; },
     kAtLeastOne},
};

// Replaces only zero, negative and NaN results: 0.4 stays 0.4 and is not raised to 1. The negated
// comparison is what catches NaN, which a test for <= 0 would let through.
double Bounded(double quantity, Bound bound) {
    if (bound == kAtLeastOne && !(quantity > 0)) return 1;
    return quantity;
}

bool IsPositive(double quantity) {
    return quantity > 0;  // false for 0, negatives and NaN
}

// The result points into the caller's list, so it holds only while that list is alive and
// unmodified. Null means no entry has both the kind and the name.
const LibraryItem* FindLibraryItem(const QList<LibraryItem>& library, const QString& kind,
                                   const QString& name) {
    for (const LibraryItem& item : library)
        if (item.kind == kind && item.name == name) return &item;
    return nullptr;
}

// Custom items count once; an item with amount lines follows its line in force, any other its name.
double ComputedQuantityForNewRow(const ConstructionItem& item, const RoomGeometry& room) {
    // Tested before the amount lines, so a custom item counts 1 even when it carries some.
    if (Holds(item.name, u"自定义")) return 1;
    // The list only shows that the item has amount lines; the one evaluated is currentAmount,
    // which need not be the first.
    if (!item.amounts.isEmpty()) return QuantityFromFormula(room, item.currentAmount);
    return QuantityFromItemName(room, item.name);
}

}  // namespace

// Reads the stored area and perimeter of each opening, where the name rules derive theirs from
// width and height.
double QuantityFromFormula(const RoomGeometry& room, const QuantityFormula& line) {
    const double windowAreas = SumOver(room.windows, [](const Opening& o) { return o.area; });
    const double doorAreas = SumOver(room.doors, [](const Opening& o) { return o.area; });
    const double windowPerimeters = SumOver(room.windows, [](const Opening& o) { return o.perimeter; });
    const double doorPerimeters = SumOver(room.doors, [](const Opening& o) { return o.perimeter; });
    const double doorWidths = SumOver(room.doors, [](const Opening& o) { return o.width; });
    const double doorCount = static_cast<double>(room.doors.size());

    // Each product and each partial sum is rounded in this order.
    const std::pair<double, double> terms[] = {
        {line.Area, room.area},
        {line.LaterArea, room.wallArea},
        {line.WindowArea, windowAreas},
        {line.DoorArea, doorAreas},
        {line.perimeter, room.perimeter},
        {line.WindowPerimeter, windowPerimeters},
        {line.DoorPerimeter, doorPerimeters},
        {line.length, room.length},
        {line.width, room.width},
        {line.DoorWidth, doorWidths},
        {line.height, room.height},
        {line.DoorCount, doorCount},
    };
    // A negative coefficient deducts: Area 1, DoorArea −1 and constant 0.5, with room area 12 and
    // doors 1.6, give 12 − 1.6 + 0.5 = 10.9.
    double quantity = 0;
    for (const auto& [coefficient, measure] : terms) {
        const double term = coefficient * measure;
        quantity += term;
    }
    // The constant joins last and rounding to six decimals happens once, on the total, so a line
    // with all coefficients 0 yields just its constant.
    return RoundToSixDecimals(quantity + line.constant);
}

double QuantityFromItemName(const RoomGeometry& room, const QString& itemName) {
    // The room is measured only once a rule has matched, and the bound is applied before rounding.
    for (const NameRule& rule : kNameRules)
        if (rule.matches(itemName))
            return RoundToSixDecimals(Bounded(rule.quantity(MeasuresOf(room)), rule.bound));
    return 1;
}

std::optional<double> ChooseQuantityForNewRow(const ConstructionItem& item, const RoomGeometry& room,
                                              int source) {
    // Returns before the positive test, so a stored quantity of 0 or below still produces a row.
    if (source == ADD_ROW_KEEP_QUANTITY) return item.num;
    const double quantity = ComputedQuantityForNewRow(item, room);
    // For example, an item counted by doors gives 0 in a room without doors, and no row results.
    if (!IsPositive(quantity)) return std::nullopt;
    return quantity;
}

double ChooseRequantifiedQuantity(const ConstructionItem& rowItem, const RoomGeometry& changedRoom,
                                  const QList<LibraryItem>& libraryItems) {
    // The row supplies only kind and name for the lookup; its own amount lines are not consulted,
    // and a "自定义" name gets no early exit here.
    const LibraryItem* source = FindLibraryItem(libraryItems, rowItem.kind, rowItem.name);
    // This 1 stands when the library has no such item, so that row's old quantity is replaced, not
    // kept.
    double quantity = 1;
    if (source && !source->amounts.isEmpty())
        quantity = QuantityFromFormula(changedRoom, source->amounts.first());
    else if (source)
        quantity = QuantityFromItemName(changedRoom, source->name);

    // If the last door is removed, a door-counted row computes 0 and stays at its former number,
    // say 2.
    return IsPositive(quantity) ? quantity : rowItem.num;
}
