#pragma once

// The auxiliary-material list (材料清单): the auxiliary materials of every priced construction row
// of the budget in one bill, equal materials merged, quantities rounded up to whole packs, unit
// prices with the owning item's auxiliary profit, the fixed 五金/耗材 block while the budget's box
// of that name is ticked, and at the foot the material cost and the price per square metre.
//
// It works on the grid it is given (the bill-list page's m_auxGrid) and reads the budget it is
// handed and the floor area of CAppData. The page owns one instance, lays the grid out once
// (InitAuxGrid), builds the list each time it shows it, takes the snapshot on
// WM_DETAIL_LIST_COMMAND 1 and has it re-priced after the project-wide profit override.
//
// A built list holds, from row 6: the 辅材 heading (when some material belongs to one of the six
// sections), the item rows, the block (a heading and 28 rows) and the three foot rows. Every build
// ends the same way, however it ends: redraw on, CAppData::m_gridReady as it was before,
// CAppData::m_pendingOperation 0, the snapshot taken, and WM_DETAIL_LIST_COMMAND 1 posted to
// m_page and WM_PROGRESS_NOTIFY 31 to m_mainWindow, once each.
//
// The material cost is the sum of the amounts as the column shows them, counted in whole fen, so
// it always equals the column.

#include <QList>
#include <QString>
#include <vector>

#include "bills/AuxMaterialGathering.h"
#include "bills/AuxRowFigures.h"
#include "bills/ListNumbers.h"
#include "core/CAppData.h"
#include "core/Records.h"
#include "platform/Messages.h"
#include "table/RowHeightCache.h"

class BudgetTable;
class CGrid1;

class AuxMaterialList {
public:
    static constexpr int kCols = 10;  // column 0 hidden, 1 to 9 shown
    static constexpr int kLastCol = kCols - 1;
    static constexpr int kHeaderRows = 5;  // fixed rows 0 to 4
    static constexpr int kBaseHeadingRow = 5;
    static constexpr int kFirstRow = 6;  // the first row a build writes
    static constexpr int kFootRows = 3;
    static constexpr int kToolsBlockSpan = 29;  // heading and 28 rows

    explicit AuxMaterialList(CGrid1& grid, CAppData& data = g_appData);
    AuxMaterialList(const AuxMaterialList&) = delete;
    AuxMaterialList& operator=(const AuxMaterialList&) = delete;

    // The empty list: header rows 0 to 5 and the three foot rows at a cost of 0 (9 rows).
    void InitAuxGrid();
    // Rebuilds the list from the budget's rows and its box "五金/耗材".
    void BuildAuxMaterialList(const BudgetTable& budget);
    // Writes material `material` as item row `row` with serial `serial`; returns its figures.
    AuxRowFigures WriteAuxRow(int serial, int row, const MaterialLine& material);
    // Makes sure the block stands right after the item rows; returns its total.
    double AddToolsBlock();
    // The shown values of rows 6 to rows - 4, entry k for row 6 + k.
    void TakeAuxSnapshot();
    // After the project-wide profit override: re-prices the item rows as the next build would price
    // them (same units, packs and quantities; the rate the override stored in the budget's rows)
    // and rewrites the two cost lines. Headings and the block keep their cells.
    void RefreshAuxTotalsForProfit();

    // The foot lines' texts.
    static QString PriceLine(double pricePerSquareMetre);
    static QString BuiltCostLine(double total);
    static QString RefreshedCostLine(double total);

    QList<MaterialLine> m_auxMaterials;  // merged materials of the last build
    std::vector<ListRowSnapshot> m_auxSnapshot;
    double m_toolsTotal = 0;  // the block's amount while the list holds it, else 0
    double m_auxTotal = 0;
    double m_auxPricePerSquareMetre = 0;
    int m_auxItemRows = 0;     // rows from 6 that the last build wrote before the block
    int m_auxSectionRows = 0;  // 1 when the list has its 辅材 heading
    int m_buildRow = 0;        // the row being written

    CMessageTarget* m_page = nullptr;        // receives WM_DETAIL_LIST_COMMAND 1 after a build
    CMessageTarget* m_mainWindow = nullptr;  // receives WM_PROGRESS_NOTIFY 31 after a build

private:
    class BuildScope;

    // What an item row was built from: its merged entry, its pack factor and its quantity.
    struct RowLink {
        int entry = -1;  // -1: not an item row
        double factor = 1;
        double quantity = 0;
    };

    void BuildAuxMaterialListFlat(bool withTools);
    void RemovePreviousItemRows();
    void InsertItemRows(int count);
    void WriteHeading(int row, const QString& text);
    void WriteItemRow(int serial, int row, int entry);
    void WriteRowTexts(int row, const AuxRowTexts& texts);
    void PlaceToolsBlock(bool withTools);
    void FinishTotals();
    int FirstFootRow() const;
    double ShownColumnTotal() const;
    void SetTotals(double total);

    CGrid1& m_grid;
    CAppData& m_data;
    std::vector<RowLink> m_rowLinks;  // for rows from 6 on
    RowHeightCache m_heights;
};
