#pragma once

// Splits a grid into printed pages: which rows and columns each page shows. A pure function of
// the model, its page setup and the room a page offers, so that paging is checked without a
// printer. Hidden rows and columns (size 0) and the rows after the print limit are left out; the
// fixed rows head every page when the page setup asks for it, the printed fixed columns head every
// band of columns. Pages run down the rows first, then across the column bands.

#include <vector>

class GridModel;

// The room of one page in grid pixels (96 per inch): the printable area inside the margins and
// the bands that the header and footer lines take from its top and bottom (0 without such a line).
struct GridPageFrame {
    double width = 0;
    double height = 0;
    double headerHeight = 0;
    double footerHeight = 0;

    double bodyHeight() const { return height - headerHeight - footerHeight; }
};

// One page: its rows top to bottom and its columns left to right. The first headRows rows and
// headCols columns are the repeated fixed ones; the rest continue the grid.
struct GridPrintPage {
    std::vector<int> rows;
    std::vector<int> cols;
    int headRows = 0;
    int headCols = 0;
    int number = 1;  // from 1
};

struct GridPagePlan {
    // Page units per grid pixel: below 1 when the grid is shrunk to fit the page width.
    double scale = 1;
    // Never empty: a grid with nothing to print still gives one page for its header and footer.
    std::vector<GridPrintPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

GridPagePlan LayoutGridPages(const GridModel& model, const GridPageFrame& frame);
