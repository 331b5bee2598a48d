#include "tests/table/BudgetFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <string>

namespace budget_test {

namespace {

using namespace BudgetCol;

constexpr double kTolerance = 0.01;

// Sums kept by adding and taking away rows agree with the rows to well within a fen; amounts too
// large for that (a damaged file's) to nine significant digits.
void ExpectSameMoney(double sum, double expected, const std::string& what) {
    constexpr double kWithinFen = 0.001;
    constexpr double kRelative = 1e-9;
    EXPECT_NEAR(sum, expected, std::max(kWithinFen, kRelative * std::fabs(expected))) << what;
}

std::optional<GridArea> Shifted(std::optional<GridArea> area, int rows, int lastCol) {
    if (!area) return area;
    area->row1 += rows;
    area->row2 += rows;
    area->col2 = std::min(area->col2, lastCol);
    return area;
}

// Table row i + 3 and bill row i + 6 show the same texts and merges in columns 1 to 16.
void ExpectMirrored(BudgetPage& b, int index) {
    const GridModel& table = b.Table().Model();
    const GridModel& detail = b.Bill().Model();
    const int g = BudgetPage::G(index);
    for (int col = kProject; col <= kLastMirrored; ++col) {
        EXPECT_EQ(table.text(g, col), detail.text(g + 3, col)) << "row " << index << " col " << col;
        EXPECT_EQ(Shifted(table.mergedAreaAt(g, col), 3, kLastMirrored), detail.mergedAreaAt(g + 3, col))
            << "merge at row " << index << " col " << col;
    }
}

// A construction row shows its record, its number in the run and its run's merge.
void ExpectConstructionCells(BudgetPage& b, int index) {
    const GridModel& table = b.Table().Model();
    const int g = BudgetPage::G(index);
    const int start = b.page->RunStart(index);
    int end = index;
    while (b.page->IsConstruction(end + 1) && b.page->RunStart(end + 1) == start) ++end;
    const RowTexts texts = ConstructionRowTexts(b.Row(index), index - start + 1);
    for (int col : {kProject, kNumber, kName, kDesc, kUnit, kQuantity, kLoss, kMain, kAux, kLabor,
                    kMaterialSubtotal, kLaborSubtotal, kTotal}) {
        EXPECT_EQ(table.text(g, col), texts[static_cast<size_t>(col)]) << "row " << index << " col " << col;
    }
    const std::optional<GridArea> runMerge = table.mergedAreaAt(g, kProject);
    if (end > start) {
        ASSERT_TRUE(runMerge) << "row " << index;
        EXPECT_EQ(*runMerge, (GridArea{BudgetPage::G(start), kProject, BudgetPage::G(end), kProject}));
    } else {
        EXPECT_FALSE(runMerge) << "single-row run at " << index;
    }
    // A highlighted row shows its menu image instead.
    const auto& lit = b.page->m_highlightedCells;
    const bool highlighted = std::any_of(
        lit.begin(), lit.end(), [&](const CellHighlight& h) { return h.row == g && h.col == kOperation; });
    EXPECT_EQ(table.cell(g, kOperation).imageKey(),
              highlighted ? QStringLiteral("More_Blue") : QStringLiteral("del"));
}

}  // namespace

void ExpectConsistent(BudgetPage& b) {
    const CAppData& d = b.data;
    const int n = b.Rows();
    // All six amounts of every sum, so that a path that moves some of them and not the others
    // shows here.
    const auto expectSum = [](const RowMoney& sum, const RowMoney& expected, const std::string& what) {
        ExpectSameMoney(sum.laborSubtotal, expected.laborSubtotal, what + " labour");
        ExpectSameMoney(sum.materialSubtotal, expected.materialSubtotal, what + " material");
        ExpectSameMoney(sum.total, expected.total, what + " total");
        ExpectSameMoney(sum.laborCost, expected.laborCost, what + " labour cost");
        ExpectSameMoney(sum.materialCost, expected.materialCost, what + " material cost");
        ExpectSameMoney(sum.costTotal, expected.costTotal, what + " cost total");
    };
    RowMoney rows;
    for (int i = 0; i < n; ++i) {
        ExpectMirrored(b, i);
        if (b.page->IsConstruction(i)) {
            ExpectConstructionCells(b, i);
            rows += b.Row(i).Money();
            continue;
        }
        RowMoney room;
        for (int j = i + 1; b.page->IsConstruction(j); ++j) room += b.Row(j).Money();
        expectSum(b.Row(i).Money(), room, "room " + std::to_string(i));
        EXPECT_EQ(b.Table().Model().text(BudgetPage::G(i), kUnit), FormatRoomSubtotal(b.Row(i).total));
    }
    EXPECT_TRUE(n == 0 || !b.page->IsConstruction(0)) << "the first row is a room";

    const double total = rows.total;
    if (b.page->m_hardwareChecked) {
        rows.total += kHardwareSurcharge;
        rows.materialSubtotal += kHardwareSurcharge;
    }
    expectSum(d.m_projectSums, rows, "project");
    EXPECT_EQ(b.page->m_hardwareChecked, total > kTolerance) << "the box follows the rows";
    EXPECT_EQ(b.page->HardwareCheck()->isChecked(), b.page->m_hardwareChecked);

    // The add row just below the last row, the foot rows just below the bill's last item row.
    EXPECT_EQ(b.Table().Model().cell(BudgetPage::G(n), kProject).imageKey(), QStringLiteral("new_file"));
    const GridModel& detail = b.Bill().Model();
    EXPECT_EQ(detail.rows(), n + kDetailBillHeaderRows + kDetailBillFootRows);
    const double area = d.m_buildingArea;
    const double price = area > 0 ? d.m_projectTotal / area : 0.0;
    EXPECT_EQ(detail.text(DetailPriceRow(n), kProject), FormatPricePerSquareMetreLine(price));
    EXPECT_EQ(detail.text(DetailTotalRow(n), kProject),
              FormatProjectTotalLine(d.m_projectTotal, d.m_laborTotal));
    EXPECT_EQ(detail.text(DetailSignatureRow(n), kProject), BillSignatureLine());
    for (int row : {DetailPriceRow(n), DetailTotalRow(n), DetailSignatureRow(n)}) {
        EXPECT_EQ(detail.mergedAreaAt(row, kProject), (GridArea{row, kProject, row, kLastMirrored})) << row;
    }
    EXPECT_EQ(b.Table().Model().text(0, kMaterialSubtotal), FormatProjectTotal(d.m_projectTotal));
    EXPECT_EQ(b.page->SummaryLabel()->text(), FormatPageSummary(price, area));
    EXPECT_EQ(d.m_gridReady, 1);
}

}  // namespace budget_test
