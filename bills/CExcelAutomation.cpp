/*
 * Collects the text, looks, merges and sizes of one worksheet in memory and turns them into an
 * xlsx file in a single pass at the end. StartNewWorkbook has to come first, because the setters
 * do nothing until it has succeeded. A setter given a position outside the sheet stores nothing
 * and marks the workbook failed, which makes SaveAndClose refuse to write it. SaveAndClose passes
 * WriteWorkbook to the atomic save and then empties the collected state, so another export begins
 * with StartNewWorkbook again. Positions are stored counting from 1; WriteWorkbook subtracts 1 for
 * the library.
 */
#include "bills/CExcelAutomation.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "grid/XlsxWorkbookFile.h"
#include "platform/Numbers.h"

// While this is true StartNewWorkbook returns false and leaves the workbook unstarted, so later
// setters are ignored and SaveAndClose fails.
bool CExcelAutomation::s_unavailableForTests = false;

namespace {

// Alignments other than centre and left map to none, which leaves the horizontal placement to the
// spreadsheet program.
uint8_t LxwAlignment(int alignment) {
    switch (alignment) {
        case CExcelAutomation::xlCenter:
            return LXW_ALIGN_CENTER;
        case CExcelAutomation::xlLeft:
            return LXW_ALIGN_LEFT;
        default:
            return LXW_ALIGN_NONE;
    }
}

// Bounds are inclusive: rows 1 to 2 and rows 2 to 3 overlap if their columns do, while rows 1 to 2
// and rows 3 to 4 are only neighbours.
bool Overlaps(const CExcelAutomation::Merge& a, const CExcelAutomation::Merge& b) {
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

bool Contains(const CExcelAutomation::Merge& m, int row, int col) {
    return row >= m.row1 && row <= m.row2 && col >= m.col1 && col <= m.col2;
}

// A cell text the sheet holds as a number, with the format that shows it as the text reads.
struct SheetNumber {
    double value = 0;
    QString format;
};

// More digits than a double keeps would show another number than the text.
constexpr qsizetype kMaxNumberDigits = 15;

// Returns nothing for text that must stay text, such as "007", "1e5" or "1,000". For "¥-3.25" the
// captures are the sign "¥", the whole part "3" and the decimals "25", so the format gets two
// decimals and the sign in quotes.
std::optional<SheetNumber> SheetNumberOf(const QString& text) {
    // No leading zeros and no exponent: the number must show exactly as written.
    static const QRegularExpression plain(QStringLiteral("^([¥￥]?)-?(0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch match = plain.match(text);
    // Whole and decimal digits count together, a single leading 0 included: "0.5" counts as two. A
    // longer run, such as a 16-digit number, stays text.
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) > kMaxNumberDigits) return {};
    QString digits = QStringLiteral("0");
    // One zero for each written decimal keeps trailing zeros visible: "12.50" gets the format 0.00
    // and does not shrink to 12.5.
    if (match.capturedLength(3) > 0) digits += u'.' + QString(match.capturedLength(3), u'0');
    const QString sign = match.captured(1);
    SheetNumber number;
    number.value = ParseMoney(text) + 0.0;  // -0.00 is 0
    // A sign goes in front of the minus too, as the list writes it ("¥-3.25").
    number.format = sign.isEmpty() ? digits : QStringLiteral("\"%1\"%2;\"%1\"-%2").arg(sign, digits);
    return number;
}

}  // namespace

// Work that was not saved is dropped here; destruction writes no file.
CExcelAutomation::~CExcelAutomation() { Release(); }

// Anything left from an earlier workbook, its failure mark included, is cleared before the new
// path is stored. The file itself is not touched until SaveAndClose.
bool CExcelAutomation::StartNewWorkbook(const QString& path) {
    Release();
    m_savePath = path;
    if (s_unavailableForTests) return false;
    m_started = true;
    m_defaultSheetPending = true;
    m_sheetNumber = 1;
    return true;
}

void CExcelAutomation::AddSheet(const QString& name) {
    if (!m_started) return;
    // The workbook has one sheet: the first call names the default sheet, later calls rename it.
    m_defaultSheetPending = false;
    m_sheetNumber = 1;
    m_sheetName = name;
}

// Checks a position counted from 1. The failure mark stays until Release, so one bad position
// fails the whole export even if later calls are in range.
bool CExcelAutomation::InSheet(int row, int col) {
    if (row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols) return true;
    m_failed = true;
    return false;
}

// Writes the top left cell, since the row argument counts from 0 and the column from 1.
void CExcelAutomation::SetCellText(const QString& text) { SetCellValue(0, 1, text); }

// The row counts from 0 here, as in SetAlignment and MergeCells, but from 1 in SetWrapText,
// SetBorders, SetCellColor and the readers. Text set with (0, 1) is therefore read back with
// GetCellText(1, 1).
void CExcelAutomation::SetCellValue(int row, int col, const QString& text) {
    if (!m_started || !InSheet(row + 1, col)) return;
    Cell& cell = CellAt(row + 1, col);
    cell.text = text;
    cell.hasText = true;
}

QString CExcelAutomation::GetCellText(int row, int col) const {
    const auto it = m_cells.find({row, col});
    return it == m_cells.end() ? QString() : VariantToText(it->second.text);
}

// Returns a copy, and a default cell where nothing was set, so looking at a cell never creates
// one.
CExcelAutomation::Cell CExcelAutomation::Look(int row, int col) const {
    const auto it = m_cells.find({row, col});
    return it == m_cells.end() ? Cell{} : it->second;
}

void CExcelAutomation::SetAlignment(int row, int col, int alignment) {
    if (!m_started || !InSheet(row + 1, col)) return;
    CellAt(row + 1, col).alignment = alignment;
}

// A negative width becomes 0, and WriteWorkbook hides a column of width 0.
void CExcelAutomation::SetColumnWidth(int col, double width) {
    if (!m_started || !InSheet(1, col)) return;
    m_columnWidths[col] = std::max(width, 0.0);
}

void CExcelAutomation::SetRowHeight(int row, double height) {
    if (!m_started || !InSheet(row, 1)) return;
    m_rowHeights[row] = std::max(height, 0.0);
}

void CExcelAutomation::SetWrapText(int row, int col) {
    if (!m_started || !InSheet(row, col)) return;
    CellAt(row, col).wrap = true;
}

// Corners may come in either order. A range of one cell is not stored, but it still removes the
// merges it touches, so it can be used to undo a merge.
void CExcelAutomation::MergeCells(int row1, int row2, int col1, int col2) {
    if (!m_started || !InSheet(row1 + 1, col1) || !InSheet(row2 + 1, col2)) return;
    const Merge merge{std::min(row1, row2) + 1, std::min(col1, col2), std::max(row1, row2) + 1,
                      std::max(col1, col2)};
    // The newest merge wins over every earlier one it touches, as in the grid.
    std::erase_if(m_merges, [&](const Merge& old) { return Overlaps(old, merge); });
    if (merge.row1 != merge.row2 || merge.col1 != merge.col2) m_merges.push_back(merge);
}

// Inner lines need a span of at least three: over columns 2 to 4 each cell gets left and right
// sides, over columns 2 to 3 only the outer edges are drawn. Rows follow the same rule separately.
void CExcelAutomation::SetBorders(int row1, int col1, int row2, int col2) {
    if (!m_started || !InSheet(row1, col1) || !InSheet(row2, col2)) return;
    const int top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int left = std::min(col1, col2), right = std::max(col1, col2);
    const bool innerVertical = right - left > 1;
    const bool innerHorizontal = bottom - top > 1;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            int sides = 0;
            if (c == left || innerVertical) sides |= kXlsxBorderLeft;
            if (c == right || innerVertical) sides |= kXlsxBorderRight;
            if (r == top || innerHorizontal) sides |= kXlsxBorderTop;
            if (r == bottom || innerHorizontal) sides |= kXlsxBorderBottom;
            // Sides are added to those of earlier calls, so overlapping ranges keep both sets of
            // lines.
            CellAt(r, c).borders |= sides;
        }
    }
}

