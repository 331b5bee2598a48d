/*
 * Exports small in-memory grids to .xlsx files in temporary folders and checks the result by
 * reading the package's XML back. BillGrid supplies the shared input for the content, overwrite
 * and failure tests, so its coordinates and the cell names expected below must change together.
 * Grid column 0 is dropped, so grid column 1 becomes A, while row 0 stays and becomes row 1: cell
 * (1, 2) is read back as B2. The failure cases each build their own bad target inside a fresh
 * folder, then require a false result and an unchanged folder. The last test checks the pixel
 * conversions directly, without a workbook.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "grid/GridExcelExport.h"
#include "grid/GridModel.h"
#include "tests/support/XlsxReader.h"

namespace {

// A bill-like grid: a hidden fixed column 0 (left out of the workbook), a fixed title row merged
// over three columns, texts that look like a formula and a number, CJK text with its own font,
// a hidden row and a hidden column.
GridModel BillGrid() {
    GridModel m(5, 5);
    m.setFixedRows(1);
    m.setFixedCols(1);
    m.setColWidth(0, 0);
    m.setText(1, 0, "FIXEDCOL");
    m.setText(0, 1, "材料清单 Title");
    m.setText(0, 2, "MEMBER");  // a merged member's own text is not shown, so not written
    // Corners are row1, col1, row2, col2; with column 0 dropped this area becomes A1:C1.
    m.merge({0, 1, 0, 3});
    GridCell* title = m.mutableCell(0, 1);
    title->setBackColor(0x0000FF);
    title->setFontBold(true);
    m.setText(1, 1, "=1+1");
    m.setText(1, 2, "12.50");
    m.setText(2, 1, "项目地址：北京市");
    GridCell* address = m.mutableCell(2, 1);
    address->setFontName(QStringLiteral("宋体"));
    address->setFontSize(14);
    address->alignment = GridAlign::kRight | GridAlign::kTop;
    address->wrapText = true;
    address->setBackColor(0xDAD6D5);
    m.setText(3, 1, "HIDDENROW");
    // Height 0 hides the row, yet its text is still expected in A4.
    m.setRowHeight(3, 0);
    m.setRowHeight(1, 40);
    m.setColWidth(1, 100);
    // Hidden but not fixed, so unlike column 0 it stays in the workbook, as column 4 marked
    // hidden.
    m.setColWidth(4, 0);
    return m;
}

}  // namespace

TEST(GridExcelExport, WorkbookHoldsTextsMergesSizesAndLooks) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("清单.xlsx");
    ASSERT_TRUE(ExportGridToExcel(BillGrid(), xlsx));

    // Texts stay text: the formula-like and number-like cells are shared strings.
    EXPECT_EQ(XlsxSheetCellText(xlsx, "A1"), "材料清单 Title");
    EXPECT_EQ(XlsxSheetCellText(xlsx, "A2"), "=1+1");
    EXPECT_EQ(XlsxSheetCellText(xlsx, "B2"), "12.50");
    EXPECT_EQ(XlsxSheetCellText(xlsx, "A3"), "项目地址：北京市");
    EXPECT_EQ(XlsxSheetCellText(xlsx, "A4"), "HIDDENROW");
    const QString sheet = XlsxMember(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(sheet.contains("<f>")) << sheet.toStdString();
    const QStringList strings = XlsxSharedStrings(xlsx);
    EXPECT_FALSE(strings.contains("FIXEDCOL"));
    EXPECT_FALSE(strings.contains("MEMBER"));

    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:C1\"/>")) << sheet.toStdString();
    // The trailing space keeps the enclosing "<mergeCells" element out of the count.
    EXPECT_EQ(sheet.count("<mergeCell "), 1);

    // 40 pixels are 30 points; hidden rows and columns are marked so.
    EXPECT_TRUE(XlsxRowTag(xlsx, 2).contains("ht=\"30\"")) << XlsxRowTag(xlsx, 2).toStdString();
    EXPECT_TRUE(XlsxRowTag(xlsx, 4).contains("hidden=\"1\"")) << XlsxRowTag(xlsx, 4).toStdString();
    EXPECT_FALSE(XlsxRowTag(xlsx, 2).contains("hidden"));
    EXPECT_TRUE(XlsxColTag(xlsx, 4).contains("hidden=\"1\"")) << XlsxColTag(xlsx, 4).toStdString();
    EXPECT_FALSE(XlsxColTag(xlsx, 1).contains("hidden"));
    // 100 pixels: 13.57 characters, which the file keeps with the column's padding.
    EXPECT_TRUE(XlsxColTag(xlsx, 1).contains("width=\"14.28515625\"")) << XlsxColTag(xlsx, 1).toStdString();

    const QString styles = XlsxMember(xlsx, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<fgColor rgb=\"FFFF0000\"/>")) << styles.toStdString();  // 0x0000FF is red
    // Grid colours are 0xBBGGRR, so 0xDAD6D5 has red D5, green D6 and blue DA, written after an
    // opaque alpha of FF.
    EXPECT_TRUE(styles.contains("<fgColor rgb=\"FFD5D6DA\"/>"));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("<sz val=\"14\"/>"));
    EXPECT_TRUE(styles.contains("<name val=\"宋体\"/>"));
    EXPECT_TRUE(styles.contains("<alignment horizontal=\"right\" vertical=\"top\" wrapText=\"1\"/>"))
        << styles.toStdString();
}

TEST(GridExcelExport, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("list.xlsx");
    {
        // The inner scope closes the file, flushing the old bytes before the export replaces it.
        QFile old(xlsx);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    ASSERT_TRUE(ExportGridToExcel(BillGrid(), xlsx));
    EXPECT_EQ(XlsxSheetCellText(xlsx, "A2"), "=1+1");
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xlsx"});
}

TEST(GridExcelExport, EmptyGridGivesAnEmptySheet) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("empty.xlsx");
    ASSERT_TRUE(ExportGridToExcel(GridModel(), xlsx));
    EXPECT_TRUE(XlsxMember(xlsx, "xl/worksheets/sheet1.xml").contains("<sheetData/>"));
}

// The target is a function because the folder exists only once the test runs; the name becomes the
// test's suffix.
struct FailureCase {
    const char* name;
    // Makes the target path inside `dir`; nullopt when the case says nothing for this user.
    std::function<std::optional<QString>(const QString& dir)> target;
};

class GridExcelExportFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GridExcelExportFailure, ReturnsFalseAndLeavesNoFile) {
    QTemporaryDir dir;
    const std::optional<QString> target = GetParam().target(dir.path());
    if (!target) GTEST_SKIP() << "the superuser writes anywhere";
    // Taken after the target is prepared, because some cases put a file or folder there
    // themselves.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_FALSE(ExportGridToExcel(BillGrid(), *target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // Gives write access back before the temporary folder's destructor deletes it. The checks
    // above are EXPECT, not ASSERT, so a failing one still reaches this line.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridExcelExportFailure,
    ::testing::Values(
        FailureCase{"missingFolder",
                    [](const QString& dir) -> std::optional<QString> { return dir + "/missing/list.xlsx"; }},
        FailureCase{"folderIsAFile",
                    [](const QString& dir) -> std::optional<QString> {
                        // The local QFile closes on return and leaves an empty plain file where
                        // the path needs a folder.
                        QFile file(dir + "/plain");
                        file.open(QIODevice::WriteOnly);
                        return dir + "/plain/list.xlsx";
                    }},
        FailureCase{"targetIsAFolder",
                    [](const QString& dir) -> std::optional<QString> {
                        QDir(dir).mkdir("list.xlsx");
                        return dir + "/list.xlsx";
                    }},
        FailureCase{"emptyPath", [](const QString&) -> std::optional<QString> { return QString(); }},
        FailureCase{"readOnlyFolder",
                    [](const QString& dir) -> std::optional<QString> {
                        // Permission bits do not stop the superuser, so the export would succeed
                        // and the case would prove nothing.
                        if (geteuid() == 0) return std::nullopt;
                        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                        return dir + "/list.xlsx";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

struct WidthCase {
    int pixels;
    double characters;
};

TEST(GridExcelExport, PixelsBecomeCharactersAndPoints) {
    // From 12 pixels up, 5 are padding and each character takes 7: (64 - 5) / 7 = 59/7. Narrower
    // columns scale as pixels / 12, so 6 gives 0.5; both rules meet at 12, which gives 1.
    for (const WidthCase& c : {WidthCase{0, 0}, WidthCase{6, 0.5}, WidthCase{12, 1}, WidthCase{64, 59.0 / 7},
                               WidthCase{100, 95.0 / 7}}) {
        EXPECT_DOUBLE_EQ(ExcelColumnWidth(c.pixels), c.characters) << c.pixels;
    }
    // A pixel is three quarters of a point, so 24 pixels give 18.
    EXPECT_DOUBLE_EQ(ExcelRowHeight(24), 18);
    EXPECT_DOUBLE_EQ(ExcelRowHeight(0), 0);
}
