/*
 * Builds project and room-list texts from the shipped template and a seeded random sequence. A
 * project passes through three stages: the template is parsed once into a shared library, rows are
 * drawn from it room by room, and the rows are joined with header fields and settings into the
 * file text. Numbers are rounded to the decimals the file keeps while the rows are built, so that
 * rows read back from the file can be compared with the generated ones. The order of the draws is
 * part of the result: one draw more or less changes what follows it for the same seed.
 */
#include "tests/support/SampleProject.h"

#include <QDir>
#include <QMap>
#include <random>

#include "app/ProjectFile.h"
#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"
#include "core/TemplateFormat.h"
#include "core/XmlAttr.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "table/ProjectBody.h"
#include "table/TableRowList.h"

namespace {

const QStringList kRoomNames = {"主卧", "次卧", "客厅", "厨房",  "卫生间",
                                "阳台", "书房", "餐厅", "主卧2", "儿童房"};

}  // namespace

// Returns the first candidate that exists. When none does, it still returns the source-tree path,
// so the result may name a missing file and the caller has to cope with a failed read.
QString ShippedTemplatePath() {
    const QStringList candidates = {JoinPath(ProgramFolder(), "Tarvello9.xml"),
                                    JoinPath(ProgramFolder(), "../bin/Tarvello9.xml"),
                                    QStringLiteral(PELLINVALE_SOURCE_DIR "/res/data/Tarvello9.xml")};
    for (const QString& path : candidates)
        if (FileExists(path)) return path;
    return candidates.back();
}

namespace {

// A value as the file gives it back: what "%0.<decimals>f" writes and the reader parses.
double Stored(double value, int decimals) { return ParseNumber(FormatFixed(value, decimals)); }
// A rate as the file gives it back: written as a percentage, read back divided by 100.
double StoredRate(double rate) {
    // Two decimals of a percentage leave four of the rate: 0.12346 is written as "12.35%" and
    // comes back as 0.1235.
    const QString attr =
        QStringLiteral("r=\"") + FormatFixed(static_cast<double>(rate * 100), 2) + QStringLiteral("%\"");
    return GetXmlAttrNumber(attr, u"r=");
}

// The C++ standard fixes the output of mt19937 for a seed but leaves the algorithm of its
// distributions to each library, hence the plain remainder. A range of zero or less gives 0 and
// uses up no draw.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // 0 .. n-1, the same on every platform.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_engine() % static_cast<unsigned>(n)); }

private:
    std::mt19937 m_engine;
};

// The index alone decides the name and the measuring mode; the sizes, the doors and the windows
// come from the dice.
RoomGeometry MakeRoom(Dice& dice, int index) {
    RoomGeometry room;
    room.name = kRoomNames[index % kRoomNames.size()];
    // The second round of names gets 1, the third 2: index 10 becomes 主卧1.
    if (index >= kRoomNames.size()) room.name += QString::number(index / kRoomNames.size());
    room.checkType = index % 3;
    room.height = Stored(2.6 + dice.Below(40) / 100.0, 2);
    // Mode 0 keeps an area and a perimeter in the length and width fields, so code reading them
    // must look at checkType first. The area runs from 6.00 to 35.99, the perimeter from 10.00 to
    // 24.99.
    if (room.checkType == 0) {
        room.length = Stored(6 + dice.Below(3000) / 100.0, 2);  // area
        room.width = Stored(10 + dice.Below(1500) / 100.0, 2);  // perimeter
    } else {
        room.length = Stored(2 + dice.Below(500) / 100.0, 2);
        room.width = Stored(1.5 + dice.Below(400) / 100.0, 2);
    }
    const int doors = 1 + dice.Below(2);
    for (int d = 0; d < doors; ++d)
        room.doors.push_back(
            OpeningOfSize(Stored(0.8 + dice.Below(20) / 100.0, 2), 2.0, QStringLiteral("门%1").arg(d + 1)));
    const int windows = dice.Below(3);
    for (int w = 0; w < windows; ++w)
        room.windows.push_back(OpeningOfSize(Stored(1.2 + dice.Below(100) / 100.0, 2),
                                             Stored(1.2 + dice.Below(40) / 100.0, 2),
                                             QStringLiteral("窗%1").arg(w + 1)));
    // Measured last, when the sizes and all openings are in place.
    MeasureRoom(room);
    return room;
}

