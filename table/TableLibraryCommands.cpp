// The budget table's commands that take items from the library: a double-click in the item pane
// (the item into the current room), "添加到所有房间" (into every room) and the room-type commands
// that add a room with its type's default items.

#include <QtGlobal>

#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "prompts/CTipsDlg.h"
#include "table/CTableDlg.h"
#include "table/LibraryCompanion.h"

namespace {

constexpr int kRoomTypeFirstCommand = 1224;
constexpr int kRoomTypeLastCommand = 1230;

// Index of the library item whose tree node is `node`; -1 for none (0 names no node).
int LibraryIndexOfNode(const QList<LibraryItem>& items, TreeItemHandle node) {
    if (node == 0) return -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].treeItem == node) return int(i);
    }
    return -1;
}

}  // namespace

void CTableDlg::AddLibraryItem(TreeItemHandle node) {
    const int index = LibraryIndexOfNode(m_data.m_libraryItems, node);
    if (index < 0) return;
    m_currentItem = m_data.m_libraryItems[index];
    if (m_currentItem.name.isEmpty()) return;
    m_data.m_modified = 1;

    int target = m_grid->CurrentRow();
    if (RowCount() == 0) {
        m_data.m_currentRoomTypeItems.clear();
        m_data.m_flooringReplaced = true;
        if (!AddRoomWithEditor(QStringLiteral("新房间"), -1) || RowCount() == 0) return;
        target = kFirstRow;
    }
    const bool outside = target < kFirstRow || target >= kFirstRow + RowCount();
    AddItemRow(target, index);
    if (outside) target = kFirstRow + RowCount() - 1;

    const QString companion = CompanionItemName(m_currentItem.name);
    if (companion.isEmpty()) return;
    const int room = RoomIndexOf(std::clamp(target - kFirstRow, 0, RowCount() - 1));
    if (room < 0) return;
    for (int j = room + 1; j < RoomEnd(room); ++j) {
        if (m_rows[size_t(j)].construction.name == companion) return;
    }
    for (LibraryItem& item : m_data.m_libraryItems) {
        item.name.remove(u' ');  // the library keeps names without blanks from here on
        if (item.name != companion) continue;
        m_currentItem = item;
        AddItemRow(target, 1);
        return;
    }
}

void CTableDlg::AddLibraryItemToAllRooms(TreeItemHandle node) {
    const int index = LibraryIndexOfNode(m_data.m_libraryItems, node);
    if (index < 0) return;
    m_currentItem = m_data.m_libraryItems[index];
    if (m_currentItem.name.isEmpty()) return;
    m_data.m_modified = 1;
    bool anyRoom = false;
    // Rows added on the way come after the room that got them and are construction rows.
    for (int j = 0; j < RowCount(); ++j) {
        if (IsConstruction(j)) continue;
        anyRoom = true;
        const int before = RowCount();
        AddItemRow(j + kFirstRow, index);
        j += RowCount() - before;
    }
    if (!anyRoom) RunPrompt(TIPS_CREATE_PROJECT_FIRST, TIPS_BUTTONS_OK);
}

void CTableDlg::OnApplyRoomDefaults(int commandId) {
    if (commandId < kRoomTypeFirstCommand || commandId > kRoomTypeLastCommand) return;
    struct IdleGuard {
        CAppData& data;
        ~IdleGuard() { data.m_tableIdle = 1; }
    } idle{m_data};
    m_data.m_tableIdle = 0;
    const int type = commandId - 1223;
    m_data.m_currentRoomType = type;
    const int display = DisplayIndexOfRoomType(type);
    m_data.m_currentRoomTypeItems = display >= 0 ? m_data.m_roomTypeItems[size_t(display)] : QList<LibraryItem>();
    bool addDefaults = m_data.m_pendingOperation == 1;
    if (!addDefaults) {
        m_data.m_flooringReplaced = false;
        addDefaults = AddRoomWithEditor(m_data.m_roomNames.value(commandId - kRoomTypeFirstCommand), type);
    }
    if (addDefaults) AddRoomTypeItems();
}

void CTableDlg::AddRoomTypeItems() {
    m_data.m_exportState = 0;
    for (const LibraryItem& item : m_data.m_currentRoomTypeItems) {
        if (m_data.m_exportState == 1) break;
        m_currentItem = item;
        m_data.m_modified = 1;
        AddItemRow(RowCount() + 2, 1);
    }
    m_grid->SetCurrentCell(RowCount() + 2, 3);
}
