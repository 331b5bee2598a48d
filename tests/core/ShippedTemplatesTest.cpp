// The system templates shipped beside the program: each loads, covers every category and room
// type, prices rooms to plausible sums, and is written in exactly the program's own layout.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"

namespace {

// fileId is the file name without .xml; name serves as the key for comparing regional sums.
struct Region {
    const char* fileId;
    const char* name;
};

// The catalogue's file ids in catalogue order.
const Region kRegions[] = {{"Tarvello9", "默认"},  {"Tarvello2", "广东"},  {"Tarvello3", "北京"},
                           {"Tarvello4", "上海"},  {"Tarvello5", "河北"},  {"Tarvello6", "湖北"},
                           {"Tarvello7", "山东"},  {"Tarvello8", "四川"},  {"Tarvello0", "湖南"},
                           {"Tarvello10", "江苏"}, {"Tarvello11", "山西"}, {"Tarvello12", "浙江"}};

QString ShippedPath(const QString& name) { return JoinPath(QCoreApplication::applicationDirPath(), name); }

RoomGeometry MakeRoom(double length, double width, int doors, bool window) {
    RoomGeometry room;
    room.length = length;
    room.width = width;
    room.height = 2.8;
    room.area = length * width;
    room.perimeter = 2 * (length + width);
    for (int i = 0; i < doors; ++i) room.doors.append(OpeningOfSize(0.9, 2.1));
    if (window) room.windows.append(OpeningOfSize(1.5, 1.5));
    room.wallArea = room.perimeter * room.height;
    for (const Opening& o : room.doors) room.wallArea -= o.area;
    for (const Opening& o : room.windows) room.wallArea -= o.area;
    return room;
}

// A straightforward evaluation of an amount line over a room.
double Quantity(const RoomGeometry& room, const QuantityFormula& f) {
    // Doors and windows are summed first because the formula knows only their totals, not single
    // openings.
    double doorArea = 0, doorPerimeter = 0, doorWidth = 0, windowArea = 0, windowPerimeter = 0;
    for (const Opening& o : room.doors) {
        doorArea += o.area;
        doorPerimeter += o.perimeter;
        doorWidth += o.width;
    }
    for (const Opening& o : room.windows) {
        windowArea += o.area;
        windowPerimeter += o.perimeter;
    }
    // Each coefficient multiplies one measure of the room and the constant is added as it is. With
    // perimeter 1 and DoorWidth -1, a room of perimeter 15 with one 0.9 door gives 14.1.
    return f.Area * room.area + f.LaterArea * room.wallArea + f.WindowArea * windowArea +
           f.DoorArea * doorArea + f.perimeter * room.perimeter + f.WindowPerimeter * windowPerimeter +
           f.DoorPerimeter * doorPerimeter + f.length * room.length + f.width * room.width +
           f.DoorWidth * doorWidth + f.height * room.height +
           f.DoorCount * static_cast<double>(room.doors.size()) + f.constant;
}

struct SampleRoom {
    int roomType;
    RoomGeometry room;
};

// A two-bedroom flat of about 73 m².
const std::vector<SampleRoom>& SampleFlat() {
    // Built once and shared by all tests. Each room type occurs once, so totals kept by type do
    // not overwrite one another.
    static const std::vector<SampleRoom> flat = {
        {ROOM_TYPE_MASTER_BEDROOM, MakeRoom(4.0, 3.5, 1, true)},
        {ROOM_TYPE_SECOND_BEDROOM, MakeRoom(3.3, 3.0, 1, true)},
        {ROOM_TYPE_LIVING_ROOM, MakeRoom(6.0, 4.2, 2, true)},
        {ROOM_TYPE_KITCHEN, MakeRoom(3.0, 2.0, 1, true)},
        {ROOM_TYPE_BATHROOM, MakeRoom(2.5, 2.0, 1, false)},
        {ROOM_TYPE_BALCONY, MakeRoom(3.5, 1.4, 1, false)},
        {ROOM_TYPE_CUSTOM, MakeRoom(3.0, 2.7, 1, true)},
    };
    return flat;
}

// The room's default items priced as the table prices them; items whose quantity comes out at
// 0 or below are not added.
double PriceRoom(const SampleRoom& sample) {
    // Prices come from the lists LoadTemplate put into g_appData, so the result belongs to the
    // template loaded last. Those lists are ordered by display position, hence the conversion from
    // the type code.
    double total = 0;
    const auto& items =
        g_appData.m_roomTypeItems[static_cast<size_t>(DisplayIndexOfRoomType(sample.roomType))];
    for (const LibraryItem& item : items) {
        TableRow row;
        row.kind = "construct";
        row.construction = item;
        // The quantity has to be set after the item is copied, since the copy would overwrite it,
        // and before ComputeMoney.
        row.construction.num = Quantity(sample.room, item.currentAmount);
        if (row.construction.num <= 0) continue;
        row.ComputeMoney();
        total += row.total;
    }
    return total;
}

// Works on the global g_appData, so SetUp resets the fields that could carry over from another
// test. LoadAndPrice then replaces the loaded template at each call.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        g_appData.m_currentTemplate = 1;  // leave the default-template text alone
        g_appData.m_projectTemplateSource.clear();
        g_appData.m_defaultRoomNames = DefaultRoomNames();
    }
    // Loads a shipped template; the sample flat's total per room type.
    std::map<int, double> LoadAndPrice(const QString& fileId) {
        const QString path = ShippedPath(fileId + ".xml");
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. A
        // failed load is therefore recorded and pricing still goes on.
        EXPECT_TRUE(FileExists(path)) << path.toStdString() << " (build the pellinvale_shipped_data target)";
        EXPECT_TRUE(g_appData.LoadTemplate(path)) << fileId.toStdString();
        std::map<int, double> totals;
        for (const SampleRoom& sample : SampleFlat()) totals[sample.roomType] = PriceRoom(sample);
        return totals;
    }
};

