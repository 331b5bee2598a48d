/*
 * Checks the calculations behind the table's records with fixed inputs: the money columns of a
 * row, the mapping between room type codes and amount slots, the sizes of openings, default values
 * and the measuring of rooms. The money tests go through PricedRow, which fills a construction
 * item and runs ComputeMoney before the results are read. The other tests call the functions
 * directly, and no state is shared between tests.
 */
#include <gtest/gtest.h>

#include "core/Records.h"

namespace {

// Rates are fractions, so 0.05 means five percent. The inputs must be set before ComputeMoney,
// which derives the money fields from them.
TableRow PricedRow(double q, double labor, double laborProfit, double main, double profit, double aux,
                   double auxProfit, double loss) {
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

// Labour is 2 * 10 = 20, with 10% profit 22. Material cost is 2 * (100 + 50) * 1.05 = 315, so the
// loss applies to main and auxiliary alike. With profit it is 2 * (120 + 50) * 1.05 = 357. The
// totals are 20 + 315 = 335 and 22 + 357 = 379. The comparison is exact, so reordering the
// arithmetic can break it.
TEST(ComputeMoney, WorkedExampleComesOutExact) {
    const TableRow row = PricedRow(2, 10, 0.1, 100, 0.2, 50, 0, 0.05);
    EXPECT_EQ(row.laborCost, 20.0);
    EXPECT_EQ(row.laborSubtotal, 22.0);
    EXPECT_EQ(row.materialCost, 315.0);
    EXPECT_EQ(row.costTotal, 335.0);
    EXPECT_EQ(row.materialSubtotal, 357.0);
    EXPECT_EQ(row.total, 379.0);
    EXPECT_EQ(QString::asprintf("%0.2f", row.total), "379.00");
}

TEST(ComputeMoney, ZeroQuantityGivesSixZeros) {
    const TableRow row = PricedRow(0, 10, 0.1, 100, 0.2, 50, 0.3, 0.05);
    for (double v : {row.laborCost, row.laborSubtotal, row.materialCost, row.materialSubtotal, row.costTotal,
                    row.total})
        EXPECT_EQ(v, 0.0);
}

TEST(ComputeMoney, ZeroRatesGiveCostEqualToPrice) {
    const TableRow row = PricedRow(3.5, 12.3, 0, 45.6, 0, 7.8, 0, 0);
    EXPECT_EQ(row.laborSubtotal, row.laborCost);
    EXPECT_EQ(row.materialSubtotal, row.materialCost);
    EXPECT_EQ(row.total, row.costTotal);
}

// Code 7, the second bedroom, sits in slot 2, which moves codes 2 to 6 one slot up. Both
// directions are checked, and 8 is out of range for both and gives -1.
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

// The area is 0.9 * 2.1 = 1.89 and the perimeter 2 * (0.9 + 2.1) = 6, counting all four sides.
TEST(Records, OpeningDerivesAreaAndPerimeterFromItsSize) {
    const Opening door = OpeningOfSize(0.9, 2.1, "门1");
    EXPECT_DOUBLE_EQ(door.area, 1.89);
    EXPECT_DOUBLE_EQ(door.perimeter, 6.0);
    EXPECT_EQ(door.name, "门1");
}

TEST(Records, DefaultsAsDocumented) {
    EXPECT_EQ(MaterialLine().bSelect, 1);
    ConstructionItem item;
    for (int slot : item.amountSlots) EXPECT_EQ(slot, kNoAmountLine);
    EXPECT_EQ(LibraryItem().treeItem, 0u);
    const TableRow row;
    EXPECT_EQ(row.total, 0.0);
    EXPECT_EQ(row.room.area, 0.0);
}

}  // namespace

// Floor area, perimeter and wall area by measuring mode; each case names why its values matter.
TEST(Records, MeasureRoomByMode) {
    // In mode 0 length and width carry the typed area and perimeter, so 15 and 16 come out
    // unchanged. Mode 2 rounds the area but not the perimeter. With no openings in these rooms,
    // the wall area is perimeter times height, for example 14 * 2.5 = 35.
    struct Case {
        const char* why;
        int mode;
        double length, width, height;
        double area, perimeter, wall;
    };
    const Case cases[] = {
        {"typed area and perimeter", 0, 15, 16, 2.7, 15, 16, 2.7 * 16},
        {"length x width", 1, 4, 3, 2.8, 12, 14, 2.8 * 14},
        {"typed area: 5.10 x 3.92 = 19.992 rounds to 20", 2, 5.10, 3.92, 2.8, 20, 2 * (5.10 + 3.92),
         2.8 * (2 * (5.10 + 3.92))},
        {"unknown mode measures as length x width", 7, 4, 3, 2.5, 12, 14, 35},
    };
    for (const Case& c : cases) {
        RoomGeometry room;
        room.length = c.length;
        room.width = c.width;
        room.height = c.height;
        room.checkType = c.mode;
        MeasureRoom(room);
        EXPECT_DOUBLE_EQ(room.area, c.area) << c.why;
        EXPECT_DOUBLE_EQ(room.perimeter, c.perimeter) << c.why;
        EXPECT_DOUBLE_EQ(room.wallArea, c.wall) << c.why;
    }
}
