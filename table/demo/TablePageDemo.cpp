// The budget table page with two rooms filled from the shipped default library, and the detailed
// bill it writes, to look at by hand or to save as pictures:
//   TablePageDemo                               opens the page (and the bill in a second window)
//   TablePageDemo --shot page.png [bill.png]    saves them instead
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/RoomInput.h"
#include "table/demo/DemoBudget.h"

namespace {

constexpr int kClientWidth = 1205;
constexpr int kClientHeight = 800;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir labels;
    LoadDemoLibrary(labels.path());

    QWidget window;
    window.resize(kClientWidth, kClientHeight);
    auto* page = new CTableDlg(&window);
    CGrid1 bill;
    LayoutDetailBillGrid(bill);
    page->m_detailGrid = &bill;
    page->ShowInMainWindow(0, 0, kClientWidth, kClientHeight);

    // Room-type lists are in display order: 主卧 first, 卫生间 fifth.
    AddRoomWithDefaults(*page, MeasuredRoom(QStringLiteral("主卧"), 4.2, 3.6, 2.8, ROOM_TYPE_MASTER_BEDROOM),
                        0);
    AddRoomWithDefaults(*page, MeasuredRoom(QStringLiteral("卫生间"), 2.4, 1.8, 2.8, ROOM_TYPE_BATHROOM), 4);
    // Back to the top, so that both rooms are in view.
    page->m_grid->SetCurrentCell(BudgetTable::kFirstRow, 1);

    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        window.show();
        QApplication::processEvents();
        bool saved = page->grab().save(args[shot + 1]);
        if (shot + 2 < args.size()) {
            bill.resize(kClientWidth - 213, kClientHeight - 172);
            bill.show();
            QApplication::processEvents();
            saved = bill.grab().save(args[shot + 2]) && saved;
        }
        return saved ? 0 : 1;
    }
    window.show();
    bill.resize(kClientWidth - 213, kClientHeight - 172);
    bill.show();
    return app.exec();
}
