#pragma once

// Printing one bill: a cover page made of the project header, then the bill itself with the
// project name above and a page counter below every page. The detailed bill, the auxiliary list
// and the main-material list print the same way and differ only in a few values (their header
// cells, the two column ranges of a cover line, whether the column captions head every body page),
// kept in one table in BillPrint.cpp.
//
// The bill's grid is never changed: its model is copied once (the snapshot), the cover is prepared
// on a copy of the snapshot and, once it is printed, the body on the snapshot itself; each goes to
// a PrintOutput. So however the print ends (printed, preview closed, a file that cannot be
// written, an exception from the output) the grid keeps its texts, merges, locks, sizes, fixed
// rows and page setup. Preparation works on GridModel alone and needs neither a printer nor a
// window.

#include <QString>

#include "app/print/PrintOutput.h"
#include "grid/GridModel.h"
#include "table/BillHeaderCells.h"

// The cover: the hidden project-name row 0 shown 30 pixels high and merged over the bill's
// columns, the title and header rows hidden, and six lines of 50 pixels at rows 4 to 9 (one per
// header label, cover order), each the label in its first range and the value read from the
// header cell in its second; rows 0 to 9 printed on one landscape page fitted to its width.
GridModel PrepareBillCover(const GridModel& snapshot, BillKind kind);

// The body: every row but the hidden title and header rows 0 to 3, with `projectName` as the page
// header (none while it is still "项目名称"; "&" prints as itself) in the font of cell (0, 1), the
// footer "共 N 页，第 P 页" and the page options the cover set.
// Takes the snapshot by value: the print hands over its own, which the body then reuses.
GridModel PrepareBillBody(GridModel snapshot, BillKind kind, const QString& projectName);

// Prints the cover and then the body of the bill held in `grid` through `out`; the body follows
// whatever became of the cover. True when the output took both. Exceptions of the output pass
// through.
bool PrintBill(const GridModel& grid, BillKind kind, const QString& projectName, PrintOutput& out);

inline bool PrintDetailBill(const GridModel& grid, const QString& projectName, PrintOutput& out) {
    return PrintBill(grid, BillKind::DetailBill, projectName, out);
}
inline bool PrintAuxList(const GridModel& grid, const QString& projectName, PrintOutput& out) {
    return PrintBill(grid, BillKind::AuxList, projectName, out);
}
inline bool PrintMainList(const GridModel& grid, const QString& projectName, PrintOutput& out) {
    return PrintBill(grid, BillKind::MainList, projectName, out);
}
