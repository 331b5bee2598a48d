/*
 * Builds the detailed bill's grid before it has item rows, and later rewrites its two summary
 * lines. LayoutDetailBillGrid sizes the grid first, because cells must exist before they can be
 * merged or filled, then lays out the titles, the captions and finally the foot. The title and
 * foot helpers take the last column as a parameter, so that bills of other widths can share them.
 * The summary lines are located from the bottom of the grid, which keeps them reachable however
 * many item rows stand above.
 */
#include "table/DetailBillLayout.h"

#include "grid/CGrid1.h"
#include "table/BudgetTexts.h"

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kHeaderGrey = 0xD5D6DA;
constexpr int kLastCol = kDetailBillCols - 1;

// One stretch of a field row: columns col1 to col2 inclusive become one merged cell whose text is
// held by col1. In both rows the stretches 1-4, 5-11 and 12-16 cover the bill without a gap or
// overlap.
struct FieldCell {
    int row;
    int col1;
    int col2;
    const char16_t* label;
};

// The project fields of rows 2 and 3; the bill-list page fills in their values.
constexpr FieldCell kFieldCells[] = {
    {2, 1, 4, u"项目地址:"}, {2, 5, 11, u"居室户型:"}, {2, 12, 16, u"设计师:"},
    {3, 1, 4, u"客户姓名:"}, {3, 5, 11, u"建筑面积:"}, {3, 12, 16, u"造价员:"},
};

// Indexed by column. The three profit columns 9, 11 and 13 have width 0: they keep their numbers
// and captions but take no room.
constexpr int kColumnWidths[kDetailBillCols] = {0, 50, 40, 100, 190, 45, 45, 45, 65,
                                                0, 65, 0,  65,  0,   65, 65, 65};

constexpr const char16_t* kCaptions[kDetailBillCols] = {
    u"",         u"",       u"",     u"工艺项目", u"取材标准及施工说明",
    u"单位",     u"工程量", u"耗损", u"主料",     u"利润",
    u"辅料",     u"利润",   u"人工", u"利润",     u"材料小计",
    u"人工小计", u"合计"};

void LayoutTitleRows(CGrid1& grid) {
    LayoutBillTitleRows(grid, kLastCol);
    for (const FieldCell& f : kFieldCells) {
        grid.Range(f.row, f.col1, f.row, f.col2).Merge();
        grid.Cell(f.row, f.col1).SetAlignment(GridAlign::kLeftMiddle);
        grid.Cell(f.row, f.col1).SetText(QString::fromUtf16(f.label));
    }
    grid.SetRowHeight(2, 30);
    grid.SetRowHeight(3, 30);
    grid.Range(1, 1, 3, kLastCol).SetBackColor(kWhite);
}

void LayoutCaptionRows(CGrid1& grid) {
    grid.Range(4, 1, 5, kLastCol).SetBackColor(kHeaderGrey);
    // The unit price heading spans columns 8 to 13, that is main material, auxiliary material and
    // labour, each with its profit column.
    grid.Range(4, 8, 4, 13).Merge();
    grid.Cell(4, 8).SetText(QStringLiteral("单价"));
    grid.Cell(4, 8).SetAlignment(GridAlign::kCentreMiddle);
    grid.Range(4, 1, 4, 3).Merge();
    grid.Cell(4, 1).SetAlignment(GridAlign::kCentreMiddle);
    for (int col = 2; col < kDetailBillCols; ++col) {
        grid.Cell(5, col).SetText(QString::fromUtf16(kCaptions[col]));
        grid.Cell(5, col).SetAlignment(GridAlign::kCentreMiddle);
    }
    grid.Range(5, 1, 5, 3).Merge();
    // The merged area shows its first cell: the caption of the trade columns goes there too.
    grid.Cell(5, 1).SetText(QString::fromUtf16(kCaptions[3]));
    grid.Cell(5, 1).SetAlignment(GridAlign::kCentreMiddle);
}

}  // namespace

void LayoutDetailBillGrid(CGrid1& grid) {
    // Going through zero rows drops the old cells, so no text or merge of an earlier bill remains
    // under the new header.
    grid.SetRows(0);
    grid.SetCols(kDetailBillCols);
    grid.SetRows(kDetailBillHeaderRows);
    grid.SetFixedRows(kDetailBillHeaderRows);
    grid.SetFixedCols(1);
    for (int col = 0; col < kDetailBillCols; ++col) grid.SetColWidth(col, kColumnWidths[col]);
    LayoutTitleRows(grid);
    LayoutCaptionRows(grid);
    // Comes last: it keeps the six rows laid out above and brings the grid to nine.
    WriteBillFootRows(grid, kLastCol,
                      {FormatPricePerSquareMetreLine(0), FormatProjectTotalLine(0, 0), BillSignatureLine()});
}

void LayoutBillTitleRows(CGrid1& grid, int lastCol) {
    grid.SetRowHeight(0, 0);
    grid.Cell(0, 1).SetText(QStringLiteral("新工程"));
    grid.Range(1, 1, 1, lastCol).Merge();
    CGridCell title = grid.Cell(1, 1);
    title.SetFontName(QStringLiteral("微软雅黑"));
    title.SetFontSize(13);
    title.SetFontBold(true);
    title.SetAlignment(GridAlign::kCentreMiddle);
    title.SetText(QStringLiteral("新工程"));
    grid.SetRowHeight(1, 35);
}

// Call it before item rows are inserted, since every row from 6 on is discarded.
void WriteBillFootRows(CGrid1& grid, int lastCol, const std::array<QString, 3>& texts) {
    // Fresh rows: nothing of what stood below the header survives.
    grid.SetRows(kDetailBillHeaderRows);
    grid.SetRows(kDetailBillHeaderRows + kDetailBillFootRows);
    for (int i = 0; i < kDetailBillFootRows; ++i) {
        const int row = kDetailBillHeaderRows + i;
        grid.Range(row, 1, row, lastCol).Merge();
        grid.Cell(row, 1).SetText(texts[static_cast<size_t>(i)]);
        grid.SetRowHeight(row, 30);
    }
}

void WriteDetailSummaryLines(CGrid1& grid, double pricePerSquareMetre, double total, double labor) {
    // Counted from the end: a bill with 4 item rows has 13 grid rows, so the price line is row 10
    // and the total row 11. The signature row below them is not touched.
    const int priceRow = grid.GetRows() - kDetailBillFootRows;
    if (priceRow < kDetailBillHeaderRows) return;
    grid.Range(priceRow, 1, priceRow + 1, kLastCol).SetBackColor(kWhite);
    grid.Cell(priceRow, 1).SetText(FormatPricePerSquareMetreLine(pricePerSquareMetre));
    grid.Cell(priceRow + 1, 1).SetText(FormatProjectTotalLine(total, labor));
}
