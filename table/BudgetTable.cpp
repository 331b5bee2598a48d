#include "table/BudgetTable.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "core/GridRewrite.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "table/DetailBillLayout.h"
#include "table/IMaterialListPricing.h"
#include "table/QuantityEngine.h"
#include "table/TypedNumber.h"

namespace {

const QString kConstructKind = QStringLiteral("construct");
const QString kRoomKind = QStringLiteral("room");

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kRoomBack = 0xEDEDED;
constexpr int kRoomTableHeight = 30;
constexpr int kRoomDetailHeight = 25;

// Totals within half a fen of zero are binary residue of sums that should have cancelled.
constexpr double kHalfFen = 0.005;

using namespace BudgetCol;

int GridRowOf(int index) { return index + BudgetTable::kFirstRow; }

// Only characters of the CJK ideograph blocks, none of which has a letter case.
bool WithoutLetterCase(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x3400 || c.unicode() > 0x9FFF) return false;
    }
    return true;
}

// The figures a typed number can change.
bool SameNumbers(const ConstructionItem& a, const ConstructionItem& b) {
    return a.num == b.num && a.loss == b.loss && a.main == b.main && a.profit == b.profit &&
           a.auxiliary == b.auxiliary && a.auxprofit == b.auxprofit && a.laborcost == b.laborcost &&
           a.laborprofit == b.laborprofit;
}

}  // namespace

BudgetTable::BudgetTable(CAppData& data) : m_data(data) {}

BudgetTable::~BudgetTable() = default;

// ---- queries -------------------------------------------------------------------------------

bool BudgetTable::IsConstruction(int index) const {
    if (index < 0 || index >= RowCount()) return false;
    const QString& kind = m_rows[static_cast<size_t>(index)].kind;
    // Rows made here share the text of kConstructKind: most answers need no comparison.
    return kind.constData() == kConstructKind.constData() || kind == kConstructKind;
}

int BudgetTable::RoomIndexOf(int index) const {
    for (int j = std::min(index, RowCount() - 1); j >= 0; --j) {
        if (!IsConstruction(j)) return j;
    }
    return -1;
}

int BudgetTable::RoomEnd(int roomIndex) const {
    int j = roomIndex + 1;
    while (IsConstruction(j)) ++j;
    return j;
}

bool BudgetTable::SameTrade(int index, const QString& kind) const {
    if (!IsConstruction(index)) return false;
    // Letter case is ignored; texts of other lengths never match, so most rows skip the folding.
    const QString& own = m_rows[static_cast<size_t>(index)].construction.kind;
    if (own.size() != kind.size()) return false;
    // Same length: equal texts are equal code units (compared in place, no library call).
    if (own.constData() == kind.constData() ||
        std::memcmp(own.constData(), kind.constData(), size_t(own.size()) * sizeof(QChar)) == 0)
        return true;
    // Trade names are mostly Han characters, which have no letter case: unequal is unequal.
    if (WithoutLetterCase(own)) return false;
    return own.compare(kind, Qt::CaseInsensitive) == 0;
}

int BudgetTable::RunStart(int index) const {
    if (!IsConstruction(index)) return index;
    const QString& kind = m_rows[static_cast<size_t>(index)].construction.kind;
    int start = index;
    while (SameTrade(start - 1, kind)) --start;
    return start;
}

RoomCounts BudgetTable::Counts() const {
    RoomCounts c;
    c.bedrooms = m_bedroomCount;
    c.livingRooms = m_livingRoomCount;
    c.bathrooms = m_bathroomCount;
    c.kitchens = m_kitchenCount;
    c.balconies = m_balconyCount;
    return c;
}

int* BudgetTable::RoomCounter(const QString& roomName) {
    switch (RoomKindOfName(roomName)) {
        case RoomKind::LivingRoom:
            return &m_livingRoomCount;
        case RoomKind::Bathroom:
            return &m_bathroomCount;
        case RoomKind::Kitchen:
            return &m_kitchenCount;
        case RoomKind::Bedroom:
            return &m_bedroomCount;
        case RoomKind::Balcony:
            return &m_balconyCount;
        case RoomKind::Other:
            break;
    }
    return nullptr;
}

