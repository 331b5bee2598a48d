#pragma once

// The main-material list (主材清单): the main materials of every priced construction row of the
// budget gathered into one bill. Equal materials (same name, model and brand) are merged,
// quantities are rounded up to whole units except for the two cabinets sold by length, the loss
// gives a practical quantity, unit prices carry the owning item's main-material profit, and the
// list ends with its total and a signature line.
//
// The gather and the figures of a row are free functions that need no window. MainMaterialList
// keeps the list's grid and state for the bill-list page, which owns one: it lays the grid out,
// rebuilds it from the budget rows, re-prices it after a project-wide profit change and reacts to
// the user's edits of its header cells.
//
// Costs: the gather finds merge partners through a hash index, so it is linear in the rows; the
// build removes the previous item rows and inserts the new ones in one pass each; row heights go
// through a RowHeightCache, since the same texts come back at every build.
//
// The total is the sum of the amounts as the list shows them, counted in whole fen, so the total
// line always equals the column (a running sum of unrounded amounts drifts by a fen per row and
// cannot hold fen above about 130,000).

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "bills/ListNumbers.h"
#include "core/CAppData.h"
#include "core/Records.h"
#include "table/RowHeightCache.h"
#include "table/TableRowList.h"

class CGrid1;
class CMessageTarget;

// What makes two materials the same entry of a list.
struct MaterialKey {
    QString name;
    QString model;
    QString brand;

    static MaterialKey Of(const MaterialLine& m) { return {m.name, m.model, m.brand}; }
    bool operator==(const MaterialKey&) const = default;
};

inline size_t qHash(const MaterialKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.name, key.model, key.brand);
}

// Where each material of a list is by its key (name, model, brand). It keeps a key's hash and the
// material's position instead of a copy of the key, and compares keys against the list itself:
// a few bytes a material, which keeps a large list's lookups in cache. So it answers for the list
// it was filled from, as long as the keys there stay as they were.
class MaterialIndex {
public:
    using Hash = size_t (*)(QStringView name, QStringView model, QStringView brand);
    static size_t KeyHash(QStringView name, QStringView model, QStringView brand);

    explicit MaterialIndex(Hash hash = KeyHash) : m_hash(hash) {}

    void Reserve(qsizetype count);
    // The position in `list` of the material with this key; -1 when there is none.
    qsizetype Find(const std::vector<MaterialLine>& list, QStringView name, QStringView model,
                   QStringView brand) const;
    // The position in `list` of the material with m's key; when there is none, m's key is filed
    // at `position` (past every position filed before) and `position` is returned.
    qsizetype FindOrAdd(const std::vector<MaterialLine>& list, const MaterialLine& m, qsizetype position);

private:
    // Find along the chain of one hash, from position `at` back.
    qsizetype FindFrom(const std::vector<MaterialLine>& list, QStringView name, QStringView model,
                       QStringView brand, qsizetype at) const;

    Hash m_hash;
    QHash<size_t, qsizetype> m_lastWithHash;  // the position filed last under a hash
    std::vector<qsizetype> m_sameHash;        // by position: the one filed before it under its hash
};

// The merged main materials of the budget rows. Rows start at the second (the first is always a
// room); a row takes part when it is "construct" with a quantity above 0, a material when its
// bSelect is not 0. Each material takes its item's loss and main-material profit and is counted
// as usage x the row's quantity. Equal materials are added up into the entry of their first
// appearance, which keeps that first loss and profit; a different price replaces the entry's
// (the later price wins). Entries keep the order of their first appearance.
// `index` is filled with where each entry is.
std::vector<MaterialLine> GatherMainMaterials(const TableRowList& rows, MaterialIndex& index);
std::vector<MaterialLine> GatherMainMaterials(const TableRowList& rows);

// The two cabinets sold by length, by exact name ("橱柜（地柜） 3米起", "橱柜（吊柜） 1.5米起"):
// their quantities are not rounded up.
bool IsSoldByLength(const QString& name);

// The figures of one item row and the nine texts of its columns 1 to 9.
// A value that is not finite (a malformed library) counts as 0.
struct MainRowFigures {
    double quantity = 0;           // usage, rounded up unless sold by length
    double lossPercent = 0;        // the item's loss in per cent
    double practicalQuantity = 0;  // (1 + loss) x quantity, rounded up unless sold by length
    double unitPrice = 0;          // (1 + profit) x price
    double amount = 0;             // unit price x practical quantity
    QStringList texts;  // name, model, brand, unit, quantity, loss "%", practical, unit price, "¥" amount
};

MainRowFigures MainRowValues(const MaterialLine& material);

class MainMaterialList {
public:
    static constexpr int kCols = 10;
    static constexpr int kHeaderRows = 6;
    static constexpr int kFirstItemRow = 6;
    static constexpr int kFootRows = 2;
    static constexpr int kLossCol = 6;
    static constexpr int kAmountCol = 9;

    // Works on `grid` (the page's main-material grid) and posts WM_DETAIL_LIST_COMMAND 2 to
    // `page` (may be null) at the end of every build. Listens to the grid's CellEdited itself.
    MainMaterialList(CGrid1& grid, CAppData& data, CMessageTarget* page);
    ~MainMaterialList();
    MainMaterialList(const MainMaterialList&) = delete;
    MainMaterialList& operator=(const MainMaterialList&) = delete;

    // The start-up layout: 10 columns, 6 header rows and the two foot rows (total 0, signatures);
    // the loss column is shown or hidden by CAppData::m_showLoss. Any earlier content and build
    // state go.
    void InitMainGrid();
    // Rebuilds the list from the budget rows: the previous build's item rows go, one row per
    // merged material is written, then the total line. Takes the snapshot before it returns.
    void BuildMainMaterialList(const TableRowList& rows);
    // Writes one item row and adds its amount as shown to m_mainTotal.
    void WriteMainRow(int row, MaterialLine material);
    // Reads the values the item rows show into m_mainSnapshot; the total becomes their sum.
    void TakeMainSnapshot();
    // Re-prices the item rows with the project-wide profit rate (CAppData::m_profitRate) and
    // rewrites the total line. Rows without a snapshot entry are not touched.
    void RefreshMainTotalsForProfit();
    // The grid's CellEdited: marks the budget changed while the grid is ready; the project
    // header's cells are left to the bill-list page.
    void OnMainGridCellEdited(int row, int col);

    int TotalRow() const;  // the grid row of the total line

    std::vector<MaterialLine> m_mainMaterials;    // the merged materials of the last build
    std::vector<ListRowSnapshot> m_mainSnapshot;  // entry k: grid row 6 + k
    double m_mainTotal = 0;                       // the list's total, in yuan of whole fen
    double m_mainShownTotal = 0;                  // the sum of the amounts shown, taken with the snapshot
    int m_mainItemRows = 0;                       // item rows inserted by the last build
    int m_buildRow = 0;                           // the row a build writes next

private:
    void WriteTotalLine();
    void ApplyColumnWidths();

    CGrid1& m_grid;
    CAppData& m_data;
    CMessageTarget* m_page;
    RowHeightCache m_rowHeights;
    MaterialIndex m_mainIndex;  // of m_mainMaterials
    long long m_totalFen = 0;   // running sum of a build, in fen
    QMetaObject::Connection m_editConnection;
};
