/*
 * Turns a grid model into a page plan. The visible rows and columns are first split into a
 * repeated head and a body, each body is then cut into bands that fit beside its head, and every
 * pair of column band and row band becomes one page. Sizes stay in grid pixels throughout:
 * shrinking to the page width enlarges the room instead of scaling the sizes.
 */
#include "grid/GridPageLayout.h"

#include <functional>

#include "grid/GridModel.h"

namespace {

using Indexes = std::vector<int>;
using SizeOf = std::function<int(int)>;

// Printed rows or columns in grid order, the repeated fixed ones apart.
struct Flow {
    Indexes head;
    Indexes body;
};

// Without repetition the fixed rows go into the body, so they print once, at its start.
Flow PrintedRows(const GridModel& model) {
    const GridPageSetup& setup = model.pageSetup();
    const bool repeat = setup.option(GridPrintOption::RepeatFixedRows) != 0;
    const int last = setup.lastPrintedRow(model.rows());
    Flow flow;
    for (int r = 0; r <= last; ++r) {
        // Reading the height also fits a waiting row, so the sums and bands below use its settled
        // height.
        if (model.rowHeight(r) == 0) continue;
        (repeat && r < model.fixedRows() ? flow.head : flow.body).push_back(r);
    }
    return flow;
}

// Unlike fixed rows, fixed columns either repeat or are left out; they never join the body.
Flow PrintedCols(const GridModel& model) {
    const bool printFixed = model.pageSetup().option(GridPrintOption::FixedCols) != 0;
    Flow flow;
    for (int c = 0; c < model.cols(); ++c) {
        if (model.colWidth(c) == 0) continue;
        if (c >= model.fixedCols()) {
            flow.body.push_back(c);
        } else if (printFixed) {
            flow.head.push_back(c);
        }
    }
    return flow;
}

double Extent(const Indexes& items, const SizeOf& size) {
    double sum = 0;
    for (int i : items) sum += size(i);
    return sum;
}

// Cuts `items` into consecutive bands of at most `room` each. A band always takes at least one
// item, so that a row or column larger than the page still prints (cut at the page edge), and
// there is always one band, empty when there are no items.
std::vector<Indexes> Bands(const Indexes& items, double room, const SizeOf& size) {
    std::vector<Indexes> bands(1);
    double used = 0;
    for (int i : items) {
        // With room 100 and three items of 40, the third would reach 120 and opens a second band.
        // If the head leaves no room, each item gets its own band.
        if (!bands.back().empty() && used + size(i) > room) {
            bands.emplace_back();
            used = 0;
        }
        bands.back().push_back(i);
        used += size(i);
    }
    return bands;
}

Indexes Joined(const Indexes& head, const Indexes& band) {
    Indexes out = head;
    out.insert(out.end(), band.begin(), band.end());
    return out;
}

}  // namespace

GridPagePlan LayoutGridPages(const GridModel& model, const GridPageFrame& frame) {
    const SizeOf rowHeight = [&](int r) { return model.rowHeight(r); };
    const SizeOf colWidth = [&](int c) { return model.colWidth(c); };
    const Flow rows = PrintedRows(model);
    const Flow cols = PrintedCols(model);
    const double headHeight = Extent(rows.head, rowHeight);
    const double headWidth = Extent(cols.head, colWidth);

    GridPagePlan plan;
    const double totalWidth = headWidth + Extent(cols.body, colWidth);
    if (model.pageSetup().option(GridPrintOption::FitToPageWidth) != 0 && totalWidth > frame.width &&
        frame.width > 0) {
        plan.scale = frame.width / totalWidth;
    }

    // Dividing by the scale gives the room in grid pixels: at scale 0.75, a body 900 high holds
    // 1200, less the head.
    const auto rowBands = Bands(rows.body, frame.bodyHeight() / plan.scale - headHeight, rowHeight);
    const auto colBands = Bands(cols.body, frame.width / plan.scale - headWidth, colWidth);
    for (const Indexes& colBand : colBands) {
        for (const Indexes& rowBand : rowBands) {
            GridPrintPage page;
            page.rows = Joined(rows.head, rowBand);
            page.cols = Joined(cols.head, colBand);
            page.headRows = static_cast<int>(rows.head.size());
            page.headCols = static_cast<int>(cols.head.size());
            // Read before the page is added, so numbering starts at 1.
            page.number = plan.pageCount() + 1;
            plan.pages.push_back(std::move(page));
        }
    }
    return plan;
}
