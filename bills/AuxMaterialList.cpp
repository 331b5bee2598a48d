/*
 * Fills the auxiliary-material grid, totals it and re-prices it. A build gathers the budget's
 * materials, removes the old item rows, writes the new ones, settles the hardware block and then
 * sums the amount column for the foot. Totals and snapshot are read back from the cell texts, so
 * they must follow the writing of the rows. Item rows are located from kFirstRow and the foot from
 * the grid's end; m_auxItemRows, m_toolsTotal and m_rowLinks have to match what the grid holds,
 * because the next build and the re-pricing rely on them.
 */
#include "bills/AuxMaterialList.h"

#include <algorithm>

#include "bills/ToolsBlock.h"
#include "core/GridRewrite.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Numbers.h"
#include "table/BillHeaderCells.h"
#include "table/BudgetTable.h"
#include "table/BudgetTexts.h"
#include "table/DetailBillLayout.h"

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kHeadingGrey = 0xD5D6DA;
constexpr int kMinRowHeight = 25;
constexpr int kFootRowHeight = 30;

constexpr int kColumnWidths[AuxMaterialList::kCols] = {0, 50, 140, 140, 120, 80, 80, 80, 95, 130};
constexpr const char16_t* kCaptions[AuxMaterialList::kCols] = {
    u"", u"序号", u"材料名称", u"规格", u"品牌", u"单位", u"数量", u"单价", u"合计", u"备注"};
constexpr int kAmountCol = 8;
constexpr int kFieldRows[] = {2, 3};
// First and last column of the three merged fields in each of the header rows 2 and 3.
constexpr int kFieldColumns[][2] = {{1, 3}, {4, 6}, {7, 9}};

}  // namespace