// The separate flag marks the cell as filled, so a colour value of 0 still counts as a fill.
void CExcelAutomation::SetCellColor(unsigned color, int row, int col) {
    if (!m_started || !InSheet(row, col)) return;
    Cell& cell = CellAt(row, col);
    cell.fill = color;
    cell.filled = true;
}

// Writes to the file name handed in by the atomic save rather than to m_savePath. It changes no
// collected state and returns false if any step failed.
bool CExcelAutomation::WriteWorkbook(const QByteArray& file) const {
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) return false;
    // The byte array must outlive the call that uses its pointer. An empty name is passed as null,
    // which lets the library choose its default sheet name.
    const QByteArray name = m_sheetName.isEmpty() ? QByteArray() : m_sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Keeps the first error and lets the remaining steps run, so the workbook still reaches the
    // close call that frees it.
    const auto check = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    if (sheet) {
        XlsxFormats formats(book);
        const auto formatOf = [&](const Cell& cell, const std::optional<SheetNumber>& number) {
            XlsxLook look;
            look.horizontal = LxwAlignment(cell.alignment);
            look.wrap = cell.wrap;
            if (cell.filled) look.fillColor = cell.fill;
            look.borders = cell.borders;
            if (number) look.numberFormat = number->format;
            return formats.Of(look);
        };
        const auto numberOf = [](const Cell& cell) {
            return cell.hasText ? SheetNumberOf(cell.text) : std::nullopt;
        };
        for (const auto& [col, width] : m_columnWidths) {
            lxw_row_col_options options{};
            options.hidden = width == 0;
            const auto c = static_cast<lxw_col_t>(col - 1);
            check(worksheet_set_column_opt(sheet, c, c, width, nullptr, &options));
        }
        for (const auto& [row, height] : m_rowHeights) {
            check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr));
        }
        // Merges go before the single cells because the library fills the whole range with the
        // anchor's format; the cell loop then puts the other cells' own looks back. In the reverse
        // order those looks would be overwritten.
        for (const Merge& m : m_merges) {
            const auto anchor = m_cells.find({m.row1, m.col1});
            const Cell empty;
            const Cell& cell = anchor == m_cells.end() ? empty : anchor->second;
            const std::optional<SheetNumber> number = numberOf(cell);
            lxw_format* format = formatOf(cell, number);
            const auto r = static_cast<lxw_row_t>(m.row1 - 1);
            const auto c = static_cast<lxw_col_t>(m.col1 - 1);
            // A numeric anchor is merged with empty text first.
            check(worksheet_merge_range(sheet, r, c, static_cast<lxw_row_t>(m.row2 - 1),
                                        static_cast<lxw_col_t>(m.col2 - 1),
                                        number ? "" : XlsxCellText(cell.text).constData(), format));
            // The merge writes its anchor as text; a number goes over it afterwards.
            if (number) check(worksheet_write_number(sheet, r, c, number->value, format));
        }
        for (const auto& [key, cell] : m_cells) {
            // Plain copies: clang 14 cannot capture a structured binding in the lambda below.
            const int row = key.first;
            const int col = key.second;
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(col - 1);
            const auto merge = std::find_if(m_merges.begin(), m_merges.end(),
                                            [&](const Merge& m) { return Contains(m, row, col); });
            if (merge != m_merges.end()) {
                // The merge wrote the anchor; its other cells keep their own look but no text.
                if (merge->row1 == row && merge->col1 == col) continue;
                lxw_format* format = formatOf(cell, std::nullopt);
                if (format) check(worksheet_write_blank(sheet, r, c, format));
                continue;
            }
            // Outside merges, a cell with neither text nor a format of its own is not written at
            // all.
            const std::optional<SheetNumber> number = numberOf(cell);
            lxw_format* format = formatOf(cell, number);
            if (number) {
                check(worksheet_write_number(sheet, r, c, number->value, format));
            } else if (cell.hasText && !cell.text.isEmpty()) {
                check(worksheet_write_string(sheet, r, c, XlsxCellText(cell.text).constData(), format));
            } else if (format) {
                check(worksheet_write_blank(sheet, r, c, format));
            }
        }
    }
    // Closing is what produces the file, so its result counts as much as the errors gathered
    // before it.
    const lxw_error closed = workbook_close(book);  // also frees the workbook
    return error == LXW_NO_ERROR && closed == LXW_NO_ERROR;
}

