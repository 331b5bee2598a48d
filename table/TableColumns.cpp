#include "table/TableColumns.h"

namespace {

// Left of the grid: the item pane and the borders of the main window.
constexpr int kItemPaneWidth = 210;
constexpr int kFixedShare = 68;
constexpr int kOperationWidth = 35;
constexpr int kNumberWidth = 30;
constexpr int kMaxNameWidth = 130;

int Trunc(double value) { return static_cast<int>(value); }

}  // namespace

TableColumnWidths StartColumnWidths() {
    return {0, 44, 30, 112, 136, 32, 44, 44, 88, 0, 88, 0, 88, 0, 64, 64, 64, 35};
}

TableColumnWidths ResizedColumnWidths(int mainClientWidth) {
    using namespace BudgetCol;
    const int width = mainClientWidth - kItemPaneWidth;
    // Whole hundredths, then products cut toward zero. The fractional factors are taken in double
    // precision: in single precision 8.1 x 60 comes out a hair above 486 and the description
    // column a pixel narrower than the formula gives.
    const double u = static_cast<double>((width - kFixedShare) / 100);
    const int w1 = Trunc(5.5 * u);
    int w3 = Trunc(14.0 * u);
    if (w3 > kMaxNameWidth) w3 = kMaxNameWidth;
    const int w5 = Trunc(4.0 * u);
    const int w14 = Trunc(6.5 * u);
    const int priceWidth = Trunc(1.7 * w1);
    const double rest = static_cast<double>(width - w5 - w3) - 8.1 * w1 - (3 * w14 + kFixedShare + 25);

    TableColumnWidths w{};
    w[0] = 0;
    w[kProject] = w1;
    w[kNumber] = kNumberWidth;
    w[kName] = w3;
    w[kDesc] = Trunc(rest);
    w[kUnit] = w5;
    w[kQuantity] = w1;
    w[kLoss] = w1;
    w[kMain] = w[kAux] = w[kLabor] = priceWidth;
    w[kMainProfit] = w[kAuxProfit] = w[kLaborProfit] = 0;
    w[kMaterialSubtotal] = w[kLaborSubtotal] = w[kTotal] = w14;
    w[kOperation] = kOperationWidth;
    return w;
}

TableColumnWidths AppliedColumnWidths(const TableColumnWidths& widths, bool showLoss) {
    using namespace BudgetCol;
    TableColumnWidths applied = widths;
    if (showLoss) return applied;
    const int halfOfLoss = widths[kProject] / 2;
    applied[kUnit] = widths[kUnit] + halfOfLoss;
    applied[kQuantity] = widths[kProject] + halfOfLoss;
    applied[kLoss] = 0;
    return applied;
}

int DetailLossColumnWidth(bool showLoss) { return showLoss ? 40 : 0; }
