#pragma once

// How a library item changed while it was edited, as the budget rows made from it see it. The
// library sync uses it so that an edit reaches the rows of the items it changed and no others:
// a row whose item was left alone keeps what the estimator typed into it.

#include "core/Records.h"

enum class LibraryItemChange {
    None,    // nothing a row takes from the item changed
    Trade,   // only its trade name (projectName): the rows show the new name, their prices stay
    Values,  // its texts, prices, rates, materials or amount lines: the rows take the item anew
};

// Compares the parts of two states of one item that a row takes from it (the quantity a new row
// starts from is not one of them). Numbers are equal within a billionth of their size (of 1 for
// small ones), so that re-totalling an item's materials in another order is no change, while a
// cent on the largest price a cell takes is.
LibraryItemChange ChangeOfLibraryItem(const ConstructionItem& before, const ConstructionItem& after);
