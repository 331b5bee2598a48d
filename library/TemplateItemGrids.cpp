/*
 * Lays out a six-row grid for an item's fields and a taller one for its materials, then writes
 * records into them as formatted text and image keys. Set-up has to come first, because it creates
 * the rows, merges and hidden edges that the writers address by fixed cell numbers. Row heights
 * are fitted after the texts are in place, and StackItemGrids reads the item grid's heights to
 * divide the space between the two. Nothing is kept here between calls; the state lives in the
 * grids.
 */
#include "library/TemplateItemGrids.h"

#include <algorithm>

#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "grid/CGridImages.h"
#include "grid/CGridRange.h"
#include "grid/GridModel.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

namespace {

constexpr quint32 kLabelBack = 0xF2F2F2;
constexpr int kMaterialRowHeight = 25;

struct MaterialColumn {
    int width;
    const char* header;
};
// The index is the grid column, so the order must match the column numbers in
// WriteMaterialGridRow; width 0 hides column 0.
const MaterialColumn kMaterialColumns[kMaterialGridColumns] = {
    {0, ""},     {30, "选择"}, {90, "材料名称"}, {37, "种类"},       {37, "品牌"}, {70, "规格"},
    {37, "单位"}, {45, "单价"}, {65, "单位使用量"}, {37, "更多"}, {62, "备注"}, {30, "删除"},
};

void Label(CGrid1& grid, int row1, int col, int row2, const QString& text) {
    CGridRange range = grid.Range(row1, col, row2, col);
    // After a merge the top cell stands for the whole block, which is why the text is set on row1
    // alone.
    if (row2 > row1) range.Merge();
    grid.Cell(row1, col).SetText(text);
    range.SetAlignment(GridAlign::kCentreMiddle);
    range.SetWrapText(true);
    range.SetLocked(true);
    range.SetBackColor(kLabelBack);
}

QString Money(double value) { return FormatShown(value, 2); }

}  // namespace

void SetUpItemGrid(CGrid1& grid) {
    // Its columns fit its width; only a very long description can make it scroll, downwards.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetRows(6);
    grid.SetCols(6);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetRowHeight(0, 0);
    const int widths[6] = {0, 121, 136, 81, 81, 136};
    for (int c = 0; c < 6; ++c) grid.SetColWidth(c, widths[c]);
    const char* labels[5] = {"工艺类", "工艺项目", "单位", "损耗", "取材标准及施工说明"};
    for (int r = 1; r <= 5; ++r) Label(grid, r, 1, r, QString::fromUtf8(labels[r - 1]));
    Label(grid, 1, 3, 5, QStringLiteral("单价"));
    Label(grid, 1, 4, 1, QStringLiteral("主材"));
    Label(grid, 2, 4, 3, QStringLiteral("辅材"));
    Label(grid, 4, 4, 5, QStringLiteral("人工"));
    // Column 5 merges the same rows as the labels in column 4, so the auxiliary price sits in row
    // 2 and the labour price in row 4, where WriteItemGrid writes them.
    grid.Range(2, 5, 3, 5).Merge();
    grid.Range(4, 5, 5, 5).Merge();
    CGridRange values = grid.Range(1, 2, 5, 2);
    values.SetAlignment(GridAlign::kCentreMiddle);
    values.SetWrapText(true);
    grid.Range(1, 5, 5, 5).SetAlignment(GridAlign::kCentreMiddle);
}

void SetUpMaterialGrid(CGrid1& grid) {
    grid.SetRows(kMaterialGridLastRow + 1);
    grid.SetCols(kMaterialGridColumns);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    grid.SetRowHeight(0, 0);
    for (int c = 0; c < kMaterialGridColumns; ++c) {
        grid.SetColWidth(c, kMaterialColumns[c].width);
        grid.Cell(1, c).SetText(QString::fromUtf8(kMaterialColumns[c].header));
    }
    CGridRange header = grid.Range(1, 1, 1, kMaterialGridColumns - 1);
    header.SetAlignment(GridAlign::kCentreMiddle);
    header.SetLocked(true);
    header.SetBackColor(kLabelBack);
}

void LoadMaterialGridImages(CGrid1& grid, const QString& programDir) {
    const std::pair<const char*, const char*> images[] = {
        {"car", "icon_more.bmp"},          {"carNo", "icon_more_No.bmp"},
        {"del", "Icon_MaterialDel.bmp"},   {"Choose", "icon_MaterialChoose.bmp"},
        {"Choose_No", "icon_MaterialChoose_No.bmp"},
    };
    const QString folder = JoinPath(programDir, QStringLiteral("icon"));
    // The keys must match the names that the row functions below pass to SetImage.
    for (const auto& [key, file] : images) grid.GetImages().Add(JoinPath(folder, QString::fromLatin1(file)), QString::fromLatin1(key));
}

