/*
 * Builds the table's pop-up menus in two stages: plain trees of text, command id and check mark,
 * then a QMenu filled from such a tree. Ids count up from a fixed base, so the page gets the
 * category or run back by subtraction. The category sub-menu follows CategoryStarts, which the
 * save command calls again, so the library must not change between showing the menu and handling
 * its command.
 */
#include "table/TableMenus.h"

#include <QMenu>

MenuData RoomTypeMenu(const QStringList& roomNames) {
    // Display order; the command of a type is 1223 + its code, its name roomNames[code − 1].
    MenuData menu;
    for (int code : kRoomTypeSlotOrder) {
        menu.push_back({roomNames.value(code - 1), TableMenuId::kRoomTypeFirst - 1 + code, false, {}});
    }
    return menu;
}

MenuData OperationMenu() {
    return {{QStringLiteral("编辑               "), TableMenuId::kEditRow, false, {}},
            {QStringLiteral("删除               "), TableMenuId::kDeleteRow, false, {}}};
}

std::vector<int> CategoryStarts(const QList<LibraryItem>& library) {
    std::vector<int> starts;
    for (qsizetype i = 0; i < library.size(); ++i) {
        // Compares neighbours only: project names A, A, B, A give starts 0, 2 and 3, so a split
        // category counts twice.
        if (i == 0 || library[i].projectName != library[i - 1].projectName) starts.push_back(int(i));
    }
    return starts;
}

MenuData ItemMenu(const QList<LibraryItem>& library) {
    MenuEntry categories{QStringLiteral("  保存到工程类项目"), 0, false, {}};
    int id = TableMenuId::kCategoryFirst;
    for (int start : CategoryStarts(library)) {
        if (id > TableMenuId::kCategoryLast) break;
        categories.children.push_back({library[start].projectName, id++, false, {}});
    }
    return {{QStringLiteral("  添加到其它房间"), TableMenuId::kCopyToOtherRooms, false, {}}, categories};
}

MenuData MoveMenu(int runCount, int currentRun) {
    MenuEntry move{QStringLiteral("  移动至"), 0, false, {}};
    // Ids 1625 to 1724 leave room for 100 runs; later ones get no entry.
    for (int k = 0; k < runCount && TableMenuId::kMoveRunFirst + k <= TableMenuId::kMoveRunLast; ++k) {
        move.children.push_back(
            {QStringLiteral("第%1项").arg(k + 1), TableMenuId::kMoveRunFirst + k, k == currentRun, {}});
    }
    return {move};
}

namespace {

void AddEntries(QMenu* menu, const MenuData& data) {
    for (const MenuEntry& entry : data) {
        // Id 0 opens a sub-menu even without children, as when the library is empty.
        if (!entry.children.empty() || entry.id == 0) {
            AddEntries(menu->addMenu(entry.text), entry.children);
            continue;
        }
        QAction* action = menu->addAction(entry.text);
        action->setData(entry.id);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

}  // namespace

QMenu* BuildMenu(const MenuData& data, QWidget* parent) {
    auto* menu = new QMenu(parent);
    AddEntries(menu, data);
    return menu;
}
