#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>
#include <limits>
#include <map>

#include "bills/AuxRowFigures.h"
#include "bills/PackUnits.h"
#include "core/TemplateFormat.h"
#include "platform/TextFile.h"

namespace {

constexpr double kUntouched = -7;  // what the factor holds before a lookup that must not change it

struct PackCase {
    const char* name;
    const char* unit;
    const char* pack;  // "null": counted in its own unit
    double factor;      // kUntouched for "null"
};

// One case per rule of the table, top to bottom, then the cases where the order decides.
const PackCase kRuleCases[] = {
    {"水泥", "kg", "包", 50},
    {"黄沙", "kg", "包", 25},
    {"铁钉", "个", "包", 50},
    {"干壁钉", "个", "盒", 300},
    {"乳胶漆（底漆）", "升", "桶", 5},
    {"乳胶漆（面漆）", "升", "桶", 5},
    {"防水乳胶漆", "升", "桶", 5},
    {"801胶水", "kg", "桶", 20},
    {"滑石粉", "kg", "包", 15},
    {"石膏粉", "kg", "包", 15},
    {"熟胶粉", "kg", "包", 0.35},
    {"砂皮", "张", "包", 10},
    {"白水泥", "kg", "包", 50},
    {"电线切件", "米", "卷", 5},
    {"电线切件", "根", "null", kUntouched},
    {"网络线", "米", "卷", 100},
    {"网络线", "根", "null", kUntouched},
    {"美固钉", "个", "袋", 45},
    {"麻花钉", "个", "包", 0.4},
    {"细木工板", "张", "null", kUntouched},
    {"细木工板", "个", "null", kUntouched},
    {"细木工板", "根", "null", kUntouched},
    {"细木工板", "只", "null", kUntouched},
    {"细木工板", "平方米", "张", 3.36},
    {"防腐木油（刷两遍）", "升", "桶", 2.5},
    {"瓜子片", "kg", "包", 17},
    {"粘结剂", "kg", "包", 25},
    {"填缝剂", "kg", "包", 25},
    {"防水涂料", "kg", "桶", 15},
    {"网格带", "米", "卷", 50},
    {"背胶", "kg", "桶", 20},
    {"清底漆", "升", "桶", 5},
    {"清面漆", "升", "桶", 5},
    {"白底漆", "升", "桶", 5},
    {"白面漆", "升", "桶", 5},
    {"防火涂料", "kg", "桶", 20},
    {"PPR水管", "米", "根", 3},
    {"PVC排水管材", "米", "根", 4},
    {"基膜", "升", "桶", 10},
    {"白胶", "kg", "桶", 3.8},
    {"膨胀螺栓", "个", "null", kUntouched},
    // Order: the cut-piece rule comes before the plain wire rule, in both of its units.
    {"线条切件", "米", "卷", 5},
    {"线条切件", "根", "null", kUntouched},
    // "踢脚线" holds "线" and no "管": a roll of 100 metres, never the board or pipe rules.
    {"踢脚线", "米", "卷", 100},
    // "PVC线管" passes the wire rules (it holds "管") and takes the conduit rule, unless it is
    // already counted in that rule's 根.
    {"PVC线管", "米", "根", 3.03},
    {"PVC线管", "根", "null", kUntouched},
    {"石膏板", "张", "null", kUntouched},
    {"石膏板", "平方米", "张", 3.36},
    // Whole names: "水泥砂浆" is not "水泥".
    {"水泥砂浆", "kg", "null", kUntouched},
    // "不锈钢干壁钉" is its own row, not "干壁钉" (a whole-name rule).
    {"不锈钢干壁钉", "个", "盒", 300},
    // Counted in a pack already, or in the rule's own pack: never packed again.
    {"水泥", "袋", "null", kUntouched},
    {"白水泥", "包", "null", kUntouched},
    {"乳胶漆（面漆）", "桶", "null", kUntouched},
    {"801胶水", "桶", "null", kUntouched},
    {"铁钉", "盒", "null", kUntouched},
    {"砂皮", "包", "null", kUntouched},
    {"铜芯电线", "卷", "null", kUntouched},
    {"美固钉", "袋", "null", kUntouched},
    {"PPR水管", "根", "null", kUntouched},
};

TEST(AuxPackUnits, EachRuleAndTheOrderOfTheTable) {
    for (const PackCase& c : kRuleCases) {
        double factor = kUntouched;
        const QString pack = LookupPackUnit(QString::fromUtf8(c.name), QString::fromUtf8(c.unit), factor);
        EXPECT_EQ(pack, QString::fromUtf8(c.pack)) << c.name << " in " << c.unit;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.name << " in " << c.unit;
    }
}

MaterialLine Material(const char* name, const char* unit, const char* packUnit, double packSize) {
    MaterialLine m;
    m.name = QString::fromUtf8(name);
    m.unit = QString::fromUtf8(unit);
    m.pack_unit = QString::fromUtf8(packUnit);
    m.pack_num = packSize;
    return m;
}

TEST(AuxPackUnits, AGivenPackUnitWinsOnlyWithAUsableSize) {
    struct Case {
        MaterialLine material;
        const char* unit;
        double factor;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // A given pack skips the table, even for a name the table knows.
        {Material("水泥", "kg", "袋", 40), "袋", 40},
        {Material("膨胀螺栓", "个", "盒", 12.5), "盒", 12.5},
        // Sizes 0, -1 and not-a-number are no pack: the table decides, else the own unit.
        {Material("水泥", "kg", "袋", 0), "包", 50},
        {Material("水泥", "kg", "袋", -1), "包", 50},
        {Material("膨胀螺栓", "个", "盒", 0), "个", 1},
        {Material("膨胀螺栓", "个", "盒", -1), "个", 1},
        {Material("膨胀螺栓", "个", "盒", nan), "个", 1},
        {Material("膨胀螺栓", "个", "", 12), "个", 1},
    };
    for (const Case& c : cases) {
        const AuxPack pack = AuxPackOf(c.material);
        EXPECT_EQ(pack.unit, QString::fromUtf8(c.unit)) << c.material.name.toStdString() << " " << c.material.pack_num;
        EXPECT_DOUBLE_EQ(pack.factor, c.factor) << c.material.name.toStdString() << " " << c.material.pack_num;
    }
    // Nothing divides by a zero size: the quantity stays finite.
    MaterialLine zero = Material("膨胀螺栓", "个", "盒", 0);
    zero.num = 7;
    EXPECT_DOUBLE_EQ(ComputeAuxRow(zero).quantity, 7);
}

// How many of their own unit the shipped auxiliary materials priced by measure are sold in: a
// tub of grout, a bucket of coating, a length of conduit. Every other shipped material is bought
// in its own unit (a 袋 of cement or sand, a 卷 of tape, a 张 of board, wire by the metre).
const std::map<QString, double> kShopPacks = {{"填缝剂", 25}, {"防水涂料", 15}, {"PVC电线管", 3.03}};

// Every auxiliary material of every shipped library as the list prices it for an item of 20
// units: its line never costs more a unit than one pack of what is bought, and its quantity covers
// what the item uses.
TEST(AuxPackUnits, NoShippedMaterialIsPricedAboveOnePackOfWhatIsBought) {
    const QDir data(QCoreApplication::applicationDirPath());
    const QStringList libraries = data.entryList({QStringLiteral("Tarvello*.xml")}, QDir::Files);
    ASSERT_FALSE(libraries.isEmpty()) << "build the pellinvale_shipped_data target";
    for (const QString& file : libraries) {
        QFile bytes(data.filePath(file));
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly)) << file.toStdString();
        TemplateLibrary library;
        ASSERT_TRUE(ParseTemplateText(DecodeTextBytes(bytes.readAll()), RoomTypeNamesInCodeOrder(), library));
        ASSERT_FALSE(library.items.isEmpty()) << file.toStdString();
        for (const LibraryItem& item : library.items) {
            for (const MaterialLine& material : item.auxiliaryMaterials) {
                MaterialLine line = material;
                line.num = material.num * 20;
                line.itemLoss = item.loss;
                line.itemProfit = 0;
                const AuxRowFigures row = ComputeAuxRow(line);
                const auto shop = kShopPacks.find(material.name);
                const double pack = shop == kShopPacks.end() ? 1 : shop->second;
                const std::string what = file.toStdString() + " " + item.name.toStdString() + " " +
                                         material.name.toStdString() + " in " + material.unit.toStdString();
                EXPECT_LE(row.unitPrice, material.price * pack * (1 + 1e-6))
                    << what << " listed in " << row.pack.unit.toStdString();
                EXPECT_GE(row.quantity * row.pack.factor, line.num * (1 + item.loss) * (1 - 1e-6)) << what;
            }
        }
    }
}

}  // namespace
