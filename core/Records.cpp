#include "core/Records.h"

#include <algorithm>
#include <cmath>

int AmountSlotOfRoomType(int roomTypeCode) {
    if (roomTypeCode == ROOM_TYPE_DEFAULT) return 0;
    const int display = DisplayIndexOfRoomType(roomTypeCode);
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

Opening OpeningOfSize(float width, float height, const QString& name) {
    Opening opening;
    opening.width = width;
    opening.height = height;
    opening.area = width * height;
    opening.perimeter = 2 * (width + height);
    opening.name = name;
    return opening;
}

float RoundToHundredths(double value) { return static_cast<float>(std::round(value * 100) / 100); }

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
    room.wallArea = room.height * room.perimeter;
}

void TableRow::ComputeMoney() {
    // Each step is rounded to single precision in this order; the worked examples
    // of the budget depend on it (the build forbids fused multiply-add).
    const ConstructionItem& c = construction;
    const float q = c.num;
    const float l = c.laborcost;
    const float m = c.main;
    const float a = c.auxiliary;
    const float lossFactor = c.loss + 1.0f;

    laborCost = q * l;
    const float laborWithProfit = (c.laborprofit + 1.0f) * l;
    laborSubtotal = laborWithProfit * q;
    const float materials = m + a;
    const float materialsTimesQ = materials * q;
    materialCost = materialsTimesQ * lossFactor;
    const float mainWithProfit = (c.profit + 1.0f) * m;
    const float auxWithProfit = (c.auxprofit + 1.0f) * a;
    const float pricedMaterials = mainWithProfit + auxWithProfit;
    const float pricedTimesQ = pricedMaterials * q;
    materialSubtotal = pricedTimesQ * lossFactor;
    costTotal = materialCost + laborCost;
    total = materialSubtotal + laborSubtotal;
}
