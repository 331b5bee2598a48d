/*
 * Budget rows are merged into one list of materials, each material becomes a row of texts on the
 * grid, and those texts are read back as the numbers later steps use. BuildMainMaterialList drives
 * this: gather, delete the old item rows, write the new ones, then total and snapshot.
 * RefreshMainTotalsForProfit joins that snapshot to the merged list through the hash index, so it
 * has nothing to re-price before a build. Item rows lie between six header rows and two foot rows,
 * which InitMainGrid must have laid out before the first build.
 */
#include "bills/MainMaterialList.h"

#include <array>
#include <cmath>

#include "core/GridRewrite.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "table/BillHeaderCells.h"
#include "table/BudgetTexts.h"
#include "table/DetailBillLayout.h"

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kCaptionColor = 0xD5D6DA;
constexpr int kCaptionRow = 5;
constexpr int kLastCol = MainMaterialList::kCols - 1;
constexpr int kMinItemRowHeight = 25;
constexpr int kHeaderRowHeight = 30;

const QString kConstruct = QStringLiteral("construct");
// WriteTotalLine starts the total line with this text, the build stops counting old rows when it
// meets it, and the workbook export knows the total row by the same words, so a change here has to
// be made there too.
const QString kTotalLabel = QStringLiteral("主材类产品总价");

// Column widths with the loss column shown and hidden.
constexpr std::array<int, MainMaterialList::kCols> kWidthsWithLoss = {0,  120, 190, 120, 70,
                                                                      70, 70,  70,  70,  110};
// Width 0 hides the loss column without removing it, so column numbers are the same in both modes.
// Both sets add up to 890, so the table keeps its width.
constexpr std::array<int, MainMaterialList::kCols> kWidthsWithoutLoss = {0,  120, 190, 120, 90,
                                                                         90, 0,   90,  80,  110};

// The workbook export recognises this row by the text before its first colon, so that opening
// label has to match the one tested there.
QString SignatureLine() {
    return QStringLiteral("客户签字:") + QString(27, u' ') + QStringLiteral("设计师签字:") +
           QString(52, u' ') + QStringLiteral("日期:") + QString(7, u' ') + QStringLiteral("年") +
           QString(4, u' ') + QStringLiteral("月") + QString(4, u' ') + QStringLiteral("日");
}

// A figure as the list shows it: anything not finite counts 0, and a zero shows without a sign.
double Shown(double value) { return std::isfinite(value) && value != 0 ? value : 0.0; }

// Rounds up to whole units unless the material is sold by length.
double RoundUp(double value, bool byLength) { return Shown(byLength ? value : CeilQuantity(value)); }

// The full-width sign that a re-priced amount carries.
QString RepricedMoney(double value) { return QChar(0xFFE5) + FormatAmount(value); }

// The state a build or an edit holds while it rewrites the grid, put back however it ends.
class GridBusy {
public:
    GridBusy(CAppData& data, CGrid1* grid) : m_rewrite(data), m_grid(grid) {
        if (m_grid) m_grid->SetAutoRedraw(false);
    }
    ~GridBusy() {
        if (m_grid) m_grid->SetAutoRedraw(true);
    }
    // A copy would turn redrawing back on when it was destroyed, while the first holder was still
    // rewriting.
    GridBusy(const GridBusy&) = delete;
    GridBusy& operator=(const GridBusy&) = delete;

private:
    // As a member it is built before the constructor body switches redrawing off, and released
    // after the destructor body has switched it on again.
    GridRewrite m_rewrite;
    CGrid1* m_grid;
};

}  // namespace

// ---- headless ------------------------------------------------------------------------------------

size_t MaterialIndex::KeyHash(QStringView name, QStringView model, QStringView brand) {
    return qHashMulti(0, name, model, brand);
}

void MaterialIndex::Reserve(qsizetype count) {
    m_lastWithHash.reserve(count);
    m_sameHash.reserve(static_cast<size_t>(count));
}

