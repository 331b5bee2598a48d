#pragma once

// Quota-library items for the benchmarks: shaped like the shipped templates' items or heavier.

#include <span>

#include "core/CAppData.h"
#include "core/Records.h"

namespace bench_library {

// Item shapes: like the shipped templates (two amount lines, two materials; about 1.2 kB of
// text per item) and a heavy one (four lines, four materials; about 2 kB).
struct Shape {
    int lines;
    int materials;
};
constexpr Shape kShapes[] = {{2, 2}, {4, 4}};

inline LibraryItem SampleItem(int index, Shape shape) {
    LibraryItem item;
    item.projectName = QStringLiteral("工程类%1").arg(index / 40);
    item.kind = QStringLiteral("工种%1").arg(index / 40);
    item.name = QStringLiteral("施工项目%1").arg(index);
    item.desc = QStringLiteral("1:3水泥砂浆找平，厚度30mm以内，平整度每2m误差不大于3mm，阴阳角顺直。");
    const int serials[] = {0, 4, 1, 7};
    for (int serial : std::span(serials, static_cast<size_t>(shape.lines))) {
        QuantityFormula line;
        line.serial = static_cast<double>(serial);
        line.bDefault = serial == 0 ? 0 : 1;
        line.RoomName = RoomTypeName(serial);
        line.Area = 1;
        line.perimeter = 0.3;
        line.constant = static_cast<double>(index % 7) * 0.5;
        item.amountSlots[static_cast<size_t>(AmountSlotOfRoomType(serial))] =
            static_cast<int>(item.amounts.size());
        item.amounts.append(line);
    }
    item.currentAmount = item.amounts[0];
    item.unit = QStringLiteral("㎡");
    item.loss = 0.05;
    item.main = 125.5;
    item.profit = 0.08;
    item.auxiliary = 23.75;
    item.auxprofit = 0.15;
    item.laborcost = 45;
    item.laborprofit = 0.2;
    for (int m = 0; m < shape.materials; ++m) {
        MaterialLine material;
        material.serial = QStringLiteral("M%1").arg(m);
        material.name = QStringLiteral("材料%1").arg(index * 4 + m);
        const bool main = m == shape.materials - 1;
        material.classify = main ? QStringLiteral("主材") : QStringLiteral("泥工");
        material.model = QStringLiteral("P.O 42.5");
        material.unit = QStringLiteral("袋");
        material.price = 28.5 + static_cast<double>(m);
        material.num = 0.35;
        material.brand = QStringLiteral("海峰");
        material.desc = QStringLiteral("50kg/袋");
        (main ? item.mainMaterials : item.auxiliaryMaterials).append(material);
    }
    return item;
}

}  // namespace bench_library
