// The budget table's commands: a double-click in the item pane (the item into the current room),
// "添加到所有房间" (into every room), the room-type commands that add a room with its type's
// default items, and the commands of the table's menus (copy to other rooms, edit, delete, save
// to a library category, move a trade run) and the library sync.

#include <QtGlobal>

#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "prompts/CTipsDlg.h"
#include "table/CTableDlg.h"
#include "table/ILibraryPane.h"
#include "table/LibraryCompanion.h"
#include "table/QuantityEngine.h"

namespace {

constexpr int kRoomTypeFirstCommand = TableMenuId::kRoomTypeFirst;
constexpr int kRoomTypeLastCommand = TableMenuId::kRoomTypeLast;

// Names compared as the library writes them, with or without blanks.
QString WithoutBlanks(QString name) { return name.remove(u' '); }

// CAppData::m_tableIdle is 0 while a command adds rooms or rows, and 1 again however it ends.
class TableBusy {
public:
    explicit TableBusy(CAppData& data) : m_data(data) { m_data.m_tableIdle = 0; }
    ~TableBusy() { m_data.m_tableIdle = 1; }
    TableBusy(const TableBusy&) = delete;
    TableBusy& operator=(const TableBusy&) = delete;

private:
    CAppData& m_data;
};

// Index of the library item whose tree node is `node`; -1 for none (0 names no node). A
// placeholder's node stands for a new custom item, never for a row.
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
    if (index < 0 || IsPlaceholderItem(m_data.m_libraryItems[index].name)) return;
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
    AddItemRow(target, index);

    // The companion goes into the room that got the item.
    const QString companion = CompanionItemName(m_currentItem.name);
    if (companion.isEmpty()) return;
    const int room = RoomIndexOf(std::clamp(target - kFirstRow, 0, RowCount() - 1));
    if (room < 0) return;
    for (int j = room + 1; j < RoomEnd(room); ++j) {
        if (WithoutBlanks(m_rows[size_t(j)].construction.name) == companion) return;
    }
    for (const LibraryItem& item : m_data.m_libraryItems) {
        if (WithoutBlanks(item.name) != companion) continue;
        m_currentItem = item;
        AddItemRow(room + kFirstRow, 1);
        return;
    }
}

void CTableDlg::AddLibraryItemToAllRooms(TreeItemHandle node) {
    const int index = LibraryIndexOfNode(m_data.m_libraryItems, node);
    if (index < 0 || IsPlaceholderItem(m_data.m_libraryItems[index].name)) return;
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
    if (commandId >= kRoomTypeFirstCommand && commandId <= kRoomTypeLastCommand) {
        TableBusy busy(m_data);
        const int type = commandId - kRoomTypeFirstCommand + 1;
        m_data.m_currentRoomType = type;
        const int display = DisplayIndexOfRoomType(type);
        m_data.m_currentRoomTypeItems =
            display >= 0 ? m_data.m_roomTypeItems[size_t(display)] : QList<LibraryItem>();
        bool addDefaults = m_data.m_pendingOperation == PENDING_CAD_IMPORT;
        if (!addDefaults) {
            m_data.m_flooringReplaced = false;
            addDefaults = AddRoomWithEditor(m_data.m_roomNames.value(commandId - kRoomTypeFirstCommand), type);
        }
        if (addDefaults) AddRoomTypeItems();
        return;
    }
    if (commandId == TableMenuId::kCopyToOtherRooms) {
        AddRowToOtherRooms();
        return;
    }
    if (commandId == TableMenuId::kEditRow) {
        const int index = m_selectedGridRow - kFirstRow;
        if (IsConstruction(index))
            RunItemEditorFromTable();
        else if (index >= 0 && index < RowCount())
            EditRoom(index);
        return;
    }
    DeleteRow();
}

void CTableDlg::EditRoom(int roomIndex) {
    const RoomGeometry old = m_rows[size_t(roomIndex)].room;
    const std::optional<RoomInput> input = RunRoomEditor(old, &m_rows[size_t(roomIndex)].room);
    if (!input || roomIndex >= RowCount() || IsConstruction(roomIndex)) return;
    const RoomGeometry& edited = input->geometry;
    if (edited.name != old.name) RenameRoom(roomIndex, edited.name);
    if (!input->changed) return;

    m_data.m_modified = 1;
    TableRow& room = m_rows[size_t(roomIndex)];
    m_data.m_buildingArea = std::max(0.0, m_data.m_buildingArea - old.area);
    room.room = edited;
    m_data.m_buildingArea += edited.area;
    if (RunPrompt(TIPS_AREA_CHANGED, TIPS_BUTTONS_OK_CANCEL) == IDOK) RequantifyRoom(roomIndex);
    UpdateHouseSummary(roomIndex, true);
    UpdateSummary();
}

void CTableDlg::AddRowToOtherRooms() {
    const int index = m_grid->CurrentRow() - kFirstRow;
    if (!IsConstruction(index)) return;
    int rooms = 0;
    {
        TableBusy busy(m_data);
        rooms = CopyRowToOtherRooms(index);
    }
    if (rooms == 0) RunPrompt(TIPS_NEED_TWO_ROOMS, TIPS_BUTTONS_OK);
}

void CTableDlg::OnSaveToCategory(int commandId) {
    if (!m_data.m_templateEditable) {
        RunPrompt(TIPS_NO_TEMPLATE_RIGHT, TIPS_BUTTONS_OK);
        return;
    }
    const int index = m_grid->CurrentRow() - kFirstRow;
    if (!IsConstruction(index)) return;
    QList<LibraryItem>& library = m_data.m_libraryItems;
    const std::vector<int> starts = CategoryStarts(library);
    const size_t category = size_t(commandId - TableMenuId::kCategoryFirst);
    if (category >= starts.size()) return;
    const int first = starts[category];
    const int end = category + 1 < starts.size() ? starts[category + 1] : int(library.size());

    LibraryItem item;
    static_cast<ConstructionItem&>(item) = m_rows[size_t(index)].construction;
    if (item.name == QStringLiteral("自定义")) item.name = QStringLiteral("自定义_新");
    // The category's own fields, so that the next tree fill keeps it in one piece.
    item.kind = library[first].kind;
    item.projectName = library[first].projectName;
    item.projectId = library[first].projectId;

    for (int i = end - 1; i > first; --i) {
        if (library[i].name != item.name) continue;
        if (m_libraryPane) m_libraryPane->RemoveNode(library[i].treeItem);
        library.removeAt(i);
    }
    if (m_libraryPane) item.treeItem = m_libraryPane->InsertItemNodeAfter(library[first].treeItem, item.name);
    library.insert(first + 1, item);
    m_data.m_libraryChanged = 1;
    // The library travels in the next saved file.
    m_data.m_modified = 1;
}

void CTableDlg::OnMoveGroup(int commandId) { MoveRun(m_moveRunRow, commandId - TableMenuId::kMoveRunFirst); }

void CTableDlg::OnSyncLibrary(int code) {
    if (code != TABLE_SYNC_FROM_EDITOR) return;
    SyncLibrary(m_data.m_editLibraryItems, m_data.m_libraryItems, m_data.m_roomTypeItems);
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