qsizetype MaterialIndex::Find(const std::vector<MaterialLine>& list, QStringView name, QStringView model,
                              QStringView brand) const {
    const auto last = m_lastWithHash.constFind(m_hash(name, model, brand));
    return last == m_lastWithHash.cend() ? -1 : FindFrom(list, name, model, brand, *last);
}

// If positions 0, 3 and 7 share a hash, m_lastWithHash holds 7 and m_sameHash links 7 to 3, 3 to 0
// and 0 to -1, which ends the walk. The full key is compared at each stop, so a hash collision
// costs a step but cannot give a wrong match.
qsizetype MaterialIndex::FindFrom(const std::vector<MaterialLine>& list, QStringView name, QStringView model,
                                  QStringView brand, qsizetype at) const {
    for (; at >= 0; at = m_sameHash[static_cast<size_t>(at)]) {
        const MaterialLine& m = list[static_cast<size_t>(at)];
        if (m.name == name && m.model == model && m.brand == brand) return at;
    }
    return -1;
}

// When the result equals `position`, the caller must append the material to `list` at that place
// before the next lookup, because FindFrom reads the list there to compare keys.
qsizetype MaterialIndex::FindOrAdd(const std::vector<MaterialLine>& list, const MaterialLine& m,
                                   qsizetype position) {
    const size_t hash = m_hash(m.name, m.model, m.brand);
    const auto last = m_lastWithHash.find(hash);
    if (last != m_lastWithHash.end()) {
        const qsizetype found = FindFrom(list, m.name, m.model, m.brand, *last);
        if (found >= 0) return found;
    }
    // New slots start at -1, the end of a chain. Only the vector grows here, so the iterator
    // `last` into the hash table stays valid below.
    m_sameHash.resize(static_cast<size_t>(position) + 1, -1);
    if (last == m_lastWithHash.end()) {
        m_lastWithHash.insert(hash, position);
    } else {
        // The old head is saved as the link before it is overwritten. In the other order the new
        // position would link to itself and FindFrom could loop forever.
        m_sameHash[static_cast<size_t>(position)] = *last;
        *last = position;
    }
    return position;
}

std::vector<MaterialLine> GatherMainMaterials(const TableRowList& rows) {
    MaterialIndex index;
    return GatherMainMaterials(rows, index);
}

// `index` must come in empty: positions left from another list would be looked up in `merged`,
// where they may lie past the end.
std::vector<MaterialLine> GatherMainMaterials(const TableRowList& rows, MaterialIndex& index) {
    // Room for every line up front: growing the list and the index as they fill would move and
    // rehash what is already in them, over and over on a large budget.
    qsizetype lines = 0;
    for (size_t i = 1; i < rows.size(); ++i) lines += rows[i].construction.mainMaterials.size();
    std::vector<MaterialLine> merged;
    merged.reserve(static_cast<size_t>(lines));
    index.Reserve(lines);
    for (size_t i = 1; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        const ConstructionItem& item = row.construction;
        // Written as !(num > 0) so that a NaN quantity is skipped too; a test for num <= 0 would
        // let it through.
        if (row.kind != kConstruct || !(item.num > 0)) continue;
        for (const MaterialLine& source : item.mainMaterials) {
            if (source.bSelect == 0) continue;
            const auto next = static_cast<qsizetype>(merged.size());
            const qsizetype at = index.FindOrAdd(merged, source, next);
            // A position below `next` is an entry already in the list. A usage of 2 on a row of 10
            // and of 3 on a row of 5 gives 20 + 15 = 35. Nothing is rounded here: MainRowValues
            // rounds the sum once, whereas rounding each share could add almost a unit per row.
            if (at < next) {
                MaterialLine& entry = merged[static_cast<size_t>(at)];
                entry.num += source.num * item.num;
                if (entry.price != source.price) entry.price = source.price;
                continue;
            }
            MaterialLine& m = merged.emplace_back(source);
            m.itemLoss = item.loss;
            m.itemProfit = item.profit;
            m.num *= item.num;
        }
    }
    return merged;
}

