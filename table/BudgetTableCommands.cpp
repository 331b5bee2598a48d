// The budget's commands on whole runs and rooms: moving a trade run, the library sync, copying a
// row into the other rooms, collapsing a room, renaming it, and the row highlight.

#include <QHash>
#include <QPair>
#include <QtGlobal>
#include <algorithm>

#include "core/GridRewrite.h"
#include "grid/CGrid1.h"
#include "platform/Numbers.h"
#include "table/BudgetTable.h"
#include "table/LibraryItemChange.h"
#include "table/QuantityEngine.h"

namespace {

using namespace BudgetCol;

constexpr quint32 kHighlight = 0xFBE8CB;
constexpr int kFirstTableRow = BudgetTable::kFirstRow;

bool SameText(const QString& a, const QString& b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name a table row made from `item` carries.
const QString& RowNameOf(const LibraryItem& item) { return item.syncName.isEmpty() ? item.name : item.syncName; }

bool MadeFrom(const ConstructionItem& row, const LibraryItem& item) {
    return row.name == RowNameOf(item) && SameText(row.kind, item.kind);
}

// Takes an edited item into the room-type lists' entries made from it; each keeps its amount line.
void TakeIntoRoomTypeLists(const LibraryItem& item,
                           std::array<QList<LibraryItem>, kRoomTypeCount>& roomTypeItems) {
    for (size_t t = 0; t < roomTypeItems.size(); ++t) {
        if (item.amountSlots[t + 1] == kNoAmountLine) continue;
        for (LibraryItem& entry : roomTypeItems[t]) {
            if (!MadeFrom(entry, item)) continue;
            const QuantityFormula amount = entry.currentAmount;
            static_cast<ConstructionItem&>(entry) = item;
            entry.currentAmount = amount;
        }
    }
}

// Takes the library item's prices and texts into a table row, which keeps its quantity.
void TakeItem(ConstructionItem& target, const LibraryItem& item) {
    const double quantity = target.num;
    target = static_cast<const ConstructionItem&>(item);
    target.num = quantity;
}

}  // namespace

// ---- runs ---------------------------------------------------------------------------------------

std::vector<int> BudgetTable::RoomRunStarts(int roomIndex) const {
    std::vector<int> starts;
    if (roomIndex < 0 || roomIndex >= RowCount() || IsConstruction(roomIndex)) return starts;
    const int end = RoomEnd(roomIndex);
    for (int j = roomIndex + 1; j < end; ++j) {
        if (RunStart(j) == j) starts.push_back(j);
    }
    starts.push_back(end);
    return starts;
}

void BudgetTable::RenumberRoomRuns(int roomIndex) {
    BudgetGridMirror mirror = Mirror();
    const std::vector<int> starts = RoomRunStarts(roomIndex);
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
        const int first = starts[r];
        const int last = starts[r + 1] - 1;
        for (int j = first; j <= last; ++j) mirror.SetText(j + kFirstTableRow, kNumber, FormatInt(j - first + 1));
        // Merging a single cell takes away any merge that still covers it.
        mirror.Merge(first + kFirstTableRow, kProject, last + kFirstTableRow, kProject);
        if (m_grid) m_grid->Range(first + kFirstTableRow, kProject, last + kFirstTableRow, kProject).SetLocked(true);
    }
}

bool BudgetTable::MoveRun(int runRow, int position) {
    if (!IsConstruction(runRow)) return false;
    const int roomIndex = RoomIndexOf(runRow);
    const std::vector<int> starts = RoomRunStarts(roomIndex);
    const int runs = static_cast<int>(starts.size()) - 1;
    const int first = RunStart(runRow);
    const int own = static_cast<int>(std::find(starts.begin(), starts.end(), first) - starts.begin());
    if (position < 0 || position >= runs || position == own) return false;

    GridRewrite rewrite(m_data);
    RestoreHighlights();
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    const int count = starts[size_t(own) + 1] - first;

    // The run's rows and their cell texts, each grid its own.
    std::vector<TableRow> moved;
    std::vector<RowTexts> tableTexts(static_cast<size_t>(count));
    std::vector<RowTexts> billTexts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int g = first + i + kFirstTableRow;
        moved.push_back(m_rows[size_t(first + i)]);
        for (int col = kProject; col <= kLastMirrored; ++col) {
            if (m_grid) tableTexts[size_t(i)][size_t(col)] = m_grid->Cell(g, col).GetText();
            if (m_detailGrid)
                billTexts[size_t(i)][size_t(col)] = m_detailGrid->Cell(g + BudgetGridMirror::kDetailOffset, col).GetText();
        }
    }
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    mirror.RemoveRows(first + kFirstTableRow, count);

    // Below: after the chosen run; above: before it. Positions as they stand without the run.
    const int at = position > own ? starts[size_t(position) + 1] - count : starts[size_t(position)];
    for (int i = 0; i < count; ++i) {
        const int index = at + i;
        const int g = index + kFirstTableRow;
        // Formatted as a new construction row, then given back the texts it showed.
        InsertItemCells(g, ConstructionRowTexts(moved[size_t(i)], 1));
        for (int col = kProject; col <= kLastMirrored; ++col) {
            mirror.SetTableText(g, col, tableTexts[size_t(i)][size_t(col)]);
            mirror.SetDetailText(g, col, billTexts[size_t(i)][size_t(col)]);
        }
        m_rows.insert(m_rows.begin() + index, std::move(moved[size_t(i)]));
        FinishItemRow(g, -1);
    }
    RenumberRoomRuns(roomIndex);
    m_data.m_modified = 1;
    return true;
}

