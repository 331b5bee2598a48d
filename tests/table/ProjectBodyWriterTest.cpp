// The project body writer and reader together: every number a budget holds comes back as the
// same double, however many decimals it carries, while numbers that the layout's decimals hold are
// written exactly as the layout has them.

#include <gtest/gtest.h>

#include <cmath>

#include "table/ProjectBody.h"
#include "table/TableRowList.h"

namespace {

TableRow RoomRow(RoomGeometry geometry) {
    TableRow row;
    row.kind = QStringLiteral("room");
    row.room = std::move(geometry);
    return row;
}

TableRow ItemRow(const ConstructionItem& item) {
    TableRow row;
    row.kind = QStringLiteral("construct");
    row.construction = item;
    return row;
}

RoomGeometry Measured(int checkType, double length, double width, double height) {
    RoomGeometry room;
    room.name = QStringLiteral("房间");
    room.checkType = checkType;
    room.length = length;
    room.width = width;
    room.height = height;
    MeasureRoom(room);
    return room;
}

ProjectBody WriteAndRead(const TableRowList& rows) {
    QString text;
    AppendProjectBody(text, rows, ProjectBodySettings{});
    return ParseProjectBody(text);
}

TEST(ProjectBodyWriter, EveryNumberComesBackAsTheSameDouble) {
    // Quantities and prices the table computed or the profit override made: binary noise of a wall
    // area, four decimals typed, a tiny usage, percentages with a third decimal.
    struct Case {
        const char* name;
        double num, loss, main, profit, auxiliary, auxprofit, labor, laborprofit;
    };
    const Case cases[] = {
        {"the layout's decimals", 2.0, 0.05, 10.0, 0.1, 4.0, 0.1, 6.0, 0.2},
        {"a computed wall area", 2.65 * 14.3 - 0.9 * 2.0, 0.0, 0.0, 0.1, 0.08, 0.1, 12.5, 0.1},
        {"typed four decimals", 12.3456, 0.0333, 88.8888, 0.125, 0.0875, 0.0125, 35.5555, 0.3333},
        {"tiny and large", 0.000123, 0.001, 99999.99, 0.0, 0.000001, 0.07, 12345.678, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConstructionItem item;
        item.name = QStringLiteral("墙面乳胶漆");
        item.kind = QStringLiteral("油漆");
        item.num = c.num;
        item.loss = c.loss;
        item.main = c.main;
        item.profit = c.profit;
        item.auxiliary = c.auxiliary;
        item.auxprofit = c.auxprofit;
        item.laborcost = c.labor;
        item.laborprofit = c.laborprofit;
        MaterialLine paint;
        paint.name = QStringLiteral("乳胶漆");
        paint.price = c.auxiliary * 3;
        paint.num = c.num / 7;
        paint.pack_num = 0.3333333;
        item.auxiliaryMaterials = {paint};
        TableRowList rows;
        rows.push_back(RoomRow(Measured(1, 4.375, 3.1416, 2.8125)));
        rows.push_back(ItemRow(item));

        const ProjectBody body = WriteAndRead(rows);
        ASSERT_EQ(body.rooms.size(), 1);
        ASSERT_EQ(body.rooms[0].items.size(), 1);
        EXPECT_FALSE(body.damaged);
        const RoomGeometry& room = body.rooms[0].geometry;
        EXPECT_EQ(room.length, 4.375);
        EXPECT_EQ(room.width, 3.1416);
        EXPECT_EQ(room.height, 2.8125);
        const ConstructionItem& read = body.rooms[0].items[0];
        const std::pair<double, double> numbers[] = {{read.num, c.num},
                                                     {read.loss, c.loss},
                                                     {read.main, c.main},
                                                     {read.profit, c.profit},
                                                     {read.auxiliary, c.auxiliary},
                                                     {read.auxprofit, c.auxprofit},
                                                     {read.laborcost, c.labor},
                                                     {read.laborprofit, c.laborprofit}};
        for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(numbers[i].first, numbers[i].second) << i;
        ASSERT_EQ(read.auxiliaryMaterials.size(), 1);
        EXPECT_EQ(read.auxiliaryMaterials[0].price, paint.price);
        EXPECT_EQ(read.auxiliaryMaterials[0].num, paint.num);
        EXPECT_EQ(read.auxiliaryMaterials[0].pack_num, paint.pack_num);
    }
}

TEST(ProjectBodyWriter, NumbersTheLayoutHoldsKeepItsText) {
    ConstructionItem item;
    item.num = 2;
    item.loss = 0.05;
    item.main = 10;
    item.profit = 0.1;
    TableRowList rows;
    rows.push_back(RoomRow(Measured(1, 4, 3, 2.8)));
    rows.push_back(ItemRow(item));
    QString text;
    AppendProjectBody(text, rows, ProjectBodySettings{});
    EXPECT_TRUE(text.contains(QStringLiteral("long=\"4.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("num=\"2.000\"  loss=\"5.00%\" main=\"10.000\" profit=\"10.00%\"")))
        << text.toStdString();
}

// A room measured by its area alone comes back with its area to the hundredth, whatever split of
// length and width carries it; a room of an older file, whose two-decimal split rounds to whole
// square metres, is written as it was read.
TEST(ProjectBodyWriter, AnAreaOnlyRoomKeepsItsArea) {
    struct Case {
        const char* name;
        double length, width, area;
        const char* written;  // the length and width as written
    };
    const Case cases[] = {
        {"split from the typed area", double(std::sqrt(17.35 / 1.3) * 1.3), double(std::sqrt(17.35 / 1.3)),
         RoundToHundredths(17.35), nullptr},
        {"two-decimal split of a typed area", 4.9, 3.54, RoundToHundredths(17.35),
         "long=\"4.900000\" width=\"3.540000\""},
        {"a whole typed area", double(std::sqrt(8 / 1.3) * 1.3), double(std::sqrt(8 / 1.3)), 8.0, nullptr},
        {"an older file's room", 5.1, 3.92, 20.0, "long=\"5.10\" width=\"3.92\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomGeometry room = Measured(kRoomAreaTyped, c.length, c.width, 2.65);
        room.area = c.area;
        TableRowList rows;
        rows.push_back(RoomRow(room));
        QString text;
        AppendProjectBody(text, rows, ProjectBodySettings{});
        if (c.written) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.written))) << text.toStdString();
        }
        const ProjectBody body = ParseProjectBody(text);
        ASSERT_EQ(body.rooms.size(), 1);
        EXPECT_EQ(body.rooms[0].geometry.area, c.area);
        EXPECT_EQ(body.rooms[0].geometry.perimeter, room.perimeter);
    }
}

}  // namespace
