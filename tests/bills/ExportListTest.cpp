/*
 * Exports material lists to xlsx files, reads them back and checks cell texts, numbers, merges,
 * row heights and column widths. Each table case carries a grid maker and the expected result; one
 * test body prepares the target, runs the auxiliary or main export with a step callback that can
 * stop it, and checks the disk. Grids count rows from 0 and keep column 0 fixed, so grid row r,
 * column 1 lands in worksheet row r + 1, column A. A static switch selects the fallback and is
 * cleared after a case. The last tests drive CExcelAutomation directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "bills/CExcelAutomation.h"
#include "bills/MaterialListExport.h"
#include "grid/GridModel.h"
#include "grid/XlsxWorkbookFile.h"
#include "tests/bills/AuxListFixture.h"
#include "tests/support/XlsxReader.h"

namespace {

using Cells = std::map<QString, QString>;

// Builds the address from a 1-based row and column: (8, 6) gives "F8". It makes one letter only,
// so the column has to stay within 1 to 26; the lists here stop at 9 (I).
QString Address(int row, int col) { return QChar(u'A' + col - 1) + QString::number(row); }

// Worksheet rows as texts of columns A, B, ...; empty texts are left out of the map.
Cells RowsToCells(const std::vector<std::pair<int, QStringList>>& rows) {
    Cells out;
    for (const auto& [row, texts] : rows) {
        for (int c = 0; c < texts.size(); ++c) {
            if (!texts[c].isEmpty()) out[Address(row, c + 1)] = texts[c];
        }
    }
    return out;
}

void SetRow(GridModel& grid, int row, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) grid.setText(row, c + 1, texts[c]);
}

const QStringList kAuxCaptions = {"序号", "材料名称", "规格", "品牌", "单位", "数量", "单价", "合计", "备注"};
const QStringList kMainCaptions = {
    "主材类别", "品种、型号、规格、等级", "厂家或品牌", "单位", "数量", "耗损", "实用量", "单价", "总价"};

// The auxiliary list as the list build leaves it, sectioned, with the hardware block, after a
// profit refresh (amounts with the full-width sign, the cost line without a blank after its
// colon). An item named "水工" and a model "设计师:x" must stay item cells, and the address cell
// has blanks and a full-width colon.
GridModel AuxList(int blockRows = 1) {
    // Nine rows down to the last item, the block heading, blockRows items and three foot rows; one
    // block row gives 14, numbered 0 to 13. The foot rows are addressed from the end, so they stay
    // last when the block grows.
    const int rows = 9 + 1 + 2 + 1 + blockRows;
    GridModel g(rows, 10);
    g.setFixedCols(1);
    // Both title rows are filled, with different texts. kAuxCells expects the row 0 text in A1,
    // while MainList leaves row 0 empty and its row 1 text is expected there, so the two lists
    // cover both sources of the title.
    g.setText(0, 1, "样板房工程");
    g.setText(1, 1, "新工程");
    g.merge({1, 1, 1, 9});
    SetRow(g, 2, {"项目地址：花园路 8 号", "", "", "居室户型:三室", "", "", "设计师:王工"});
    SetRow(g, 3, {"客户姓名:李", "", "", "建筑面积:90", "", "", "造价员:赵"});
    SetRow(g, 4, kAuxCaptions);
    g.setText(5, 1, "基础辅材");
    g.setText(6, 1, "辅材");
    // The figures hang together: 82.50 + 75.00 + 4.74 from the block make the 162.24 of the cost
    // line, and 162.24 over the 90 of 建筑面积 rounds to 1.80. They are plain texts here, so a changed
    // price must be carried by hand into the foot rows, kAuxCells and kAuxNumbers.
    SetRow(g, 7, {"1", "水工", "PPR 20", "伟星", "根", "3.00", "27.50", "￥82.50", "无"});
    SetRow(g, 8, {"2", "水泥", "设计师:x", "海螺", "包", "3.00", "25.00", "￥75.00", ""});
    g.setText(9, 1, "五金/耗材");
    for (int k = 1; k <= blockRows; ++k)
        SetRow(g, 9 + k,
               {QString::number(k), "十字批头", "65mm", "起凡", "支", "3.00", "1.58", "￥4.74", ""});
    g.setText(rows - 3, 1, "每平方米价格: ¥1.80 元 ");
    g.setText(rows - 2, 1, "材料费用:¥162.24 元 ");
    g.setText(rows - 1, 1, "客户签字:          设计师签字:");
    return g;
}

// The main list with two items and its two foot rows.
GridModel MainList() {
    GridModel g(10, 10);
    g.setFixedCols(1);
    g.setText(1, 1, "新工程");
    SetRow(g, 2, {"项目地址:", "", "", "居室户型:", "", "", "设计师:"});
    SetRow(g, 3, {"客户姓名:", "", "", "建筑面积:", "", "", "造价员:"});
    g.setText(4, 1, "模式:");
    SetRow(g, 5, kMainCaptions);
    SetRow(g, 6, {"地砖", "600*600", "东鹏", "片", "40.00", "5.00%", "42.00", "35.00", "¥1470.00"});
    SetRow(g, 7, {"橱柜（地柜） 3米起", "标准", "欧派", "米", "3.00", "0.00%", "3.00", "900.00", "¥2700.00"});
    g.setText(8, 1, "主材类产品总价:¥4170.00 元");
    g.setText(9, 1, "客户签字:   设计师签字:");
    return g;
}

// A grid whose item texts look like formulas and numbers.
GridModel FormulaLikeList() {
    GridModel g(9, 10);
    g.setFixedCols(1);
    g.setText(0, 1, "=SUM(A1:A2)");
    SetRow(g, 4, kAuxCaptions);
    // Texts near the edge of the number rule: "-3", "12.00" and "¥-1.5" are expected as numbers,
    // while a leading "+", an exponent, a sign with nothing behind it and a trailing unit keep the
    // cell a text.
    SetRow(g, 5, {"=1+2", "+5", "-3", "@x", "12.00", "¥-1.5", "1e5", "¥", "￥3 元"});
    return g;
}

GridModel TwoRows() {
    GridModel g(2, 10);
    g.setFixedCols(1);
    g.setText(0, 1, "小工程");
    return g;
}

const Cells kAuxCells = RowsToCells({
    {1, {"样板房工程"}},
    {3, {"项目地址：花园路 8 号", "", "", "居室户型:三室", "", "", "设计师:王工"}},
    {4, {"客户姓名:李", "", "", "建筑面积:90", "", "", "造价员:赵"}},
    {5, kAuxCaptions},
    {6, {"基础辅材"}},
    {7, {"辅材"}},
    {8, {"1", "水工", "PPR 20", "伟星", "根", "3.00", "27.50", "￥82.50", "无"}},
    {9, {"2", "水泥", "设计师:x", "海螺", "包", "3.00", "25.00", "￥75.00"}},
    {10, {"五金/耗材"}},
    {11, {"1", "十字批头", "65mm", "起凡", "支", "3.00", "1.58", "￥4.74"}},
    {12, {"每平方米价格: ¥1.80 元 "}},
    {13, {"材料费用:¥162.24 元 "}},
    {14, {"客户签字:          设计师签字:"}},
});
// The cells of kAuxCells that are numbers: serials, quantities, unit prices and amounts.
const std::map<QString, double> kAuxNumbers = {
    {"A8", 1},  {"F8", 3},  {"G8", 27.5}, {"H8", 82.5}, {"A9", 2},     {"F9", 3},
    {"G9", 25}, {"H9", 75}, {"A11", 1},   {"F11", 3},   {"G11", 1.58}, {"H11", 4.74},
};
const QStringList kAuxMerges = {"A1:I2", "A3:C3", "D3:F3",   "G3:I3",   "A4:C4",   "D4:F4",  "G4:I4",
                                "A6:I6", "A7:I7", "A10:I10", "A12:I12", "A13:I13", "A14:I14"};

const Cells kMainCells = RowsToCells({
    {1, {"新工程"}},
    {3, {"项目地址:", "", "", "居室户型:", "", "", "设计师:"}},
    {4, {"客户姓名:", "", "", "建筑面积:", "", "", "造价员:"}},
    {5, {"模式:"}},
    {6, kMainCaptions},
    {7, {"地砖", "600*600", "东鹏", "片", "40.00", "5.00%", "42.00", "35.00", "¥1470.00"}},
    {8, {"橱柜（地柜） 3米起", "标准", "欧派", "米", "3.00", "0.00%", "3.00", "900.00", "¥2700.00"}},
    {9, {"主材类产品总价:¥4170.00 元"}},
    {10, {"客户签字:   设计师签字:"}},
});
// The loss ("5.00%") stays text.
const std::map<QString, double> kMainNumbers = {
    {"E7", 40}, {"G7", 42}, {"H7", 35}, {"I7", 1470}, {"E8", 3}, {"G8", 3}, {"H8", 900}, {"I8", 2700},
};
const QStringList kMainMerges = {"A1:I2", "A3:C3", "D3:F3", "G3:I3", "A4:C4",
                                 "D4:F4", "G4:I4", "A5:I5", "A9:I9", "A10:I10"};

// Whether a new file cannot be made in `folder`.
bool ProbeFails(const QString& folder) {
    // Tries to make a file instead of reading permission bits, which do not bind root. A probe
    // that could be made is removed at once, since the test later expects the folder to hold
    // nothing but the target.
    QFile probe(folder + "/probe");
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
}

enum class Kind { Aux, Main };
enum class Target { File, Folder, ReadOnlyFolder };

// One row of the table: input, circumstances, then expectations. The cases use designated
// initializers, which must follow the order of declaration, so moving a field can break them.
// Fields left out keep their defaults: auxiliary list, loss shown, no stop, a plain file target,
// success and a sheet named "newSheet".
struct WorkbookCase {
    const char* name;
    std::function<GridModel()> grid;
    Kind kind = Kind::Aux;
    bool showLoss = true;
    int stopAtStep = 0;  // the step call that answers "stop"; 0 never
    Target target = Target::File;
    bool excelUnavailable = false;
    // Expected
    bool written = true;
    Cells cells = {};
    QStringList merges = {};
    QString sheetName = "newSheet";
    std::map<QString, double> numbers = {};  // the cells of `cells` that are numbers
    std::function<void(const QString& xlsx)> more = {};
};

class ListWorkbook : public ::testing::TestWithParam<WorkbookCase> {
protected:
    // Runs after a failed or skipped case as well, so a set switch cannot leak into the next test.
    void TearDown() override { CExcelAutomation::s_unavailableForTests = false; }
};

TEST_P(ListWorkbook, HoldsTheListsCellsAndMerges) {
    const WorkbookCase& c = GetParam();
    QTemporaryDir dir;
    QString path = dir.filePath("清单.xlsx");
    if (c.target == Target::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    QFile::Permissions restore{};
    if (c.target != Target::Folder) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file");
    }
    bool immutable = false;
    if (c.target == Target::ReadOnlyFolder) {
        restore = QFile::permissions(dir.path());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Permissions do not hold root back; the immutable flag does.
        if (!ProbeFails(dir.path())) immutable = QProcess::execute("chattr", {"+i", dir.path()}) == 0;
        // Asked again after chattr: if a file can still be made, the failure this case needs
        // cannot be produced. The permissions are put back first because the skip leaves the
        // function.
        if (!ProbeFails(dir.path())) {
            QFile::setPermissions(dir.path(), restore);
            GTEST_SKIP() << "this system cannot make a folder read-only";
        }
    }
    CExcelAutomation::s_unavailableForTests = c.excelUnavailable;
    int steps = 0;
    // The counter is raised before the comparison, so the first call is number 1 and a stopAtStep
    // of 0 never matches. With 15 the first 14 calls answer true and the fifteenth false.
    const auto step = [&] { return ++steps != c.stopAtStep; };
    const GridModel grid = c.grid();
    const bool written = c.kind == Kind::Aux ? ExportAuxMaterialList(grid, path, step)
                                             : ExportMainMaterialList(grid, path, c.showLoss, step);
    // Undone before the first assertion, which could leave the function with the folder still
    // locked and keep QTemporaryDir from deleting it. The flag goes first, as an immutable folder
    // does not take new permissions.
    if (immutable) QProcess::execute("chattr", {"-i", dir.path()});
    if (c.target == Target::ReadOnlyFolder) QFile::setPermissions(dir.path(), restore);

    // A stopped export still counts as written: the stop cases leave `written` at true and expect
    // the part done so far.
    ASSERT_EQ(written, c.written);
    // Hidden entries are included so that a temporary file with a leading dot is seen too. The
    // check stands before the branch and so covers failed exports as well.
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"清单.xlsx"}) << "no temporary file stays";
    if (!c.written) {
        if (c.target != Target::Folder) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "old file");
        }
        return;
    }
    EXPECT_EQ(XlsxSheetNames(path), QStringList{c.sheetName});
    EXPECT_EQ(XlsxSheetCells(path), c.cells);
    // Numbers are compared apart from the texts: F8 is the text "3.00" in `cells`, while here it
    // must carry the value 3.
    EXPECT_EQ(XlsxSheetNumbers(path), c.numbers);
    QStringList merges = XlsxMerges(path);
    QStringList expectedMerges = c.merges;
    merges.sort();
    expectedMerges.sort();
    EXPECT_EQ(merges, expectedMerges);
    const QString sheet = XlsxMember(path, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(sheet.contains("<f>")) << "no cell is a formula";
    if (c.more) c.more(path);
}

Cells Only(const Cells& all, const QStringList& addresses) {
    Cells out;
    for (const QString& a : addresses)
        if (all.count(a)) out[a] = all.at(a);
    return out;
}

// Row 4 has only its first group: the stop at step 15 comes at D4, before the second merge of that
// row.
QStringList Rows1To4Merges() { return {"A1:I2", "A3:C3", "D3:F3", "G3:I3", "A4:C4"}; }

// Each entry becomes a test named after its `name`, so names must be unique and use only
// characters GoogleTest accepts. The stop cases leave `numbers` empty because they end above row
// 8, where the first numbers stand. The fallback case expects the title alone, no merges and
// "Sheet1" as the sheet's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListWorkbook,
    ::testing::Values(
        WorkbookCase{.name = "AuxSectionedWithBlockAfterRefresh",
                     .grid = [] { return AuxList(); },
                     .cells = kAuxCells,
                     .merges = kAuxMerges,
                     .numbers = kAuxNumbers,
                     .more =
                         [](const QString& xlsx) {
                             // Widths of columns 1 to 9; heights by the two row conventions.
                             EXPECT_TRUE(XlsxColTag(xlsx, 1).contains("width=\"20.7109375\""))
                                 << XlsxColTag(xlsx, 1).toStdString();
                             EXPECT_TRUE(XlsxRowTag(xlsx, 5).contains("ht=\"21.5\"")) << "grid row 5";
                             EXPECT_TRUE(XlsxRowTag(xlsx, 6).contains("ht=\"28\"")) << "grid row 6";
                             EXPECT_TRUE(XlsxRowTag(xlsx, 14).contains("ht=\"31.5\"")) << "closing step";
                             // The section row is shaded over its first cell.
                             EXPECT_TRUE(XlsxMember(xlsx, "xl/styles.xml").contains("FFDAD6D5"));
                         }},
        WorkbookCase{.name = "MainLossShown",
                     .grid = MainList,
                     .kind = Kind::Main,
                     .cells = kMainCells,
                     .merges = kMainMerges,
                     .numbers = kMainNumbers,
                     .more =
                         [](const QString& xlsx) {
                             EXPECT_FALSE(XlsxColTag(xlsx, 6).contains("hidden"))
                                 << XlsxColTag(xlsx, 6).toStdString();
                             EXPECT_TRUE(XlsxRowTag(xlsx, 9).contains("ht=\"31.5\"")) << "the total's height";
                             EXPECT_TRUE(XlsxRowTag(xlsx, 7).contains("ht=\"25\"")) << "grid row 7";
                         }},
        WorkbookCase{.name = "MainLossHidden",
                     .grid = MainList,
                     .kind = Kind::Main,
                     .showLoss = false,
                     .cells = kMainCells,
                     .merges = kMainMerges,
                     .numbers = kMainNumbers,
                     .more =
                         [](const QString& xlsx) {
                             // Hiding touches the column only: the case expects the same cells,
                             // merges and numbers as with the loss shown, so F7 still holds
                             // "5.00%".
                             const QString col = XlsxColTag(xlsx, 6);
                             EXPECT_TRUE(col.contains("width=\"0\"") && col.contains("hidden=\"1\""))
                                 << col.toStdString();
                         }},
        // Only a plain number, bare or behind its sign, is a number; "-3" is one, never a formula.
        WorkbookCase{
            .name = "FormulaLikeTextsStayTextPlainNumbersAreNumbers",
            .grid = FormulaLikeList,
            .cells = RowsToCells({{1, {"=SUM(A1:A2)"}},
                                  {5, kAuxCaptions},
                                  {6, {"=1+2", "+5", "-3", "@x", "12.00", "¥-1.5", "1e5", "¥", "￥3 元"}}}),
            .merges = {"A1:I2"},
            .numbers = {{"C6", -3}, {"E6", 12}, {"F6", -1.5}}},
        WorkbookCase{.name = "StopBeforeTheFirstRow",
                     .grid = [] { return AuxList(); },
                     .stopAtStep = 1,
                     .cells = Only(kAuxCells, {"A1"}),
                     .merges = {"A1:I2"},
                     .more =
                         [](const QString& xlsx) {
                             EXPECT_TRUE(XlsxColTag(xlsx, 9).contains("width=")) << "column widths stay";
                             EXPECT_TRUE(XlsxRowTag(xlsx, 14).isEmpty()) << "no closing step";
                         }},
        // Steps: row 2 (1), its nine cells (2-10), row 3 (11), cells 1-3 (12-14), cell 4 (15).
        WorkbookCase{.name = "StopInTheMiddleOfARow",
                     .grid = [] { return AuxList(); },
                     .stopAtStep = 15,
                     .cells = Only(kAuxCells, {"A1", "A3", "D3", "G3", "A4"}),
                     .merges = Rows1To4Merges()},
        WorkbookCase{.name = "TwoRows",
                     .grid = TwoRows,
                     .cells = RowsToCells({{1, {"小工程"}}}),
                     .merges = {"A1:I2"},
                     .more =
                         [](const QString& xlsx) {
                             // With no rows below the title the closing height falls on worksheet
                             // row 2, the last row of the title merge.
                             EXPECT_TRUE(XlsxRowTag(xlsx, 2).contains("ht=\"31.5\""))
                                 << XlsxRowTag(xlsx, 2).toStdString();
                         }},
        WorkbookCase{.name = "TargetIsAFolder", .grid = TwoRows, .target = Target::Folder, .written = false},
        WorkbookCase{.name = "TargetInAReadOnlyFolder",
                     .grid = [] { return AuxList(); },
                     .target = Target::ReadOnlyFolder,
                     .written = false},
        WorkbookCase{.name = "FallbackUnderTheTestSwitch",
                     .grid = TwoRows,
                     .excelUnavailable = true,
                     .cells = RowsToCells({{1, {"小工程"}}}),
                     .merges = {},
                     .sheetName = "Sheet1"}),
    [](const ::testing::TestParamInfo<WorkbookCase>& info) { return std::string(info.param.name); });

// Whether worksheet cell (row, col) lies in merge `ref` ("A3:C3") without being its top-left cell.
bool InMergeButNotItsAnchor(const QString& ref, int row, int col) {
    // Reads one letter per column, so both ends must lie in columns A to Z. For "A3:C3" this gives
    // columns 1 to 3 on row 3: cell (3, 2) is covered, (3, 1) is the anchor and (4, 1) lies
    // outside.
    const QString first = ref.section(':', 0, 0), last = ref.section(':', 1, 1);
    const int col1 = first[0].unicode() - 'A' + 1, row1 = first.mid(1).toInt();
    const int col2 = last[0].unicode() - 'A' + 1, row2 = last.mid(1).toInt();
    const bool inside = row >= row1 && row <= row2 && col >= col1 && col <= col2;
    return inside && !(row == row1 && col == col1);
}

// The list as its own build leaves it: sectioned, with the block, after a profit refresh. The
// workbook shows every text as the grid does, amounts as numbers behind their sign.
TEST(ListWorkbook, TheBuiltAuxListIsWrittenAsShown) {
    aux_test::ListOnBudget t;
    aux_test::MakeBaseBudget(t.budget, t.data);
    t.budget.SetHardwareBox(true);
    t.Show();
    t.list.RefreshAuxTotalsForProfit();
    const GridModel& grid = t.Model();
    const int rows = grid.rows();
    ASSERT_GT(rows, 36) << "items, the block and the foot rows";

    QTemporaryDir dir;
    const QString path = dir.filePath("aux.xlsx");
    // An empty callback stands for no stop; the export has to accept it.
    ASSERT_TRUE(ExportAuxMaterialList(grid, path, {}));
    const Cells cells = XlsxSheetCells(path);
    const std::map<QString, double> numbers = XlsxSheetNumbers(path);
    const QStringList merges = XlsxMerges(path);
    int amounts = 0;
    for (int i = 2; i < rows; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const QString address = Address(i + 1, j);
            const bool memberOfMerge = std::any_of(merges.begin(), merges.end(), [&](const QString& m) {
                return InMergeButNotItsAnchor(m, i + 1, j);
            });
            const QString expected = grid.text(i, j);
            // Column 8 is H, the amounts. Counting them makes sure they became numbers; the text
            // comparison alone would also accept amounts stored as strings.
            if (j == 8 && numbers.count(address)) ++amounts;
            if (memberOfMerge || expected.isEmpty()) {
                EXPECT_EQ(cells.count(address), 0u) << address.toStdString();
            } else {
                EXPECT_EQ(cells.count(address) ? cells.at(address) : "<none>", expected)
                    << address.toStdString();
            }
        }
    }
    EXPECT_GT(amounts, 28) << "item rows and the block carry refreshed amounts";
    for (int foot = rows - 3; foot < rows; ++foot) {
        EXPECT_TRUE(merges.contains(QString("A%1:I%1").arg(foot + 1))) << foot;
    }
    EXPECT_TRUE(merges.contains("A7:I7")) << "the 辅材 heading";
    EXPECT_TRUE(XlsxRowTag(path, rows).contains("ht=\"31.5\""));
}

// ---- the helper on its own ------------------------------------------------------------------

TEST(ExcelAutomation, MergesNeverOverlapAndCarryOnlyTheAnchorsText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("m.xlsx");
    CExcelAutomation excel;
    ASSERT_TRUE(excel.StartNewWorkbook(path));
    excel.AddSheet("newSheet");
    excel.MergeCells(1, 1, 1, 3);  // B..: worksheet row 2, A2:C2
    excel.MergeCells(1, 2, 3, 4);  // C2:D3 overlaps and replaces it
    excel.SetCellValue(1, 3, "anchor");
    excel.SetCellValue(2, 4, "member");
    // GetCellText counts rows from 1 where SetCellValue counts from 0, so (3, 4) is the D3 just
    // written as (2, 4). The text can be read before saving, yet the saved file lacks it because
    // D3 is covered by C2:D3.
    EXPECT_EQ(excel.GetCellText(3, 4), "member") << "what was written reads back";
    ASSERT_TRUE(excel.SaveAndClose());
    EXPECT_EQ(XlsxMerges(path), QStringList{"C2:D3"});
    EXPECT_EQ(XlsxSheetCells(path), (Cells{{"C2", "anchor"}}));
}

TEST(ExcelAutomation, AnAddressBeyondTheSheetFailsTheSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xlsx");
    // Each misuse steps outside in its own way: SetCellValue counts rows from 0, so kMaxRows is
    // the first row too far; columns count from 1, so kMaxCols + 1 is; SetBorders counts rows from
    // 1, so row 0 is outside. The calls themselves go unchecked; what counts is that SaveAndClose
    // returns false and leaves no file.
    for (const auto& misuse : std::vector<std::function<void(CExcelAutomation&)>>{
             [](CExcelAutomation& e) { e.SetCellValue(CExcelAutomation::kMaxRows, 1, "x"); },
             [](CExcelAutomation& e) { e.SetColumnWidth(CExcelAutomation::kMaxCols + 1, 3); },
             [](CExcelAutomation& e) { e.MergeCells(0, 0, 1, CExcelAutomation::kMaxCols + 1); },
             [](CExcelAutomation& e) { e.SetBorders(0, 1, 1, 1); }}) {
        CExcelAutomation excel;
        ASSERT_TRUE(excel.StartNewWorkbook(path));
        excel.AddSheet("newSheet");
        excel.SetCellText("title");
        misuse(excel);
        EXPECT_FALSE(excel.SaveAndClose());
        EXPECT_FALSE(QFile::exists(path));
    }
    // Column 27 and beyond are fine: columns go by number.
    CExcelAutomation excel;
    ASSERT_TRUE(excel.StartNewWorkbook(path));
    excel.AddSheet("newSheet");
    excel.SetCellValue(0, 28, "AB");
    ASSERT_TRUE(excel.SaveAndClose());
    EXPECT_EQ(XlsxSheetCellText(path, "AB1"), "AB");
}

TEST(ExcelAutomation, BordersOfTwoColumnsOrRowsHaveNoInnerLine) {
    constexpr int L = kXlsxBorderLeft, T = kXlsxBorderTop, R = kXlsxBorderRight, B = kXlsxBorderBottom;
    CExcelAutomation excel;
    ASSERT_TRUE(excel.StartNewWorkbook("unused.xlsx"));
    excel.AddSheet("newSheet");
    // The arguments are first row, first column, last row, last column. With two cells in a
    // direction the sides that touch get no line, so (1, 1) keeps left and top only.
    excel.SetBorders(1, 1, 2, 2);  // two by two: the outline only
    EXPECT_EQ(excel.Look(1, 1).borders, L | T);
    EXPECT_EQ(excel.Look(1, 2).borders, T | R);
    EXPECT_EQ(excel.Look(2, 1).borders, L | B);
    EXPECT_EQ(excel.Look(2, 2).borders, R | B);
    excel.SetBorders(5, 1, 7, 3);  // three by three: inner lines too
    for (int r = 5; r <= 7; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(excel.Look(r, c).borders, L | T | R | B) << r << "," << c;
        }
    excel.SetBorders(10, 1, 10, 3);  // one row, three columns: inner vertical lines only
    EXPECT_EQ(excel.Look(10, 2).borders, L | T | R | B);
    excel.SetBorders(12, 1, 13, 1);  // two rows of one column
    EXPECT_EQ(excel.Look(12, 1).borders, L | T | R);
}

TEST(ExcelAutomation, VariantToTextFollowsTheTypeRules) {
    struct Case {
        QVariant value;
        QString text;
    };
    // Whole numbers print as they are, true becomes -1 as in a COM VARIANT_BOOL, and floating
    // values take six decimals. An invalid variant, a null and a type outside the rules, here a
    // byte array, give an empty text. A string passes unchanged, even when it starts with "=".
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant::fromValue(nullptr), ""},
        {QVariant(short(-7)), "-7"},
        {QVariant(42), "42"},
        {QVariant::fromValue<uchar>(200), "200"},
        {QVariant(true), "-1"},
        {QVariant(false), "0"},
        {QVariant(1.5), "1.500000"},
        {QVariant(2.25), "2.250000"},
        {QVariant(QDate(2024, 3, 5)), "Tuesday,March05,2024"},
        {QVariant(QString("=1+1")), "=1+1"},
        {QVariant(QByteArray("bytes")), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CExcelAutomation::VariantToText(c.value), c.text) << c.value.typeName();
}

TEST(ListCellTexts, LabelsLoseTheirBlanks) {
    // A half-width colon cuts first even when a full-width one stands earlier; the full-width one
    // counts only if there is no other. Without a colon there is no label, and the result is empty
    // instead of the whole text.
    EXPECT_EQ(CellLabel("项 目地址：北京:x"), "项目地址：北京") << "the half-width colon first";
    EXPECT_EQ(CellLabel("建筑 面积：90"), "建筑面积");
    EXPECT_EQ(CellLabel("no colon"), "");
}

}  // namespace