// Adds up to 73.1 m² for the seven rooms, the divisor for the price per square metre.
double FlatArea() {
    double area = 0;
    for (const SampleRoom& sample : SampleFlat()) area += sample.room.area;
    return area;
}

double Sum(const std::map<int, double>& totals) {
    double sum = 0;
    for (const auto& [type, total] : totals) sum += total;
    return sum;
}

TEST_F(ShippedTemplates, EveryTemplateCoversEveryCategoryAndRoomType) {
    const QStringList trades = {"拆除", "水电", "泥工", "木工", "吊顶", "油漆", "安装", "其他"};
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.fileId);
        // Called for its effect of loading the template; the totals are not needed here.
        LoadAndPrice(region.fileId);
        const CAppData& d = g_appData;
        EXPECT_GE(d.m_libraryItems.size(), 75);
        EXPECT_EQ(d.m_roomNames, DefaultRoomNames());
        QStringList kinds;
        for (const ProjectKindEntry& p : d.m_templateProjects) kinds << p.kind;
        // Compares the whole list, so a missing, additional or reordered trade fails.
        EXPECT_EQ(kinds, trades);
        for (const QString& trade : trades) {
            const bool hasItem = std::any_of(d.m_libraryItems.begin(), d.m_libraryItems.end(),
                                             [&](const LibraryItem& i) { return i.kind == trade; });
            EXPECT_TRUE(hasItem) << trade.toStdString();
        }
        for (int display = 0; display < kRoomTypeCount; ++display)
            EXPECT_GE(d.m_roomTypeItems[static_cast<size_t>(display)].size(), 5) << display;
        // Unit prices follow from the materials: usage times price, summed per list.
        for (const LibraryItem& item : d.m_libraryItems) {
            // An item stores its unit prices next to the materials they come from. Changing a
            // material's usage or price in a template without adjusting the stored sum by the same
            // amount fails here.
            double main = 0, auxiliary = 0;
            for (const MaterialLine& m : item.mainMaterials) main += m.num * m.price;
            for (const MaterialLine& m : item.auxiliaryMaterials) auxiliary += m.num * m.price;
            EXPECT_NEAR(item.main, main, 0.01) << item.name.toStdString();
            EXPECT_NEAR(item.auxiliary, auxiliary, 0.01) << item.name.toStdString();
            EXPECT_FALSE(item.unit.isEmpty()) << item.name.toStdString();
        }
    }
}

