#include "grid/GridExcelExport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "grid/GridModel.h"

namespace {

// The most characters a sheet cell holds; longer texts are cut.
constexpr qsizetype kMaxCellChars = 32767;

// Characters of the sheet's default font are 7 pixels wide, with 5 pixels of padding per column;
// below 12 pixels the padding shrinks with the column.
constexpr double kCharPixels = 7;
constexpr double kColumnPadding = 5;

lxw_color_t Rgb(quint32 bgr) {
    const lxw_color_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;  // 0 means "no colour" to the writer
}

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

QByteArray CellText(const QString& text) {
    if (text.size() <= kMaxCellChars) return text.toUtf8();
    QString cut = text.left(kMaxCellChars);
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut.toUtf8();
}

// The workbook being filled: one sheet, its formats by look, and the first refusal of the writer.
struct Sheet {
    const GridModel& model;
    lxw_workbook* book;
    lxw_worksheet* sheet;
    int firstCol;  // grid column written as column A
    std::map<QString, lxw_format*> formats;
    lxw_error error = LXW_NO_ERROR;

    void check(lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    }
    lxw_col_t sheetCol(int col) const { return static_cast<lxw_col_t>(col - firstCol); }
    lxw_format* format(int row, int col);
};

lxw_format* Sheet::format(int row, int col) {
    const GridFont font = model.effectiveFont(row, col);
    const quint32 back = model.effectiveBackColor(row, col);
    const quint32 fore = model.effectiveForeColor(row, col);
    const int align = model.effectiveAlignment(row, col);
    const bool wrap = model.cell(row, col).wrapText;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(font.name)
                            .arg(double(font.size))
                            .arg(font.bold)
                            .arg(back)
                            .arg(fore)
                            .arg(align)
                            .arg(wrap);
    lxw_format*& f = formats[key];
    if (f) return f;
    f = workbook_add_format(book);
    format_set_font_name(f, font.name.toUtf8().constData());
    format_set_font_size(f, font.size);
    if (font.bold) format_set_bold(f);
    format_set_font_color(f, Rgb(fore));
    // White is the sheet's own background; filling it would hide nothing and cost a style.
    if (back != 0xFFFFFF) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, Rgb(back));
    }
    format_set_align(f, HorizontalAlign(align));
    format_set_align(f, VerticalAlign(align));
    if (wrap) format_set_text_wrap(f);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_border_color(f, Rgb(model.gridLineColor()));
    return f;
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
                                      CellText(s.model.text(area.row1, area.col1)).constData(),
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
                                                            CellText(text).constData(), format));
        }
    }
}

// Fills and closes a workbook at `file`; true when the writer took every call and wrote the file.
bool WriteWorkbook(const GridModel& model, const QByteArray& file) {
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    Sheet s{model, book, sheet, std::min(model.fixedCols(), model.cols()), {}};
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
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir()) return false;
    // The temporary file lies in the target folder, so that the rename neither copies nor crosses
    // file systems, and a failed export leaves the old file as it was.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) return false;
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    if (!WriteWorkbook(model, tempName)) return false;

    // A new workbook gets the usual permissions of a document, not the temporary file's private ones.
    const QFileDevice::Permissions permissions = target.exists()
                                                     ? QFile::permissions(target.absoluteFilePath())
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData(),
                            error);
    if (error) return false;
    temp.setAutoRemove(false);
    return true;
}
