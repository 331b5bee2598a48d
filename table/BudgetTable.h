#pragma once

// The budget as the table page edits it: the rows in table order (each room row followed by its
// construction rows, grouped in runs of one trade), the room sums, the project totals and the
// hardware surcharge, with every change written into the table grid and mirrored into the
// detailed bill (BudgetGridMirror). Needs no window of its own: the grids may be absent, hidden
// or shown. The page (CTableDlg) adds the prompts, the focus and the widgets through the virtual
// hooks at the end.
//
// Totals are kept incrementally: an operation takes the old money of the rows it changes out of
// the room sums and the project totals and puts the new money in, so its cost follows the rows it
// touches, never the size of the table.

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/CAppData.h"
#include "core/Records.h"
#include "table/BudgetGridMirror.h"
#include "table/BudgetTexts.h"
#include "table/RowHeightCache.h"
#include "table/TableRowList.h"

class CGrid1;
class IMaterialListPricing;
struct ProjectBody;
struct RoomList;

// A table grid cell whose background was changed for a highlight, with the colour to put back.
struct CellHighlight {
    int row = 0;
    int col = 0;
    int color = 0;
};

class BudgetTable {
public:
    static constexpr int kFirstRow = BudgetGridMirror::kTableFirstRow;  // table grid row of m_rows[0]

    explicit BudgetTable(CAppData& data);
    virtual ~BudgetTable();
    BudgetTable(const BudgetTable&) = delete;
    BudgetTable& operator=(const BudgetTable&) = delete;

    // ---- rows ----
    // Adds an item to the room that holds grid row `gridRow` (clamped into the table), after the
    // room's run of the item's trade or as a new run at the room's end. `source` is
    // ADD_ROW_KEEP_QUANTITY or ADD_ROW_FROM_SCRATCH (the item of m_data.m_scratchRow) or any other
    // value (m_currentItem); see ChooseQuantityForNewRow. Adds nothing to an empty table or when no
    // quantity is found. Returns true.
    bool AddItemRow(int gridRow, int source);
    // Re-renders the construction row at m_selectedGridRow after its item was replaced; its money
    // fields must still hold the old values.
    void RefreshSelectedRow();
    // Deletes the row at m_selectedGridRow: a construction row at once, a room with all its rows
    // after ConfirmRoomDeletion.
    void DeleteRow();
    // Appends a room row.
    void AddRoomRow(const RoomGeometry& geometry);
    // Appends the room a room editor returned: floor area, room row and summary.
    void AddEditedRoom(const RoomGeometry& geometry);
    // Rewrites the house summary in the title; with drawRoom, first the area label and subtotal of
    // room row `roomIndex`.
    void UpdateHouseSummary(int roomIndex, bool drawRoom);
    // The title again from CAppData::m_projectName and the house summary as it stands.
    void RenewProjectTitle();
    // Takes a removed room out of the room counts and rewrites the house summary (no decimals).
    void CountRemovedRoom(TableRow room);
    // Empties the budget: every row of both grids in one range, the four totals, the floor area,
    // the room counters and the box "五金/耗材"; then rewrites the summary. New, the project reader
    // and the room-list import all start from here, each holding its own GridRewrite for the
    // whole rebuild.
    void ResetBudget();
    // Rebuilds the budget from a parsed project body: box, rate overrides, rooms and their rows,
    // each row keeping the quantity and rates read. Trades must be assigned already.
    void ApplyProjectBody(const ProjectBody& body);
    // Rebuilds the budget from a parsed room list; `applyDefaults` (may be empty) adds a room
    // type's default items to the room just added, given the command its name selects.
    void ApplyRoomList(const RoomList& list, const std::function<void(int command)>& applyDefaults);

    // ---- pricing and totals ----
    // CellEdited of the table grid: edits act only while the grids are not being rewritten.
    void OnGridCellEdited(int row, int col);
    // Takes the text of table cell (gridRow, col) into the row and reprices it.
    void EditRowCell(int gridRow, int col);
    // New quantities for the rows of room row `roomIndex` after its geometry changed; the room's
    // and the project's sums follow.
    void RequantifyRoom(int roomIndex);
    // Applies the project-wide profit rate (when one is set) and reprices every row.
    void ApplyProfitOverride();
    // The hardware surcharge rule; returns the price per square metre.
    double ApplySurcharge();
    // Rewrites every summary text (title row, the line under the grid, both summary foot lines of
    // the detailed bill) after the surcharge rule; returns the price per square metre.
    double WriteSummaryLines();
    // WriteSummaryLines, or while a load holds the summaries back only its surcharge rule.
    void UpdateSummary();
    // The user ticked or cleared the box "五金/耗材".
    void OnHardwareCheck(bool ticked);
    // Ticks or clears the box without touching the totals (a project file restores it).
    void SetHardwareBox(bool ticked);

