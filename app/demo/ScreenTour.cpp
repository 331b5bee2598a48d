// A walk through the program's screens as a new user meets them, saving a picture of the whole
// screen (window manager frames included) at each stop, for a person to look at:
//   ScreenTour FOLDER
// Starts the real main window as the program does, then in turn: the template chooser, the start
// page, the open-budget dialog, the budget table with three rooms, the room editor refusing a
// value, the template item editor, a message box, the file dialog, the three bills and their
// print previews. scripts/screenshots runs it on virtual screens of several sizes.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "app/COpneFileDlg.h"
#include "app/CTarvelloDlg.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "library/CEditTempItemDlg.h"
#include "platform/FrameworkTranslations.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProgramFileDialog.h"
#include "platform/ScreenFit.h"
#include "skin/Skin.h"
#include "table/CRoomDlg.h"
#include "table/CTableDlg.h"
#include "table/RoomInput.h"
#include "table/demo/DemoBudget.h"

namespace {

// Long enough for the window manager to frame and place a new window.
constexpr int kSettleMs = 900;

struct Stop {
    const char* name;             // the picture's file name, without ".png"
    std::function<void()> open;   // brings the screen up (may run a modal loop)
    std::function<void()> close;  // takes it down again after the picture
};

void CloseModal() {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

template <typename T>
T* Child(QWidget* parent, const char* name) {
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

class Tour : public QObject {
public:
    Tour(QString folder, std::vector<Stop> stops) : m_folder(std::move(folder)), m_stops(std::move(stops)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Next(); });
        m_timer.start(kSettleMs);
    }

private:
    void Next() {
        if (m_current >= 0) {
            const Stop& stop = m_stops[static_cast<size_t>(m_current)];
            QApplication::processEvents();
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            if (!screen.save(JoinPath(m_folder, QString::fromLatin1(stop.name) + QStringLiteral(".png"))))
                m_failed = true;
            if (stop.close) stop.close();
        }
        if (++m_current >= static_cast<int>(m_stops.size())) {
            m_timer.stop();
            // Out of every modal loop first.
            while (QApplication::activeModalWidget()) CloseModal();
            QApplication::exit(m_failed ? 1 : 0);
            return;
        }
        // Run outside this timer's handler: a modal loop opened here keeps the tour going.
        if (const auto& open = m_stops[static_cast<size_t>(m_current)].open)
            QTimer::singleShot(0, this, open);
    }

    QString m_folder;
    std::vector<Stop> m_stops;
    QTimer m_timer;
    int m_current = -1;
    bool m_failed = false;
};

void AddRooms(CTableDlg& table) {
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("主卧"), 4.2, 3.6, 2.8, ROOM_TYPE_MASTER_BEDROOM),
                        0);
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("卫生间"), 2.4, 1.8, 2.8, ROOM_TYPE_BATHROOM), 4);
    AddRoomWithDefaults(table, MeasuredRoom(QStringLiteral("客厅"), 5.6, 4.2, 2.8, ROOM_TYPE_LIVING_ROOM), 2);
}

std::vector<Stop> Stops(CTarvelloDlg& w) {
    std::vector<Stop> stops;
    // The chooser comes up by itself at start-up unless the user turned it off.
    stops.push_back({"chooser",
                     [&w] {
                         if (!QApplication::activeModalWidget()) w.RunTemplateChooser();
                     },
                     CloseModal});
    stops.push_back({"start-page", nullptr, nullptr});
    stops.push_back({"open-budget",
                     [&w] {
                         auto* dialog = new COpneFileDlg(&w, g_appData, nullptr);
                         dialog->setAttribute(Qt::WA_DeleteOnClose);
                         dialog->exec();
                     },
                     CloseModal});
    stops.push_back({"table",
                     [&w] {
                         w.OnShowBudgetTable();
                         AddRooms(*w.TablePage());
                     },
                     nullptr});
    stops.push_back({"room-editor-refused",
                     [&w] {
                         CRoomDlg dialog(&w);
                         dialog.m_room.name = QStringLiteral("次卧");
                         QTimer::singleShot(300, &dialog, [&dialog] {
                             Child<QLineEdit>(&dialog, "1035")->setText(QStringLiteral("4"));
                             Child<QLineEdit>(&dialog, "1020")->setText(QStringLiteral("abc"));
                             Child<QLineEdit>(&dialog, "1021")->setText(QStringLiteral("2.8"));
                             Child<QPushButton>(&dialog, "1")->click();
                         });
                         dialog.DoModal();
                     },
                     CloseModal});
    stops.push_back(
        {"item-editor", [&w] { RunTemplateItemEditor(&w, g_appData, w.TablePage(), [] {}); }, CloseModal});
    stops.push_back({"message-box",
                     [&w] {
                         QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                                         QStringLiteral("项目已更改，是否保存？"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &w);
                         box.exec();
                     },
                     CloseModal});
    stops.push_back({"file-dialog",
                     [&w] {
                         QFileDialog dialog(&w, QString(), QDir::homePath(),
                                            QStringLiteral("家装项目 (*.zov)"));
                         dialog.setAcceptMode(QFileDialog::AcceptSave);
                         UseProgramFileDialog(dialog);
                         dialog.exec();
                     },
                     CloseModal});
    const std::pair<const char*, int> lists[] = {{"detail-bill", LIST_PAGE_DETAIL_BILL},
                                                 {"aux-list", LIST_PAGE_AUX_MATERIALS},
                                                 {"main-list", LIST_PAGE_MAIN_MATERIALS}};
    for (const auto& [name, code] : lists) {
        stops.push_back({name, [&w, code = code] { SendMessage(&w, WM_SHOW_LIST_PAGE, 0, code); }, nullptr});
    }
    // The main-material list is on screen: its preview, cover then body.
    stops.push_back({"print-preview-cover", [&w] { w.OnPrint(); }, CloseModal});
    stops.push_back({"print-preview-body", nullptr, CloseModal});
    return stops;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellinvale"));
    LoadFrameworkTranslations();
    InstallScreenFit();
    dsLoadSkin(QStringLiteral("ControlSKin"), 0);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ScreenTour FOLDER\n");
        return 2;
    }
    const QString folder = args[1];
    QDir().mkpath(folder);

    CTarvelloDlg w(QString{});
    Tour tour(folder, Stops(w));
    w.show();
    return app.exec();
}
