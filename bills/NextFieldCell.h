#pragma once

// Where Tab and Enter take the current cell of a bill grid: to the first cell right of the
// current cell's merged area, so that a labelled header field ("项目地址:" over columns 1 to 4)
// jumps to the next field and the caption "单价" to the column after its merge. In the last
// column, and for a cell outside the grid, the current cell stays. Headless, so tests run it on
// a model alone.

class GridModel;

struct GridCellPos {
    int row = 0;
    int col = 0;
    bool operator==(const GridCellPos&) const = default;
};

GridCellPos NextFieldCell(const GridModel& grid, int row, int col);