BudgetTable::Placement BudgetTable::PlaceInRoom(int roomIndex, const QString& kind) const {
    int j = roomIndex + 1;
    while (IsConstruction(j)) {
        if (SameTrade(j, kind)) {
            int end = RunEndHint(j);
            while (SameTrade(end, kind)) ++end;
            return {end, j};
        }
        j = RunEndHint(j);
    }
    return {j, -1};
}

BudgetTable::Placement BudgetTable::PlaceInLoadedRoom(const RoomLoad& load, const QString& kind) const {
    for (const RoomLoad::Run& run : load.runs) {
        if (SameTrade(run.start, kind)) return {run.end, run.start};
    }
    return {load.runs.empty() ? load.roomIndex + 1 : load.runs.back().end, -1};
}

void BudgetTable::RoomLoad::Placed(const Placement& place) {
    if (place.runStart < 0) {
        runs.push_back({place.index, place.index + 1});
        return;
    }
    // The run grows by the row; the runs after it move down by one.
    for (Run& run : runs) {
        if (run.start > place.runStart) ++run.start;
        if (run.start >= place.runStart) ++run.end;
    }
}

// Past the run that starts at construction row `index`: the table grid's column-1 merge spans the
// run, so a large room is crossed run by run instead of row by row. Without a merge anchored
// there, or one that ends on another trade, the next row.
int BudgetTable::RunEndHint(int index) const {
    if (!m_grid) return index + 1;
    const std::optional<GridArea> run = m_grid->Model().mergedAreaAt(GridRowOf(index), kProject);
    if (!run || run->row1 != GridRowOf(index)) return index + 1;
    const int last = run->row2 - kFirstRow;
    if (last <= index || !IsConstruction(last) ||
        !SameTrade(last, m_rows[static_cast<size_t>(index)].construction.kind))
        return index + 1;
    return last + 1;
}

double BudgetTable::ProfitOverrideRate() const { return ParseNumber(m_data.m_profitRate) / 100.0; }

// ---- money -------------------------------------------------------------------------------------

void BudgetTable::LeaveSums(TableRow& room, const TableRow& row) {
    room.Money() -= row.Money();
    m_data.m_projectSums -= row.Money();
}

void BudgetTable::JoinSums(TableRow& room, const TableRow& row) {
    room.Money() += row.Money();
    m_data.m_projectSums += row.Money();
}

void BudgetTable::CarrySurcharge(bool carried) {
    // The surcharge is bought material: part of the total and of the materials, in no cost.
    RowMoney surcharge;
    surcharge.materialSubtotal = surcharge.total = kHardwareSurcharge;
    if (carried)
        m_data.m_projectSums += surcharge;
    else
        m_data.m_projectSums -= surcharge;
}

void BudgetTable::ZeroTotalsWhenEmpty() {
    if (m_data.m_projectTotal <= 0) m_data.m_projectSums = RowMoney();
}

void BudgetTable::WriteRoomSubtotal(int roomIndex) {
    if (m_holdSummaries || roomIndex < 0 || roomIndex >= RowCount()) return;
    Mirror().SetText(GridRowOf(roomIndex), kUnit,
                     FormatRoomSubtotal(m_rows[static_cast<size_t>(roomIndex)].total));
}

void BudgetTable::WriteMoneyCells(int index) {
    const TableRow& row = m_rows[static_cast<size_t>(index)];
    const int g = GridRowOf(index);
    BudgetGridMirror mirror = Mirror();
    mirror.SetText(g, kMaterialSubtotal, FormatMoney(row.materialSubtotal));
    mirror.SetText(g, kLaborSubtotal, FormatMoney(row.laborSubtotal));
    mirror.SetText(g, kTotal, FormatMoney(row.total));
}

