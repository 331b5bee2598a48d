#include "grid/GridExcelExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

#include "grid/GridModel.h"
#include "grid/XlsxWorkbookFile.h"

namespace {

// Characters of the sheet's default font are 7 pixels wide, with 5 pixels of padding per column;
// below 12 pixels the padding shrinks with the column.
constexpr double kCharPixels = 7;
constexpr double kColumnPadding = 5;

uint8_t HorizontalAlign(int code) {
    switch (code & GridAlign::kHorizontalMask) {
        case GridAlign::kCentre:
            return LXW_ALIGN_CENTER;
        case GridAlign::kRight:
            return LXW_ALIGN_RIGHT;
        default:
            return LXW_ALIGN_LEFT;
    }
}

uint8_t VerticalAlign(int code) {
    switch (code & GridAlign::kVerticalMask) {
        case GridAlign::kTop:
            return LXW_ALIGN_VERTICAL_TOP;
        case GridAlign::kBottom:
            return LXW_ALIGN_VERTICAL_BOTTOM;
        default:
            return LXW_ALIGN_VERTICAL_CENTER;
    }
}

// The workbook being filled: one sheet, its formats by look, and the first refusal of the writer.
struct Sheet {
    const GridModel& model;
    lxw_workbook* book;
    lxw_worksheet* sheet;
    int firstCol;  // grid column written as column A
    XlsxFormats formats;
    lxw_error error = LXW_NO_ERROR;

    void check(lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    }
    lxw_col_t sheetCol(int col) const { return static_cast<lxw_col_t>(col - firstCol); }
    lxw_format* format(int row, int col);
};

lxw_format* Sheet::format(int row, int col) {
    const GridFont font = model.effectiveFont(row, col);
    XlsxLook look;
    look.fontName = font.name;
    look.fontSize = font.size;
    look.bold = font.bold;
    look.foreColor = model.effectiveForeColor(row, col);
    // White is the sheet's own background; filling it would hide nothing and cost a style.
    const quint32 back = model.effectiveBackColor(row, col);
    if (back != 0xFFFFFF) look.fillColor = back;
    const int align = model.effectiveAlignment(row, col);
    look.horizontal = HorizontalAlign(align);
    look.vertical = VerticalAlign(align);
    look.wrap = model.cell(row, col).wrapText;
    look.borders = kXlsxBorderAll;
    look.borderColor = model.gridLineColor();
    return formats.Of(look);
}

// The part of a merged area in the written columns; nullopt when no more than one cell is left.
std::optional<GridArea> WrittenPart(const Sheet& s, GridArea area) {
    area.col1 = std::max(area.col1, s.firstCol);
    if (area.isEmpty() || area.isSingleCell()) return std::nullopt;
    return area;
}

// The written merge holding a cell; nullopt when the cell is written on its own.
std::optional<GridArea> WrittenMerge(const Sheet& s, int row, int col) {
    auto area = s.model.mergedAreaAt(row, col);
    return area ? WrittenPart(s, *area) : std::nullopt;
}

void WriteSizes(Sheet& s) {
    for (int c = s.firstCol; c < s.model.cols(); ++c) {
        lxw_row_col_options options{};
        options.hidden = s.model.colWidth(c) == 0;
        const lxw_col_t col = s.sheetCol(c);
        s.check(worksheet_set_column_opt(s.sheet, col, col, ExcelColumnWidth(s.model.colWidth(c)), nullptr,
                                         &options));
    }
    for (int r = 0; r < s.model.rows(); ++r) {
        lxw_row_col_options options{};
        options.hidden = s.model.rowHeight(r) == 0;
        s.check(worksheet_set_row_opt(s.sheet, static_cast<lxw_row_t>(r),
                                      ExcelRowHeight(s.model.rowHeight(r)), nullptr, &options));
    }
}

// A merged area shows its anchor's text and looks over all its cells, as in the grid.
void WriteMerges(Sheet& s) {
    for (const GridArea& area : s.model.mergedAreas()) {
        auto cut = WrittenPart(s, area);
        if (!cut) continue;
        s.check(worksheet_merge_range(s.sheet, static_cast<lxw_row_t>(cut->row1), s.sheetCol(cut->col1),
                                      static_cast<lxw_row_t>(cut->row2), s.sheetCol(cut->col2),
                                      XlsxCellText(s.model.text(area.row1, area.col1)).constData(),
                                      s.format(area.row1, area.col1)));
    }
}

void WriteCells(Sheet& s) {
    for (int r = 0; r < s.model.rows(); ++r) {
        for (int c = s.firstCol; c < s.model.cols(); ++c) {
            if (WrittenMerge(s, r, c)) continue;
            const QString& text = s.model.cell(r, c).text;
            lxw_format* format = s.format(r, c);
            const auto row = static_cast<lxw_row_t>(r);
            s.check(text.isEmpty() ? worksheet_write_blank(s.sheet, row, s.sheetCol(c), format)
                                   : worksheet_write_string(s.sheet, row, s.sheetCol(c),
                                                            XlsxCellText(text).constData(), format));
        }
    }
}

// Fills and closes a workbook at `file`; true when the writer took every call and wrote the file.
bool WriteWorkbook(const GridModel& model, const QByteArray& file) {
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    Sheet s{model, book, sheet, std::min(model.fixedCols(), model.cols()), XlsxFormats(book)};
    if (!sheet) s.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    if (sheet) {
        WriteSizes(s);
        WriteMerges(s);
        WriteCells(s);
    }
    const lxw_error closed = workbook_close(book);  // also frees the workbook
    return s.error == LXW_NO_ERROR && closed == LXW_NO_ERROR;
}

}  // namespace

double ExcelColumnWidth(int pixels) {
    if (pixels <= 0) return 0;
    if (pixels <= kCharPixels + kColumnPadding) return pixels / (kCharPixels + kColumnPadding);
    return (pixels - kColumnPadding) / kCharPixels;
}

double ExcelRowHeight(int pixels) { return pixels * 0.75; }

bool ExportGridToExcel(const GridModel& model, const QString& path) {
    return SaveWorkbookAtomically(path, [&](const QByteArray& file) { return WriteWorkbook(model, file); });
}