// Materials as the file gives them back.
void StoreMaterials(QList<MaterialLine>& lines) {
    for (MaterialLine& m : lines) {
        m.price = Stored(m.price, 6);
        m.num = Stored(m.num, 6);
        m.pack_num = Stored(m.pack_num, 6);
        m.itemProfit = 0;
        m.itemLoss = 0;
        m.goods_id.clear();
        m.goods_id_type.clear();
        m.bSelect = 1;
    }
}

// The library must hold at least one item, because an empty list would still be indexed at 0;
// SampleProjectRows checks this before calling. The copy drops the amount lines and ids of its
// source and gets a quantity of its own.
ConstructionItem MakeItem(Dice& dice, const SampleLibrary& library, const QString& profitRate) {
    const LibraryItem& source = library.items[dice.Below(static_cast<int>(library.items.size()))];
    ConstructionItem item = source;
    item.amounts.clear();
    item.currentAmount = QuantityFormula();
    item.amountSlots.fill(kNoAmountLine);
    item.projectId.clear();
    item.constructionId.clear();
    // Between 0.001 and 40.000, so a quantity is never zero.
    item.num = Stored((1 + dice.Below(40000)) / 1000.0, 3);
    // The coin is tossed only when a rate is given. Setting profitRate therefore shifts the later
    // draws, and two projects with the same seed, one with a rate and one without, differ in more
    // than their rates.
    if (!profitRate.isEmpty() && dice.Below(2) == 0) {
        const double rate = ParseNumber(profitRate) / 100.0;
        item.profit = item.auxprofit = item.laborprofit = rate;
    }
    // After the override, so that the overriding rate is rounded as the file rounds it too.
    for (double* rate : {&item.loss, &item.profit, &item.auxprofit, &item.laborprofit})
        *rate = StoredRate(*rate);
    for (double* price : {&item.main, &item.auxiliary, &item.laborcost}) *price = Stored(*price, 3);
    StoreMaterials(item.auxiliaryMaterials);
    StoreMaterials(item.mainMaterials);
    return item;
}

}  // namespace

const SampleLibrary& ShippedSampleLibrary() {
    // Parsed on the first call and kept for the life of the process. If the template can't be read
    // or parsed, the library stays empty, and projects then consist of rooms without items.
    static const SampleLibrary library = [] {
        SampleLibrary lib;
        QString text;
        ReadTextFile(ShippedTemplatePath(), text);
        TemplateLibrary parsed;
        if (ParseTemplateText(text, RoomTypeNamesInCodeOrder(), parsed)) {
            lib.items = parsed.items;
            lib.roomNames = parsed.roomNames;
        }
        return lib;
    }();
    return library;
}

