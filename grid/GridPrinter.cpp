/*
 * Lays a grid model out on pages and paints them on a paged device, for the print preview or a
 * PDF. The printer's print method measures the page frame, has the pages planned from it, scales
 * the painter once to grid pixels (96 per inch) and then paints page by page: first the header and
 * footer bands, then the cells inside a clipped body. Each page's cells are first grouped into
 * pieces, so that a merged area is painted in one go for each stretch of it the page shows.
 * Measuring and drawing share the same cached print fonts, which keeps the planned band heights
 * true to what is drawn.
 */
#include "grid/GridPrinter.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "grid/GridModel.h"
#include "grid/PrintableFont.h"

namespace {

// A4 upright with 15 mm margins leaves about 510 points across, which becomes about 680 grid
// pixels.
constexpr double kGridPixelsPerPoint = 96.0 / 72.0;
constexpr double kBandGap = 8;  // between a header or footer line and the cells
constexpr QSize kPreviewSize(1213, 943);

// A run of page cells one merged area covers; the area is painted whole, clipped to the run.
struct Piece {
    GridArea area;
    QRectF full;  // the whole area in page coordinates, partly off the page when it is split
    QRectF clip;  // the part this page shows
    // Set for pieces at the page's left or top edge, where no neighbour's right or bottom line
    // closes the table.
    bool firstCol = false;
    bool firstRow = false;
};

int TextFlags(const GridCell& cell, Qt::Alignment align) {
    return static_cast<int>(align) | (cell.wrapText ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Edges of the page's rows (columns) from 0: edges[i] to edges[i + 1] is the i-th one.
std::vector<double> Edges(const std::vector<int>& items, int (GridModel::*size)(int) const,
                          const GridModel& m) {
    // There is one more edge than there are items: heights 20 and 30 give 0, 20, 50. An empty list
    // still gives the single edge 0, so Extent can read the last one.
    std::vector<double> edges{0};
    for (int i : items) edges.push_back(edges.back() + (m.*size)(i));
    return edges;
}

// Whether page row (column) k continues the run of k - 1 inside [lo, hi]: both inside and in the
// same part of the page (repeated head or flowing body).
bool Continues(const std::vector<int>& items, size_t k, size_t head, int lo, int hi) {
    // Testing k == 0 first keeps k - 1 from wrapping around, and the size test lets callers ask
    // about the item one past the end. With a head of 2, item 2 starts a new run even inside the
    // same merged area.
    if (k == 0 || k >= items.size() || (k < head) != (k - 1 < head)) return false;
    return items[k - 1] >= lo && items[k - 1] <= hi && items[k] >= lo && items[k] <= hi;
}

std::vector<Piece> PagePieces(const GridModel& m, const GridPrintPage& page) {
    const std::vector<double> ys = Edges(page.rows, &GridModel::rowHeight, m);
    const std::vector<double> xs = Edges(page.cols, &GridModel::colWidth, m);
    const size_t headRows = static_cast<size_t>(page.headRows);
    const size_t headCols = static_cast<size_t>(page.headCols);
    std::vector<Piece> pieces;
    for (size_t i = 0; i < page.rows.size(); ++i) {
        for (size_t j = 0; j < page.cols.size(); ++j) {
            const int r = page.rows[i];
            const int c = page.cols[j];
            const GridArea a = m.cellArea(r, c);
            // Only the top-left cell of a run makes a piece; the cells that continue it from above
            // or from the left are already covered by that one.
            if (Continues(page.rows, i, headRows, a.row1, a.row2) ||
                Continues(page.cols, j, headCols, a.col1, a.col2)) {
                continue;
            }
            size_t iEnd = i;
            while (Continues(page.rows, iEnd + 1, headRows, a.row1, a.row2)) ++iEnd;
            size_t jEnd = j;
            while (Continues(page.cols, jEnd + 1, headCols, a.col1, a.col2)) ++jEnd;
            Piece piece{
                a, {}, QRectF(QPointF(xs[j], ys[i]), QPointF(xs[jEnd + 1], ys[iEnd + 1])), j == 0, i == 0};
            // Steps back from the first shown cell to where the area really begins. If an area
            // covers rows 3 to 6 and this page's body starts at row 5, the top lies above the clip
            // by the heights of rows 3 and 4, so the content goes on where the previous part was
            // cut.
            piece.full =
                QRectF(xs[j] - (m.colLeft(c) - m.colLeft(a.col1)), ys[i] - (m.rowTop(r) - m.rowTop(a.row1)),
                       m.colLeft(a.col2 + 1) - m.colLeft(a.col1), m.rowTop(a.row2 + 1) - m.rowTop(a.row1));
            pieces.push_back(piece);
        }
    }
    return pieces;
}

double Extent(const std::vector<double>& edges) { return edges.back(); }

}  // namespace

// Suits settings that are on or off; the orientation is a choice between values, so pageLayout
// compares its value itself.
bool GridPrinter::option(GridPrintOption id) const { return m_model.pageSetup().option(id) != 0; }

QPageLayout GridPrinter::pageLayout() const {
    const bool landscape = m_model.pageSetup().option(GridPrintOption::Orientation) == 2;
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QFont GridPrinter::footerFont() const { return printFont(m_model.defaultFont()); }

QFont GridPrinter::printFont(const GridFont& gridFont) const {
    const QString key = GridPainter::fontKey(gridFont);
    auto it = m_printFonts.constFind(key);
    if (it == m_printFonts.constEnd()) it = m_printFonts.insert(key, PrintableFont(m_painter.font(gridFont)));
    return *it;
}

GridPageFrame GridPrinter::frame(const QPageLayout& layout) const {
    const GridPageSetup& setup = m_model.pageSetup();
    // A band without text takes no height, and paintBands relies on that zero to leave it out.
    const auto band = [](const QString& text, const QFont& font) {
        return text.isEmpty() ? 0.0 : QFontMetricsF(font).height() + kBandGap;
    };
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    return GridPageFrame{paint.width() * kGridPixelsPerPoint, paint.height() * kGridPixelsPerPoint,
                         band(setup.headerText, printFont(setup.headerFont)),
                         band(setup.footerText, footerFont())};
}

bool GridPrinter::print(QPagedPaintDevice& device) const {
    // The layout comes from the device, not from pageLayout(), so paper or margins changed in the
    // preview lead to a new plan.
    const GridPageFrame pageFrame = frame(device.pageLayout());
    const GridPagePlan plan = LayoutGridPages(m_model, pageFrame);
    QPainter p;
    if (!p.begin(&device)) return false;
    // At 1200 dpi one grid pixel becomes 12.5 device units. The scale is set once and holds for
    // all pages, so whatever paintPage changes in the transform it must restore.
    const double toDevice = device.logicalDpiX() / 96.0;
    p.scale(toDevice, toDevice);
    for (int i = 0; i < plan.pageCount(); ++i) {
        // Beginning to paint already opens the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        paintPage(p, plan, i, pageFrame);
    }
    return p.end();
}

void GridPrinter::paintPage(QPainter& p, const GridPagePlan& plan, int index,
                            const GridPageFrame& frame) const {
    const GridPrintPage& page = plan.pages.at(static_cast<size_t>(index));
    paintBands(p, frame, page.number, plan.pageCount());

    // The offsets below are in unscaled page units, so the table's size is scaled before centring:
    // 1000 pixels at scale 0.5 on a page 680 wide start at 90. A table larger than its room starts
    // at the edge.
    const double width = Extent(Edges(page.cols, &GridModel::colWidth, m_model)) * plan.scale;
    const double height = Extent(Edges(page.rows, &GridModel::rowHeight, m_model)) * plan.scale;
    double x = 0;
    double y = frame.headerHeight;
    if (option(GridPrintOption::CentreHorizontally)) x += std::max(0.0, (frame.width - width) / 2);
    if (option(GridPrintOption::CentreVertically)) y += std::max(0.0, (frame.bodyHeight() - height) / 2);

    p.save();
    // A row or column larger than the page is cut at the page edge, never drawn over the footer.
    p.setClipRect(QRectF(0, frame.headerHeight, frame.width, std::max(0.0, frame.bodyHeight())),
                  Qt::IntersectClip);
    // The move comes before the scaling, or x and y would be scaled too; the clip above is set
    // before both because it is in page units.
    p.translate(x, y);
    p.scale(plan.scale, plan.scale);
    paintCells(p, page);
    p.restore();
}

void GridPrinter::paintBands(QPainter& p, const GridPageFrame& frame, int page, int pageCount) const {
    const GridPageSetup& setup = m_model.pageSetup();
    const auto line = [&](const QString& text, const QFont& font, double top) {
        p.setFont(font);
        p.setPen(Qt::black);
        const QRectF rect(0, top, frame.width, QFontMetricsF(font).height());
        p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   GridPageSetup::expandPageFields(text, page, pageCount));
    };
    if (frame.headerHeight > 0) line(setup.headerText, printFont(setup.headerFont), 0);
    // The footer's gap lies above its text: with a line height of 16 the band is 24, and the text
    // fills the last 16 pixels of the page.
    if (frame.footerHeight > 0)
        line(setup.footerText, footerFont(), frame.height - frame.footerHeight + kBandGap);
}

void GridPrinter::paintCells(QPainter& p, const GridPrintPage& page) const {
    const std::vector<Piece> pieces = PagePieces(m_model, page);
    for (const Piece& piece : pieces) paintCell(p, piece.area, piece.full, piece.clip);
    if (!option(GridPrintOption::GridLines)) return;
    // Lines after all cells, so that no neighbour's background covers them. Each piece draws its
    // right and bottom edges; the outer left and top edges close the table.
    p.setPen(QPen(GridPainter::color(m_model.gridLineColor()), 1));
    for (const Piece& piece : pieces) {
        // Half a pixel inwards puts the one-pixel line wholly inside the piece: a right edge at 20
        // is drawn at 19.5 and covers 19 to 20. Using the clip, not the full area, closes a split
        // merged area on each page.
        const QRectF r = piece.clip.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        if (piece.firstCol) p.drawLine(r.topLeft(), r.bottomLeft());
        if (piece.firstRow) p.drawLine(r.topLeft(), r.topRight());
    }
}

// Content and colours come from the area's first cell, even on a page that shows only a later
// part. Everything is laid out in the full rectangle and cut by the clip, so the parts on
// different pages match up.
void GridPrinter::paintCell(QPainter& p, const GridArea& area, const QRectF& full, const QRectF& clip) const {
    const int row = area.row1;
    const int col = area.col1;
    const GridCell& cell = m_model.cell(row, col);
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    if (option(GridPrintOption::CellColours))
        p.fillRect(full, GridPainter::color(m_model.effectiveBackColor(row, col)));

    // The extra pixel on the right and bottom is the grid line's: a cell of 64 by 20 leaves 57 by
    // 15.
    QRectF inner = full.adjusted(GridPainter::kPaddingX, GridPainter::kPaddingY, -GridPainter::kPaddingX - 1,
                                 -GridPainter::kPaddingY - 1);
    const Qt::Alignment align = GridPainter::qtAlignment(m_model.effectiveAlignment(row, col));
    const QImage* image = cell.imageKey().isEmpty() ? nullptr : m_model.image(cell.imageKey());
    // Must run before the text, as it moves the left edge of inner past the picture. That can use
    // up the width, which the next test catches; with pictures switched off the text keeps the
    // whole room.
    if (image && option(GridPrintOption::Images)) paintImage(p, *image, inner, align, !cell.text.isEmpty());
    if (!cell.text.isEmpty() && inner.width() > 0 && inner.height() > 0) {
        const QFont font = printFont(m_model.effectiveFont(row, col));
        p.setFont(cell.wrapText ? font : GridPainter::fittedFont(font, cell.text, inner.width()));
        p.setPen(GridPainter::color(m_model.effectiveForeColor(row, col)));
        p.drawText(inner, TextFlags(cell, align), cell.text);
    }
    p.restore();
}

void GridPrinter::paintImage(QPainter& p, const QImage& image, QRectF& inner, Qt::Alignment align,
                             bool hasText) const {
    if (image.isNull() || inner.width() <= 0 || inner.height() <= 0) return;
    // As on screen: the picture shrinks to the cell keeping its proportions, never grows, and text
    // beside it starts after it.
    QSizeF size = image.size();
    // A picture of 100 by 50 in a room of 57 by 15 becomes 30 by 15.
    if (size.width() > inner.width() || size.height() > inner.height())
        size.scale(inner.size(), Qt::KeepAspectRatio);
    double x = inner.left();
    // Beside text the picture stays at the left whatever the alignment; only a picture alone is
    // centred or moved right.
    if (!hasText && (align & Qt::AlignHCenter)) x += (inner.width() - size.width()) / 2;
    // The right edge of a QRectF is its true edge, so the + 1 that the screen painter needs with
    // QRect must not be added here.
    if (!hasText && (align & Qt::AlignRight)) x = inner.right() - size.width();
    double y = inner.top() + (inner.height() - size.height()) / 2;
    if (align & Qt::AlignTop) y = inner.top();
    if (align & Qt::AlignBottom) y = inner.bottom() - size.height();
    p.drawImage(QRectF(QPointF(x, y), size), image);
    if (hasText) inner.setLeft(x + size.width() + GridPainter::kPaddingX);
}

void PrintPreviewGrid(const GridModel& model, QWidget* parent) {
    const GridPrinter gridPrinter(model);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(gridPrinter.pageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.resize(kPreviewSize);
    // The dialog may ask for painting again, as after a change of page layout, and each request
    // plans and paints all pages anew with the fonts already cached. Capturing the local printer
    // by reference works because exec() returns only once the dialog is closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&gridPrinter](QPrinter* target) { gridPrinter.print(*target); });
    dialog.exec();
}

bool PrintGridToPdf(const GridModel& model, const QString& path) {
    const GridPrinter gridPrinter(model);
    QPdfWriter writer(path);
    // Set before printing, since print() plans the pages from the writer's own layout.
    writer.setPageLayout(gridPrinter.pageLayout());
    return gridPrinter.print(writer);
}
