#pragma once

// The fixed block of hardware, tools and consumables (五金/耗材) that the auxiliary-material list
// carries while the budget's box of that name is ticked: 28 rows whose amounts add up to the
// surcharge the budget table adds for the box.

#include <array>

#include "bills/AuxRowFigures.h"

struct ToolsBlockRow {
    const char16_t* name;  // three names end in a blank, as the list has always shown them
    const char16_t* model;
    const char16_t* unit;
    double quantity;
    double unitPrice;
    const char16_t* brand;
};

constexpr int kToolsBlockItemCount = 28;
extern const std::array<ToolsBlockRow, kToolsBlockItemCount> kToolsBlockRows;

// Texts of columns 1 to 9 for block row `number` (1 to 28); the remark stays empty.
AuxRowTexts ToolsBlockRowTexts(int number);
// quantity x unit price of a block row.
double ToolsBlockAmount(const ToolsBlockRow& row);