// ---- library sync -------------------------------------------------------------------------------

int BudgetTable::SyncLibrary(QList<LibraryItem>& items, const QList<LibraryItem>& before,
                             std::array<QList<LibraryItem>, kRoomTypeCount>& roomTypeItems) {
    GridRewrite rewrite(m_data);
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    const bool overridden = m_data.m_profitRateSet;
    const double rate = ProfitOverrideRate();

    // What each edited item was before, by trade (letter case ignored) and the name its rows carry.
    QHash<QPair<QString, QString>, int> beforeOfKey;
    for (qsizetype i = 0; i < before.size(); ++i)
        beforeOfKey.insert({before[i].kind.toCaseFolded(), RowNameOf(before[i])}, int(i));
    // Only the items this edit changed reach their rows; an item new to the library made none.
    std::vector<LibraryItemChange> changes(size_t(items.size()), LibraryItemChange::None);
    QHash<QPair<QString, QString>, int> itemOfKey;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LibraryItem& item = items[i];
        if (IsPlaceholderItem(item.name)) continue;
        const QPair<QString, QString> key{item.kind.toCaseFolded(), RowNameOf(item)};
        const auto old = beforeOfKey.constFind(key);
        if (old == beforeOfKey.constEnd()) continue;
        changes[size_t(i)] = ChangeOfLibraryItem(before[*old], item);
        // Of two items with one key the later one is applied last and wins.
        if (changes[size_t(i)] != LibraryItemChange::None) itemOfKey.insert(key, int(i));
    }

    // One pass over the rows, knowing each row's room and number in its run.
    int synced = 0;
    int roomIndex = -1;
    int runStart = 0;
    for (int j = 0; j < RowCount(); ++j) {
        if (!IsConstruction(j)) {
            roomIndex = j;
            continue;
        }
        ConstructionItem& c = m_rows[size_t(j)].construction;
        if (!SameTrade(j - 1, c.kind)) runStart = j;
        if (roomIndex < 0) continue;  // no room above: nothing owns it
        const auto found = itemOfKey.constFind({c.kind.toCaseFolded(), c.name});
        if (found == itemOfKey.constEnd()) continue;
        const LibraryItem& item = items[*found];
        if (changes[size_t(*found)] == LibraryItemChange::Trade) {
            c.projectName = item.projectName;
        } else {
            TakeItem(c, item);
            // As a new row would: the project-wide profit rate wins over the library's.
            if (overridden) c.profit = c.auxprofit = c.laborprofit = rate;
        }
        m_selectedGridRow = j + kFirstTableRow;
        RefreshRow(j, roomIndex, j - runStart + 1);
        ++synced;
    }

    for (qsizetype i = 0; i < items.size(); ++i) {
        LibraryItem& item = items[i];
        if (IsPlaceholderItem(item.name)) continue;
        if (changes[size_t(i)] != LibraryItemChange::None) TakeIntoRoomTypeLists(item, roomTypeItems);
        item.syncName = item.name;
    }
    if (synced > 0) UpdateSummary();
    return synced;
}

// ---- copying a row into the other rooms ---------------------------------------------------------