bool IsSoldByLength(const QString& name) {
    static const QString kFloorCabinet = QStringLiteral("橱柜（地柜） 3米起");
    static const QString kWallCabinet = QStringLiteral("橱柜（吊柜） 1.5米起");
    return name == kFloorCabinet || name == kWallCabinet;
}

MainRowFigures MainRowValues(const MaterialLine& m) {
    const bool byLength = IsSoldByLength(m.name);
    MainRowFigures f;
    // The loss is applied to the quantity already rounded, and the result is rounded again. A
    // usage of 10.2 becomes 11, a loss of 0.05 makes 11.55, so 12 are charged; at price 100 and
    // profit 0.2 the amount is 120 x 12 = 1440. A cabinet sold by length keeps 10.2 and 10.71.
    f.quantity = RoundUp(m.num, byLength);
    f.lossPercent = Shown(m.itemLoss * 100.0);
    f.practicalQuantity = RoundUp((1.0 + m.itemLoss) * f.quantity, byLength);
    f.unitPrice = Shown((1.0 + m.itemProfit) * m.price);
    f.amount = Shown(f.unitPrice * f.practicalQuantity);
    f.texts = {m.name,
               m.model,
               m.brand,
               m.unit,
               FormatAmount(f.quantity),
               FormatPercent(f.lossPercent),
               FormatAmount(f.practicalQuantity),
               FormatAmount(f.unitPrice),
               FormatMoney(f.amount)};
    return f;
}

// ---- the list on its grid ---------------------------------------------------------------------------

MainMaterialList::MainMaterialList(CGrid1& grid, CAppData& data, CMessageTarget* page)
    : m_grid(grid), m_data(data), m_page(page) {
    // The grid is the context object, so the connection also ends if the grid is destroyed first.
    m_editConnection = QObject::connect(&m_grid, &CGrid1::CellEdited, &m_grid,
                                        [this](int row, int col) { OnMainGridCellEdited(row, col); });
}

// The lambda holds `this`, so it must be cut off from a grid that outlives this object.
MainMaterialList::~MainMaterialList() { QObject::disconnect(m_editConnection); }

// Counted from the end, so it holds for any number of items: with 3 items the grid has 6 + 3 + 2 =
// 11 rows and the total is row 9.
int MainMaterialList::TotalRow() const { return m_grid.GetRows() - 2; }

void MainMaterialList::ApplyColumnWidths() {
    const auto& widths = m_data.m_showLoss ? kWidthsWithLoss : kWidthsWithoutLoss;
    for (int c = 0; c < kCols; ++c) m_grid.SetColWidth(c, widths[static_cast<size_t>(c)]);
}