void BudgetTable::RestoreHighlights() {
    if (m_grid) {
        for (const CellHighlight& h : m_highlightedCells) {
            m_grid->Cell(h.row, h.col).SetBackColor(static_cast<quint32>(h.color));
            const int index = h.row - kFirstRow;
            if (h.col == kOperation && index >= 0 && index < RowCount()) {
                m_grid->Cell(h.row, kOperation)
                    .SetImage(IsConstruction(index) ? QStringLiteral("del") : QStringLiteral("del_Dark"));
            }
        }
    }
    m_highlightedCells.clear();
}

// ---- adding a construction row ----------------------------------------------------------------

bool BudgetTable::AddItemRow(int gridRow, int source) {
    GridRewrite rewrite(m_data);
    m_data.m_modified = 1;
    if (m_rows.empty()) return true;
    const int target = std::clamp(gridRow - kFirstRow, 0, RowCount() - 1);
    const int roomIndex = RoomIndexOf(target);
    if (roomIndex < 0) return true;
    const ConstructionItem& item = NewRowItem(source);
    const Placement place = PlaceInRoom(roomIndex, item.kind);
    if (std::optional<MadeRow> made = MakeItemRow(item, m_rows[static_cast<size_t>(roomIndex)].room, source))
        InsertItemRow(roomIndex, place, std::move(*made));
    return true;
}

void BudgetTable::AddLoadedItemRow(RoomLoad& load, std::optional<MadeRow> made) {
    GridRewrite rewrite(m_data);
    m_data.m_modified = 1;
    if (!made) return;
    const Placement place = PlaceInLoadedRoom(load, made->row.construction.kind);
    InsertItemRow(load.roomIndex, place, std::move(*made));
    load.Placed(place);
}

const ConstructionItem& BudgetTable::NewRowItem(int source) const {
    const bool fromScratch = source == ADD_ROW_KEEP_QUANTITY || source == ADD_ROW_FROM_SCRATCH;
    return fromScratch ? m_data.m_scratchRow.construction
                       : static_cast<const ConstructionItem&>(m_currentItem);
}

std::optional<BudgetTable::MadeRow> BudgetTable::MakeItemRow(const ConstructionItem& item,
                                                             const RoomGeometry& room, int source) const {
    MadeRow made;
    TableRow& row = made.row;
    row.kind = kConstructKind;
    row.construction = item;
    const std::optional<double> quantity = ChooseQuantityForNewRow(row.construction, room, source);
    if (!quantity) return std::nullopt;
    row.construction.num = *quantity;
    // Rows read from a file keep their own rates: a row whose price was typed has a profit of 0.
    if (m_data.m_profitRateSet && source != ADD_ROW_KEEP_QUANTITY) {
        const double rate = ProfitOverrideRate();
        row.construction.profit = row.construction.auxprofit = row.construction.laborprofit = rate;
    }
    row.ComputeMoney();
    made.texts = ConstructionRowTexts(row, 1);
    return made;
}

void BudgetTable::InsertItemRow(int roomIndex, const Placement& place, MadeRow made) {
    // A row shown among hidden ones would contradict the room's collapsed label.
    if (IsRoomCollapsed(roomIndex)) ToggleRoomCollapse(roomIndex);
    RestoreHighlights();

    GridWriteBatch batch(Mirror());
    const int g = GridRowOf(place.index);
    const int number = place.runStart < 0 ? 1 : place.index - place.runStart + 1;
    if (number != 1) made.texts[kNumber] = FormatInt(number);
    InsertItemCells(g, made.texts);

    const TableRow& row = made.row;
    TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    JoinSums(room, row);
    WriteRoomSubtotal(roomIndex);

    // The row is in place before the summary is written, so that the foot lines land below it.
    m_rows.insert(m_rows.begin() + place.index, std::move(made.row));
    UpdateSummary();
    FinishItemRow(g, place.runStart);
}

void BudgetTable::InsertItemCells(int g, const RowTexts& texts) {
    BudgetGridMirror mirror = Mirror();
    mirror.InsertRow(g);
    // Looks before texts: a text that wraps needs no look at whether it shows whole.
    WriteItemRowLooks(g);
    mirror.SetTexts(g, texts,
                    {kProject, kNumber, kName, kDesc, kUnit, kQuantity, kLoss, kMain, kAux, kLabor,
                     kMaterialSubtotal, kLaborSubtotal, kTotal});
    if (m_grid) m_grid->Cell(g, kOperation).SetImage(QStringLiteral("del"));
}

