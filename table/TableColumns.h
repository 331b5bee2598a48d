#pragma once

// The column model of the budget table grid: widths at start and after a resize of the main
// window. Pure arithmetic, so the page and the tests share it.

#include <array>

#include "table/BudgetTexts.h"

using TableColumnWidths = std::array<int, BudgetCol::kTableCols>;

// Widths the grid starts with.
TableColumnWidths StartColumnWidths();

// Widths for a main window whose client area is `mainClientWidth` pixels wide: the grid gets that
// width minus the item pane, spread in units of a hundredth, description column taking the rest.
TableColumnWidths ResizedColumnWidths(int mainClientWidth);

// The widths applied to the grid when the loss column is hidden: its room goes to the unit and
// quantity columns. With the loss column shown the widths are applied unchanged.
TableColumnWidths AppliedColumnWidths(const TableColumnWidths& widths, bool showLoss);

// Width of the detailed bill's loss column for the table's loss flag.
int DetailLossColumnWidth(bool showLoss);