void MainMaterialList::InitMainGrid() {
    // A fresh layout holds no build.
    m_mainMaterials.clear();
    // The index stores positions in m_mainMaterials, so the two are always reset together, here
    // and in the build.
    m_mainIndex = MaterialIndex();
    m_mainSnapshot.clear();
    m_mainItemRows = 0;
    m_totalFen = 0;
    m_mainTotal = m_mainShownTotal = 0;

    CGrid1& g = m_grid;
    g.SetRows(0);
    g.SetCols(kCols);
    g.SetRows(kHeaderRows + kFootRows);
    g.SetFixedCols(1);
    g.SetHeaderRows(kHeaderRows);
    ApplyColumnWidths();

    LayoutBillTitleRows(g, kLastCol);

    // Rows 2 and 3: three labelled cells each, over three columns.
    const QString labels[2][3] = {
        {QStringLiteral("项目地址:"), QStringLiteral("居室户型:"), QStringLiteral("设计师:")},
        {QStringLiteral("客户姓名:"), QStringLiteral("建筑面积:"), QStringLiteral("造价员:")}};
    for (int r = 2; r <= 3; ++r) {
        for (int part = 0; part < 3; ++part) {
            const int col = 1 + 3 * part;
            g.Range(r, col, r, col + 2).Merge();
            g.Cell(r, col).SetText(labels[r - 2][part]);
            g.Cell(r, col).SetAlignment(GridAlign::kLeftMiddle);
        }
        g.SetRowHeight(r, kHeaderRowHeight);
    }
    g.Range(4, 1, 4, kLastCol).Merge();
    g.Cell(4, 1).SetText(QStringLiteral("模式:"));
    g.Cell(4, 1).SetAlignment(GridAlign::kLeftMiddle);
    g.Range(1, 1, 4, kLastCol).SetBackColor(kWhite);

    const QString captions[kCols] = {QString(),
                                     QStringLiteral("主材类别"),
                                     QStringLiteral("品种、型号、规格、等级"),
                                     QStringLiteral("厂家或品牌"),
                                     QStringLiteral("单位"),
                                     QStringLiteral("数量"),
                                     QStringLiteral("耗损"),
                                     QStringLiteral("实用量"),
                                     QStringLiteral("单价"),
                                     QStringLiteral("总价")};
    g.Range(kCaptionRow, 1, kCaptionRow, kLastCol).SetBackColor(kCaptionColor);
    for (int c = 0; c < kCols; ++c) g.Cell(kCaptionRow, c).SetText(captions[c]);
    g.Range(kCaptionRow, 1, kCaptionRow, kLastCol).SetAlignment(GridAlign::kCentreMiddle);

    const QString foot[kFootRows] = {QStringLiteral("主材类产品总价: ¥0.00 元"), SignatureLine()};
    for (int k = 0; k < kFootRows; ++k) {
        // With no items the foot rows are 6 and 7; a build inserts its rows in front of them and
        // pushes them down.
        const int r = kFirstItemRow + k;
        g.Range(r, 1, r, kLastCol).Merge();
        g.Cell(r, 1).SetText(foot[k]);
        g.SetRowHeight(r, kHeaderRowHeight);
    }
}

void MainMaterialList::BuildMainMaterialList(const TableRowList& rows) {
    {
        // The enclosing block ends before the message is posted, so the grid is redrawing again
        // and the rewrite state is released by then.
        GridBusy busy(m_data, &m_grid);
        m_mainTotal = 0;
        m_totalFen = 0;
        m_mainIndex = MaterialIndex();
        m_mainMaterials = GatherMainMaterials(rows, m_mainIndex);

        // The previous build's item rows, never past the total line.
        int stale = 0;
        // m_mainItemRows tells only what the last build inserted. If 5 were recorded but 3 are
        // left, the label is met at row 9 and just 3 rows are removed, which keeps the total line.
        while (stale < m_mainItemRows && kFirstItemRow + stale < m_grid.GetRows() &&
               !m_grid.Cell(kFirstItemRow + stale, 1).GetText().contains(kTotalLabel))
            ++stale;
        m_grid.RemoveRows(kFirstItemRow, stale);

        const int n = static_cast<int>(m_mainMaterials.size());
        m_mainItemRows = n;
        m_grid.InsertRows(kFirstItemRow, n);
        for (int k = 0; k < n; ++k) {
            m_buildRow = kFirstItemRow + k;
            WriteMainRow(m_buildRow, m_mainMaterials[static_cast<size_t>(k)]);
        }
        WriteTotalLine();
        TakeMainSnapshot();
    }
    PostMessage(m_page, WM_DETAIL_LIST_COMMAND, 0, DETAIL_LIST_MAIN_BUILT);
    m_data.m_pendingOperation = PENDING_NONE;
}

void MainMaterialList::WriteMainRow(int row, MaterialLine material) {
    const MainRowFigures f = MainRowValues(material);
    m_grid.Range(row, 1, row, kLastCol).SetBackColor(kWhite);
    for (int c = 1; c <= kLastCol; ++c) m_grid.Cell(row, c).SetText(f.texts[c - 1]);
    m_grid.Range(row, 1, row, kLastCol).SetWrapText(true);
    m_rowHeights.FitRow(m_grid, row);
    if (m_grid.GetRowHeight(row) < kMinItemRowHeight) m_grid.SetRowHeight(row, kMinItemRowHeight);
    // The amount is parsed back from its text so that the sum uses what the column shows: three
    // amounts of 10.004 shown as 10.00 give 30.00, not 30.01. Writing the same row twice adds it
    // twice, until TakeMainSnapshot recounts.
    m_totalFen += ToFen(ParseMoney(f.texts[kAmountCol - 1]));
    m_mainTotal = static_cast<double>(m_totalFen) / 100.0;
}

