#pragma once

// The program's workbook helper: builds one worksheet cell by cell in memory and writes it as an
// .xlsx file. No outside program takes part; the workbook lives in this object from
// StartNewWorkbook until SaveAndClose, Quit or Release.
//
// Two addressing conventions, which the list exports rely on exactly:
// - "grid row": SetCellValue, SetAlignment and MergeCells add 1 to the row, so grid row r lands on
//   worksheet row r + 1 (grid row 0 on row 1);
// - "worksheet row": SetRowHeight, SetWrapText, SetBorders, SetCellColor and GetCellText take the
//   worksheet row itself.
// Columns are worksheet columns from 1 (A) in both, so grid column c is worksheet column c.
//
// A cell whose text is a plain decimal number ("13.00", "-2", "0.5"), bare or behind one currency
// sign ("¥322.00", "￥-1.50"), is written as a number that shows exactly that text: the sign and the
// decimals are its number format, so a spreadsheet sums the column as the list shows it. Every
// other text is written as text, exactly as given, and never as a formula ("=1+1", "-3 元", "1e5",
// "007"). A merge replaces
// every earlier merge it overlaps, and a merged range shows only its anchor's text, so the file
// always opens without repair. A row or column beyond the sheet's limits marks the workbook as
// failed: SaveAndClose then writes nothing.

#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

class CExcelAutomation {
public:
    // Horizontal alignments as the exports pass them.
    static constexpr int xlCenter = -4108;
    static constexpr int xlLeft = -4131;
    // Largest worksheet row and column.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxCols = 16384;

    // Test switch: StartNewWorkbook fails, so that the exports take their fallback.
    static bool s_unavailableForTests;

    CExcelAutomation() = default;
    ~CExcelAutomation();
    CExcelAutomation(const CExcelAutomation&) = delete;
    CExcelAutomation& operator=(const CExcelAutomation&) = delete;

    // Starts an empty workbook to be saved at `path`; always true (see s_unavailableForTests).
    bool StartNewWorkbook(const QString& path);
    // Makes the workbook's one sheet current under `name`.
    void AddSheet(const QString& name);

    void SetCellText(const QString& text);  // worksheet cell A1
    void SetCellValue(int row, int col, const QString& text);
    QString GetCellText(int row, int col) const;
    void SetAlignment(int row, int col, int alignment);
    void SetColumnWidth(int col, double width);  // 0 hides the column
    void SetRowHeight(int row, double height);
    void SetWrapText(int row, int col);
    void MergeCells(int row1, int row2, int col1, int col2);
    // Thin outline around the range; inner vertical lines only when it spans more than two
    // columns, inner horizontal lines only when it spans more than two rows.
    void SetBorders(int row1, int col1, int row2, int col2);
    void SetCellColor(unsigned color, int row, int col);  // 0xBBGGRR

    // Writes the workbook to the path given to StartNewWorkbook (a temporary file there, renamed
    // over the target once complete) and closes it. False, with the old file untouched and no
    // temporary file left, when nothing was started, an address was out of range or the file
    // could not be written.
    bool SaveAndClose();
    void Quit();
    void Release();

    // A value as text: empty for an invalid or null value, "%d" for integers (true is -1),
    // "%f" for floating point, "%A,%B%d,%Y" for dates, strings as they stand, empty otherwise.
    static QString VariantToText(const QVariant& value);

    // ---- what the workbook holds (worksheet rows and columns from 1) ----
    struct Cell {
        QString text;
        bool hasText = false;
        int alignment = 0;  // xlCenter, xlLeft or 0
        bool wrap = false;
        unsigned fill = 0;
        bool filled = false;
        int borders = 0;  // XlsxBorderSide bits
    };
    struct Merge {
        int row1, col1, row2, col2;
    };
    const QString& SheetName() const { return m_sheetName; }
    // The cell as written so far; a default cell where nothing was written.
    Cell Look(int row, int col) const;
    const std::vector<Merge>& Merges() const { return m_merges; }
    bool Failed() const { return m_failed; }

private:
    using Key = std::pair<int, int>;
    bool InSheet(int row, int col);
    Cell& CellAt(int row, int col) { return m_cells[{row, col}]; }
    bool WriteWorkbook(const QByteArray& file) const;

    QString m_savePath;
    QString m_sheetName;
    bool m_started = false;
    bool m_defaultSheetPending = false;
    int m_sheetNumber = 0;
    bool m_failed = false;
    std::map<Key, Cell> m_cells;
    std::vector<Merge> m_merges;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
};
