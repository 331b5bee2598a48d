/*
 * Copies a list grid into a workbook row by row and picks merges, alignment and shading from each
 * cell's text. Both lists run through ListExport, with a ListShape and the Aux or Main branches
 * holding their differences. Two row numberings meet here: values, merges and alignment take the
 * grid's row, counted from 0, while heights, borders and shading take the worksheet's row, counted
 * from 1, so grid row 5 is worksheet row 6. Column numbers are the same in both.
 */
#include "bills/MaterialListExport.h"

#include <QStringList>
#include <array>

#include "bills/CExcelAutomation.h"
#include "grid/GridExcelExport.h"
#include "grid/GridModel.h"

namespace {

constexpr unsigned kShadeColor = 14014170;  // 0xD5D6DA, a light grey
constexpr std::array<double, 9> kColumnWidths = {20, 25, 15, 15, 15, 15, 15, 15, 15};

enum class ListKind { Aux, Main };

// What sets the two lists apart.
struct ListShape {
    ListKind kind;
    int titleRow;
    int captionRow;    // the row of the column captions; header labels stand above it
    int firstTallRow;  // first grid row of the item height
    double itemHeight;
};

constexpr ListShape kAuxShape{ListKind::Aux, 0, 4, 6, 28};
// The tall rows start at 7 because heights go by worksheet row: worksheet row 7 holds grid row 6,
// the first item of the main list.
constexpr ListShape kMainShape{ListKind::Main, 1, 5, 7, 25};

constexpr double kHeaderHeight = 21.5;
constexpr double kFootHeight = 31.5;

bool IsOneOf(const QString& text, std::initializer_list<const char16_t*> list) {
    for (const char16_t* item : list)
        if (text == QStringView(item)) return true;
    return false;
}

bool IsHeaderLabel(const QString& label) {
    return IsOneOf(label, {u"项目地址", u"客户姓名", u"居室户型", u"建筑面积", u"设计师", u"造价员"});
}

bool IsAuxSection(const QString& text) {
    return IsOneOf(text, {u"五金/耗材", u"基础辅材", u"辅材", u"水工", u"电工", u"泥工", u"木工", u"油工"});
}

class ListExport {
public:
    // Grid, shape and step are kept by reference, so they must outlive the object; the two export
    // functions use it within a single expression.
    ListExport(const GridModel& grid, const ListShape& shape, const ExportStepFunction& step)
        : m_grid(grid), m_shape(shape), m_step(step), m_rows(grid.rows()), m_last(grid.cols() - 1) {}

    bool Run(const QString& path, bool showLoss);

private:
    // Every call runs the callback, so an extra call also counts as an extra step. An empty
    // callback never stops the export.
    bool Stop() const { return m_step && !m_step(); }
    void WriteTitle();
    bool WriteRow(int i);
    void ApplyCellRule(int i, int j, const QString& label, const QString& text);
    bool CentreItemColumns(int i);
    double RowHeight(int i) const;

