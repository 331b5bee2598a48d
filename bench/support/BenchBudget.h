#pragma once

// A budget built as the benchmarks of the table page need it: a table page and a detailed bill,
// neither shown, with rooms and items of six trades that go round the rooms.

#include <QCheckBox>
#include <memory>
#include <vector>

#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/RoomInput.h"

namespace bench_budget {

constexpr int kRooms = 30;

const char* const kTrades[][2] = {{"水电", "水电工程"}, {"泥工", "泥瓦工程"}, {"木工", "木作工程"},
                                  {"油漆", "油漆工程"}, {"安装", "安装工程"}, {"杂项", "其他工程"}};

// Item k: trade k mod 6, one of 40 names; items k and k + 120 are the same library item.
inline LibraryItem BenchItem(int k) {
    LibraryItem item;
    const auto& trade = kTrades[k % 6];
    item.kind = QString::fromUtf8(trade[0]);
    item.projectName = QString::fromUtf8(trade[1]);
    item.name = QStringLiteral("施工项目%1").arg(k % 40);
    item.desc = QStringLiteral("材料与工艺说明，按规范施工，含辅材及人工费用 %1").arg(k % 17);
    item.unit = QStringLiteral("平方米");
    item.main = 10.0 + static_cast<double>(k % 50);
    item.profit = 0.1;
    item.auxiliary = 3.5;
    item.auxprofit = 0.05;
    item.laborcost = 20.0 + static_cast<double>(k % 13);
    item.laborprofit = 0.1;
    item.loss = 0.03;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    return item;
}

// A table page and a detailed bill, neither shown.
struct Budget {
    CAppData data;
    std::unique_ptr<CGrid1> detail = std::make_unique<CGrid1>();
    std::unique_ptr<CTableDlg> page = std::make_unique<CTableDlg>(nullptr, data);

    Budget() {
        LayoutDetailBillGrid(*detail);
        page->m_detailGrid = detail.get();
        data.m_gridReady = 1;
        page->HardwareCheck()->click();
    }

    void AddRooms() {
        for (int i = 0; i < kRooms; ++i) {
            page->AddEditedRoom(MeasuredRoom(QStringLiteral("房间%1").arg(i), 3.0 + i % 4, 4.0, 2.8, 0));
        }
    }

    // Items go round the rooms, so most land in the middle of the table. Each room gets one trade,
    // or with `mixedTrades` all six in turn (runs of a sixth of the room).
    void AddItems(int count, bool mixedTrades = false) {
        std::vector<int> itemsIn(kRooms, 0);
        for (int k = 0; k < count; ++k) {
            page->m_currentItem = BenchItem(mixedTrades ? k / kRooms : k);
            const int room = k % kRooms;
            int index = room;  // the room row's index: rooms and the items of the rooms above
            for (int r = 0; r < room; ++r) index += itemsIn[static_cast<size_t>(r)];
            page->AddItemRow(index + BudgetTable::kFirstRow, 1);
            ++itemsIn[static_cast<size_t>(room)];
        }
    }
};

}  // namespace bench_budget
