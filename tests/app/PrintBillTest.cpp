/*
 * Prints bills through PrintBill and PrintDetailBill and checks what reaches the output and what
 * is left in the grid. Each print hands a PrintOutput two page models, the cover first and then
 * the body; a recording output keeps copies of them, and PlanOf lays them out in pages without a
 * printer. Further tests end the print in different ways, by a closed preview, an unwritable PDF
 * or an exception, and require the grid's model to be unchanged. The last test writes real PDF
 * files and reads their text back with pdftotext.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <set>
#include <stdexcept>

#include "app/print/BillPrint.h"
#include "app/print/PdfPrintOutput.h"
#include "app/print/PreviewPrintOutput.h"
#include "grid/GridPageLayout.h"
#include "grid/GridPrinter.h"
#include "tests/app/PrintTestSupport.h"

using namespace print_test;

namespace {

// Cover order, index for index the same as kHeaderSamples. It goes down the bill's header column
// by column: (2, 1), (3, 1), then the next pair of labels.
const char* const kCoverLabels[6] = {
    "项目地址:", "客户姓名:", "居室户型:", "建筑面积:", "设计师:", "造价员:"};

int LastCol(BillKind kind) { return kind == BillKind::DetailBill ? 16 : 9; }

// Uses the printer's own page layout and frame, so page counts here depend on the same measures as
// a print.
GridPagePlan PlanOf(const GridModel& pages) {
    const GridPrinter printer(pages);
    return LayoutGridPages(pages, printer.frame(printer.pageLayout()));
}

// The last kind leaves the switch by break and returns below it, so there is no default case and a
// compiler can warn when a new BillKind is not handled.
const char* KindName(BillKind kind) {
    switch (kind) {
        case BillKind::AuxList:
            return "aux";
        case BillKind::MainList:
            return "main";
        case BillKind::DetailBill:
            break;
    }
    return "detail";
}

}  // namespace

// ---- cover and body of each bill ----------------------------------------------------------------

struct BillCase {
    const char* name;
    BillKind kind;
    // The text "项目名称" counts as no name: the cases using it expect an empty page header.
    const char* projectName;  // the start page's name
    // Each & of the name is doubled here, because a single & starts a page field such as &P.
    const char* headerText;   // the body's page header as set up
    const char* headerLine;   // the same as printed
    bool profitColumns;       // the detailed bill's three profit columns shown
};

class BillPrintCases : public ::testing::TestWithParam<BillCase> {
protected:
    static constexpr int kItems = 60;  // three body pages or more

    // A fatal failure in here keeps the test body from running, so Cover() and Body() can index
    // `printed` without checking its size.
    void SetUp() override {
        CGrid1& grid = page.Grid(GetParam().kind);
        FillBill(grid, GetParam().kind, kItems);
        if (GetParam().profitColumns) {
            // Widening these columns also makes the bill wider, while the body must still be set
            // to fit the page width.
            for (int col : {9, 11, 13}) grid.SetColWidth(col, 65);
        }
        ASSERT_TRUE(PrintBill(grid.Model(), GetParam().kind, QString::fromUtf8(GetParam().projectName), out));
        ASSERT_EQ(out.printed.size(), 2u);
        ASSERT_EQ(out.printed[0].part, BillPrintPart::Cover);
        ASSERT_EQ(out.printed[1].part, BillPrintPart::Body);
    }
    const GridModel& Cover() const { return out.printed[0].model; }
    const GridModel& Body() const { return out.printed[1].model; }

    BillPage page;
    RecordingOutput out;
};

TEST_P(BillPrintCases, CoverIsOnePageOfTheNameAndSixHeaderLines) {
    const GridModel& cover = Cover();
    const int lastCol = LastCol(GetParam().kind);
    const GridPagePlan plan = PlanOf(cover);
    ASSERT_EQ(plan.pageCount(), 1);
    // Rows 1 to 3 are left out of the print, and the print row limit of 9 keeps the bill's own
    // rows, from 10 on, off the cover.
    EXPECT_EQ(plan.pages[0].rows, (std::vector<int>{0, 4, 5, 6, 7, 8, 9}));

    EXPECT_EQ(cover.text(0, 1), kCoverName);
    EXPECT_EQ(cover.mergedAreaAt(0, 1), (GridArea{0, 1, 0, lastCol}));
    EXPECT_EQ(cover.effectiveAlignment(0, 1), GridAlign::kCentreMiddle);
    EXPECT_EQ(cover.rowHeight(0), 30);
    for (int row = 4; row <= 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cover.text(row, 1), QString::fromUtf8(kCoverLabels[row - 4]));
        // Label and value are split even where text precedes the label: row 5 comes from
        // "VIP客户姓名:陈女士" and must read "客户姓名:" and "VIP陈女士". Row 8 has a label alone, so its value
        // is empty.
        EXPECT_EQ(cover.text(row, 5), QString::fromUtf8(kHeaderSamples[row - 4].value));
        EXPECT_EQ(cover.mergedAreaAt(row, 1), (GridArea{row, 1, row, 4}));
        EXPECT_EQ(cover.mergedAreaAt(row, 5), (GridArea{row, 5, row, lastCol}));
        EXPECT_EQ(cover.rowHeight(row), 50);
    }
    // The bill itself follows the six lines, unprinted.
    EXPECT_EQ(cover.text(kFirstItemRow + 6 + kItems - 1, 3), QStringLiteral("ITEM%1").arg(kItems));

    const GridPageSetup& setup = cover.pageSetup();
    EXPECT_EQ(cover.fixedRows(), 1);
    EXPECT_EQ(setup.printRowLimit, 9);
    EXPECT_EQ(setup.headerText, QString());
    EXPECT_EQ(setup.footerText, QStringLiteral("- 封面页 -"));
    const std::pair<GridPrintOption, int> options[] = {
        {GridPrintOption::Orientation, 2},      {GridPrintOption::GridLines, 1},
        {GridPrintOption::CellColours, 1},      {GridPrintOption::Images, 1},
        {GridPrintOption::FixedCols, 1},        {GridPrintOption::CentreHorizontally, 1},
        {GridPrintOption::CentreVertically, 1}, {GridPrintOption::FitToPageWidth, 1},
    };
    for (auto [option, value] : options) EXPECT_EQ(setup.option(option), value) << static_cast<int>(option);
}

TEST_P(BillPrintCases, BodyPrintsEveryRowBelowTheHeaderWithNameAndCounter) {
    const GridModel& body = Body();
    const bool detail = GetParam().kind == BillKind::DetailBill;
    const GridPageSetup& setup = body.pageSetup();
    EXPECT_EQ(setup.headerText, QString::fromUtf8(GetParam().headerText));
    EXPECT_EQ(setup.headerFont, body.effectiveFont(0, 1));
    // Only the detailed bill repeats its column heading rows on each page; the two lists print
    // theirs once, in the flow.
    EXPECT_EQ(setup.option(GridPrintOption::RepeatFixedRows), detail ? 1 : 0);
    EXPECT_EQ(setup.option(GridPrintOption::FitToPageWidth), 1);

    const GridPagePlan plan = PlanOf(body);
    ASSERT_GE(plan.pageCount(), 3);
    std::vector<int> flowing;
    for (const GridPrintPage& page : plan.pages) {
        SCOPED_TRACE(page.number);
        // The first headRows entries of a page are its repeated rows; the rest belong to the flow
        // collected over all pages.
        const std::vector<int> head(page.rows.begin(), page.rows.begin() + page.headRows);
        const std::vector<int> expectedHead = detail ? std::vector<int>{4, 5} : std::vector<int>{};
        EXPECT_EQ(head, expectedHead);
        flowing.insert(flowing.end(), page.rows.begin() + page.headRows, page.rows.end());
        // Expansion must turn && back into one &: "&&P&&N" prints as "&P&N", not as a page number
        // and a page count.
        EXPECT_EQ(GridPageSetup::expandPageFields(setup.headerText, page.number, plan.pageCount()),
                  QString::fromUtf8(GetParam().headerLine));
        EXPECT_EQ(GridPageSetup::expandPageFields(setup.footerText, page.number, plan.pageCount()),
                  QStringLiteral("共 %1 页，第 %2 页").arg(plan.pageCount()).arg(page.number));
    }
    // Rows 0 to 3 never print; every other row prints once, in order.
    std::vector<int> expected;
    // In the detailed bill rows 4 and 5 are already in each page's head, so its flow starts at row
    // 6. Comparing the whole list catches lost, doubled and reordered rows at page breaks.
    for (int r = detail ? 6 : 4; r < body.rows(); ++r) expected.push_back(r);
    EXPECT_EQ(flowing, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bills, BillPrintCases,
    ::testing::Values(
        BillCase{"detailNamed", BillKind::DetailBill, "翠湖花园", "翠湖花园", "翠湖花园", false},
        BillCase{"detailUnnamedWithProfitColumns", BillKind::DetailBill, "项目名称", "", "", true},
        BillCase{"detailAmpersand", BillKind::DetailBill, "A&P装修", "A&&P装修", "A&P装修", false},
        BillCase{"auxNamed", BillKind::AuxList, "翠湖花园", "翠湖花园", "翠湖花园", false},
        BillCase{"auxAmpersand", BillKind::AuxList, "A&P装修", "A&&P装修", "A&P装修", false},
        BillCase{"mainUnnamed", BillKind::MainList, "项目名称", "", "", false},
        BillCase{"mainPageFieldsInName", BillKind::MainList, "&P&N", "&&P&&N", "&P&N", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the bill after the print -------------------------------------------------------------------

enum class PrintEnd { Printed, PreviewClosed, PdfNotWritable, OutputThrows };

namespace {

class ThrowingOutput : public PrintOutput {
public:
    bool Print(const GridModel&, BillPrintPart) override { throw std::runtime_error("printer gone"); }
};

const char* EndName(PrintEnd end) {
    switch (end) {
        case PrintEnd::Printed:
            return "printed";
        case PrintEnd::PreviewClosed:
            return "previewClosed";
        case PrintEnd::PdfNotWritable:
            return "pdfNotWritable";
        case PrintEnd::OutputThrows:
            break;
    }
    return "outputThrows";
}

// Closes every print preview that opens while it lives, counting them.
struct PreviewCloser {
    // A preview runs modally inside PrintBill, so the test can't close it from its own next line.
    // The timer still fires in the dialog's event loop; other modal widgets are ignored by the
    // cast.
    PreviewCloser() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                ++closed;
                dialog->close();
            }
        });
        timer.start();
    }
    // Sender of the connection and a member, so the lambda's `this` can't be called after the
    // closer is gone.
    QTimer timer;
    int closed = 0;
};

}  // namespace

class BillPrintEnds : public ::testing::TestWithParam<std::tuple<BillKind, PrintEnd>> {};

TEST_P(BillPrintEnds, TheBillIsLeftAsItWasAndItsCellsStayEditable) {
    BillPage page;
    const auto [kind, end] = GetParam();
    CGrid1& grid = page.Grid(kind);
    FillBill(grid, kind, 12);
    page.Show(kind == BillKind::DetailBill ? 0 : kind == BillKind::AuxList ? 1 : 2);
    UnlockBillCells(*page.page->m_detailGrid, *page.page->m_auxGrid, *page.page->m_mainGrid);
    // A footer of the bill's own would reveal a print that sets its page counter footer in the
    // grid itself rather than in a copy.
    grid.GetPageSetup().SetFooterText(QStringLiteral("own footer"));
    // Taken after unlocking and the footer change, as both belong to the state that must survive
    // the print.
    const GridModel snapshot = grid.Model();
    const QString name = QStringLiteral("翠湖花园");

    switch (end) {
        case PrintEnd::Printed: {
            RecordingOutput out;
            EXPECT_TRUE(PrintBill(grid.Model(), kind, name, out));
            break;
        }
        case PrintEnd::PreviewClosed: {
            // Closing the cover's preview without printing still brings the body's.
            PreviewCloser closer;
            PreviewPrintOutput out(&page.main);
            // Closing a preview is not a failure: the result is true and both parts are still
            // shown, hence two closed dialogs.
            EXPECT_TRUE(PrintBill(grid.Model(), kind, name, out));
            EXPECT_EQ(closer.closed, 2);
            break;
        }
        case PrintEnd::PdfNotWritable: {
            QTemporaryDir dir;
            // The folder "missing" doesn't exist, so neither file can be opened; the print must
            // report false and not create the folder.
            PdfPrintOutput out(dir.filePath("missing/cover.pdf"), dir.filePath("missing/body.pdf"));
            EXPECT_FALSE(PrintBill(grid.Model(), kind, name, out));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
            break;
        }
        case PrintEnd::OutputThrows: {
            ThrowingOutput out;
            // The exception has to pass through PrintBill to the caller, and the checks after the
            // switch still apply to the grid.
            EXPECT_THROW(PrintBill(grid.Model(), kind, name, out), std::runtime_error);
            break;
        }
    }
    EXPECT_EQ(ModelDifference(grid.Model(), snapshot), "");
    // An item cell and the first foot line can be edited as before.
    for (int row : {kFirstItemRow + 2, grid.GetRows() - 2}) {
        grid.SetCurrentCell(row, 1);
        EXPECT_TRUE(grid.StartEdit()) << row;
        // Ends this edit before the next row is tried.
        grid.CancelEdit();
    }
}

// Three kinds by four ends give twelve tests, named like "aux_pdfNotWritable".
INSTANTIATE_TEST_SUITE_P(
    BillsAndEnds, BillPrintEnds,
    ::testing::Combine(::testing::Values(BillKind::DetailBill, BillKind::AuxList, BillKind::MainList),
                       ::testing::Values(PrintEnd::Printed, PrintEnd::PreviewClosed, PrintEnd::PdfNotWritable,
                                         PrintEnd::OutputThrows)),
    [](const auto& info) {
        return std::string(KindName(std::get<0>(info.param))) + "_" + EndName(std::get<1>(info.param));
    });

// ---- PDF ------------------------------------------------------------------------------------------

namespace {

// The text of each page, without white space.
QStringList PdfPages(const QString& pdf) {
    QProcess proc;
    proc.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // A program that doesn't start, takes over 30 seconds or fails gives an empty list, which the
    // callers' page count checks then report.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    QString text = QString::fromUtf8(proc.readAllStandardOutput());
    // The form feed is left out of this pattern on purpose, since it separates the pages in the
    // split below.
    text.remove(QRegularExpression("[ \\t\\r\\n]"));
    QStringList pages = text.split('\f');
    // pdftotext ends the last page with a form feed too, which leaves one empty entry after the
    // split.
    if (!pages.isEmpty() && pages.back().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

TEST(BillPdfPrint, CoverWithSixLinesAndThreeBodyPagesWithNameAndCounter) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    BillPage page;
    CGrid1& grid = page.Grid(BillKind::DetailBill);
    FillBill(grid, BillKind::DetailBill, 60);
    // Words as the CJK font draws them: shared glyphs and digits after Latin letters.
    grid.Cell(kFirstItemRow, 4).SetText(QStringLiteral("乳胶漆"));
    grid.Cell(kFirstItemRow + 1, 4).SetText(QStringLiteral("BV2.5"));
    grid.Cell(kFirstItemRow + 2, 4).SetText(QStringLiteral("工程总价"));
    const QString name = QStringLiteral("A&P装修");
    // Checks the layout before any PDF is made, so a wrong page count in the file can be told from
    // a wrong plan.
    ASSERT_EQ(PlanOf(PrepareBillBody(grid.Model(), BillKind::DetailBill, name)).pageCount(), 3);

    QTemporaryDir dir;
    PdfPrintOutput out(dir.filePath("cover.pdf"), dir.filePath("body.pdf"));
    ASSERT_TRUE(PrintDetailBill(grid.Model(), name, out));

    const QStringList cover = PdfPages(dir.filePath("cover.pdf"));
    ASSERT_EQ(cover.size(), 1);
    // Each search starts at the previous match, so the six lines must come in cover order. A
    // missing line leaves the position alone and the later ones are still checked.
    qsizetype at = 0;
    for (int i = 0; i < 6; ++i) {
        const QString line = QString::fromUtf8(kCoverLabels[i]) + QString::fromUtf8(kHeaderSamples[i].value);
        const qsizetype found = cover[0].indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << " in " << cover[0].toStdString();
        if (found >= 0) at = found;
    }
    // The footer is "- 封面页 -"; PdfPages has removed its spaces.
    EXPECT_TRUE(cover[0].contains(QStringLiteral("-封面页-"))) << cover[0].toStdString();
    EXPECT_FALSE(cover[0].contains(QStringLiteral("ITEM")));

    const QStringList body = PdfPages(dir.filePath("body.pdf"));
    ASSERT_EQ(body.size(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(body[p].startsWith(QStringLiteral("A&P装修"))) << body[p].toStdString();
        EXPECT_TRUE(body[p].contains(QStringLiteral("共3页，第%1页").arg(p + 1))) << body[p].toStdString();
        // The item rows hold no such text, so finding it on all three pages shows that the heading
        // rows repeat, while the project address in the rows above them must not print.
        EXPECT_TRUE(body[p].contains(QStringLiteral("单价")));
        EXPECT_FALSE(body[p].contains(QStringLiteral("项目地址")));
    }
    EXPECT_TRUE(body[0].contains(QStringLiteral("ITEM1")));
    for (const char* word : {"乳胶漆", "BV2.5", "工程总价"})
        EXPECT_TRUE(body[0].contains(QString::fromUtf8(word))) << word << " in " << body[0].toStdString();
    EXPECT_TRUE(body[2].contains(QStringLiteral("ITEM60")));
}
