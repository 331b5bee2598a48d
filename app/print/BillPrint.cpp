#include "app/print/BillPrint.h"

#include <algorithm>
#include <utility>

namespace {

// What sets the three bills apart when they are printed.
struct BillPrintFamily {
    BillKind kind;
    int lastCol;         // the cover's value range and its name row end here
    int bodyRepeatHead;  // option 05 of the body: the head rows on every page or the first only
    int bodyFixedRows;   // the body's head: the rows down to the column captions
};

constexpr int kLabelCol1 = 1;
constexpr int kLabelCol2 = 4;
constexpr int kValueCol1 = 5;

// The detailed bill repeats its two caption rows (4 and 5) on every body page; the lists print
// their captions once.
constexpr BillPrintFamily kFamilies[] = {
    {BillKind::DetailBill, 16, 1, 6},
    {BillKind::AuxList, 9, 0, 5},
    {BillKind::MainList, 9, 0, 5},
};

const BillPrintFamily& FamilyOf(BillKind kind) {
    return *std::find_if(std::begin(kFamilies), std::end(kFamilies),
                         [kind](const BillPrintFamily& f) { return f.kind == kind; });
}

constexpr int kTitleRowsEnd = 3;  // rows 1 to 3: title and header rows, hidden on both parts
constexpr int kCoverFirstLine = 4;
constexpr int kCoverLines = 6;
constexpr int kCoverNameHeight = 30;
constexpr int kCoverLineHeight = 50;
constexpr int kLandscape = 2;
// The start page's name while it still holds its label: the body then has no page header.
constexpr char16_t kUnsetProjectName[] = u"项目名称";

// The page options the cover sets; the body keeps them and adds its own.
void SetPageOptions(GridPageSetup& setup) {
    setup.setOption(GridPrintOption::Orientation, kLandscape);
    for (GridPrintOption on : {GridPrintOption::GridLines, GridPrintOption::CellColours,
                               GridPrintOption::FixedCols, GridPrintOption::Images}) {
        setup.setOption(on, 1);
    }
    setup.setOption(GridPrintOption::CentreHorizontally, 1);
    setup.setOption(GridPrintOption::CentreVertically, 1);
    setup.setOption(GridPrintOption::FitToPageWidth, 1);
}

void HideRows(GridModel& model, int first, int last) {
    for (int r = first; r <= last && r < model.rows(); ++r) model.setRowHeight(r, 0);
}

void WriteCoverLine(GridModel& cover, int row, int lastCol, const QString& label, const QString& value) {
    cover.merge({row, kLabelCol1, row, kLabelCol2});
    cover.merge({row, kValueCol1, row, lastCol});
    cover.setText(row, kLabelCol1, label);
    cover.setText(row, kValueCol1, value);
    for (int col : {kLabelCol1, kValueCol1}) cover.mutableCell(row, col)->alignment = GridAlign::kLeftMiddle;
    cover.setRowHeight(row, kCoverLineHeight);
}

// "&" would start a page field in the header line; doubled it prints as itself.
QString LiteralPageText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

}  // namespace

GridModel PrepareBillCover(const GridModel& snapshot, BillKind kind) {
    const int lastCol = std::min(FamilyOf(kind).lastCol, snapshot.cols() - 1);
    GridModel cover = snapshot;
    cover.setFixedRows(1);
    cover.setRowHeight(0, kCoverNameHeight);
    HideRows(cover, 1, kTitleRowsEnd);
    // A grid shorter than its header still gets its six lines right below row 3.
    if (cover.rows() < kCoverFirstLine) cover.setRows(kCoverFirstLine);
    cover.insertRows(kCoverFirstLine, kCoverLines);

    // The project name spans the printed columns, so the narrow first column does not cut it.
    cover.merge({0, 1, 0, lastCol});
    if (GridCell* name = cover.mutableCell(0, 1)) name->alignment = GridAlign::kCentreMiddle;

    int row = kCoverFirstLine;
    for (const BillHeaderCell& cell : BillHeaderCells(kind)) {
        WriteCoverLine(cover, row++, lastCol, QString::fromUtf8(cell.label), BillHeaderValue(snapshot, cell));
    }

    GridPageSetup& setup = cover.pageSetup();
    SetPageOptions(setup);
    setup.printRowLimit = kCoverFirstLine + kCoverLines - 1;
    setup.headerText.clear();
    setup.footerText = QStringLiteral("- 封面页 -");
    return cover;
}

GridModel PrepareBillBody(GridModel snapshot, BillKind kind, const QString& projectName) {
    const BillPrintFamily& family = FamilyOf(kind);
    GridModel body = std::move(snapshot);
    body.setFixedRows(family.bodyFixedRows);
    HideRows(body, 0, kTitleRowsEnd);

    GridPageSetup& setup = body.pageSetup();
    SetPageOptions(setup);
    setup.headerFont = body.effectiveFont(0, 1);
    setup.headerText =
        projectName == QStringView(kUnsetProjectName) ? QString() : LiteralPageText(projectName);
    setup.footerText = QStringLiteral("共 &N 页，第 &P 页");
    setup.setOption(GridPrintOption::RepeatFixedRows, family.bodyRepeatHead);
    setup.printRowLimit = body.rows();
    return body;
}

bool PrintBill(const GridModel& grid, BillKind kind, const QString& projectName, PrintOutput& out) {
    // Both parts come from the bill as it stood when the print began, whatever runs while the
    // cover's preview is open. The cover is gone before the body is made from the snapshot
    // itself, so a long bill is held at most twice.
    GridModel snapshot = grid;
    const bool cover = out.Print(PrepareBillCover(snapshot, kind), BillPrintPart::Cover);
    const bool body = out.Print(PrepareBillBody(std::move(snapshot), kind, projectName), BillPrintPart::Body);
    return cover && body;
}