void BudgetTable::FinishItemRow(int g, int runStart) {
    BudgetGridMirror mirror = Mirror();
    if (runStart >= 0) mirror.Merge(GridRowOf(runStart), kProject, g, kProject);
    mirror.SetLocked(g, kProject, kProject, true, BudgetGridMirror::Side::Table);
    // Fitted before it is selected: the selection scrolls to the row at its height.
    if (!m_deferRowFits) mirror.AutoFitRow(g);
    if (m_data.m_pendingOperation != PENDING_OPEN_PROJECT && m_grid) {
        m_grid->SelectArea(GridArea{g, kName, g, kDesc});
    }
    // Only the quantity stays editable in the table; the bill's own page locks its item rows.
    mirror.SetLocked(g, kNumber, kUnit, true, BudgetGridMirror::Side::Table);
    mirror.SetLocked(g, kLoss, kLastMirrored, true, BudgetGridMirror::Side::Table);
    mirror.SetLocked(g, kProject, kNumber, true, BudgetGridMirror::Side::Detail);
}

void BudgetTable::WriteItemRowLooks(int g) {
    // White and open (FinishItemRow locks what the user may not type in). Texts wrap; numbers
    // never do: a line break inside "5.00%" or a price misreads.
    Mirror().EditLooks(g, kProject, kOperation, [](GridCell& cell, int col) {
        cell.setBackColor(kWhite);
        if (col > kLastMirrored) return;
        cell.locked = false;
        if (col <= kUnit) cell.wrapText = true;
        cell.alignment = col == kDesc               ? GridAlign::kLeftTop
                         : col >= kMaterialSubtotal ? GridAlign::kRightMiddle
                                                    : GridAlign::kCentreMiddle;
    });
}

void BudgetTable::FitDeferredRows() {
    std::vector<std::pair<int, int>> rows;
    rows.reserve(m_rows.size());
    for (int i = 0; i < RowCount(); ++i) {
        if (!IsConstruction(i)) continue;
        // Fitted as when the row was added, at the end of its run: the trade cell of a row that
        // joined a run was merged into the run's and left out; the first row's stood alone.
        const bool joined = SameTrade(i - 1, m_rows[static_cast<size_t>(i)].construction.kind);
        rows.emplace_back(GridRowOf(i), joined ? kProject : -1);
    }
    // Measured as the grids need them: an open measures only the rows on screen.
    Mirror().FitRowsIgnoringMergesLater(rows);
}

// ---- re-rendering a row -----------------------------------------------------------------------

void BudgetTable::RefreshSelectedRow() {
    const int index = m_selectedGridRow - kFirstRow;
    if (!IsConstruction(index)) return;
    RefreshRow(index);
    UpdateSummary();
}

void BudgetTable::RefreshRow(int index) { RefreshRow(index, RoomIndexOf(index), RunNumber(index)); }

void BudgetTable::RefreshRow(int index, int roomIndex, int runNumber) {
    GridRewrite rewrite(m_data);
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);

    TableRow& row = m_rows[static_cast<size_t>(index)];
    TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    LeaveSums(room, row);
    row.ComputeMoney();
    // The quantity is written too: a sync may have cut it to a whole number.
    mirror.SetTexts(GridRowOf(index), ConstructionRowTexts(row, runNumber),
                    {kProject, kName, kDesc, kUnit, kQuantity, kLoss, kMain, kAux, kLabor, kMaterialSubtotal,
                     kLaborSubtotal, kTotal});
    JoinSums(room, row);
    WriteRoomSubtotal(roomIndex);
}

// ---- deleting ---------------------------------------------------------------------------------

