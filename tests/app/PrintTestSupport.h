#pragma once

// Shared pieces of the print tests: the bill-list page with its three real bill grids, sample
// item rows and header values written into them, an output that records the page models it is
// given, and a comparison that names the first difference between two grid models.

#include <QString>
#include <QWidget>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/print/PrintOutput.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "grid/GridModel.h"
#include "table/BillHeaderCells.h"

namespace print_test {

constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 800;
constexpr int kFirstItemRow = 6;  // every bill's item rows start below its six header rows

// The bill-list page inside a main window of 1200 x 800.
struct BillPage {
    BillPage() : page(std::make_unique<CDetailListDlg>(&main, data)) {
        main.resize(kClientWidth, kClientHeight);
        page->m_mainClientSize = [] { return QSize(kClientWidth, kClientHeight); };
    }
    CGrid1& Grid(BillKind kind) {
        if (kind == BillKind::AuxList) return *page->m_auxGrid;
        if (kind == BillKind::MainList) return *page->m_mainGrid;
        return *page->m_detailGrid;
    }
    void Show(int viewMode) {
        page->m_viewMode = viewMode;
        page->ShowListPage();
    }

    QWidget main;
    CAppData data;
    std::unique_ptr<CDetailListDlg> page;
};

// The six header cells in cover order as the bill holds them, and the values the cover shows:
// one value follows its label, one is preceded by other text, one cell holds its label alone.
struct HeaderSample {
    const char* cellText;
    const char* value;
};
inline const HeaderSample kHeaderSamples[6] = {
    {"项目地址:翠湖花园3栋", "翠湖花园3栋"},
    {"VIP客户姓名:陈女士", "VIP陈女士"},
    {"居室户型:两室一厅", "两室一厅"},
    {"建筑面积:86", "86"},
    {"设计师:", ""},
    {"造价员:王工", "王工"},
};
inline const QString kCoverName = QStringLiteral("翠湖花园 3-1201");

// Writes the header samples and the name cell (0, 1), then `items` item rows from row 6 on, each
// reading "ITEM<n>" in column 3 (the foot rows move down below them). The item texts are set in a
// Latin font: in a PDF's text the CJK font's digits after Latin letters do not read back.
inline void FillBill(CGrid1& grid, BillKind kind, int items) {
    grid.Cell(0, 1).SetText(kCoverName);
    const auto& cells = BillHeaderCells(kind);
    for (size_t i = 0; i < cells.size(); ++i) {
        grid.Cell(cells[i].row, cells[i].col).SetText(QString::fromUtf8(kHeaderSamples[i].cellText));
    }
    if (grid.GetRows() < kFirstItemRow) grid.SetRows(kFirstItemRow);
    grid.InsertRows(kFirstItemRow, items);
    for (int i = 0; i < items; ++i) {
        CGridCell cell = grid.Cell(kFirstItemRow + i, 3);
        cell.SetText(QStringLiteral("ITEM%1").arg(i + 1));
        cell.SetFontName(QStringLiteral("DejaVu Sans"));
    }
}

// Keeps a copy of every page model it is given.
class RecordingOutput : public PrintOutput {
public:
    bool Print(const GridModel& pages, BillPrintPart part) override {
        printed.push_back({part, pages});
        return true;
    }
    struct Entry {
        BillPrintPart part;
        GridModel model;
    };
    std::vector<Entry> printed;
};

// "" when the two models are alike in everything a grid shows or prints, else the first
// difference found.
inline std::string ModelDifference(const GridModel& a, const GridModel& b) {
    std::ostringstream out;
    const auto differ = [&out](const char* what, auto x, auto y, int i = -1, int j = -1) {
        if (x == y) return false;
        out << what;
        if (i >= 0) out << " at " << i;
        if (j >= 0) out << "," << j;
        return true;
    };
    if (differ("rows", a.rows(), b.rows()) || differ("cols", a.cols(), b.cols()) ||
        differ("fixed rows", a.fixedRows(), b.fixedRows()) ||
        differ("fixed cols", a.fixedCols(), b.fixedCols()) ||
        differ("default row height", a.defaultRowHeight(), b.defaultRowHeight()) ||
        differ("default font", a.defaultFont(), b.defaultFont()) ||
        differ("back colour", a.backColor(), b.backColor()) ||
        differ("fixed back colour", a.fixedBackColor(), b.fixedBackColor()) ||
        differ("fore colour", a.foreColor(), b.foreColor()) ||
        differ("line colour", a.gridLineColor(), b.gridLineColor()) ||
        differ("merges", a.mergedAreas(), b.mergedAreas()) ||
        differ("image count", a.images().size(), b.images().size())) {
        return out.str();
    }
    for (int r = 0; r < a.rows(); ++r) {
        if (differ("row height", a.rowHeight(r), b.rowHeight(r), r)) return out.str();
    }
    for (int c = 0; c < a.cols(); ++c) {
        if (differ("column width", a.colWidth(c), b.colWidth(c), c)) return out.str();
    }
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.cols(); ++c) {
            const GridCell& x = a.cell(r, c);
            const GridCell& y = b.cell(r, c);
            if (differ("text", x.text, y.text, r, c) || differ("image", x.imageKey(), y.imageKey(), r, c) ||
                differ("font name", x.fontName(), y.fontName(), r, c) ||
                differ("font size", x.fontSize(), y.fontSize(), r, c) ||
                differ("bold", x.fontBold(), y.fontBold(), r, c) ||
                differ("back colour", x.backColor(), y.backColor(), r, c) ||
                differ("fore colour", x.foreColor(), y.foreColor(), r, c) ||
                differ("alignment", x.alignment, y.alignment, r, c) ||
                differ("wrap", x.wrapText, y.wrapText, r, c) || differ("lock", x.locked, y.locked, r, c)) {
                return out.str();
            }
        }
    }
    const GridPageSetup& p = a.pageSetup();
    const GridPageSetup& q = b.pageSetup();
    if (differ("header text", p.headerText, q.headerText) ||
        differ("footer text", p.footerText, q.footerText) ||
        differ("header font", p.headerFont, q.headerFont) ||
        differ("print row limit", p.printRowLimit, q.printRowLimit) ||
        differ("options", p.options, q.options)) {
        return out.str();
    }
    return {};
}

}  // namespace print_test