QList<TableRow> SampleProjectRows(const SampleProjectOptions& options) {
    const SampleLibrary& library = ShippedSampleLibrary();
    Dice dice(options.seed);
    const int totalRows = std::max(1, options.rows);
    // The default rounds up: 100 rows give 107 / 8 = 13 rooms, leaving 87 for items. The clamp
    // keeps at least one room and never more rooms than rows.
    const int rooms = std::clamp(options.rooms > 0 ? options.rooms : (totalRows + 7) / 8, 1, totalRows);
    QList<TableRow> rows;
    rows.reserve(totalRows);
    int itemsLeft = totalRows - rooms;
    for (int r = 0; r < rooms; ++r) {
        TableRow room;
        room.kind = QStringLiteral("room");
        room.room = MakeRoom(dice, r);
        rows.push_back(room);
        // Dividing what is left by the rooms left spreads the remainder: 87 items over 13 rooms
        // give four rooms of 6, then nine of 7. The last room takes the rest, so the total comes
        // out exact.
        const int count = r == rooms - 1 ? itemsLeft : itemsLeft / (rooms - r);
        itemsLeft -= count;
        // A room's rows stand in runs of one trade, in the order the trades first appear.
        QList<QString> order;
        // QMap iterates in key order, so the order of first appearance has to be kept in the
        // separate list.
        QMap<QString, QList<ConstructionItem>> runs;
        for (int i = 0; i < count && !library.items.isEmpty(); ++i) {
            ConstructionItem item = MakeItem(dice, library, options.profitRate);
            if (!runs.contains(item.kind)) order.push_back(item.kind);
            runs[item.kind].push_back(std::move(item));
        }
        for (const QString& kind : order) {
            for (const ConstructionItem& item : runs[kind]) {
                TableRow row;
                row.kind = QStringLiteral("construct");
                // Each item row carries a full copy of its room, as measured above.
                row.room = room.room;
                row.construction = item;
                row.ComputeMoney();
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

QString SampleProjectText(const SampleProjectOptions& options) {
    const SampleLibrary& library = ShippedSampleLibrary();
    TableRowList rows;
    for (TableRow& row : SampleProjectRows(options)) rows.push_back(std::move(row));
    ProjectBodySettings settings;
    // The box stays ticked only over a total above 0.
    settings.hardwareChecked = options.hardwareBox && rows.size() > 1;
    // The flag tells a rate that was set from one that wasn't; the text is "0" in the second case.
    settings.profitRateSet = !options.profitRate.isEmpty();
    settings.profitRate = settings.profitRateSet ? options.profitRate : QStringLiteral("0");
    settings.pageSize = QStringLiteral("A4");
    settings.pageOrientation = QStringLiteral("Vertical");
    settings.pageMarginLeft = settings.pageMarginRight = QStringLiteral("18");
    settings.pageMarginTop = settings.pageMarginBottom = QStringLiteral("19");
    QString body;
    AppendProjectBody(body, rows, settings);
    QStringList head(kProjectHeaderFieldCount);
    head[0] = options.projectName;
    head[1] = QStringLiteral("滨江路18号");
    head[2] = QStringLiteral("王先生");
    head[kHeaderDesigner] = options.designer;
    head[kHeaderCostClerk] = options.costClerk;
    // Without the block, the text passed on is empty, as for a file that never had one.
    const QString block = options.templateBlock ? WriteTemplateText(library.items, library.roomNames,
                                                                    TemplateLayout::ProjectBlock)
                                                : QString();
    return ProjectFileText(options.templateIndex, head, body, block);
}

bool WriteSampleProject(const QString& path, const SampleProjectOptions& options) {
    return WriteTextFile(path, SampleProjectText(options));
}

// Names repeat after seven rooms without a number, so a longer list holds duplicates.
QString SampleRoomListText(int rooms, unsigned seed) {
    Dice dice(seed);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rooms>\n");
    const QStringList names = {"主卧", "次卧", "厅", "厨房", "卫生间", "阳台", "书房"};
    for (int r = 0; r < rooms; ++r) {
        const QString name = names[r % names.size()];
        const QString area = FormatFixed(6 + dice.Below(3000) / 100.0, 2);
        const QString perimeter = FormatFixed(10 + dice.Below(1500) / 100.0, 2);
        // Rooms 3, 7, 11 and so on are self-closed and have no openings. Their sizes are drawn
        // before this test, so they use up draws like the others. Of the rest, even rooms get a
        // door and a window, and odd ones only a door.
        if (r % 4 == 3) {
            text += QStringLiteral("  <room name=\"%1\" area=\"%2\" perimeter=\"%3\"/>\n")
                        .arg(name, area, perimeter);
            continue;
        }
        text +=
            QStringLiteral("  <room name=\"%1\" area=\"%2\" perimeter=\"%3\">\n").arg(name, area, perimeter);
        text += QStringLiteral("    <door name=\"d\" width=\"0.90\" long=\"2.00\"/>\n");
        if (r % 2 == 0) text += QStringLiteral("    <window name=\"w\" width=\"1.50\" long=\"1.20\"/>\n");
        text += QStringLiteral("  </room>\n");
    }
    text += QStringLiteral("</rooms>\n");
    return text;
}
