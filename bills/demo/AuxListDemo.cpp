// The budget table page with three rooms filled from the shipped default library, and the
// auxiliary-material list built from it, to look at by hand or to save as pictures:
//   AuxListDemo                               opens the page and the list in a second window
//   AuxListDemo --shot page.png list.png [end.png]   saves them instead (end.png: the list's end)
#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include "bills/AuxMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/RoomInput.h"

namespace {

constexpr int kClientWidth = 1205;
constexpr int kClientHeight = 800;
// The list's grid in the list view: the client area less the item pane and the toolbar.
constexpr int kListWidth = kClientWidth - 213;
constexpr int kListHeight = kClientHeight - 172;

// A room with the default items of its type, as a new user adds it with "add defaults" ticked.
void AddRoomWithDefaults(CTableDlg& page, const RoomGeometry& room, int slot) {
    page.AddEditedRoom(room);
    const int roomRow = page.RowCount() - 1 + BudgetTable::kFirstRow;
    for (const LibraryItem& item : g_appData.m_roomTypeItems[static_cast<size_t>(slot)]) {
        page.m_currentItem = item;
        page.AddItemRow(roomRow, 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir labels;
    g_appData.m_programDir = QCoreApplication::applicationDirPath();
    g_appData.m_resDir = labels.path();
    g_appData.m_projectName = QStringLiteral("新工程");
    g_appData.LoadTemplate(JoinPath(g_appData.m_programDir, QStringLiteral("Tarvello9.xml")));

    QWidget window;
    window.resize(kClientWidth, kClientHeight);
    auto* page = new CTableDlg(&window);
    CGrid1 bill;
    LayoutDetailBillGrid(bill);
    page->m_detailGrid = &bill;
    g_appData.m_gridReady = 1;
    page->ShowInMainWindow(0, 0, kClientWidth, kClientHeight);
    // As at start-up: the main window ticks the box of the empty table once.
    page->HardwareCheck()->click();

    // Room-type lists are in display order: 主卧 first, 客厅 third, 卫生间 fifth.
    AddRoomWithDefaults(*page, MeasuredRoom(QStringLiteral("主卧"), 4.2f, 3.6f, 2.8f, ROOM_TYPE_MASTER_BEDROOM), 0);
    AddRoomWithDefaults(*page, MeasuredRoom(QStringLiteral("客厅"), 5.4f, 4.2f, 2.8f, ROOM_TYPE_LIVING_ROOM), 2);
    AddRoomWithDefaults(*page, MeasuredRoom(QStringLiteral("卫生间"), 2.4f, 1.8f, 2.8f, ROOM_TYPE_BATHROOM), 4);
    page->m_grid->SetCurrentCell(BudgetTable::kFirstRow, 1);

    CGrid1 grid;
    AuxMaterialList list(grid);
    list.InitAuxGrid();
    grid.resize(kListWidth, kListHeight);
    list.BuildAuxMaterialList(*page);

    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 2 < args.size()) {
        window.show();
        grid.show();
        QApplication::processEvents();
        bool saved = page->grab().save(args[shot + 1]);
        if (shot + 3 < args.size()) {
            grid.EnsureVisible(grid.GetRows() - 1, 1);
            QApplication::processEvents();
            saved = grid.grab().save(args[shot + 3]) && saved;
        }
        grid.EnsureVisible(0, 1);
        QApplication::processEvents();
        return saved && grid.grab().save(args[shot + 2]) ? 0 : 1;
    }
    window.show();
    grid.show();
    return app.exec();
}