void BudgetTable::DeleteRow() {
    const int index = m_selectedGridRow - kFirstRow;
    if (index < 0 || index >= RowCount()) return;
    GridRewrite rewrite(m_data);
    // The recorded cells would name other rows once these are gone.
    RestoreHighlights();
    if (IsConstruction(index)) {
        DeleteConstructionRow(index);
    } else if (ConfirmRoomDeletion()) {
        DeleteRoom(index);
    } else {
        return;
    }
    m_data.m_modified = 1;
}

void BudgetTable::DeleteConstructionRow(int index) {
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    const int roomIndex = RoomIndexOf(index);
    TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    const TableRow& row = m_rows[static_cast<size_t>(index)];

    LeaveSums(room, row);
    if (room.total <= 0) room.Money() = RowMoney();
    ZeroTotalsWhenEmpty();
    WriteRoomSubtotal(roomIndex);

    const int number = RunNumber(index);
    const QString kind = row.construction.kind;
    m_rows.erase(m_rows.begin() + index);
    const int g = GridRowOf(index);
    mirror.RemoveRow(g);
    UpdateSummary();

    // The rest of the run moves up one number; the grids have already shrunk its merge.
    int end = index;
    for (int n = number; SameTrade(end, kind); ++end, ++n)
        mirror.SetText(GridRowOf(end), kNumber, FormatInt(n));
    if (number == 1 && end > index) {
        mirror.SetText(g, kProject, m_rows[static_cast<size_t>(index)].construction.projectName);
        mirror.SetAlignment(g, kProject, kProject, GridAlign::kCentreMiddle);
        mirror.Merge(g, kProject, GridRowOf(end - 1), kProject);
        if (m_grid) m_grid->Range(g, kProject, GridRowOf(end - 1), kProject).SetLocked(true);
    }
}

void BudgetTable::DeleteRoom(int roomIndex) {
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    const TableRow room = m_rows[static_cast<size_t>(roomIndex)];
    m_data.m_buildingArea = std::max(0.0, m_data.m_buildingArea - room.room.area);
    CountRemovedRoom(room);

    const int end = RoomEnd(roomIndex);
    const int g = GridRowOf(roomIndex);
    for (int j = roomIndex + 1; j < end; ++j) {
        m_data.m_projectSums -= m_rows[static_cast<size_t>(j)].Money();
        mirror.RemoveRow(g + 1);
    }
    m_rows.erase(m_rows.begin() + roomIndex + 1, m_rows.begin() + end);
    ZeroTotalsWhenEmpty();

    m_rows.erase(m_rows.begin() + roomIndex);
    mirror.RemoveRow(g);
    UpdateSummary();
}

// ---- rooms --------------------------------------------------------------------------------------

void BudgetTable::AddEditedRoom(const RoomGeometry& geometry) {
    GridRewrite rewrite(m_data);
    m_data.m_modified = 1;
    m_data.m_buildingArea += geometry.area;
    AddRoomRow(geometry);
    UpdateSummary();
    m_data.m_flooringReplaced = false;
}

void BudgetTable::AddRoomRow(const RoomGeometry& geometry) {
    GridRewrite rewrite(m_data);
    RestoreHighlights();
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);

    const int index = RowCount();
    const int g = GridRowOf(index);
    TableRow row;
    row.kind = kRoomKind;
    row.room = geometry;
    mirror.InsertRow(g, kRoomDetailHeight);
    m_rows.push_back(std::move(row));

    mirror.SetLocked(g, kProject, kLastMirrored, false);
    mirror.SetBackColor(g, kProject, kOperation, kRoomBack);
    mirror.Merge(g, kProject, g, kName);
    mirror.SetAlignment(g, kProject, kProject, GridAlign::kCentreMiddle);

    const QString labelKey = RoomLabelImage(geometry.name);
    if (m_grid) {
        // Without a label bitmap the table shows the name as text, like the bill.
        if (labelKey.isEmpty())
            m_grid->Cell(g, kProject).SetText(geometry.name);
        else
            m_grid->Cell(g, kProject).SetImage(labelKey);
    }
    mirror.SetDetailText(g, kProject, geometry.name);

    mirror.Merge(g, kUnit, g, kLastMirrored);
    mirror.SetAlignment(g, kUnit, kUnit, GridAlign::kRightMiddle);

    if (int* counter = RoomCounter(geometry.name)) ++*counter;
    UpdateHouseSummary(index, true);

    mirror.SetLocked(g, kUnit, kUnit, true, BudgetGridMirror::Side::Table);
    mirror.SetLocked(g, kProject, kLastMirrored, true, BudgetGridMirror::Side::Detail);
    if (m_grid) {
        m_grid->Cell(g, kOperation).SetImage(QStringLiteral("del_Dark"));
        m_grid->Cell(g, kOperation).SetAlignment(GridAlign::kCentreMiddle);
        m_grid->SetRowHeight(g, kRoomTableHeight);
        if (m_data.m_pendingOperation != PENDING_OPEN_PROJECT) m_grid->SetCurrentCell(g, kProject);
    }
}

