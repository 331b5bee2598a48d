// The three bills of a small budget printed through the print preview: the detailed bill the
// budget table writes for three rooms, the auxiliary list the page builds from it and a
// main-material list of a few sample rows, all under sample project header values.
//   BillPrintDemo                  a window with one print button per bill
//   BillPrintDemo --shot FOLDER    opens each bill's cover and body previews in turn and saves
//                                  them as <bill>-cover.png and <bill>-body.png
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "app/print/PrintCurrentList.h"
#include "bills/CDetailListDlg.h"
#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"
#include "table/demo/DemoBudget.h"

namespace {

constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 800;
constexpr int kListItemRow = 6;  // below the six header rows of both lists

const QString kProjectName = QStringLiteral("翠湖花园 3-1201");

// A few material rows below the header rows of a material list.
void AddSampleRows(CGrid1& grid, const std::vector<QStringList>& rows) {
    if (grid.GetRows() < kListItemRow) grid.SetRows(kListItemRow);
    grid.InsertRows(kListItemRow, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = kListItemRow + static_cast<int>(i);
        for (int col = 0; col < rows[i].size() && col + 1 < grid.GetCols(); ++col) {
            grid.Cell(row, col + 1).SetText(rows[i][col]);
        }
    }
}

void FillMainListAndNames(CDetailListDlg& list) {
    AddSampleRows(
        *list.m_mainGrid,
        {
            {"地砖", "800x800 抛釉砖", "马可波罗", "㎡", "18.5", "5.00%", "19.43", "128.00", "¥2486.40"},
            {"墙砖", "300x600 釉面砖", "东鹏", "㎡", "32.0", "5.00%", "33.60", "86.00", "¥2889.60"},
            {"橱柜（地柜） 3米起", "石英石台面", "欧派", "米", "3.2", "0.00%", "3.20", "1980.00", "¥6336.00"},
        });
    // The main list carries the project header cells itself; the page writes only the other two.
    list.m_mainGrid->Cell(2, 1).SetText(QStringLiteral("项目地址:翠湖花园3栋1201"));
    list.m_mainGrid->Cell(3, 1).SetText(QStringLiteral("客户姓名:陈女士"));
    list.m_mainGrid->Cell(2, 4).SetText(QStringLiteral("居室户型:两室一厅"));
    list.m_mainGrid->Cell(3, 4).SetText(QStringLiteral("建筑面积:86"));
    list.m_mainGrid->Cell(0, 1).SetText(kProjectName);
}

void PrintView(CDetailListDlg& list, int view, QWidget* parent) {
    list.m_viewMode = view;
    list.ShowListPage();
    PrintCurrentList(list, 2, {}, kProjectName, parent);
}

// Saves each preview as it opens (cover first, then body) and closes it.
void SavePreviews(const QString& folder, const QString& bill, bool& saved) {
    auto* timer = new QTimer;
    auto* part = new int(0);
    QObject::connect(timer, &QTimer::timeout, [=, &saved] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QApplication::processEvents();
        const QString name = bill + (*part == 0 ? QStringLiteral("-cover.png") : QStringLiteral("-body.png"));
        saved = dialog->grab().save(JoinPath(folder, name)) && saved;
        dialog->close();
        if (++*part == 2) {
            timer->deleteLater();
            delete part;
        }
    });
    timer->start(200);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dsLoadSkin(QStringLiteral("ControlSKin"));
    const QStringList args = app.arguments();
    QTemporaryDir labels;
    LoadDemoLibrary(labels.path());

    QWidget window;
    window.resize(kClientWidth, kClientHeight);
    auto* table = new CTableDlg(&window);
    auto* list = new CDetailListDlg(&window);
    list->ConnectBudgetTable(*table);
    list->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };
    for (int i = 0; i < kProjectHeaderFieldCount; ++i) list->m_headerFields[i].clear();
    list->m_headerFields[0] = kProjectName;
    list->m_headerFields[1] = QStringLiteral("翠湖花园3栋1201");
    list->m_headerFields[2] = QStringLiteral("陈女士");
    list->m_headerFields[3] = QStringLiteral("两室一厅");
    list->m_headerFields[4] = QStringLiteral("86");
    list->m_headerFields[kHeaderDesigner] = QStringLiteral("李工");
    list->m_headerFields[kHeaderCostClerk] = QStringLiteral("王工");
    list->WriteProjectHeaderCells();
    table->ShowInMainWindow(0, 0, kClientWidth, kClientHeight);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("主卧"), 4.2, 3.6, 2.8, ROOM_TYPE_MASTER_BEDROOM),
                        0, 20);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("卫生间"), 2.4, 1.8, 2.8, ROOM_TYPE_BATHROOM), 4,
                        20);
    AddRoomWithDefaults(*table, MeasuredRoom(QStringLiteral("客厅"), 5.6, 4.2, 2.8, ROOM_TYPE_LIVING_ROOM), 2,
                        20);
    table->hide();
    FillMainListAndNames(*list);

    const char* bills[] = {"detail", "aux", "main"};
    const int shot = args.indexOf(QStringLiteral("--shot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString folder = args[shot + 1];
        QDir().mkpath(folder);
        window.show();
        bool saved = true;
        for (int view = 0; view < 3; ++view) {
            SavePreviews(folder, QString::fromLatin1(bills[view]), saved);
            PrintView(*list, view, &window);
        }
        return saved ? 0 : 1;
    }

    auto* buttons = new QWidget(&window);
    auto* column = new QVBoxLayout(buttons);
    const char16_t* captions[] = {u"打印工程清单", u"打印辅材清单", u"打印主材清单"};
    for (int view = 0; view < 3; ++view) {
        auto* button = new QPushButton(QString::fromUtf16(captions[view]), buttons);
        QObject::connect(button, &QPushButton::clicked, list,
                         [list, view, &window] { PrintView(*list, view, &window); });
        column->addWidget(button);
    }
    column->addStretch();
    buttons->setGeometry(10, 92, 180, 200);
    list->m_viewMode = 0;
    list->ShowListPage();
    window.show();
    return app.exec();
}