    // ---- queries ----
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsConstruction(int index) const;
    // The room row that owns row `index` (the nearest non-construction row at or above), or -1.
    int RoomIndexOf(int index) const;
    // One past the last construction row of room row `roomIndex`.
    int RoomEnd(int roomIndex) const;
    // First row of the trade run holding construction row `index`, and the row's number in it.
    int RunStart(int index) const;
    int RunNumber(int index) const { return index - RunStart(index) + 1; }
    RoomCounts Counts() const;
    BudgetGridMirror Mirror() { return BudgetGridMirror(m_grid, m_detailGrid, m_rowHeights); }
    // Puts back the colours of m_highlightedCells and empties the list.
    void RestoreHighlights();
    // The bill-list page's re-pricing of its material lists (none: nothing to re-price).
    void SetMaterialListPricing(IMaterialListPricing* pricing) { m_listPricing = pricing; }

    // ---- commands on rows and runs (table/BudgetTableCommands.cpp) ----
    // Where each trade run of room row `roomIndex` starts, in order, then one past its last row.
    std::vector<int> RoomRunStarts(int roomIndex) const;
    // Moves the trade run holding row `runRow` to run position `position` of its room (worked out
    // afresh from the rows): after that run when it lies below, before it when above. The run
    // moves as a block in the rows and both grids; the room's column-1 merges and column-2
    // numbers are rebuilt. False when nothing moved (no run there, or its own position).
    bool MoveRun(int runRow, int position);
    // Brings the rows made from the library items `items` in line with them after an edit;
    // `before` is the library as the edit found it. A row made from L (trade equal to L's kind,
    // letter case ignored, and name equal to L's syncName, or to its name while syncName is
    // empty) follows L only when the edit changed L: it takes L's prices and texts with the
    // project-wide profit rate when one is set and keeps its quantity, or only L's trade name
    // when nothing else changed. The room-type lists follow a changed L by the same rule for the
    // types L has an amount line for. Every L's syncName becomes its name. Returns the number of
    // table rows changed.
    int SyncLibrary(QList<LibraryItem>& items, const QList<LibraryItem>& before,
                    std::array<QList<LibraryItem>, kRoomTypeCount>& roomTypeItems);
    // Copies construction row `index` into every other room; the number of rooms it went to.
    int CopyRowToOtherRooms(int index);
    // A room row whose construction rows are hidden; false for a room without them.
    bool IsRoomCollapsed(int roomIndex) const;
    // Hides or shows the construction rows of room row `roomIndex` in the table and redraws its
    // label; false (nothing done) for a room without construction rows.
    bool ToggleRoomCollapse(int roomIndex);
    // Gives room row `roomIndex` a new name: counted out under its old name and in under the
    // new one, its label and the detailed bill's name follow.
    void RenameRoom(int roomIndex, const QString& name);
    // Colours columns 1-17 of grid row g and column 1 of its trade's first row, recording the old
    // colours in m_highlightedCells (after putting back the previous highlight).
    void HighlightRow(int g);
    // The first row of the trade of grid row g (its run start), or -1 outside the rows.
    int FindGroupRow(int g) const;
    // Fits every shown construction row's height to its texts again (after a width change).
    void RefitRowHeights();

    LibraryItem m_currentItem;
    TableRowList m_rows;
    std::vector<CellHighlight> m_highlightedCells;
    CGrid1* m_grid = nullptr;        // the table grid
    CGrid1* m_detailGrid = nullptr;  // the bill-list page's detailed bill
    int m_bedroomCount = 0;
    int m_livingRoomCount = 0;
    int m_bathroomCount = 0;
    int m_kitchenCount = 0;
    int m_balconyCount = 0;
    int m_selectedGridRow = 0;
    bool m_hardwareChecked = false;  // the box "五金/耗材"
    QString m_summaryText;           // the line under the grid

protected:
    // Asked before a room and its rows are deleted; false keeps them.
    virtual bool ConfirmRoomDeletion() { return true; }
    // The summary texts, the totals or the box changed: show them.
    virtual void OnSummaryWritten() {}
    // CAppData::m_projectTitle changed.
    virtual void OnProjectTitleChanged() {}
    // A number typed into cell (gridRow, col) was refused; the cell shows its value again.
    virtual void OnCellRefused(int /*gridRow*/, int /*col*/, const QString& /*reason*/) {}

    CAppData& m_data;

private:
    struct Placement {
        int index;     // where the new row goes in m_rows
        int runStart;  // first row of the run it joins, -1 for a new run
    };