// The key of the room name's label bitmap in the table grid's images, drawn once per name; empty
// when no bitmap could be made.
// A collapsed room's label is keyed by its name followed by "2" and drawn on the second
// background.
QString BudgetTable::RoomLabelImage(const QString& name, bool collapsed) {
    const QString key = collapsed ? name + QStringLiteral("2") : name;
    const int variant = collapsed ? 2 : 1;
    // Labels come with the settings' folders; before those are loaded names show as text.
    if (!m_grid || m_data.m_resDir.isEmpty() || !m_data.CanDrawPenIcon(variant)) return {};
    return ShowLabel(key, name, variant);
}

QString BudgetTable::ShowLabel(const QString& key, const QString& text, int kind) {
    if (m_labelGrid != m_grid) {
        m_labelGrid = m_grid;
        m_grid->SetImageSource([labels = m_labels, data = &m_data](const QString& wanted) {
            const auto found = labels->constFind(wanted);
            if (found == labels->cend()) return QImage();
            return found->kind == 0 ? data->DrawAreaIcon(found->text) : data->DrawPenIcon(found->text, found->kind);
        });
    }
    m_labels->insert(key, LabelText{text, kind});
    return key;
}

void BudgetTable::DrawAreaLabel(int roomIndex) {
    const TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    const int g = GridRowOf(roomIndex);
    const double area = room.room.area;
    BudgetGridMirror mirror = Mirror();
    if (m_grid) {
        // The key names the area and so the text: rooms of one area share one label.
        const QString key = AreaLabelKey(area);
        const bool drawn = !m_data.m_resDir.isEmpty() && m_data.CanDrawAreaIcon();
        if (drawn) ShowLabel(key, AreaLabelText(area), 0);
        CGridCell cell = m_grid->Cell(g, kDesc);
        cell.SetImage(drawn ? key : QString());
        cell.SetText(drawn ? QString() : AreaBillText(area));
    }
    mirror.SetDetailText(g, kDesc, AreaBillText(area));
    mirror.SetAlignment(g, kDesc, kDesc, GridAlign::kLeftMiddle);
    WriteRoomSubtotal(roomIndex);
}

void BudgetTable::UpdateHouseSummary(int roomIndex, bool drawRoom) {
    if (drawRoom && roomIndex >= 0 && roomIndex < RowCount() && !IsConstruction(roomIndex))
        DrawAreaLabel(roomIndex);
    SetHouseSummary(HouseSummaryText(m_data.m_buildingArea, Counts(), 2));
}

void BudgetTable::CountRemovedRoom(TableRow room) {
    GridRewrite rewrite(m_data);
    if (int* counter = RoomCounter(room.room.name)) --*counter;
    SetHouseSummary(HouseSummaryText(m_data.m_buildingArea, Counts(), 0));
}

void BudgetTable::RenewProjectTitle() { SetHouseSummary(m_data.m_houseSummary); }

void BudgetTable::SetHouseSummary(const QString& summary) {
    m_data.m_houseSummary = summary;
    m_data.m_projectTitle = m_data.m_projectName + summary;
    OnProjectTitleChanged();
    if (m_grid) m_grid->Cell(0, kProject).SetText(m_data.m_projectTitle);
}

