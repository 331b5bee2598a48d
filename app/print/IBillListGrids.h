#pragma once

// The three bill grids of the bill-list page as printing sees them: each grid and whether the
// page shows it. "Shown" means visible within the page, whether or not the page itself is on a
// screen, so that the choice of the bill to print works the same offscreen.

#include "table/BillHeaderCells.h"

class CGrid1;

class IBillListGrids {
public:
    virtual ~IBillListGrids() = default;
    virtual CGrid1& Grid(BillKind kind) = 0;
    virtual bool IsShown(BillKind kind) const = 0;
};