    // The trade runs of the room a reader is filling, kept as rows are added, so that each row
    // read finds the place PlaceInRoom would give it without scanning the room.
    struct RoomLoad {
        struct Run {
            int start;
            int end;  // one past the run's last row
        };
        int roomIndex = -1;
        std::vector<Run> runs;

        // A row went to `place` (see PlaceInLoadedRoom).
        void Placed(const Placement& place);
    };

    Placement PlaceInRoom(int roomIndex, const QString& kind) const;
    Placement PlaceInLoadedRoom(const RoomLoad& load, const QString& kind) const;
    int RunEndHint(int index) const;
    bool SameTrade(int index, const QString& kind) const;
    // The item a new row of `source` takes (see AddItemRow).
    const ConstructionItem& NewRowItem(int source) const;
    // A construction row made from an item for a room before it is placed: its quantity, rates and
    // money, and the texts of its cells but its number in the run. Making one reads nothing of the
    // table, so that a reader can make all its rows at once on worker threads.
    struct MadeRow {
        TableRow row;
        RowTexts texts;
    };
    // The row `item` makes in `room` when added from `source`; nullopt when no quantity is found.
    std::optional<MadeRow> MakeItemRow(const ConstructionItem& item, const RoomGeometry& room,
                                       int source) const;
    // Adds a made row at `place` in room row `roomIndex`.
    void InsertItemRow(int roomIndex, const Placement& place, MadeRow made);
    // AddItemRow for a reader adding the rows of the room it just appended, in file order.
    void AddLoadedItemRow(RoomLoad& load, std::optional<MadeRow> made);
    // Fits every construction row's height to its texts once, after a load that held the fits back.
    void FitDeferredRows();
    double ProfitOverrideRate() const;
    // Sets the project-wide profit rate to the one rate every priced part of the rows carries,
    // or to none when they carry none or several.
    void TakeRowsProfitRate();
    // A row's money leaves (before it changes or goes) or joins its room's and the project's sums.
    void LeaveSums(TableRow& room, const TableRow& row);
    void JoinSums(TableRow& room, const TableRow& row);
    // Puts the hardware surcharge on the project's sums or takes it off.
    void CarrySurcharge(bool carried);
    void WriteRoomSubtotal(int roomIndex);
    // The summary texts of WriteSummaryLines for the totals as they stand.
    void WriteSummaryTexts(double price);
    void WriteMoneyCells(int index);
    void InsertItemCells(int g, const RowTexts& texts);
    void FinishItemRow(int g, int runStart);
    void WriteItemRowLooks(int g);
    void DeleteConstructionRow(int index);
    void DeleteRoom(int roomIndex);
    void ZeroTotalsWhenEmpty();
    QString RoomLabelImage(const QString& name, bool collapsed = false);
    // Gives the label key its text, drawn by the table grid when it first shows the key.
    QString ShowLabel(const QString& key, const QString& text, int kind);
    void DrawRoomLabel(int roomIndex);
    void RefreshRow(int index);
    void RefreshRow(int index, int roomIndex, int runNumber);
    void RenumberRoomRuns(int roomIndex);
    void DrawAreaLabel(int roomIndex);
    void SetHouseSummary(const QString& summary);
    int* RoomCounter(const QString& roomName);
    QString ShownCellValue(const TableRow& row, int col) const;
    void ApplyNumberToRow(TableRow& row, int col, double value) const;

    IMaterialListPricing* m_listPricing = nullptr;
    // The label pictures of the table grid by key: the text and the background (0 the area's,
    // 1 and 2 a room's, as CAppData::DrawPenIcon). The grid draws each when it first shows it,
    // so that an open draws only the labels on screen.
    struct LabelText {
        QString text;
        int kind = 0;
    };
    std::shared_ptr<QHash<QString, LabelText>> m_labels = std::make_shared<QHash<QString, LabelText>>();
    CGrid1* m_labelGrid = nullptr;  // the grid that draws from m_labels
    std::shared_ptr<RowHeightCache> m_rowHeights = std::make_shared<RowHeightCache>();
    // While a project body is read (see ApplyProjectBody), rows may be fitted once at the end
    // (FitDeferredRows) instead of as each is added.
    bool m_deferRowFits = false;
    // While a project body is read, the summary texts and room subtotals are written once at the
    // end rather than after every row; the surcharge rule still runs after every row, since where
    // the running total stands decides whether it adds or drops the surcharge.
    class SummaryHold;
    bool m_holdSummaries = false;
    double m_heldPrice = 0;  // the price per square metre the last held update found
};
