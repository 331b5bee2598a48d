// The budget table page and the bill-list page side by side: two rooms filled from the shipped
// default library, the detailed bill the table writes, and a button for each of the three views.
//   BillListDemo                       opens the window
//   BillListDemo --shot FOLDER         saves detail.png, aux.png, main.png, table.png and
//                                      detail-scrolled.png (a longer bill scrolled to its end)
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"
#include "table/demo/DemoBudget.h"

namespace {

constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 800;

bool Save(QWidget& widget, const QString& folder, const QString& name) {
    QApplication::processEvents();
    return widget.grab().save(JoinPath(folder, name));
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
    auto* list = new CDetailListDlg(listHost);
    list->ConnectBudgetTable(*table);
    list->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };
    for (int i = 0; i < kProjectHeaderFieldCount; ++i) list->m_headerFields[i].clear();
    list->m_headerFields[0] = QStringLiteral("翠湖花园 3-1201");
    list->m_headerFields[1] = QStringLiteral("翠湖花园3栋1201");
    list->m_headerFields[2] = QStringLiteral("陈女士");
    list->m_headerFields[3] = QStringLiteral("两室一厅");
    list->m_headerFields[4] = QStringLiteral("86");
    list->WriteProjectHeaderCells();
    table->ShowInMainWindow(0, 0, kClientWidth, kClientHeight);

    // Room-type lists are in display order: 主卧 first, 卫生间 fifth.
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("主卧"), 4.2, 3.6, 2.8, ROOM_TYPE_MASTER_BEDROOM),
                        0);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("卫生间"), 2.4, 1.8, 2.8, ROOM_TYPE_BATHROOM), 4);
    table->m_grid->SetCurrentCell(BudgetTable::kFirstRow, 1);

    // The view buttons stand where the item pane would.
    auto* buttons = new QWidget(listHost);
    auto* column = new QVBoxLayout(buttons);
    const char16_t* captions[] = {u"工程清单", u"辅材清单", u"主材清单"};
    for (int view = 0; view < 3; ++view) {
        auto* button = new QPushButton(QString::fromUtf16(captions[view]), buttons);
        dsSkinWindow(button, SKIN_KIND_BUTTON, QString(), 0);
        QObject::connect(button, &QPushButton::clicked, list, [list, view] {
            list->m_viewMode = view;
            list->ShowListPage();
        });
        column->addWidget(button);
    }
    column->addStretch();
    buttons->setGeometry(10, 92, 180, 200);
    list->m_highlightListButton = [buttons](int view) {
        const auto all = buttons->findChildren<QPushButton*>();
        for (int i = 0; i < all.size(); ++i) all[i]->setEnabled(i != view);
    };
    list->ShowListPage();

    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString folder = args[shot + 1];
        QDir().mkpath(folder);
        window.show();
        bool saved = Save(*tableHost, folder, QStringLiteral("table.png"));
        const char* names[] = {"detail.png", "aux.png", "main.png"};
        for (int view = 0; view < 3; ++view) {
            list->m_viewMode = view;
            list->ShowListPage();
            saved = Save(*listHost, folder, QString::fromLatin1(names[view])) && saved;
        }
        // A third room makes the bill longer than the window; its end is scrolled into view.
        AddRoomWithDefaults(*table,
                            MeasuredRoom(QStringLiteral("客厅"), 5.6, 4.2, 2.8, ROOM_TYPE_LIVING_ROOM), 2);
        list->m_viewMode = 0;
        list->ShowListPage();
        QApplication::processEvents();
        QScrollBar* bar = list->m_detailGrid->verticalScrollBar();
        bar->setValue(bar->maximum());
        saved = Save(*listHost, folder, QStringLiteral("detail-scrolled.png")) && saved;
        return saved ? 0 : 1;
    }
    window.show();
    return app.exec();
}
