// The main-material workbook read back by a spreadsheet library: quantities, prices and amounts
// are number cells that show as the list shows them and add up to the total, and a material whose
// name looks like a formula stays text.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "bills/ListNumbers.h"
#include "bills/MaterialListExport.h"
#include "tests/bills/MainListFixture.h"
#include "tests/bills/WorkbookCells.h"

namespace {

using namespace workbook_test;

// Quantities, practical quantities, unit prices and amounts are numbers; the loss ("5.00%") stays
// text; the amounts add up to the total line.
TEST(ListWorkbookNumbers, MainListNumbersAreNumbersThatAddUpToTheTotal) {
    using namespace main_list_test;
    ListOnGrid l;
    MaterialLine formula = Main(QString::fromUtf8(kFormulaName), 2.5f, 19.99f,
                                QString::fromUtf8(kFormulaModel), QString::fromUtf8(kFormulaBrand));
    l.list->BuildMainMaterialList(Budget({Construct(10, 0.05f, 0.1f, {Main("地砖", 0.25f, 100), formula}),
                                          Construct(4.2f, 0.1f, 0, {Main("橱柜（地柜） 3米起", 1, 1850.5f)}),
                                          Construct(1, 0, 0, {Main("免费样品", 3, 0)})}));
    QTemporaryDir dir;
    const QString path = dir.filePath("主材清单.xlsx");
    ASSERT_TRUE(ExportMainMaterialList(l.grid.Model(), path, true, {}));
    const Sheet sheet = ReadBack(path);
    ASSERT_FALSE(sheet.empty());

    const GridModel& grid = l.grid.Model();
    long long amountFen = 0;
    int formulaRow = -1;
    for (int row = MainMaterialList::kFirstItemRow; row < l.list->TotalRow(); ++row) {
        for (int col : {5, 7, 8}) ExpectNumberAsShown(sheet, grid, row, col);
        amountFen += ToFen(ExpectNumberAsShown(sheet, grid, row, MainMaterialList::kAmountCol));
        ExpectText(sheet, Address(row, MainMaterialList::kLossCol),
                   grid.text(row, MainMaterialList::kLossCol));
        if (grid.text(row, 1) == QLatin1String(kFormulaName)) formulaRow = row;
    }
    EXPECT_EQ(l.list->TotalRow() - MainMaterialList::kFirstItemRow, 4);
    EXPECT_EQ(amountFen, ToFen(l.list->m_mainTotal));
    ASSERT_GT(formulaRow, 0);
    ExpectText(sheet, Address(formulaRow, 1), kFormulaName);
    ExpectText(sheet, Address(formulaRow, 2), kFormulaModel);
    ExpectText(sheet, Address(formulaRow, 3), kFormulaBrand);
    ExpectText(sheet, Address(l.list->TotalRow(), 1), grid.text(l.list->TotalRow(), 1));
}

}  // namespace
