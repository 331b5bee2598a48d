/*
 * Translates room-type codes into slots, display positions and names, and derives the measures of
 * rooms and openings and the money of rows. Slots follow kRoomTypeSlotOrder, while names are
 * indexed by code, so the two numberings must not be mixed. MeasureRoom and ComputeMoney overwrite
 * derived fields in place and have to run again after their inputs change.
 */
#include "core/Records.h"

#include <algorithm>
#include <cmath>

int AmountSlotOfRoomType(int roomTypeCode) {
    if (roomTypeCode == ROOM_TYPE_DEFAULT) return 0;
    const int display = DisplayIndexOfRoomType(roomTypeCode);
    // Code 7 (次卧) has display index 1 and so slot 2. Without the test an unknown code's -1 would
    // become 0, the default line's slot.
    return display < 0 ? -1 : display + 1;
}

int RoomTypeOfAmountSlot(int slot) {
    if (slot == 0) return ROOM_TYPE_DEFAULT;
    if (slot < 1 || slot > kRoomTypeCount) return -1;
    return kRoomTypeSlotOrder[static_cast<size_t>(slot - 1)];
}

int DisplayIndexOfRoomType(int roomTypeCode) {
    const auto it = std::find(kRoomTypeSlotOrder.begin(), kRoomTypeSlotOrder.end(), roomTypeCode);
    return it == kRoomTypeSlotOrder.end() ? -1 : static_cast<int>(it - kRoomTypeSlotOrder.begin());
}

bool IsPlaceholderItem(const QString& name) {
    return name == QStringLiteral("自定义") || name == QStringLiteral("自定义项目");
}

QString RoomTypeName(int roomTypeCode) {
    // Indexed by code; code 0 is the default line and has no room name.
    static const char16_t* const kNames[] = {u"", u"主卧", u"客厅", u"厨房", u"卫生间", u"阳台", u"自定义", u"次卧"};
    if (roomTypeCode < 1 || roomTypeCode > kRoomTypeCount) return {};
    return QString::fromUtf16(kNames[roomTypeCode]);
}

QStringList RoomTypeNamesInCodeOrder() {
    QStringList names;
    for (int code = 1; code <= kRoomTypeCount; ++code) names.append(RoomTypeName(code));
    return names;
}

Opening OpeningOfSize(double width, double height, const QString& name) {
    Opening opening;
    opening.width = width;
    opening.height = height;
    opening.area = width * height;
    opening.perimeter = 2 * (width + height);
    opening.name = name;
    return opening;
}

double RoundToHundredths(double value) { return std::round(value * 100) / 100; }

double RoundToSixDecimals(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return value;
    return std::round(value * 1e6) / 1e6;
}

// A room of 4.2 by 3.5 has area 14.7 in mode 1 and 15 in mode 2, with perimeter 15.4 in both. In
// mode 0, length 20 and width 18 are themselves the area and the perimeter.
void MeasureRoom(RoomGeometry& room) {
    switch (room.checkType) {
    case 0:
        room.area = room.length;
        room.perimeter = room.width;
        break;
    case 2:
        room.area = std::round(room.length * room.width);
        room.perimeter = 2 * (room.length + room.width);
        break;
    default:
        room.area = room.length * room.width;
        room.perimeter = 2 * (room.length + room.width);
        break;
    }
    // Comes last because it needs the perimeter set above; doors and windows are not deducted.
    room.wallArea = room.height * room.perimeter;
}

RowMoney& RowMoney::operator+=(const RowMoney& other) {
    laborSubtotal += other.laborSubtotal;
    materialSubtotal += other.materialSubtotal;
    total += other.total;
    laborCost += other.laborCost;
    materialCost += other.materialCost;
    costTotal += other.costTotal;
    return *this;
}

RowMoney& RowMoney::operator-=(const RowMoney& other) {
    laborSubtotal -= other.laborSubtotal;
    materialSubtotal -= other.materialSubtotal;
    total -= other.total;
    laborCost -= other.laborCost;
    materialCost -= other.materialCost;
    costTotal -= other.costTotal;
    return *this;
}

// Profits and loss are fractions added to 1, and loss applies to main and auxiliary materials but
// not to labour. With num 10, laborcost 20, laborprofit 0.5, main 30, profit 0.2, auxiliary 10,
// auxprofit 0.1 and loss 0.05, labour costs 200 and sells at 300, materials cost 420 and sell at
// 493.5, so costTotal is 620 and total 793.5.
void TableRow::ComputeMoney() {
    // Each step is rounded in this order, so a row prices the same on every machine (the build
    // forbids fused multiply-add).
    const ConstructionItem& c = construction;
    const double q = c.num;
    const double l = c.laborcost;
    const double m = c.main;
    const double a = c.auxiliary;
    const double lossFactor = c.loss + 1.0;

    laborCost = q * l;
    const double laborWithProfit = (c.laborprofit + 1.0) * l;
    laborSubtotal = laborWithProfit * q;
    const double materials = m + a;
    const double materialsTimesQ = materials * q;
    materialCost = materialsTimesQ * lossFactor;
    const double mainWithProfit = (c.profit + 1.0) * m;
    const double auxWithProfit = (c.auxprofit + 1.0) * a;
    const double pricedMaterials = mainWithProfit + auxWithProfit;
    const double pricedTimesQ = pricedMaterials * q;
    materialSubtotal = pricedTimesQ * lossFactor;
    costTotal = materialCost + laborCost;
    total = materialSubtotal + laborSubtotal;
}