void WriteItemGrid(CGrid1& grid, const ConstructionItem& item) {
    grid.Cell(1, 2).SetText(item.projectName);
    grid.Cell(2, 2).SetText(item.name);
    grid.Cell(3, 2).SetText(item.unit);
    // Loss is held as a fraction: 0.05 is shown as 5 with a percent sign.
    grid.Cell(4, 2).SetText(FormatShown(item.loss * 100, 2, {}, u"%"));
    grid.Cell(5, 2).SetText(item.desc);
    // Each price is shown with its own profit rate added: a main price of 100 at a profit of 0.2
    // shows 120, so the cell text is not the stored price.
    grid.Cell(1, 5).SetText(Money((1 + item.profit) * item.main));
    grid.Cell(2, 5).SetText(Money((1 + item.auxprofit) * item.auxiliary));
    grid.Cell(4, 5).SetText(Money((1 + item.laborprofit) * item.laborcost));
    FitItemGridRows(grid);
}

void StackItemGrids(CGrid1& itemGrid, CGrid1& materialGrid, int minHeight, int gap, int materialBottom) {
    constexpr int kLeastMaterialHeight = 120;
    int rowsHeight = 2 * itemGrid.frameWidth();
    for (int row = 0; row < itemGrid.GetRows(); ++row) rowsHeight += itemGrid.GetRowHeight(row);
    const int top = itemGrid.y();
    // The outer max keeps the upper bound from falling below minHeight, which std::clamp requires.
    // With top 10, minHeight 170, gap 8 and materialBottom 600, most is 462: rows that need 500
    // get 462, and the material grid starts at 480 with its 120 pixels. When minHeight wins, the
    // material grid gets less than 120.
    const int most = std::max(minHeight, materialBottom - gap - kLeastMaterialHeight - top);
    const int height = std::clamp(rowsHeight, minHeight, most);
    itemGrid.setGeometry(itemGrid.x(), top, itemGrid.width(), height);
    const int materialTop = top + height + gap;
    materialGrid.setGeometry(materialGrid.x(), materialTop, materialGrid.width(),
                             materialBottom - materialTop);
}

void FitItemGridRows(CGrid1& grid) {
    // Starts at row 1, because raising row 0 to the default height would bring back the row that
    // SetUpItemGrid hides.
    for (int row = 1; row < grid.GetRows(); ++row) {
        grid.AutoFitRow(row);
        if (grid.GetRowHeight(row) < GridModel::kDefaultRowHeight)
            grid.SetRowHeight(row, GridModel::kDefaultRowHeight);
    }
}

void WriteMaterialGridRow(CGrid1& grid, int row, const MaterialLine& line) {
    grid.Cell(row, 1).SetImage(line.bSelect != 0 ? QStringLiteral("Choose") : QStringLiteral("Choose_No"));
    grid.Cell(row, 2).SetText(line.name);
    // The prompt for a missing kind is ordinary cell text, so code that reads column 3 back must
    // not take it for a kind.
    grid.Cell(row, 3).SetText(line.classify.isEmpty() ? QStringLiteral("请选择") : line.classify);
    grid.Cell(row, 4).SetText(line.brand);
    grid.Cell(row, 5).SetText(line.model);
    grid.Cell(row, 6).SetText(line.unit);
    grid.Cell(row, 7).SetText(Money(line.price));
    grid.Cell(row, 8).SetText(Money(line.num));
    grid.Cell(row, 9).SetImage(QStringLiteral("car"));
    grid.Cell(row, 10).SetText(line.desc);
    grid.Cell(row, 11).SetImage(QStringLiteral("del"));
    FitMaterialGridRow(grid, row);
}

void FitMaterialGridRow(CGrid1& grid, int row) {
    CGridRange cells = grid.Range(row, 1, row, kMaterialGridColumns - 1);
    cells.SetAlignment(GridAlign::kCentreMiddle);
    cells.SetWrapText(true);
    grid.AutoFitRow(row);
    grid.AutoFitRow(row);
    if (grid.GetRowHeight(row) < kMaterialRowHeight) grid.SetRowHeight(row, kMaterialRowHeight);
}

void ClearMaterialGridRow(CGrid1& grid, int row) {
    for (int c = 1; c < kMaterialGridColumns; ++c) {
        grid.Cell(row, c).SetText({});
        grid.Cell(row, c).SetImage({});
    }
    grid.Cell(row, 11).SetImage(QStringLiteral("carNo"));
}