    const GridModel& m_grid;
    const ListShape& m_shape;
    const ExportStepFunction& m_step;
    CExcelAutomation m_excel;
    const int m_rows;
    const int m_last;  // the last data column
};

double ListExport::RowHeight(int i) const {
    if (i < m_shape.firstTallRow) return kHeaderHeight;
    if (i < m_rows - 2) return m_shape.itemHeight;
    return kFootHeight;
}

void ListExport::WriteTitle() {
    const QString title =
        m_grid.isValidCell(m_shape.titleRow, 1) ? m_grid.text(m_shape.titleRow, 1) : QString();
    m_excel.MergeCells(0, 1, 1, m_last);
    m_excel.SetAlignment(0, 1, CExcelAutomation::xlCenter);
    m_excel.SetCellText(title);
    m_excel.SetBorders(1, 1, 2, m_last);
}

void ListExport::ApplyCellRule(int i, int j, const QString& label, const QString& text) {
    const bool aboveCaptions = i < m_shape.captionRow;
    // The row test keeps a material whose text happens to begin with such a label from being
    // merged over three columns.
    if (aboveCaptions && IsHeaderLabel(label)) {
        m_excel.MergeCells(i, i, j, j + 2);
        m_excel.SetAlignment(i, j, CExcelAutomation::xlLeft);
        return;
    }
    const bool firstColumn = j == 1;
    if (m_shape.kind == ListKind::Aux) {
        if (firstColumn && IsOneOf(label, {u"材料费用", u"客户签字", u"每平方米价格"})) {
            m_excel.MergeCells(i, i, 1, m_last);
            m_excel.SetAlignment(i, 1, CExcelAutomation::xlLeft);
        } else if (firstColumn && IsAuxSection(text)) {
            m_excel.MergeCells(i, i, 1, m_last);
            m_excel.SetCellColor(kShadeColor, i + 1, j);
            m_excel.SetAlignment(i, 1, CExcelAutomation::xlCenter);
        } else if (!text.isEmpty()) {
            m_excel.SetAlignment(i, j, CExcelAutomation::xlCenter);
        }
        return;
    }
    if (firstColumn && label == QStringView(u"模式")) {
        m_excel.MergeCells(i, i, 1, m_last);
        m_excel.SetAlignment(i, 1, CExcelAutomation::xlLeft);
    } else if (firstColumn && IsOneOf(label, {u"主材类产品总价", u"客户签字"})) {
        m_excel.MergeCells(i, i, 1, m_last);
        m_excel.SetAlignment(i, 1, CExcelAutomation::xlLeft);
        // Worksheet row i + 1 is this very row. For the signature line, the last of the grid, no
        // later WriteRow call would set the height.
        m_excel.SetRowHeight(i + 1, kFootHeight);
    }
}

// Columns 4 to 9 of a main-list item row are centred; false when stopped on the way.
bool ListExport::CentreItemColumns(int i) {
    // With 11 grid rows this covers rows 5 to 8; the header rows and the two foot rows count as
    // done, not as stopped.
    if (!(4 < i && i < m_rows - 2)) return true;
    for (int k = 4; k <= 9; ++k) {
        if (Stop()) return false;
        m_excel.SetAlignment(i, k, CExcelAutomation::xlCenter);
    }
    return true;
}

bool ListExport::WriteRow(int i) {
    const bool aux = m_shape.kind == ListKind::Aux;
    // The height chosen for grid row i goes to worksheet row i, which holds grid row i - 1.
    m_excel.SetRowHeight(i, RowHeight(i));
    if (aux) m_excel.SetBorders(i + 1, 1, i + 1, m_last);
    for (int j = 1; j < m_grid.cols(); ++j) {
        if (Stop()) return false;
        m_excel.SetWrapText(aux ? i : i + 1, j);
        const QString shown = m_grid.text(i, j);
        ApplyCellRule(i, j, CellLabel(shown), shown);
        // Amounts keep their sign: the workbook shows it through the number's format.
        m_excel.SetCellValue(i, j, shown);
        // The caption row, grid row 5, is formatted one row late, while row 6 is being written:
        // shading names it as worksheet row 6, alignment as grid row 5.
        if (!aux && i == 6) {
            m_excel.SetCellColor(kShadeColor, 6, j);
            m_excel.SetAlignment(5, j, CExcelAutomation::xlCenter);
        }
    }
    return aux || CentreItemColumns(i);
}

bool ListExport::Run(const QString& path, bool showLoss) {
    if (!m_excel.StartNewWorkbook(path)) {
        // Only under the test switch: the grid writes the workbook itself.
        m_excel.Release();
        return ExportGridToExcel(m_grid, path);
    }
    m_excel.AddSheet(QStringLiteral("newSheet"));
    WriteTitle();
    for (int col = 1; col <= static_cast<int>(kColumnWidths.size()); ++col)
        m_excel.SetColumnWidth(col, kColumnWidths[static_cast<size_t>(col - 1)]);
    // The main list gets its borders in one go, whereas WriteRow draws those of the other list row
    // by row.
    if (m_shape.kind == ListKind::Main) m_excel.SetBorders(1, 1, m_rows, m_last);

    bool stopped = false;
    // Grid rows 0 and 1 are the merged title that WriteTitle has already written.
    for (int i = 2; i < m_rows; ++i) {
        if (Stop() || !WriteRow(i)) {
            stopped = true;  // saved as far as it got, without the closing step
            break;
        }
    }
    if (!stopped) {
        // WriteRow sets heights up to worksheet row m_rows - 1, so the last grid row, on worksheet
        // row m_rows, still needs its own.
        if (m_shape.kind == ListKind::Aux) m_excel.SetRowHeight(m_rows, kFootHeight);
        if (m_shape.kind == ListKind::Main && !showLoss) m_excel.SetColumnWidth(6, 0);
    }
    // The result tells of the saving alone, so a stopped export can still return true.
    const bool saved = m_excel.SaveAndClose();
    m_excel.Quit();
    return saved;
}

}  // namespace

QString CellLabel(const QString& text) {
    qsizetype colon = text.indexOf(u':');
    // The full-width colon counts only when there is no ":" anywhere, so "a：b:c" gives "a：b".
    if (colon < 0) colon = text.indexOf(u'：');
    if (colon < 0) return {};
    QString label = text.left(colon);
    label.remove(u' ');
    return label;
}

bool ExportAuxMaterialList(const GridModel& grid, const QString& path, const ExportStepFunction& step) {
    // Run reads showLoss for the main list only, so the value passed here has no effect.
    return ListExport(grid, kAuxShape, step).Run(path, true);
}

bool ExportMainMaterialList(const GridModel& grid, const QString& path, bool showLoss,
                            const ExportStepFunction& step) {
    return ListExport(grid, kMainShape, step).Run(path, showLoss);
}