// ---- edits --------------------------------------------------------------------------------------

void BudgetTable::OnGridCellEdited(int row, int col) {
    if (row >= 0 && col >= 0 && col <= kLastMirrored && m_data.m_gridReady == 1) EditRowCell(row, col);
    m_data.m_listsDirty = 1;
}

QString BudgetTable::ShownCellValue(const TableRow& row, int col) const {
    const ConstructionItem& c = row.construction;
    switch (col) {
        case kQuantity:
            return FormatAmount(c.num);
        case kLoss:
            return FormatRate(c.loss);
        case kMain:
            return FormatAmount(PriceWithProfit(c.main, c.profit));
        case kMainProfit:
            return FormatRate(c.profit);
        case kAux:
            return FormatAmount(PriceWithProfit(c.auxiliary, c.auxprofit));
        case kAuxProfit:
            return FormatRate(c.auxprofit);
        case kLabor:
            return FormatAmount(PriceWithProfit(c.laborcost, c.laborprofit));
        case kLaborProfit:
            return FormatRate(c.laborprofit);
        default:
            return {};
    }
}

// A typed unit price already holds its profit, so the rate of that price is dropped.
void BudgetTable::ApplyNumberToRow(TableRow& row, int col, double value) const {
    ConstructionItem& c = row.construction;
    switch (col) {
        case kQuantity:
            c.num = value;
            break;
        case kLoss:
            c.loss = value / 100.0;
            break;
        case kMain: {
            c.main = value;
            c.profit = 0;
            break;
        }
        case kAux: {
            c.auxiliary = value;
            c.auxprofit = 0;
            break;
        }
        case kLabor: {
            c.laborcost = value;
            c.laborprofit = 0;
            break;
        }
        default:
            break;  // the profit columns only show what was typed
    }
}

void BudgetTable::EditRowCell(int gridRow, int col) {
    GridRewrite rewrite(m_data);
    const int index = gridRow - kFirstRow;
    if (!IsConstruction(index) || col < kName || col > kLaborProfit || !m_grid) return;
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    TableRow& row = m_rows[static_cast<size_t>(index)];
    const QString text = m_grid->Cell(gridRow, col).GetText().trimmed();

    if (col <= kUnit) {
        QString* fields[] = {&row.construction.name, &row.construction.desc, &row.construction.unit};
        QString& field = *fields[col - kName];
        if (!text.isEmpty() && text != field) {
            field = text;
            m_data.m_modified = 1;
        }
        mirror.SetText(gridRow, col, field);
        return;
    }
    if (text.isEmpty()) {
        mirror.SetText(gridRow, col, ShownCellValue(row, col));
        return;
    }
    // A text the column cannot take leaves the row as it was and says why.
    const TypedCellNumber typed = CheckTypedCellNumber(text, col);
    if (!typed.value) {
        mirror.SetText(gridRow, col, ShownCellValue(row, col));
        OnCellRefused(gridRow, col, typed.reason);
        return;
    }
    const double v = *typed.value;
    const bool percentColumn = col % 2 == 1;
    mirror.SetText(gridRow, col, percentColumn ? FormatPercent(v) : FormatAmount(v));

    // A value that leaves the row as it was (the same quantity typed another way) is no change.
    TableRow edited = row;
    ApplyNumberToRow(edited, col, v);
    if (SameNumbers(edited.construction, row.construction)) return;
    m_data.m_modified = 1;

    const int roomIndex = RoomIndexOf(index);
    TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    LeaveSums(room, row);
    ApplyNumberToRow(row, col, v);
    row.ComputeMoney();
    WriteMoneyCells(index);
    JoinSums(room, row);
    WriteRoomSubtotal(roomIndex);
    UpdateSummary();
}

// ---- repricing ----------------------------------------------------------------------------------