// The end every build shares, also when it stops half-way.
class AuxMaterialList::BuildScope {
public:
    explicit BuildScope(AuxMaterialList& list) : m_list(list), m_rewrite(list.m_data) {
        m_list.m_grid.SetAutoRedraw(false);
    }
    // Runs at the normal end, at the early return of the flat list and when a step throws, so
    // redraw comes back on in each case.
    ~BuildScope() {
        m_list.m_grid.SetAutoRedraw(true);
        // Taken here as well as on the posted message, so that a re-pricing that comes before the
        // message never works on the rows of an earlier build.
        m_list.TakeAuxSnapshot();
        PostMessage(m_list.m_page, WM_DETAIL_LIST_COMMAND, 0, DETAIL_LIST_AUX_BUILT);
        PostMessage(m_list.m_mainWindow, WM_PROGRESS_NOTIFY, 0, PROGRESS_NOTIFY_DONE);
        m_list.m_data.m_pendingOperation = PENDING_NONE;
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    AuxMaterialList& m_list;
    GridRewrite m_rewrite;  // ends after the body above: the snapshot is taken while still busy
};

AuxMaterialList::AuxMaterialList(CGrid1& grid, CAppData& data) : m_grid(grid), m_data(data) {}

// ---- texts --------------------------------------------------------------------------------------

QString AuxMaterialList::PriceLine(double pricePerSquareMetre) {
    return FormatPricePerSquareMetreLine(pricePerSquareMetre);
}

QString AuxMaterialList::BuiltCostLine(double total) {
    return QStringLiteral("材料费用: ") + FormatMoney(total) + QStringLiteral("元");
}

// Differs from the built line in its spaces: none after the colon, one on each side of 元. Code
// that compares the foot text must allow for both forms.
QString AuxMaterialList::RefreshedCostLine(double total) {
    return QStringLiteral("材料费用:") + FormatMoney(total) + QStringLiteral(" 元 ");
}

// ---- layout -------------------------------------------------------------------------------------

void AuxMaterialList::InitAuxGrid() {
    CGrid1& g = m_grid;
    g.SetRows(0);
    g.SetCols(kCols);
    g.SetRows(kFirstRow + kFootRows);
    g.SetHeaderRows(kHeaderRows);
    g.SetFixedCols(1);
    for (int col = 0; col < kCols; ++col) g.SetColWidth(col, kColumnWidths[col]);

    LayoutBillTitleRows(g, kLastCol);

    for (int row : kFieldRows) {
        for (const auto& cols : kFieldColumns) {
            g.Range(row, cols[0], row, cols[1]).Merge();
            g.Cell(row, cols[0]).SetAlignment(GridAlign::kLeftMiddle);
        }
        g.SetRowHeight(row, 30);
    }
    WriteBillHeaderLabels(g, BillKind::AuxList);
    g.Range(1, 1, 3, kLastCol).SetBackColor(kWhite);

    g.Range(4, 1, 4, kLastCol).SetBackColor(kHeadingGrey);
    for (int col = 1; col < kCols; ++col) {
        g.Cell(4, col).SetText(QString::fromUtf16(kCaptions[col]));
        g.Cell(4, col).SetAlignment(GridAlign::kCentreMiddle);
    }
    WriteHeading(kBaseHeadingRow, QStringLiteral("基础辅材"));

    const QString foot[kFootRows] = {PriceLine(0),
                                     QStringLiteral("材料费用: ") + FormatMoney(0) + QStringLiteral(" 元 "),
                                     BillSignatureLine()};
    for (int i = 0; i < kFootRows; ++i) {
        const int row = kFirstRow + i;
        g.Range(row, 1, row, kLastCol).Merge();
        g.Cell(row, 1).SetText(foot[i]);
        g.SetRowHeight(row, kFootRowHeight);
    }

    // The fields must describe the empty grid again. A leftover m_toolsTotal above 0, for
    // instance, would let a later build without tools remove 29 rows as if they were an old block.
    m_auxMaterials.clear();
    m_auxSnapshot.clear();
    m_rowLinks.clear();
    m_toolsTotal = m_auxTotal = m_auxPricePerSquareMetre = 0;
    m_auxItemRows = m_auxSectionRows = m_buildRow = 0;
}

void AuxMaterialList::WriteHeading(int row, const QString& text) {
    m_grid.Range(row, 1, row, kLastCol).Merge();
    m_grid.Range(row, 1, row, kLastCol).SetBackColor(kHeadingGrey);
    m_grid.Cell(row, 1).SetAlignment(GridAlign::kCentreMiddle);
    m_grid.Cell(row, 1).SetText(text);
}

// Counted from the end, so a stored result is out of date after any insert or removal. In the
// empty list it is 9 - 3 = 6, equal to kFirstRow, and loops over the rows between do nothing.
int AuxMaterialList::FirstFootRow() const { return m_grid.GetRows() - kFootRows; }

// ---- build --------------------------------------------------------------------------------------

void AuxMaterialList::BuildAuxMaterialList(const BudgetTable& budget) {
    // Declared first so that it is destroyed after the other locals, once the totals are written,
    // on either path out of the build.
    BuildScope scope(*this);
    m_auxTotal = 0;
    m_auxSectionRows = 0;

    AuxGathering gathered = GatherAuxMaterials(budget.m_rows);
    // Moving the list keeps its order, so the positions in gathered.sectioned are valid for
    // m_auxMaterials as well.
    m_auxMaterials = std::move(gathered.merged);
    RemovePreviousItemRows();

    const bool withTools = budget.m_hardwareChecked;
    // One selected material without a class is enough for the flat form, which lists every merged
    // material, also those of classes outside the six.
    if (gathered.unclassified && !m_auxMaterials.isEmpty()) {
        BuildAuxMaterialListFlat(withTools);
        return;
    }

    // Materials of other classes are merged but not listed: with none of the six sections the
    // list keeps one empty row under its heading.
    const int sectioned = static_cast<int>(gathered.sectioned.size());
    m_auxSectionRows = sectioned > 0 ? 1 : 0;
    // Five sectioned materials take 6 rows with the heading; materials of other classes alone take
    // 1 row; no materials take 0.
    const int rows = sectioned > 0 ? sectioned + 1 : (m_auxMaterials.isEmpty() ? 0 : 1);
    InsertItemRows(rows);
    m_buildRow = kFirstRow;
    if (sectioned > 0) {
        WriteHeading(kFirstRow, QStringLiteral("辅材"));
        for (int j = 0; j < sectioned; ++j) {
            // The heading has row 6, so serial 1 stands in row 7.
            m_buildRow = kFirstRow + 1 + j;
            WriteItemRow(j + 1, m_buildRow, gathered.sectioned[static_cast<size_t>(j)]);
        }
    }
    // The order matters: the block is placed by m_auxItemRows, which InsertItemRows has set, and
    // the totals include the block's amounts.
    PlaceToolsBlock(withTools);
    FinishTotals();
}

// Here entry k goes straight to row kFirstRow + k. There is no 辅材 heading, and m_auxSectionRows
// keeps the 0 the caller set.
void AuxMaterialList::BuildAuxMaterialListFlat(bool withTools) {
    const int n = static_cast<int>(m_auxMaterials.size());
    InsertItemRows(n);
    for (int k = 0; k < n; ++k) {
        m_buildRow = kFirstRow + k;
        WriteItemRow(k + 1, m_buildRow, k);
    }
    PlaceToolsBlock(withTools);
    FinishTotals();
}

// The rows the previous build wrote before its block go in one range; its block stays for now.
void AuxMaterialList::RemovePreviousItemRows() {
    // Keeps the removal between the header and the foot even when the counter and the grid
    // disagree. The inner max is needed because std::clamp requires an upper bound not below the
    // lower one.
    const int count = std::clamp(m_auxItemRows, 0, std::max(0, FirstFootRow() - kFirstRow));
    if (count > 0) m_grid.RemoveRows(kFirstRow, count);
    m_auxItemRows = 0;
    m_rowLinks.clear();
}

void AuxMaterialList::InsertItemRows(int count) {
    if (count > 0) m_grid.InsertRows(kFirstRow, count);
    m_auxItemRows = count;
    // New links start with entry -1, so a heading or an empty row is passed over by the re-pricing
    // unless WriteItemRow fills its link.
    m_rowLinks.assign(static_cast<size_t>(count), RowLink{});
    WriteHeading(kBaseHeadingRow, QStringLiteral("基础辅材"));
}

// Leaves m_rowLinks alone. A row written through this method directly keeps the link it had;
// WriteItemRow is the one that records it.
AuxRowFigures AuxMaterialList::WriteAuxRow(int serial, int row, const MaterialLine& material) {
    const AuxRowFigures figures = ComputeAuxRow(material);
    WriteRowTexts(row, AuxItemRowTexts(serial, material, figures));
    return figures;
}

void AuxMaterialList::WriteItemRow(int serial, int row, int entry) {
    const AuxRowFigures figures = WriteAuxRow(serial, row, m_auxMaterials[entry]);
    const size_t link = static_cast<size_t>(row - kFirstRow);
    // Factor and quantity are kept as numbers, so the re-pricing need not look up the pack again
    // or parse a formatted cell.
    if (link < m_rowLinks.size()) m_rowLinks[link] = RowLink{entry, figures.pack.factor, figures.quantity};
}

void AuxMaterialList::WriteRowTexts(int row, const AuxRowTexts& texts) {
    m_grid.Range(row, 1, row, kLastCol).SetBackColor(kWhite);
    for (int col = 1; col < kCols; ++col) {
        CGridCell cell = m_grid.Cell(row, col);
        cell.SetText(texts[static_cast<size_t>(col)]);
        cell.SetAlignment(col == kAmountCol ? GridAlign::kRightMiddle : GridAlign::kCentreMiddle);
        cell.SetWrapText(true);
    }
    // Fitted after the texts and the wrapping are set, then raised to the minimum height if it
    // came out lower.
    m_heights.FitRow(m_grid, row);
    if (m_grid.GetRowHeight(row) < kMinRowHeight) m_grid.SetRowHeight(row, kMinRowHeight);
}

// Leaves the grid with exactly one block or none, whatever the previous build left there. A block
// that is still wanted is kept rather than written anew.
void AuxMaterialList::PlaceToolsBlock(bool withTools) {
    if (withTools) {
        AddToolsBlock();
        return;
    }
    // The block of an earlier build stands right above the foot rows.
    if (m_toolsTotal > 0 && m_grid.GetRows() > kToolsBlockSpan) {
        // With 60 rows the foot starts at 57 and the block at 28. Clearing m_toolsTotal afterwards
        // records that the block is gone, so the next build does not take 29 other rows for it.
        m_grid.RemoveRows(FirstFootRow() - kToolsBlockSpan, kToolsBlockSpan);
        m_toolsTotal = 0;
    }
}

double AuxMaterialList::AddToolsBlock() {
    const int b = kFirstRow + m_auxItemRows;
    // Without a block the grid ends right after the item rows and the foot. With 4 item rows b is
    // 10: 13 rows mean no block, 42 mean it is there. This holds only while m_auxItemRows is
    // exact.
    if (m_grid.GetRows() > b + kFootRows) {
        // The block of an earlier build is still there, unchanged.
        WriteHeading(b, QStringLiteral("五金/耗材"));
        return m_toolsTotal;
    }
    m_grid.InsertRows(b, kToolsBlockSpan);
    WriteHeading(b, QStringLiteral("五金/耗材"));
    m_grid.SetRowHeight(b, kMinRowHeight);
    long long fen = 0;
    for (int k = 1; k <= kToolsBlockItemCount; ++k) {
        m_buildRow = b + k;
        WriteRowTexts(m_buildRow, ToolsBlockRowTexts(k));
        // Summed as whole fen, so that adding the 28 amounts builds up no binary rounding error;
        // 123456 fen become 1234.56 at the end.
        fen += ToFen(ToolsBlockAmount(kToolsBlockRows[static_cast<size_t>(k - 1)]));
    }
    m_grid.Cell(b + kToolsBlockItemCount, 1).Select();
    m_toolsTotal = static_cast<double>(fen) / 100.0;
    return m_toolsTotal;
}

// Rewrites the first two foot rows; the signature row below them is left as InitAuxGrid wrote it.
// Must run after the last insert or removal, since the foot's position is taken here.
void AuxMaterialList::FinishTotals() {
    const int foot = FirstFootRow();
    m_grid.Range(foot, 1, foot, kLastCol).SetBackColor(kWhite);
    m_grid.Cell(foot, 1).SetAlignment(GridAlign::kLeftMiddle);
    // Comes before the two texts, which show the members it sets.
    SetTotals(ShownColumnTotal());
    m_grid.Cell(foot, 1).SetText(PriceLine(m_auxPricePerSquareMetre));
    m_grid.Cell(foot + 1, 1).SetText(BuiltCostLine(m_auxTotal));
}

double AuxMaterialList::ShownColumnTotal() const {
    const GridModel& model = m_grid.Model();
    long long fen = 0;
    // Runs over all rows between the base heading and the foot, so the amounts of the hardware
    // block are part of the material cost.
    for (int row = kFirstRow; row < FirstFootRow(); ++row)
        fen += ToFen(ParseMoney(model.text(row, kAmountCol)));
    return static_cast<double>(fen) / 100.0;
}

void AuxMaterialList::SetTotals(double total) {
    m_auxTotal = total;
    const double area = m_data.m_buildingArea;
    // A total of 12000 over an area of 80 gives 150. Without a positive area the price is 0
    // instead of the result of a division by zero.
    m_auxPricePerSquareMetre = area > 0 ? total / area : 0.0;
}

// ---- snapshot and re-pricing ----------------------------------------------------------------------

void AuxMaterialList::TakeAuxSnapshot() {
    const GridModel& model = m_grid.Model();
    m_auxSnapshot.clear();
    // Headings and block rows get an entry too. That keeps entry k at row kFirstRow + k, the same
    // numbering as m_rowLinks, which the re-pricing needs to walk both together.
    for (int row = kFirstRow; row < FirstFootRow(); ++row) {
        ListRowSnapshot s;
        s.name = model.text(row, 2);
        s.model = model.text(row, 3);
        s.brand = model.text(row, 4);
        s.quantity = ParseNumber(model.text(row, 6));
        s.unitPrice = ParseNumber(model.text(row, 7));
        s.amount = ParseMoney(model.text(row, kAmountCol));
        m_auxSnapshot.push_back(std::move(s));
    }
}

// Works from the merged entries and links of the last build and does not read the budget again.
// Profit changes neither pack nor quantity, so only the price and the amount are worked out anew.
void AuxMaterialList::RefreshAuxTotalsForProfit() {
    const bool overridden = m_data.m_profitRateSet;
    // The rate is held as a percentage text: "8" becomes 0.08.
    const double rate = ParseNumber(m_data.m_profitRate) / 100.0;
    const int end = FirstFootRow();
    for (int row = kFirstRow; row < end; ++row) {
        const size_t k = static_cast<size_t>(row - kFirstRow);
        // The links end with the item rows, so the loop stops before the hardware block.
        if (k >= m_auxSnapshot.size() || k >= m_rowLinks.size()) break;
        const RowLink& link = m_rowLinks[k];
        // A heading or the empty row of a list without sections has entry -1 and keeps its cells.
        if (link.entry < 0 || link.entry >= m_auxMaterials.size()) continue;
        MaterialLine& e = m_auxMaterials[link.entry];
        // Stored in the merged entry, where it stays until the next build gathers the materials
        // again.
        if (overridden) e.itemProfit = rate;
        const double unitPrice = AuxUnitPrice(e.price, e.itemProfit, link.factor);
        const double amount = unitPrice * link.quantity;
        m_grid.Cell(row, 6).SetText(FormatAmount(link.quantity));
        m_grid.Cell(row, 7).SetText(FormatAmount(unitPrice));
        m_grid.Cell(row, kAmountCol).SetText(RefreshedAmountText(amount));
        // Updated along with the cells, so that the snapshot does not keep the old prices until
        // the next build.
        ListRowSnapshot& s = m_auxSnapshot[k];
        s.quantity = link.quantity;
        s.unitPrice = unitPrice;
        s.amount = amount;
    }
    // Reads the amount cells just written, so it has to follow the loop.
    SetTotals(ShownColumnTotal());
    m_grid.Cell(end, 1).SetText(PriceLine(m_auxPricePerSquareMetre));
    m_grid.Cell(end + 1, 1).SetText(RefreshedCostLine(m_auxTotal));
}
