#pragma once

// The budget table's pop-up menus as plain data: what each entry says, the command it sends, its
// check mark and its sub-menu. The page turns them into menus when it shows them; tests read the
// data. Texts keep their leading and trailing blanks, which line the entries up in the skin.

#include <QList>
#include <QString>
#include <vector>

#include "core/Records.h"

class QMenu;
class QWidget;

// Command ids the menus send to the page.
namespace TableMenuId {
constexpr int kRoomTypeFirst = 1224;  // room type code id − 1223
constexpr int kRoomTypeLast = 1230;
constexpr int kCopyToOtherRooms = 1231;
constexpr int kEditRow = 1232;
constexpr int kDeleteRow = 1233;
constexpr int kCategoryFirst = 1234;  // library category id − 1234
constexpr int kCategoryLast = 1554;
constexpr int kMoveRunFirst = 1625;  // run position id − 1625
constexpr int kMoveRunLast = 1724;
}  // namespace TableMenuId

struct MenuEntry {
    QString text;
    int id = 0;  // 0 for an entry that opens a sub-menu
    bool checked = false;
    std::vector<MenuEntry> children;
    bool operator==(const MenuEntry&) const = default;
};
using MenuData = std::vector<MenuEntry>;

// The seven room types: 主卧, 次卧, 客厅, 厨房, 卫生间, 阳台, 自定义 with the template's names
// (`roomNames` in code order, as CAppData::m_roomNames holds them).
MenuData RoomTypeMenu(const QStringList& roomNames);
// "编辑" and "删除" of a construction row.
MenuData OperationMenu();
// "添加到其它房间" and the sub-menu of library categories to save the row into.
MenuData ItemMenu(const QList<LibraryItem>& library);
// "移动至" with one entry per trade run of the room, the run at `currentRun` checked.
MenuData MoveMenu(int runCount, int currentRun);

// Index in `library` of the first item of each category (a run of equal projectName).
std::vector<int> CategoryStarts(const QList<LibraryItem>& library);

// A menu showing `data`; each action carries its command id as its data. The caller owns it.
QMenu* BuildMenu(const MenuData& data, QWidget* parent);
