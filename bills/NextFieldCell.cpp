/*
 * Adds one to the merged area's last column, so columns 1 to 4 lead to 5.
 */
#include "bills/NextFieldCell.h"

#include "grid/GridModel.h"

GridCellPos NextFieldCell(const GridModel& grid, int row, int col) {
    if (!grid.isValidCell(row, col)) return {row, col};
    const int next = grid.cellArea(row, col).col2 + 1;
    if (next >= grid.cols()) return {row, col};
    return {row, next};
}
