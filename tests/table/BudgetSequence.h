#pragma once

// The budget table's operation sequence as a table of steps: rooms, items of several trades, row
// deletions, an edit of every column, a room's new measures, the profit override and the box,
// down to the empty table. The table's own tests run it against a stand-in detailed bill, the
// bill-list page's tests against the real page; each step has its own check, and the caller adds
// its checks of the whole budget after every step.

#include <functional>
#include <vector>

#include "tests/table/BudgetFixture.h"

namespace budget_test {

LibraryItem Pipes();
LibraryItem Wires();
LibraryItem Tiles();
LibraryItem Doors();

// What the room editor's caller does after the measures of room row `index` changed.
void ChangeRoomMeasures(BudgetPage& b, int index, double length, double width);

struct Step {
    const char* what;
    std::function<void(BudgetPage&)> act;
    std::function<void(BudgetPage&)> check;
};

std::vector<Step> Sequence();

}  // namespace budget_test