void MainMaterialList::WriteTotalLine() {
    m_grid.Cell(TotalRow(), 1)
        .SetText(kTotalLabel + QStringLiteral(":¥") + FormatHundredths(m_totalFen) + QStringLiteral(" 元"));
}

void MainMaterialList::TakeMainSnapshot() {
    m_mainSnapshot.clear();
    long long fen = 0;
    // The last item row stands just above the total line. An empty list has 8 rows, so this is 5,
    // the loop does not run and the totals become 0.
    const int last = m_grid.GetRows() - 3;
    for (int r = kFirstItemRow; r <= last; ++r) {
        const GridModel& model = m_grid.Model();
        ListRowSnapshot s;
        s.name = model.text(r, 1);
        s.model = model.text(r, 2);
        s.brand = model.text(r, 3);
        // The numbers are those of the cells, after rounding and formatting, and can differ from
        // the unrounded ones in m_mainMaterials.
        s.quantity = ParseNumber(model.text(r, 5));
        s.loss = ParseNumber(model.text(r, 6));
        s.practicalQuantity = ParseNumber(model.text(r, 7));
        s.unitPrice = ParseNumber(model.text(r, 8));
        const double amount = ParseMoney(model.text(r, kAmountCol));
        s.amount = amount;
        fen += ToFen(amount);
        m_mainSnapshot.push_back(std::move(s));
    }
    m_totalFen = fen;
    m_mainShownTotal = static_cast<double>(fen) / 100.0;
    m_mainTotal = m_mainShownTotal;
}

void MainMaterialList::RefreshMainTotalsForProfit() {
    // The rate is a text in per cent: "30" gives 0.3.
    const double profit = ParseNumber(m_data.m_profitRate) / 100.0;
    const int last = m_grid.GetRows() - 3;
    for (int r = kFirstItemRow; r <= last; ++r) {
        const size_t k = static_cast<size_t>(r - kFirstItemRow);
        if (k >= m_mainSnapshot.size()) break;
        const ListRowSnapshot& s = m_mainSnapshot[k];
        double unitPrice = s.unitPrice;
        double amount = s.amount;
        // The row is matched by its texts. When no material has this key, the row keeps the unit
        // price and amount of the snapshot.
        const qsizetype found = m_mainIndex.Find(m_mainMaterials, s.name, s.model, s.brand);
        if (found >= 0) {
            MaterialLine& e = m_mainMaterials[static_cast<size_t>(found)];
            e.itemProfit = profit;
            // Starts from the stored price, not from the shown unit price, so repeated changes do
            // not compound: price 100 goes to 120 at 20 per cent and to 130 at 30, and 12 units
            // then cost 1560.
            unitPrice = Shown((1.0 + profit) * e.price);
            amount = Shown(unitPrice * s.practicalQuantity);
        }
        m_grid.Cell(r, kLossCol).SetText(FormatPercent(Shown(s.loss)));
        m_grid.Cell(r, 7).SetText(FormatAmount(Shown(s.practicalQuantity)));
        m_grid.Cell(r, 8).SetText(FormatAmount(unitPrice));
        m_grid.Cell(r, kAmountCol).SetText(RepricedMoney(Shown(amount)));
    }
    // The reverse of the build's order: the loop above leaves m_totalFen alone, so the snapshot
    // has to add up the new amounts before the total line prints them.
    TakeMainSnapshot();
    WriteTotalLine();
}

void MainMaterialList::OnMainGridCellEdited(int row, int col) {
    // The project header's cells are the bill-list page's: an edit that leaves their value as it
    // was changes nothing.
    if (BillHeaderCellAt(BillKind::MainList, row, col)) return;
    if (m_data.m_gridReady != 1) return;
    // Just the flag is set; no figure is worked out again from the edited cell.
    m_data.m_modified = 1;
}