int BudgetTable::CopyRowToOtherRooms(int index) {
    if (!IsConstruction(index)) return 0;
    m_data.m_scratchRow = m_rows[size_t(index)];
    // The own room by its place among the rooms: rows added above it move it down.
    const int ownRoom = RoomIndexOf(index);
    int ownOrdinal = 0;
    for (int j = 0; j < ownRoom; ++j) ownOrdinal += IsConstruction(j) ? 0 : 1;
    int rooms = 0;
    int ordinal = 0;
    for (int j = 0; j < RowCount(); ++j) {
        if (IsConstruction(j)) continue;
        if (ordinal++ == ownOrdinal) continue;
        const int before = RowCount();
        AddItemRow(j + kFirstTableRow, ADD_ROW_FROM_SCRATCH);
        ++rooms;
        j += RowCount() - before;  // the copy lies inside this room
    }
    return rooms;
}

// ---- collapsing ---------------------------------------------------------------------------------

bool BudgetTable::IsRoomCollapsed(int roomIndex) const {
    if (!m_grid || IsConstruction(roomIndex) || !IsConstruction(roomIndex + 1)) return false;
    return m_grid->GetRowHeight(roomIndex + 1 + kFirstTableRow) == 0;
}

bool BudgetTable::ToggleRoomCollapse(int roomIndex) {
    if (!m_grid || roomIndex < 0 || IsConstruction(roomIndex) || !IsConstruction(roomIndex + 1)) return false;
    const bool collapse = !IsRoomCollapsed(roomIndex);
    GridWriteBatch batch(Mirror());
    const int end = RoomEnd(roomIndex);
    for (int j = roomIndex + 1; j < end; ++j) {
        // Shown again at the height its texts need, so that wrapped text is never cut.
        if (collapse)
            m_grid->SetRowHeight(j + kFirstTableRow, 0);
        else
            m_rowHeights->FitRow(*m_grid, j + kFirstTableRow);
    }
    DrawRoomLabel(roomIndex);
    return true;
}

void BudgetTable::DrawRoomLabel(int roomIndex) {
    const int g = roomIndex + kFirstTableRow;
    const QString& name = m_rows[size_t(roomIndex)].room.name;
    Mirror().SetDetailText(g, kProject, name);
    if (!m_grid) return;
    const QString key = RoomLabelImage(name, IsRoomCollapsed(roomIndex));
    CGridCell cell = m_grid->Cell(g, kProject);
    cell.SetImage(key);
    cell.SetText(key.isEmpty() ? name : QString());
}

void BudgetTable::RenameRoom(int roomIndex, const QString& name) {
    if (roomIndex < 0 || roomIndex >= RowCount() || IsConstruction(roomIndex)) return;
    RoomGeometry& room = m_rows[size_t(roomIndex)].room;
    if (room.name == name) return;
    if (int* counter = RoomCounter(room.name)) --*counter;
    room.name = name;
    if (int* counter = RoomCounter(room.name)) ++*counter;
    DrawRoomLabel(roomIndex);
    UpdateHouseSummary(roomIndex, false);
    m_data.m_modified = 1;
}

// ---- highlight ----------------------------------------------------------------------------------

int BudgetTable::FindGroupRow(int g) const {
    if (RowCount() == 0) return -1;
    const int index = std::clamp(g - kFirstTableRow, 0, RowCount() - 1);
    return RunStart(index) + kFirstTableRow;
}

void BudgetTable::HighlightRow(int g) {
    RestoreHighlights();
    if (!m_grid || g < 0 || g >= m_grid->GetRows()) return;
    const GridModel& model = m_grid->Model();
    auto record = [&](int row, int col) {
        m_highlightedCells.push_back({row, col, static_cast<int>(model.cell(row, col).backColor())});
        m_grid->Cell(row, col).SetBackColor(kHighlight);
    };
    for (int col = kProject; col <= kOperation; ++col) record(g, col);
    const int index = g - kFirstTableRow;
    if (index >= 0 && index < RowCount()) m_grid->Cell(g, kOperation).SetImage(QStringLiteral("More_Blue"));
    const int groupRow = FindGroupRow(g);
    if (IsConstruction(index) && groupRow >= 0 && groupRow != g) record(groupRow, kProject);
}

// ---- heights ------------------------------------------------------------------------------------

void BudgetTable::RefitRowHeights() {
    if (!m_grid) return;
    GridWriteBatch batch(Mirror());
    for (int j = 0; j < RowCount(); ++j) {
        const int g = j + kFirstTableRow;
        if (IsConstruction(j) && m_grid->GetRowHeight(g) > 0) m_rowHeights->FitRow(*m_grid, g);
    }
}