void BudgetTable::RequantifyRoom(int roomIndex) {
    if (roomIndex < 0 || roomIndex >= RowCount() || IsConstruction(roomIndex)) return;
    GridRewrite rewrite(m_data);
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
    const int end = RoomEnd(roomIndex);
    for (int j = roomIndex + 1; j < end; ++j) {
        TableRow& row = m_rows[static_cast<size_t>(j)];
        LeaveSums(room, row);
        row.construction.num = ChooseRequantifiedQuantity(row.construction, room.room, m_data.m_libraryItems);
        mirror.SetText(GridRowOf(j), kQuantity, FormatAmount(row.construction.num));
        row.ComputeMoney();
        WriteMoneyCells(j);
        JoinSums(room, row);
    }
    WriteRoomSubtotal(roomIndex);
}

void BudgetTable::ApplyProfitOverride() {
    GridRewrite rewrite(m_data);
    BudgetGridMirror mirror = Mirror();
    GridWriteBatch batch(mirror);
    const bool overridden = m_data.m_profitRateSet;
    const double rate = ProfitOverrideRate();
    for (int roomIndex = 0; roomIndex < RowCount(); roomIndex = RoomEnd(roomIndex)) {
        if (IsConstruction(roomIndex)) continue;  // no room above: nothing owns it
        TableRow& room = m_rows[static_cast<size_t>(roomIndex)];
        const int end = RoomEnd(roomIndex);
        for (int j = roomIndex + 1; j < end; ++j) {
            TableRow& row = m_rows[static_cast<size_t>(j)];
            const int g = GridRowOf(j);
            if (overridden) {
                ConstructionItem& c = row.construction;
                if (c.profit != rate || c.auxprofit != rate || c.laborprofit != rate) m_data.m_modified = 1;
                c.profit = c.auxprofit = c.laborprofit = rate;
                mirror.SetText(g, kMain, ShownCellValue(row, kMain));
                mirror.SetText(g, kAux, ShownCellValue(row, kAux));
                mirror.SetText(g, kLabor, ShownCellValue(row, kLabor));
            }
            LeaveSums(room, row);
            row.ComputeMoney();
            JoinSums(room, row);
            WriteMoneyCells(j);
        }
        WriteRoomSubtotal(roomIndex);
    }
    UpdateSummary();
    if (m_listPricing) {
        m_listPricing->RefreshMainTotalsForProfit();
        m_listPricing->RefreshAuxTotalsForProfit();
    }
}

// ---- summary ------------------------------------------------------------------------------------

double BudgetTable::ApplySurcharge() {
    double& total = m_data.m_projectTotal;
    if (total > kHalfFen && !m_hardwareChecked) {
        CarrySurcharge(true);
        m_hardwareChecked = true;
    } else if (m_hardwareChecked && total <= kHardwareSurcharge + kHalfFen) {
        m_data.m_projectSums = RowMoney();
        m_hardwareChecked = false;
    }
    double price = m_data.m_buildingArea > 0 ? total / m_data.m_buildingArea : 0.0;
    if (total <= kHalfFen) {
        total = 0;
        price = 0;
    }
    return price;
}

double BudgetTable::WriteSummaryLines() {
    const double price = ApplySurcharge();
    WriteSummaryTexts(price);
    return price;
}

void BudgetTable::WriteSummaryTexts(double price) {
    if (m_detailGrid)
        WriteDetailSummaryLines(*m_detailGrid, price, m_data.m_projectTotal, m_data.m_laborTotal);
    if (m_grid) m_grid->Cell(0, kMaterialSubtotal).SetText(FormatProjectTotal(m_data.m_projectTotal));
    m_summaryText = FormatPageSummary(price, m_data.m_buildingArea);
    OnSummaryWritten();
}

void BudgetTable::UpdateSummary() {
    if (m_holdSummaries)
        m_heldPrice = ApplySurcharge();
    else
        WriteSummaryLines();
}

void BudgetTable::OnHardwareCheck(bool ticked) {
    m_hardwareChecked = ticked;
    CarrySurcharge(ticked);
    UpdateSummary();
}

void BudgetTable::SetHardwareBox(bool ticked) {
    m_hardwareChecked = ticked;
    OnSummaryWritten();
}