// Works once per started workbook: a second call finds it unstarted and returns false. The
// collected cells are dropped even when saving fails, so a retry has to fill the sheet again.
bool CExcelAutomation::SaveAndClose() {
    if (!m_started || m_failed) {
        Release();
        return false;
    }
    const bool saved =
        SaveWorkbookAtomically(m_savePath, [this](const QByteArray& file) { return WriteWorkbook(file); });
    m_started = false;
    m_cells.clear();
    m_merges.clear();
    m_columnWidths.clear();
    m_rowHeights.clear();
    return saved;
}

// Discards the workbook without saving it.
void CExcelAutomation::Quit() { Release(); }

void CExcelAutomation::Release() {
    m_savePath.clear();
    m_sheetName.clear();
    m_started = false;
    m_defaultSheetPending = false;
    m_sheetNumber = 0;
    m_failed = false;
    m_cells.clear();
    m_merges.clear();
    m_columnWidths.clear();
    m_rowHeights.clear();
}

// Text depends on the type held: true gives "-1", false "0", and 2.5 gives "2.500000". Invalid,
// null and unlisted types, 64-bit integers among them, give an empty string.
QString CExcelAutomation::VariantToText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return QString::asprintf("%d", static_cast<int>(value.toLongLong()));
        case QMetaType::Bool:
            return QString::asprintf("%d", value.toBool() ? -1 : 0);
        case QMetaType::Float:
        case QMetaType::Double:
            return QString::asprintf("%f", value.toDouble());
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            // The time of day is dropped, and the C locale keeps weekday and month names in
            // English whatever the system language.
            return QLocale::c().toString(value.toDate(), QStringLiteral("dddd,MMMMdd,yyyy"));
        case QMetaType::QString:
            return value.toString();
        default:
            return {};
    }
}
