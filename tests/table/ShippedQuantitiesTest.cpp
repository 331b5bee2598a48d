// The quantities of the shipped libraries in double precision against the single-precision
// arithmetic of earlier versions: wherever a list rounds a quantity up to whole units, and wherever
// a quantity comes out whole, both give the same number, so no budget gains or loses a pack.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <string>
#include <vector>

#include "core/TemplateFormat.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "table/QuantityEngine.h"

namespace {

// Rooms as an estimator measures them, in centimetres, with and without openings.
struct Measures {
    float length, width, height;
    int doors;
    bool window;
};
constexpr Measures kRooms[] = {{4.2f, 3.6f, 2.75f, 1, true},
                               {2.4f, 1.8f, 2.6f, 1, false},
                               {5.65f, 4.35f, 2.8f, 2, true},
                               {3.33f, 2.17f, 2.65f, 0, false},
                               {6.1f, 3.05f, 2.9f, 1, true}};

// The room of earlier versions: every measure derived in single precision.
struct SingleRoom {
    float length, width, height, area, perimeter, wallArea;
    std::vector<float> doorWidth, doorArea, doorPerimeter, windowArea, windowPerimeter;
};

SingleRoom SingleOf(const Measures& m) {
    SingleRoom r{m.length, m.width, m.height, 0, 0, 0, {}, {}, {}, {}, {}};
    r.area = m.length * m.width;
    r.perimeter = 2 * (m.length + m.width);
    r.wallArea = m.height * r.perimeter;
    for (int i = 0; i < m.doors; ++i) {
        r.doorWidth.push_back(0.9f);
        r.doorArea.push_back(0.9f * 2.1f);
        r.doorPerimeter.push_back(2 * (0.9f + 2.1f));
    }
    if (m.window) {
        r.windowArea.push_back(1.5f * 1.2f);
        r.windowPerimeter.push_back(2 * (1.5f + 1.2f));
    }
    return r;
}

RoomGeometry DoubleOf(const Measures& m) {
    RoomGeometry room;
    room.checkType = 1;
    room.length = ParseNumber(FormatFixed(m.length, 2));
    room.width = ParseNumber(FormatFixed(m.width, 2));
    room.height = ParseNumber(FormatFixed(m.height, 2));
    MeasureRoom(room);
    for (int i = 0; i < m.doors; ++i) room.doors.append(OpeningOfSize(0.9, 2.1));
    if (m.window) room.windows.append(OpeningOfSize(1.5, 1.2));
    return room;
}

float Sum(const std::vector<float>& values) {
    float sum = 0;
    for (float v : values) sum += v;
    return sum;
}

// The formula as earlier versions evaluated it: each step rounded to single precision.
float SingleQuantity(const SingleRoom& r, const QuantityFormula& f) {
    const float terms[][2] = {{float(f.Area), r.area},
                              {float(f.LaterArea), r.wallArea},
                              {float(f.WindowArea), Sum(r.windowArea)},
                              {float(f.DoorArea), Sum(r.doorArea)},
                              {float(f.perimeter), r.perimeter},
                              {float(f.WindowPerimeter), Sum(r.windowPerimeter)},
                              {float(f.DoorPerimeter), Sum(r.doorPerimeter)},
                              {float(f.length), r.length},
                              {float(f.width), r.width},
                              {float(f.DoorWidth), Sum(r.doorWidth)},
                              {float(f.height), r.height},
                              {float(f.DoorCount), float(r.doorWidth.size())}};
    float q = 0;
    for (const auto& t : terms) q += t[0] * t[1];
    return q + float(f.constant);
}

// Whole units as the lists count them: to 3 decimals first, then up.
double RoundedUp(double quantity) { return std::ceil(std::round(quantity * 1000) / 1000); }

TEST(ShippedQuantities, RoundedUpAndWholeQuantitiesAreThoseOfSinglePrecision) {
    int compared = 0;
    for (int file : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        const QString path =
            JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("Tarvello%1.xml").arg(file));
        QString text;
        ASSERT_TRUE(ReadTextFile(path, text)) << path.toStdString();
        TemplateLibrary library;
        ASSERT_TRUE(ParseTemplateText(text, RoomTypeNamesInCodeOrder(), library)) << file;
        for (const LibraryItem& item : library.items) {
            for (const QuantityFormula& line : item.amounts) {
                for (const Measures& m : kRooms) {
                    const float single = SingleQuantity(SingleOf(m), line);
                    const double quantity = QuantityFromFormula(DoubleOf(m), line);
                    SCOPED_TRACE(item.name.toStdString() + " in Tarvello" + std::to_string(file));
                    // Whole numbers of work (doors, pieces) stay whole and the same.
                    if (single == std::floor(single)) {
                        EXPECT_EQ(quantity, single);
                    }
                    EXPECT_EQ(RoundedUp(quantity), RoundedUp(single));
                    // Each material's usage with the item's loss, as the lists round it up.
                    for (const QList<MaterialLine>* lines : {&item.auxiliaryMaterials, &item.mainMaterials}) {
                        for (const MaterialLine& mat : *lines) {
                            const float singleUsage = (1.0f + float(item.loss)) * (float(mat.num) * single);
                            const double usage = (1.0 + item.loss) * (mat.num * quantity);
                            EXPECT_EQ(RoundedUp(usage), RoundedUp(singleUsage)) << mat.name.toStdString();
                        }
                    }
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
