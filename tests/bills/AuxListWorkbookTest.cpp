// The auxiliary-material workbook read back by a spreadsheet library: quantities, prices and
// amounts are number cells that show as the list shows them and add up to the material cost, and
// a material whose name looks like a formula stays text.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "bills/ListNumbers.h"
#include "bills/MaterialListExport.h"
#include "tests/bills/AuxListFixture.h"
#include "tests/bills/WorkbookCells.h"

namespace {

using namespace workbook_test;

// The base budget with the hardware block and a material named like a formula; built as the page
// builds it, and once more after the profit refresh, whose amounts carry the full-width sign.
TEST(ListWorkbookNumbers, AuxListNumbersAreNumbersThatAddUpToTheMaterialCost) {
    for (const bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after the profit refresh" : "as built");
        aux_test::ListOnBudget t;
        aux_test::MakeBaseBudget(t.budget, t.data);
        t.budget.m_rows.push_back(aux_test::Item(
            "公式", 3, 0.1f, 0, {{kFormulaName, "辅材", kFormulaModel, kFormulaBrand, "个", 2.5f, 1}}));
        t.budget.SetHardwareBox(true);
        t.Show();
        if (refreshed) {
            t.data.m_profitRateSet = true;
            t.data.m_profitRate = QStringLiteral("12.5");
            t.list.RefreshAuxTotalsForProfit();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("材料清单.xlsx");
        ASSERT_TRUE(ExportAuxMaterialList(t.Model(), path, {}));
        const Sheet sheet = ReadBack(path);
        ASSERT_FALSE(sheet.empty());

        const GridModel& grid = t.Model();
        long long amountFen = 0;
        int itemRows = 0;
        int formulaRow = -1;
        for (int row = AuxMaterialList::kFirstRow; row < t.Rows() - AuxMaterialList::kFootRows; ++row) {
            if (ParseInt(grid.text(row, 1)) <= 0) continue;  // headings
            ++itemRows;
            for (int col : {6, 7}) ExpectNumberAsShown(sheet, grid, row, col);
            amountFen += ToFen(ExpectNumberAsShown(sheet, grid, row, 8));
            if (grid.text(row, 2) == QLatin1String(kFormulaName)) formulaRow = row;
        }
        EXPECT_EQ(itemRows, 5 + 28) << "five materials and the block";
        EXPECT_EQ(amountFen, ToFen(t.list.m_auxTotal));
        EXPECT_TRUE(t.Text(t.Rows() - 2, 1).contains(FormatFixed(double(amountFen) / 100, 2)))
            << t.Text(t.Rows() - 2, 1).toStdString();

        ASSERT_GT(formulaRow, 0);
        ExpectText(sheet, Address(formulaRow, 2), kFormulaName);
        ExpectText(sheet, Address(formulaRow, 3), kFormulaModel);
        ExpectText(sheet, Address(formulaRow, 4), kFormulaBrand);
        ExpectText(sheet, Address(formulaRow, 5), QStringLiteral("个"));
        // The cost lines stay text, sign and all.
        ExpectText(sheet, Address(t.Rows() - 2, 1), t.Text(t.Rows() - 2, 1));
    }
}

}  // namespace
