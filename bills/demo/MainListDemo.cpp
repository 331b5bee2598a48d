// The main-material list of a budget filled from the shipped default library, and the material
// details pop-up beside a cell, filled as the table's hover tip fills it; to look at by hand or to
// save as pictures:
//   MainListDemo                                        opens the list and the pop-up
//   MainListDemo --shot list.png list-noloss.png popup.png   saves the list with the loss column
//                                                       shown and hidden, and the pop-up over the list
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "bills/CParticulars.h"
#include "bills/MainMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "table/BillHeaderCells.h"
#include "table/BudgetTable.h"
#include "table/RoomInput.h"

namespace {

constexpr int kGridWidth = 1205 - 213;
constexpr int kGridHeight = 800 - 172;
constexpr int kItemsPerRoom = 8;

void AddRoomWithDefaults(BudgetTable& table, const RoomGeometry& room, int slot) {
    table.AddEditedRoom(room);
    const int roomRow = table.RowCount() - 1 + BudgetTable::kFirstRow;
    const QList<LibraryItem>& defaults = g_appData.m_roomTypeItems[static_cast<size_t>(slot)];
    for (int i = 0; i < defaults.size() && i < kItemsPerRoom; ++i) {
        table.m_currentItem = defaults[i];
        table.AddItemRow(roomRow, 1);
    }
}

// The first budget row whose item has auxiliary materials, as the hover tip would find it.
const ConstructionItem* ItemWithAuxiliaries(const BudgetTable& table) {
    for (const TableRow& row : table.m_rows)
        if (row.kind == QStringLiteral("construct") && !row.construction.auxiliaryMaterials.isEmpty())
            return &row.construction;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir labels;
    g_appData.m_programDir = QCoreApplication::applicationDirPath();
    g_appData.m_resDir = labels.path();
    g_appData.LoadTemplate(JoinPath(g_appData.m_programDir, QStringLiteral("Tarvello9.xml")));

    BudgetTable table(g_appData);
    // Room-type lists are in display order: 主卧 first, 客厅 third, 厨房 fourth, 卫生间 fifth.
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("主卧"), 4.2, 3.6, 2.8, ROOM_TYPE_MASTER_BEDROOM),
                        0);
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("客厅"), 5.4, 4.2, 2.8, ROOM_TYPE_LIVING_ROOM), 2);
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("厨房"), 3.0, 2.4, 2.8, ROOM_TYPE_KITCHEN), 3);
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("卫生间"), 2.4, 1.8, 2.8, ROOM_TYPE_BATHROOM), 4);

    CGrid1 withLoss;
    CGrid1 withoutLoss;
    g_appData.m_showLoss = true;
    MainMaterialList list(withLoss, g_appData, nullptr);
    list.InitMainGrid();
    g_appData.m_showLoss = false;
    MainMaterialList listNoLoss(withoutLoss, g_appData, nullptr);
    listNoLoss.InitMainGrid();
    list.BuildMainMaterialList(table.m_rows);
    listNoLoss.BuildMainMaterialList(table.m_rows);
    // As the page leaves a list it shows: only the title and header rows can be edited.
    SetBillItemCellsLocked(withLoss, BillKind::MainList, true);
    SetBillItemCellsLocked(withoutLoss, BillKind::MainList, true);
    withLoss.resize(kGridWidth, kGridHeight);
    withoutLoss.resize(kGridWidth, kGridHeight);
    withoutLoss.setWindowTitle(QStringLiteral("主材清单 (无耗损列)"));

    CParticulars popup(&withLoss);
    const ConstructionItem* item = ItemWithAuxiliaries(table);
    const QList<MaterialLine> materials = item ? item->auxiliaryMaterials : QList<MaterialLine>{};
    const int cellRow = 7;
    const int cellCol = 2;

    withLoss.show();
    withoutLoss.show();
    QApplication::processEvents();
    const QRect cell = withLoss.CellRect(cellRow, cellCol);
    const QPoint beside = withLoss.viewport()->mapToGlobal(QPoint(cell.right() + 1, cell.top()));
    popup.ShowMaterials(materials, beside);
    QApplication::processEvents();

    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 3 < args.size()) {
        bool saved = withLoss.grab().save(args[shot + 1]);
        saved = withoutLoss.grab().save(args[shot + 2]) && saved;
        // The pop-up is a window of its own: drawn over the list where it stands.
        QPixmap composite = withLoss.grab();
        QPainter painter(&composite);
        painter.drawPixmap(withLoss.mapFromGlobal(beside), popup.grab());
        painter.end();
        saved = composite.save(args[shot + 3]) && saved;
        return saved ? 0 : 1;
    }
    return app.exec();
}
