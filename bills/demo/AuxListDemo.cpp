// The budget table page with three rooms filled from the shipped default library, and the
// bill-list page showing the auxiliary-material list built from it (view 1), to look at by hand
// or to save as pictures:
//   AuxListDemo                                       opens both
//   AuxListDemo --shot table.png list.png [end.png]   saves them instead (end.png: the list's end)
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include "bills/AuxMaterialList.h"
#include "bills/CDetailListDlg.h"
#include "grid/CGrid1.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"
#include "table/demo/DemoBudget.h"

namespace {

constexpr int kClientWidth = 1205;
constexpr int kClientHeight = 800;
constexpr int kAllItems = 1000;

bool Save(QWidget& widget, const QString& path) {
    QApplication::processEvents();
    return widget.grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dsLoadSkin(QStringLiteral("ControlSKin"));
    const QStringList args = app.arguments();
    QTemporaryDir labels;
    LoadDemoLibrary(labels.path());

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tableHost = new QWidget(&window);
    auto* listHost = new QWidget(&window);
    for (QWidget* host : {tableHost, listHost}) {
        host->setFixedSize(kClientWidth, kClientHeight);
        layout->addWidget(host);
    }

    auto* table = new CTableDlg(tableHost);
    auto* page = new CDetailListDlg(listHost);
    page->ConnectBudgetTable(*table);
    page->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };

    // The list as the page will own it: laid out at start-up, built when view 1 is shown,
    // its snapshot taken on the page's message.
    AuxMaterialList aux(*page->m_auxGrid);
    aux.InitAuxGrid();
    aux.m_page = page;
    page->m_buildList = [&](int view) {
        if (view == LIST_VIEW_AUX_MATERIALS) aux.BuildAuxMaterialList(*table);
    };
    page->m_takeAuxSnapshot = [&] { aux.TakeAuxSnapshot(); };

    g_appData.m_gridReady = 1;
    table->ShowInMainWindow(0, 0, kClientWidth, kClientHeight);
    // As at start-up: the main window ticks the box of the empty table once.
    table->HardwareCheck()->click();
    // A new user's first rooms, each with every default item of its type.
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("主卧"), 4.2f, 3.6f, 2.8f, ROOM_TYPE_MASTER_BEDROOM), 0,
                        kAllItems);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("客厅"), 5.4f, 4.2f, 2.8f, ROOM_TYPE_LIVING_ROOM), 2,
                        kAllItems);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("卫生间"), 2.4f, 1.8f, 2.8f, ROOM_TYPE_BATHROOM), 4,
                        kAllItems);
    table->m_grid->SetCurrentCell(BudgetTable::kFirstRow, 1);

    page->m_viewMode = LIST_VIEW_AUX_MATERIALS;
    page->ShowListPage();

    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 2 < args.size()) {
        window.show();
        bool saved = Save(*table, args[shot + 1]);
        CGrid1& grid = *page->m_auxGrid;
        if (shot + 3 < args.size()) {
            grid.EnsureVisible(grid.GetRows() - 1, 1);
            saved = Save(*page, args[shot + 3]) && saved;
        }
        grid.EnsureVisible(AuxMaterialList::kBaseHeadingRow, 1);
        return Save(*page, args[shot + 2]) && saved ? 0 : 1;
    }
    window.show();
    return app.exec();
}
