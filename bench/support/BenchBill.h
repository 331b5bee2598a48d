#pragma once

// A budget shown as the bill-list page shows it: the table page and the bill-list page connected
// inside a main window of 1200 x 800, with rooms of 20 rows (a room row and 19 wall items of two
// trades) until the budget holds the rows asked for.

#include <QCheckBox>
#include <QWidget>
#include <memory>

#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"

namespace bench_bill {

constexpr int kItemsPerRoom = 19;  // with its room row, 20 budget rows per room

inline LibraryItem WallItem(int k) {
    LibraryItem item;
    item.kind = k % 2 ? QStringLiteral("油漆") : QStringLiteral("泥工");
    item.projectName = k % 2 ? QStringLiteral("油漆工程") : QStringLiteral("泥瓦工程");
    item.name = QStringLiteral("墙面处理%1").arg(k);
    item.desc = QStringLiteral("基层清理，批刮腻子两遍，打磨平整，阴阳角顺直，表面无裂纹");
    item.unit = QStringLiteral("平方米");
    item.main = 12.0 + static_cast<double>(k % 9);
    item.auxiliary = 4.0;
    item.laborcost = 18.0;
    item.profit = 0.1;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    return item;
}

struct ShownBill {
    CAppData data;
    QWidget main;
    std::unique_ptr<CTableDlg> table = std::make_unique<CTableDlg>(nullptr, data);
    CDetailListDlg* list = new CDetailListDlg(&main, data);

    explicit ShownBill(int rows) {
        main.resize(1200, 800);
        list->ConnectBudgetTable(*table);
        data.m_gridReady = 1;
        table->HardwareCheck()->click();
        for (int room = 0; table->RowCount() < rows; ++room) {
            table->AddEditedRoom(MeasuredRoom(QStringLiteral("房间%1").arg(room), 4.0, 3.5, 2.8, 0));
            const int roomRow = table->RowCount() - 1 + BudgetTable::kFirstRow;
            for (int k = 0; k < kItemsPerRoom && table->RowCount() < rows; ++k) {
                table->m_currentItem = WallItem(k);
                table->AddItemRow(roomRow, 1);
            }
        }
        list->m_viewMode = LIST_VIEW_DETAIL_BILL;
    }
    const GridModel& Bill() const { return list->m_detailGrid->Model(); }
};

}  // namespace bench_bill
