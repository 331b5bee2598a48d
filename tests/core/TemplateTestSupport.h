/*
 * Gives tests whole-file reads and writes as raw bytes, and builds library items in memory from
 * short calls. The small builders fill the common fields and leave the rest as the record types
 * set them, so a test sets just what it cares about. GoldenLibrary puts them together into a fixed
 * list in which each item's slots point into that item's own amount lines. Item order and exact
 * values count there, because the written form is compared with stored files.
 */
#pragma once

// Shared helpers of the template and web tests: fixture paths, file bytes, and the small library
// whose written form is kept as golden bytes in tests/fixtures/template/.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Records.h"

// PELLINVALE_FIXTURES must be a string literal set by the build, since it is joined to "/" at
// compile time.
inline QString FixturePath(const QString& name) { return QStringLiteral(PELLINVALE_FIXTURES "/") + name; }

// A file that cannot be opened and an empty file both come back as an empty array, so a caller
// that needs the difference must check for itself.
inline QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates an existing file, so the old content is gone even if the write
// then falls short. A short or failed write gives false.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QStringList DefaultRoomNames() { return RoomTypeNamesInCodeOrder(); }

inline QuantityFormula AmountLine(double serial, double bDefault, const QString& roomName) {
    QuantityFormula line;
    line.serial = serial;
    line.bDefault = bDefault;
    line.RoomName = roomName;
    return line;
}

inline MaterialLine Material(const QString& serial, const QString& name, const QString& classify,
                             const QString& model, const QString& unit, double price, double num,
                             const QString& brand, const QString& desc, int bSelect) {
    MaterialLine m;
    m.serial = serial;
    m.name = name;
    m.classify = classify;
    m.model = model;
    m.unit = unit;
    m.price = price;
    m.num = num;
    m.brand = brand;
    m.desc = desc;
    m.bSelect = bSelect;
    return m;
}

inline LibraryItem Item(const QString& projectName, const QString& kind, const QString& name,
                        const QString& desc) {
    LibraryItem item;
    item.projectName = projectName;
    item.kind = kind;
    item.name = name;
    item.desc = desc;
    return item;
}

// Three runs of categories (A, B, A), values that need escaping, numbers finer than the layout's
// decimals and a material that is not selected. Its written form is golden_file.xml / golden_block.txt.
inline QList<LibraryItem> GoldenLibrary() {
    LibraryItem wall = Item("拆除工程", "拆除", "拆除墙体", "人工拆除 & 清运，<含>装袋");
    QuantityFormula floor = AmountLine(0, 0, "");
    floor.Area = 1;
    QuantityFormula bath = AmountLine(4, 1, "卫生间");
    bath.LaterArea = 1.25;
    bath.DoorWidth = -1;
    bath.constant = 2.5;
    wall.amounts = {floor, bath};
    // Slots hold positions in amounts, not serial numbers: slot 0 points to floor at position 0,
    // and the bathroom slot points to bath at position 1 although its serial is 4. Reordering
    // amounts means changing these too.
    wall.amountSlots[0] = 0;
    wall.amountSlots[static_cast<size_t>(AmountSlotOfRoomType(ROOM_TYPE_BATHROOM))] = 1;
    wall.currentAmount = floor;
    wall.unit = "㎡";
    wall.loss = 0.05;
    wall.main = 12.5;
    wall.profit = 0.1;
    wall.auxiliary = 3.25;
    wall.auxprofit = 0.15;
    wall.laborcost = 45;
    wall.laborprofit = 0.2;
    wall.auxiliaryMaterials = {Material("M1", "水泥", "泥工", "P.O 42.5", "袋", 28, 0.35, "海峰", "50kg", 1)};
    wall.mainMaterials = {
        Material("M2", "抛釉地砖", "主材", "800×800", "㎡", 125.5, 1, "", "一级 \"A\" 'B'", 0)};

    LibraryItem coating = Item("拆除工程", "拆除", "铲除涂层", "");
    QuantityFormula second = AmountLine(7, 1, "次卧");
    second.perimeter = 1;
    second.DoorWidth = -1;
    second.height = 2.8;
    second.DoorCount = 0.125;
    coating.amounts = {second};
    // Position 0 in this item's own list, whose serial is 7. Slot 0 is left unset here, so the
    // item has a room line without a general one.
    coating.amountSlots[static_cast<size_t>(AmountSlotOfRoomType(ROOM_TYPE_SECOND_BEDROOM))] = 0;
    coating.unit = "m";
    coating.loss = 0.125;
    coating.auxiliary = 1.0005;
    coating.laborcost = 9.99951;

    // An item with no amount lines, materials or unit, which covers the empty case. Its project
    // name starts with two spaces.
    LibraryItem wiring = Item("  水电工程", "水电", "布线 <强电>", "");

    LibraryItem ceiling = Item("拆除工程", "拆除", "拆除吊顶", "");
    ceiling.unit = "㎡";
    ceiling.laborcost = 18;
    ceiling.laborprofit = 0.15;
    // The order makes the runs: ceiling has the same project as wall and coating, but wiring
    // stands between them, so it starts a third run. Sorting or grouping the list would change the
    // golden bytes.
    return {wall, coating, wiring, ceiling};
}
