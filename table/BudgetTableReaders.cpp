// BudgetTable: rebuilding the budget from a project body or a room list.

#include <cmath>
#include <optional>
#include <vector>

#include "core/GridRewrite.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Numbers.h"
#include "platform/ParallelPieces.h"
#include "table/BudgetTable.h"
#include "table/ProjectBody.h"
#include "table/QuantityEngine.h"

namespace {

// Fewer rows than this to a piece would not pay for starting its thread.
constexpr qsizetype kMinRowsPerPiece = 64;

}  // namespace

// Holds the summary texts back while it lives; when it ends, however the load ends, the room
// subtotals are written and, unless released by the load itself, the summary texts as the last
// held update found them.
class BudgetTable::SummaryHold {
public:
    explicit SummaryHold(BudgetTable& table) : m_table(table) {
        m_table.m_holdSummaries = true;
        m_table.m_heldPrice = 0;
    }
    ~SummaryHold() { Release(true); }
    SummaryHold(const SummaryHold&) = delete;
    SummaryHold& operator=(const SummaryHold&) = delete;

    void Release(bool withSummary) {
        if (!m_table.m_holdSummaries) return;
        m_table.m_holdSummaries = false;
        for (int i = 0; i < m_table.RowCount(); ++i) {
            if (!m_table.IsConstruction(i)) m_table.WriteRoomSubtotal(i);
        }
        if (withSummary) m_table.WriteSummaryTexts(m_table.m_heldPrice);
    }

private:
    BudgetTable& m_table;
};

void BudgetTable::ApplyProjectBody(const ProjectBody& body) {
    m_data.m_exportState = 0;
    GridRewrite rewrite(m_data);
    // The grids catch up once at the end rather than after every row.
    GridWriteBatch batch(Mirror());
    ResetBudget();
    SummaryHold hold(*this);
    if (body.hasHardwareBox && body.hardwareChecked) {
        CarrySurcharge(true);
        if (!m_hardwareChecked) SetHardwareBox(true);
    }
    if (body.hasRates) {
        m_data.m_profitRate = body.profitRate;
        m_data.m_lossRate = body.lossRate;
        m_data.m_profitRateSet = ParseNumber(body.profitRate) != 0;
        if (!m_data.m_profitRateSet) m_data.m_profitRate = QStringLiteral("0");
    }
    m_data.m_buildingArea = 0;
    m_data.m_precision = 2;
    // Rows are fitted once at the end when no row's height matters before the last is in: opening
    // selects no row, and a hidden grid scrolls to its selection only once it is shown.
    m_deferRowFits = m_data.m_pendingOperation == PENDING_OPEN_PROJECT || !m_grid || !m_grid->isVisible();

    // Each row's quantity, money and texts depend on its item and room alone: they are made on
    // several cores, each piece a stretch of rows, and placed in file order below.
    std::vector<std::pair<const ConstructionItem*, const RoomGeometry*>> items;
    for (const ProjectRoom& room : body.rooms) {
        for (const ConstructionItem& item : room.items) items.emplace_back(&item, &room.geometry);
    }
    std::vector<std::optional<MadeRow>> made(items.size());
    const int pieces = PieceCount(static_cast<qsizetype>(items.size()), kMinRowsPerPiece);
    RunPieces(pieces, [&](int piece) {
        const size_t first = items.size() * static_cast<size_t>(piece) / static_cast<size_t>(pieces);
        const size_t end = items.size() * static_cast<size_t>(piece + 1) / static_cast<size_t>(pieces);
        for (size_t i = first; i < end; ++i)
            made[i] = MakeItemRow(*items[i].first, *items[i].second, ADD_ROW_KEEP_QUANTITY);
    });

    size_t roomFirst = 0;  // index in `made` of the room's first item
    size_t last = items.size();
    for (const ProjectRoom& room : body.rooms) {
        if (m_data.m_exportState == 1) break;
        m_data.m_buildingArea += room.geometry.area;
        AddRoomRow(room.geometry);
        RoomLoad load;
        load.roomIndex = RowCount() - 1;
        for (size_t i = roomFirst; i < roomFirst + room.items.size(); ++i) {
            if (m_data.m_exportState == 1) break;
            last = i;
            AddLoadedItemRow(load, std::move(made[i]));
        }
        roomFirst += room.items.size();
    }
    // The scratch row as adding the items through it would have left it.
    if (last < items.size()) {
        m_data.m_scratchRow.kind = QStringLiteral("construct");
        m_data.m_scratchRow.room = *items[last].second;
        m_data.m_scratchRow.construction = *items[last].first;
    }
    made.clear();
    // A body whose rates could not be read (a damaged file) takes the rate its rows carry, never
    // the one the budget shown before it had.
    if (!body.hasRates) TakeRowsProfitRate();
    hold.Release(false);
    if (m_deferRowFits) {
        m_deferRowFits = false;
        FitDeferredRows();
    }
    UpdateSummary();
}

void BudgetTable::TakeRowsProfitRate() {
    std::optional<double> common;
    bool agree = true;
    for (int j = 0; j < RowCount(); ++j) {
        if (!IsConstruction(j)) continue;
        const ConstructionItem& c = m_rows[size_t(j)].construction;
        for (const double rate : {c.profit, c.auxprofit, c.laborprofit}) {
            // A part whose price was typed carries no rate of its own.
            if (rate == 0) continue;
            if (!common) common = rate;
            agree = agree && std::abs(rate - *common) < 1e-6;
        }
    }
    m_data.m_profitRateSet = agree && common.has_value();
    m_data.m_profitRate = QStringLiteral("0");
    if (!m_data.m_profitRateSet) return;
    // In percent, as typed into the rate entry: 0.1 gives "10", 0.125 "12.5".
    m_data.m_profitRate = FormatShortest(RoundToSixDecimals(*common * 100));
}

void BudgetTable::ApplyRoomList(const RoomList& list, const std::function<void(int command)>& applyDefaults) {
    m_data.m_exportState = 0;
    GridRewrite rewrite(m_data);
    GridWriteBatch batch(Mirror());
    ResetBudget();
    m_data.m_buildingArea = 0;
    m_data.m_precision = 2;
    for (const RoomListEntry& entry : list.rooms) {
        if (m_data.m_exportState == 1) break;
        m_data.m_buildingArea += entry.geometry.area;
        AddRoomRow(entry.geometry);
        if (entry.defaultsCommand != 0 && applyDefaults) applyDefaults(entry.defaultsCommand);
    }
    // Imported rooms exist nowhere else until the budget is saved.
    if (RowCount() > 0) m_data.m_modified = 1;
    UpdateSummary();
    m_data.m_pendingOperation = PENDING_NONE;
}