TEST_F(ShippedTemplates, SampleFlatPricesToAPlausibleSum) {
    // The totals are held by value, so base stays valid while the loop below loads the other
    // templates.
    const std::map<int, double> base = LoadAndPrice("Tarvello9");
    // Over 73.1 m² the limits of 800 and 3500 correspond to sums of 58480 and 255850 yuan for the
    // flat.
    const double perSquareMetre = Sum(base) / FlatArea();
    // A full renovation with main materials costs somewhere between 800 and 3500 yuan per m².
    EXPECT_GT(perSquareMetre, 800.0);
    EXPECT_LT(perSquareMetre, 3500.0);
    // Wet rooms cost more per m² than bedrooms.
    const auto perArea = [&](const std::map<int, double>& totals, int roomType) {
        for (const SampleRoom& s : SampleFlat())
            if (s.roomType == roomType) return totals.at(roomType) / s.room.area;
        // Reached for a type the flat lacks; the four types asked for below are all in it.
        return 0.0;
    };
    // The sums are compared per m² because the rooms differ in size. If the 14 m² bedroom came to
    // 7000, or 500 per m², the 5 m² bathroom would have to cost more than 5000.
    EXPECT_GT(perArea(base, ROOM_TYPE_BATHROOM), 2 * perArea(base, ROOM_TYPE_MASTER_BEDROOM));
    EXPECT_GT(perArea(base, ROOM_TYPE_KITCHEN), perArea(base, ROOM_TYPE_SECOND_BEDROOM));
    for (const auto& [type, total] : base) EXPECT_GT(total, 500.0) << type;

    std::map<QString, double> regional;
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.fileId);
        const double sum = Sum(LoadAndPrice(region.fileId));
        regional[region.name] = sum;
        // A region may lie up to 20% below or 30% above the default template, which is itself in
        // the list and passes with a ratio of 1.
        EXPECT_GT(sum, 0.8 * Sum(base));
        EXPECT_LT(sum, 1.3 * Sum(base));
    }
    // Shanghai may fall just under Beijing, by less than 1%. The comparisons after it are strict
    // and form a chain from Beijing through the default and Hebei to Shanxi.
    EXPECT_GT(regional["上海"], regional["北京"] * 0.99);
    EXPECT_GT(regional["北京"], regional["默认"]);
    EXPECT_GT(regional["默认"], regional["河北"]);
    EXPECT_GT(regional["河北"], regional["山西"]);
}

// Reads each file, parses it and writes it again, and the bytes must come out identical.
// Differences in spacing, order, number format or encoding therefore fail even when the content is
// the same, so a template edited by hand has to keep the program's exact form.
TEST_F(ShippedTemplates, FilesAreInTheProgramsOwnLayout) {
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.fileId);
        const QByteArray bytes = ReadFileBytes(ShippedPath(QString(region.fileId) + ".xml"));
        // A new library for each region, so nothing parsed from one file can reach the next.
        TemplateLibrary library;
        ASSERT_TRUE(ParseTemplateText(DecodeTextBytes(bytes), DefaultRoomNames(), library));
        EXPECT_EQ(EncodeTextBytes(WriteTemplateText(library.items, library.roomNames, TemplateLayout::File)),
                  bytes);
    }
}

}  // namespace
