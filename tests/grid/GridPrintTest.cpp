/*
 * Checks how a grid is cut into pages, painted on them, printed to PDF and shown in a preview.
 * Helpers build small models with round sizes, so the expected pages and pixels can be worked out
 * by hand. Layout cases compare the plan from LayoutGridPages with lists of rows and columns;
 * paint cases feed such a plan to GridPrinter::paintPage and probe pixels of the resulting image.
 * The PDF tests that check text read the file back through the external pdftotext program and skip
 * when it is not installed. The preview test opens a real window and closes it from a timer. Each
 * test builds its own model, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "grid/GridModel.h"
#include "grid/GridPageLayout.h"
#include "grid/GridPrinter.h"

namespace {

using Indexes = std::vector<int>;

// 8 rows of 100 pixels and 3 columns of 100 pixels; row 0 and column 0 fixed. Cells read "r,c".
GridModel PagedGrid(int rows = 8, int cols = 3) {
    GridModel m(rows, cols);
    m.setFixedRows(1);
    m.setFixedCols(1);
    for (int r = 0; r < rows; ++r) {
        m.setRowHeight(r, 100);
        for (int c = 0; c < cols; ++c) m.setText(r, c, QString("%1,%2").arg(r).arg(c));
    }
    for (int c = 0; c < cols; ++c) m.setColWidth(c, 100);
    return m;
}

// On/off options take 1 or 0 here, but Orientation takes a number that picks the direction, so
// value is an int and not a bool.
void SetOption(GridModel& m, GridPrintOption id, int value) { m.pageSetup().setOption(id, value); }

}  // namespace

// ---- page layout --------------------------------------------------------------------------------

struct LayoutCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    // Runs on a fresh PagedGrid before the layout, so a case states just what differs from 8 rows
    // and 3 columns of 100 pixels.
    std::function<void(GridModel&)> setup;
    // The page in pixels, with the room that the header and footer bands take out of its height.
    GridPageFrame frame;
    std::vector<Indexes> rows;  // rows of each page, in page order
    std::vector<Indexes> cols;  // columns of each page
    // How many rows at the start of each page are repeated fixed rows. One number serves all pages
    // of a case, the first included. It is 0 when the option is off, even though row 0 still opens
    // page one.
    int headRows;
    // 1 prints at full size; 0.5 means the grid is drawn at half size, so twice as many grid
    // pixels fit on the page.
    double scale;
};

class GridPageLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GridPageLayoutCases, PagesHoldTheExpectedRowsAndColumns) {
    const LayoutCase& c = GetParam();
    GridModel m = PagedGrid();
    c.setup(m);
    const GridPagePlan plan = LayoutGridPages(m, c.frame);
    // Must be an ASSERT: the loop below indexes the expected lists by page, and a plan with too
    // many pages would read past their end. Only the length of rows is checked, so a case must
    // list as many entries in cols as in rows.
    ASSERT_EQ(plan.pageCount(), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < plan.pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.pages[i].rows, c.rows[i]);
        EXPECT_EQ(plan.pages[i].cols, c.cols[i]);
        EXPECT_EQ(plan.pages[i].headRows, c.headRows);
        // Page numbers count from 1, while positions in the plan count from 0.
        EXPECT_EQ(plan.pages[i].number, static_cast<int>(i) + 1);
    }
    EXPECT_DOUBLE_EQ(plan.scale, c.scale);
}

namespace {

// Holds three rows of 100 pixels. The 400 pixels of width leave the three columns of PagedGrid 100
// to spare, so cases with this frame break between rows and not between columns.
const GridPageFrame kFrame{400, 300, 0, 0};
const Indexes kAllCols{0, 1, 2};

// Without this option row 0 is printed once, as an ordinary first row, and headRows is 0.
void Repeat(GridModel& m) { SetOption(m, GridPrintOption::RepeatFixedRows, 1); }

}  // namespace

// With row 0 repeated, 300 pixels leave room for two body rows, so rows 1 to 7 take four pages.
// Without the repeat three rows fit, and eight rows split into 3, 3 and 2. Bands of 60 and 40
// leave 200 pixels, which is the head and one body row, hence seven pages. A printRowLimit of 8,
// one past the last index, cuts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridPageLayoutCases,
    ::testing::Values(LayoutCase{"fixedRowHeadsEveryPage",
                                 Repeat,
                                 kFrame,
                                 {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {0, 7}},
                                 {kAllCols, kAllCols, kAllCols, kAllCols},
                                 1,
                                 1},
                      LayoutCase{"fixedRowOnlyOnFirstPage",
                                 [](GridModel& m) { SetOption(m, GridPrintOption::RepeatFixedRows, 0); },
                                 kFrame,
                                 {{0, 1, 2}, {3, 4, 5}, {6, 7}},
                                 {kAllCols, kAllCols, kAllCols},
                                 0,
                                 1},
                      LayoutCase{"zeroHeightRowsSkipped",
                                 [](GridModel& m) {
                                     Repeat(m);
                                     // Rows 2 and 3 use no height and are left out of the page's
                                     // list as well, so row 4 moves up beside row 1 on the first
                                     // page.
                                     m.setRowHeight(2, 0);
                                     m.setRowHeight(3, 0);
                                 },
                                 kFrame,
                                 {{0, 1, 4}, {0, 5, 6}, {0, 7}},
                                 {kAllCols, kAllCols, kAllCols},
                                 1,
                                 1},
                      LayoutCase{"printRowLimitIsInclusive",
                                 [](GridModel& m) {
                                     Repeat(m);
                                     // The limit is the index of the last printed row, not a
                                     // count: 4 prints rows 0 to 4 and drops 5 to 7.
                                     m.pageSetup().printRowLimit = 4;
                                 },
                                 kFrame,
                                 {{0, 1, 2}, {0, 3, 4}},
                                 {kAllCols, kAllCols},
                                 1,
                                 1},
                      LayoutCase{"limitPastTheLastRowPrintsAll",
                                 [](GridModel& m) { m.pageSetup().printRowLimit = 8; },
                                 kFrame,
                                 {{0, 1, 2}, {3, 4, 5}, {6, 7}},
                                 {kAllCols, kAllCols, kAllCols},
                                 0,
                                 1},
                      LayoutCase{"headerAndFooterTakeTheirRoom",
                                 Repeat,
                                 GridPageFrame{400, 300, 60, 40},
                                 {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}},
                                 std::vector<Indexes>(7, kAllCols),
                                 1,
                                 1},
                      LayoutCase{"rowTallerThanThePageStandsAlone",
                                 [](GridModel& m) {
                                     Repeat(m);
                                     // Row 3 fits on no page, yet it must be placed or the layout
                                     // could not move on. It gets a page with just the repeated
                                     // head, and row 4 starts the next one.
                                     m.setRowHeight(3, 1000);
                                 },
                                 kFrame,
                                 {{0, 1, 2}, {0, 3}, {0, 4, 5}, {0, 6, 7}},
                                 std::vector<Indexes>(4, kAllCols),
                                 1,
                                 1},
                      LayoutCase{"columnsSplitDownThenAcross",
                                 [](GridModel& m) {
                                     // The fixed column 0 is repeated beside each group of
                                     // columns. Of 300 pixels it takes 100, so the other five
                                     // columns go 2, 2 and 1.
                                     m.setCols(6);
                                     for (int c = 0; c < 6; ++c) m.setColWidth(c, 100);
                                     // Keeps rows 0 to 2, which fill one page in height, so each
                                     // of the three pages stands for one group of columns.
                                     m.pageSetup().printRowLimit = 2;
                                 },
                                 GridPageFrame{300, 300, 0, 0},
                                 {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
                                 {{0, 1, 2}, {0, 3, 4}, {0, 5}},
                                 0,
                                 1},
                      LayoutCase{"hiddenAndUnprintedFixedColumnsLeftOut",
                                 [](GridModel& m) {
                                     m.setCols(5);
                                     for (int c = 0; c < 5; ++c) m.setColWidth(c, 100);
                                     // Column 2 drops out for its zero width and column 0 because
                                     // fixed columns are switched off. The remaining 1, 3 and 4
                                     // need 300 of the 400 pixels and stay on one page.
                                     m.setColWidth(2, 0);
                                     SetOption(m, GridPrintOption::FixedCols, 0);
                                     m.pageSetup().printRowLimit = 2;
                                 },
                                 kFrame,
                                 {{0, 1, 2}},
                                 {{1, 3, 4}},
                                 0,
                                 1},
                      LayoutCase{"fitToWidthShrinksInsteadOfSplitting",
                                 [](GridModel& m) {
                                     Repeat(m);
                                     m.setCols(6);
                                     for (int c = 0; c < 6; ++c) m.setColWidth(c, 100);
                                     // Six columns need 600 pixels and the page has 300, so the
                                     // scale is 0.5. The page height then holds 300 / 0.5 = 600
                                     // grid pixels: the head and five body rows, with rows 6 and 7
                                     // left for page two.
                                     SetOption(m, GridPrintOption::FitToPageWidth, 1);
                                 },
                                 GridPageFrame{300, 300, 0, 0},
                                 {{0, 1, 2, 3, 4, 5}, {0, 6, 7}},
                                 std::vector<Indexes>(2, Indexes{0, 1, 2, 3, 4, 5}),
                                 1,
                                 0.5},
                      LayoutCase{"emptyGridStillGivesOnePage",
                                 [](GridModel& m) { m.setRows(0); },
                                 kFrame,
                                 {{}},
                                 {kAllCols},
                                 0,
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- painted pages --------------------------------------------------------------------------------

namespace {

// These are ARGB values with full alpha, since QImage::pixel returns the alpha too and the probes
// compare the whole value.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kMagenta = 0xFFFF00FF;

// 5 rows of 50 and 3 columns of 100 pixels without fixed ones: cell (0, 0) red, row 1 merged over
// columns 0-1 in green, a magenta picture in cell (2, 2), blue grid lines.
GridModel PaintedGrid() {
    GridModel m(5, 3);
    for (int r = 0; r < m.rows(); ++r) m.setRowHeight(r, 50);
    for (int c = 0; c < m.cols(); ++c) m.setColWidth(c, 100);
    // The model keeps red in the low byte and blue in the high one, the reverse of QRgb. So
    // 0x0000FF here is read back as kRed, and the line colour 0xFF0000 below as kBlue.
    m.mutableCell(0, 0)->setBackColor(0x0000FF);
    // The four numbers are first row, first column, last row and last column, both ends included.
    m.merge({1, 0, 1, 1});
    m.mutableCell(1, 0)->setBackColor(0x00FF00);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(kMagenta);
    m.addImage("pic", picture);
    m.mutableCell(2, 2)->setImageKey(QStringLiteral("pic"));
    // Cell (2, 2) covers x 200 to 299 and y 100 to 149, so the centred 20 pixel picture lies
    // around (250, 125), the point the cases probe.
    m.mutableCell(2, 2)->alignment = GridAlign::kCentreMiddle;
    m.setGridLineColor(0xFF0000);
    return m;
}

QImage PaintPage(const GridModel& m, int index, const GridPageFrame& frame) {
    QImage image(static_cast<int>(frame.width), static_cast<int>(frame.height), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Filling it makes a white probe mean that nothing was
    // painted there.
    image.fill(kWhite);
    const GridPrinter printer(m);
    const GridPagePlan plan = LayoutGridPages(m, frame);
    QPainter p(&image);
    // The plan must come from the same model and frame as the painting, or its row and column
    // indexes would not match. The index counts from 0.
    printer.paintPage(p, plan, index, frame);
    return image;
}

struct Probe {
    int x;
    int y;
    QRgb colour;
};

}  // namespace

struct PaintCase {
    const char* name;
    std::function<void(GridModel&)> setup;
    std::vector<Probe> probes;
};

class GridPagePaintCases : public ::testing::TestWithParam<PaintCase> {};

TEST_P(GridPagePaintCases, PixelsShowTheCells) {
    GridModel m = PaintedGrid();
    GetParam().setup(m);
    // The page is larger than the 300 x 250 block of cells, so the whole grid fits on page 0 and
    // blank paper is left to probe at the right and below.
    const QImage page = PaintPage(m, 0, GridPageFrame{400, 300, 0, 0});
    for (const Probe& probe : GetParam().probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(page.pixel(probe.x, probe.y), probe.colour);
    }
}

// In the defaults, x 99 is the last pixel of column 0: blue beside the red cell, but green at y
// 75, where the merged area runs on to its own edge at x 199. The points (0, 25) and (50, 0) show
// that the grid is also closed on its left and top. Switching lines off gives those pixels back to
// the cell colour, and switching colours off keeps the lines and the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridPagePaintCases,
    ::testing::Values(
        // Lines lie on the last pixel of each cell; a merged area has none inside.
        PaintCase{"defaults",
                  [](GridModel&) {},
                  {{50, 25, kRed},
                   {99, 25, kBlue},
                   {50, 49, kBlue},
                   {0, 25, kBlue},
                   {50, 0, kBlue},
                   {99, 75, kGreen},
                   {150, 75, kGreen},
                   {199, 75, kBlue},
                   {250, 125, kMagenta},
                   {350, 25, kWhite}}},
        PaintCase{"withoutColours",
                  [](GridModel& m) { SetOption(m, GridPrintOption::CellColours, 0); },
                  {{50, 25, kWhite}, {150, 75, kWhite}, {99, 25, kBlue}, {250, 125, kMagenta}}},
        PaintCase{"withoutGridLines",
                  [](GridModel& m) { SetOption(m, GridPrintOption::GridLines, 0); },
                  {{99, 25, kRed}, {50, 49, kRed}, {199, 75, kGreen}}},
        PaintCase{"withoutImages",
                  [](GridModel& m) { SetOption(m, GridPrintOption::Images, 0); },
                  {{250, 125, kWhite}, {50, 25, kRed}}},
        PaintCase{
            "centredOnThePage",
            [](GridModel& m) {
                // Probes at x 40 and y 20 lie just outside the moved block and must stay white.
                // The others are block points plus the offset, such as the picture's (250, 125),
                // now at (300, 150).
                SetOption(m, GridPrintOption::CentreHorizontally, 1);
                SetOption(m, GridPrintOption::CentreVertically, 1);
            },
            // The 300 x 250 block moves by (50, 25) inside the 400 x 300 page.
            {{40, 60, kWhite}, {60, 20, kWhite}, {60, 30, kRed}, {300, 150, kMagenta}, {240, 100, kGreen}}},
        PaintCase{"hiddenRowTakesNoRoom",
                  [](GridModel& m) { m.setRowHeight(0, 0); },
                  // The merged row moves to the top.
                  {{150, 25, kGreen}, {250, 75, kMagenta}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages hold rows 0-1, 2-3 and 4. Page two does not contain row 1, whose cell owns the area's
// look, yet must still be filled from it.
TEST(GridPagePaint, MergedAreaSplitByAPageBreakFillsBothPagesAsOneCell) {
    GridModel m = PaintedGrid();
    m.merge({1, 0, 4, 0});  // replaces the green merge of row 1; rows 1-4 of column 0
    m.mutableCell(1, 0)->setBackColor(0x00FF00);
    m.mutableCell(3, 0)->setBackColor(0x0000FF);  // a member's own look never shows
    const GridPageFrame frame{400, 120, 0, 0};  // two rows of 50 per page
    const QImage first = PaintPage(m, 0, frame);
    const QImage second = PaintPage(m, 1, frame);
    EXPECT_EQ(first.pixel(50, 75), kGreen);
    EXPECT_EQ(first.pixel(50, 99), kBlue);  // closed at the page's last row
    EXPECT_EQ(second.pixel(50, 25), kGreen);
    // At y 49 row 2 ends and row 3 begins, both inside the area. The blue at y 99 comes from the
    // page break, as on the first page.
    EXPECT_EQ(second.pixel(50, 49), kGreen);  // no line between member rows
    EXPECT_EQ(second.pixel(50, 99), kBlue);
    EXPECT_EQ(LayoutGridPages(m, frame).pageCount(), 3);
}

// ---- page setup ---------------------------------------------------------------------------------

TEST(GridPrinterSetup, OrientationAndBandsFollowThePageSetup) {
    GridModel m = PagedGrid();
    // Built once, before the setup changes below: the printer reads the model at each call, so
    // later edits to the page setup show in its next answers.
    const GridPrinter printer(m);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    GridPageFrame frame = printer.frame(printer.pageLayout());
    // With no header or footer text the bands take no height, and the whole area inside the
    // margins is left to the grid.
    EXPECT_EQ(frame.headerHeight, 0);
    EXPECT_EQ(frame.footerHeight, 0);
    // A4 less two 15 mm margins, at 96 pixels per inch.
    EXPECT_NEAR(frame.width, 180 / 25.4 * 96, 3);
    // 297 mm less 30 is 267 mm, about 1009 pixels. The tolerance of 3 leaves room for rounding in
    // the page metrics.
    EXPECT_NEAR(frame.height, 267 / 25.4 * 96, 3);

    SetOption(m, GridPrintOption::Orientation, 2);
    m.pageSetup().headerText = "工程";
    m.pageSetup().footerText = "&P";
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The frame is a plain copy of sizes, so it has to be asked for again after the setup has
    // changed.
    frame = printer.frame(printer.pageLayout());
    EXPECT_NEAR(frame.width, 267 / 25.4 * 96, 3);
    EXPECT_GT(frame.headerHeight, 0);
    EXPECT_GT(frame.footerHeight, 0);
    // A larger header font needs a taller band.
    const double smallHeader = frame.headerHeight;
    m.pageSetup().headerFont.size = 24;
    EXPECT_GT(printer.frame(printer.pageLayout()).headerHeight, smallHeader);
}

// ---- PDF and preview ------------------------------------------------------------------------------

namespace {

// Nine body rows of 300 pixels under a fixed header row, row 5 hidden and row 10 past the print
// limit: three rows to an A4 page, so the eight printed body rows take three pages.
GridModel ThreePageGrid() {
    GridModel m(11, 3);
    m.setFixedRows(1);
    m.setFixedCols(1);
    m.setDefaultFont(GridFont{"DejaVu Sans", 9, false});
    m.setRowHeight(0, 40);
    m.setText(0, 1, "表头");
    for (int r = 1; r < 11; ++r) {
        m.setRowHeight(r, 300);
        // The closing X keeps a search for ROW1X from matching inside ROW10X.
        m.setText(r, 1, QString("ROW%1X").arg(r));
    }
    m.setRowHeight(5, 0);
    // Replaces the ROW5X text with a word of its own, so that a hidden row that got printed would
    // be noticed by name. Row 10 is marked in the same way.
    m.setText(5, 1, "HIDDENROW");
    m.setText(10, 1, "PASTLIMIT");
    // Row 9 is the last one printed. At about 1009 pixels a portrait page fits the 40 pixel head
    // and three rows of 300, with the rest for the bands, but not a fourth row.
    m.pageSetup().printRowLimit = 9;
    m.pageSetup().headerFont = GridFont{"DejaVu Sans", 12, true};
    // &P becomes the page number and &N the number of pages, so page two reads "Budget 2/3".
    m.pageSetup().headerText = "Budget &P/&N";
    m.pageSetup().footerText = "Page &P of &N";
    SetOption(m, GridPrintOption::RepeatFixedRows, 1);
    return m;
}

// The text of each page, without white space.
QStringList PdfPages(const QString& pdf) {
    QProcess proc;
    proc.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // A tool that does not start, runs over 30 seconds or reports an error gives an empty list,
    // which then fails the callers' check of the page count.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    QString text = QString::fromUtf8(proc.readAllStandardOutput());
    // The form feed is left out of this set on purpose: it marks the page ends that the split
    // below relies on.
    text.remove(QRegularExpression("[ \\t\\r\\n]"));
    QStringList pages = text.split('\f');
    // pdftotext puts a form feed after each page, the last one too, so three pages split into four
    // pieces. Just one empty piece is dropped, so a blank last page would still be counted.
    if (!pages.isEmpty() && pages.back().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

TEST(GridPdfPrint, ThreePagesWithFieldsRepeatedHeadAndNoHiddenRow) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grid.pdf");
    ASSERT_TRUE(PrintGridToPdf(ThreePageGrid(), pdf));

    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3) << pages.join("|").toStdString();
    // Row 5 is hidden and row 10 lies past the limit, so neither is listed, and the loop to 10
    // below expects both to be absent from each page.
    const std::vector<Indexes> rowsOfPage{{1, 2, 3}, {4, 6, 7}, {8, 9}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QString& page = pages[p];
        // PdfPages has removed the spaces, so "Page 1 of 3" is looked for as "Page1of3".
        EXPECT_TRUE(page.contains(QString("Page%1of3").arg(p + 1))) << page.toStdString();
        EXPECT_TRUE(page.contains(QString("Budget%1/3").arg(p + 1))) << page.toStdString();
        EXPECT_FALSE(page.contains("&N") || page.contains("&P"));
        EXPECT_TRUE(page.contains("表头"));
        EXPECT_FALSE(page.contains("HIDDENROW"));
        EXPECT_FALSE(page.contains("PASTLIMIT"));
        for (int r = 1; r <= 10; ++r) {
            const bool here = std::find(rowsOfPage[p].begin(), rowsOfPage[p].end(), r) != rowsOfPage[p].end();
            EXPECT_EQ(page.contains(QString("ROW%1X").arg(r)), here) << r;
        }
    }
}

// The CJK default font maps ideographs and their look-alike radicals to one glyph, and its rules
// draw other glyphs for digits after Latin letters; the PDF's text must still be what was typed.
TEST(GridPdfPrint, TextReadsBackAsTyped) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList words{"工程总价", "乳胶漆", "BV2.5", "墙面", "共1页", "¥293,706.00", "户", "ABC12"};
    // Both weights are tried, since bold text may be drawn from another font with its own glyph
    // mapping.
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        GridModel m(words.size(), 2);
        m.setDefaultFont(GridFont{"微软雅黑", 9, bold});
        m.setColWidth(1, 200);
        for (int r = 0; r < words.size(); ++r) m.setText(r, 1, words[r]);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("words.pdf");
        ASSERT_TRUE(PrintGridToPdf(m, pdf));
        // Must be read before the end of this pass, when the QTemporaryDir is destroyed and
        // deletes the file.
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        // The words contain no white space, so they can be compared directly with the stripped
        // page text.
        for (const QString& word : words)
            EXPECT_TRUE(pages[0].contains(word)) << word.toStdString() << " in " << pages[0].toStdString();
    }
}

TEST(GridPdfPrint, UnwritablePathFails) {
    QTemporaryDir dir;
    // The folder "missing" does not exist, and printing must report failure instead of creating
    // it.
    EXPECT_FALSE(PrintGridToPdf(ThreePageGrid(), dir.filePath("missing/grid.pdf")));
}

TEST(GridPrintPreview, ModalWindowOfTheGivenSizeShowsEveryPage) {
    QSize seenSize;
    // Stays -1 if no preview widget is found, which differs from a preview with zero pages.
    int seenPages = -1;
    bool sawPreview = false;
    // Has to be queued before the preview opens, because that call returns only once the window is
    // closed. The timer fires inside the dialog's own event loop, while the window can still be
    // measured.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal)) {
            sawPreview = true;
            seenSize = dialog->size();
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) seenPages = widget->pageCount();
        }
        // Closes whatever modal window is up, even one that is not a preview, so that the test
        // fails on its checks below and does not hang.
        if (modal) modal->close();
    });
    PrintPreviewGrid(ThreePageGrid(), nullptr);
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(seenSize, QSize(1213, 943));
    EXPECT_EQ(seenPages, 3);
}
