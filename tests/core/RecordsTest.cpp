#include <gtest/gtest.h>

#include "core/Records.h"

namespace {

TableRow PricedRow(float q, float labor, float laborProfit, float main, float profit, float aux,
                   float auxProfit, float loss) {
    TableRow row;
    row.kind = "construct";
    ConstructionItem& c = row.construction;
    c.num = q;
    c.laborcost = labor;
    c.laborprofit = laborProfit;
    c.main = main;
    c.profit = profit;
    c.auxiliary = aux;
    c.auxprofit = auxProfit;
    c.loss = loss;
    row.ComputeMoney();
    return row;
}

TEST(ComputeMoney, WorkedExampleMatchesSinglePrecisionBitForBit) {
    const TableRow row = PricedRow(2, 10, 0.1f, 100, 0.2f, 50, 0, 0.05f);
    EXPECT_EQ(row.laborCost, 20.0f);
    EXPECT_EQ(row.laborSubtotal, 22.0f);
    EXPECT_EQ(row.materialCost, 315.0f);
    EXPECT_EQ(row.costTotal, 335.0f);
    EXPECT_EQ(row.materialSubtotal, 356.99997f);
    EXPECT_EQ(row.total, 378.99997f);
    EXPECT_EQ(QString::asprintf("%0.2f", row.total), "379.00");
}

TEST(ComputeMoney, ZeroQuantityGivesSixZeros) {
    const TableRow row = PricedRow(0, 10, 0.1f, 100, 0.2f, 50, 0.3f, 0.05f);
    for (float v : {row.laborCost, row.laborSubtotal, row.materialCost, row.materialSubtotal, row.costTotal,
                    row.total})
        EXPECT_EQ(v, 0.0f);
}

TEST(ComputeMoney, ZeroRatesGiveCostEqualToPrice) {
    const TableRow row = PricedRow(3.5f, 12.3f, 0, 45.6f, 0, 7.8f, 0, 0);
    EXPECT_EQ(row.laborSubtotal, row.laborCost);
    EXPECT_EQ(row.materialSubtotal, row.materialCost);
    EXPECT_EQ(row.total, row.costTotal);
}

TEST(RoomTypes, SlotOrderPutsSecondBedroomSecond) {
    // slot: 0 default, then 主卧 次卧 客厅 厨房 卫生间 阳台 自定义
    const int expectedCodes[kAmountSlotCount] = {0, 1, 7, 2, 3, 4, 5, 6};
    for (int slot = 0; slot < kAmountSlotCount; ++slot) {
        EXPECT_EQ(RoomTypeOfAmountSlot(slot), expectedCodes[slot]) << slot;
        EXPECT_EQ(AmountSlotOfRoomType(expectedCodes[slot]), slot) << slot;
    }
    EXPECT_EQ(RoomTypeName(ROOM_TYPE_SECOND_BEDROOM), QString::fromUtf8("次卧"));
    EXPECT_EQ(RoomTypeName(ROOM_TYPE_BATHROOM), QString::fromUtf8("卫生间"));
    EXPECT_EQ(RoomTypeNamesInCodeOrder(),
              QStringList({"主卧", "客厅", "厨房", "卫生间", "阳台", "自定义", "次卧"}));
    EXPECT_EQ(AmountSlotOfRoomType(8), -1);
    EXPECT_EQ(RoomTypeOfAmountSlot(8), -1);
}

TEST(Records, OpeningDerivesAreaAndPerimeterFromItsSize) {
    const Opening door = OpeningOfSize(0.9f, 2.1f, "门1");
    EXPECT_FLOAT_EQ(door.area, 1.89f);
    EXPECT_FLOAT_EQ(door.perimeter, 6.0f);
    EXPECT_EQ(door.name, "门1");
}

TEST(Records, DefaultsAsDocumented) {
    EXPECT_EQ(MaterialLine().bSelect, 1);
    ConstructionItem item;
    for (int slot : item.amountSlots) EXPECT_EQ(slot, kNoAmountLine);
    EXPECT_EQ(LibraryItem().treeItem, 0u);
    const TableRow row;
    EXPECT_EQ(row.total, 0.0f);
    EXPECT_EQ(row.room.area, 0.0f);
}

}  // namespace

// Floor area, perimeter and wall area by measuring mode; each case names why its values matter.
TEST(Records, MeasureRoomByMode) {
    struct Case {
        const char* why;
        int mode;
        float length, width, height;
        float area, perimeter, wall;
    };
    const Case cases[] = {
        {"typed area and perimeter", 0, 15, 16, 2.7f, 15, 16, 2.7f * 16},
        {"length x width", 1, 4, 3, 2.8f, 12, 14, 2.8f * 14},
        {"typed area: 5.10 x 3.92 = 19.992 rounds to 20", 2, 5.10f, 3.92f, 2.8f, 20, 2 * (5.10f + 3.92f),
         2.8f * (2 * (5.10f + 3.92f))},
        {"unknown mode measures as length x width", 7, 4, 3, 2.5f, 12, 14, 35},
    };
    for (const Case& c : cases) {
        RoomGeometry room;
        room.length = c.length;
        room.width = c.width;
        room.height = c.height;
        room.checkType = c.mode;
        MeasureRoom(room);
        EXPECT_FLOAT_EQ(room.area, c.area) << c.why;
        EXPECT_FLOAT_EQ(room.perimeter, c.perimeter) << c.why;
        EXPECT_FLOAT_EQ(room.wallArea, c.wall) << c.why;
    }
}
