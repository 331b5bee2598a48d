// Money through the real main window, to the fen at any size: amounts typed into the table, a
// budget of some twelve million yuan, and generated budgets whose total the test works out in
// integers from the decimals the file holds, saved and opened again.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <cmath>
#include <map>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "table/QuantityEngine.h"
#include "table/RoomInput.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/support/SampleProject.h"

namespace {

using namespace e2e;

constexpr int kDetailBillButton = 1003;
constexpr int kAuxListButton = 1041;
constexpr int kMainListButton = 1155;

// The cell of a grid whose text starts with `start`; empty when none does.
QString CellStartingWith(const CGrid1& grid, const QString& start) {
    for (const QString& row : CellTexts(grid))
        for (const QString& cell : row.split(u'|'))
            if (cell.startsWith(start)) return cell;
    return {};
}

// A decimal held by a double that came from a file or a literal, as a whole count of 10^-places.
__int128 Units(double value, int places) {
    return static_cast<__int128>(std::llround(value * std::pow(10.0, places)));
}

// Yuan and fen of a count of 10^-places yuan, rounded half away from zero, as "%0.2f" writes them.
QString YuanText(__int128 units, int places) {
    __int128 scale = 1;
    for (int i = 2; i < places; ++i) scale *= 10;
    const bool negative = units < 0;
    __int128 fen = ((negative ? -units : units) + scale / 2) / scale;
    if (negative) fen = -fen;
    return FormatHundredths(static_cast<long long>(fen));
}

// The exact total of a row, in units of 10^-14 yuan: rates have four decimals as fractions (two
// as percentages), prices and quantities three.
__int128 ExactRowTotal(const ConstructionItem& c) {
    const __int128 one = 10000;
    const __int128 q = Units(c.num, 3);
    const __int128 materials = ((one + Units(c.profit, 4)) * Units(c.main, 3) +
                                (one + Units(c.auxprofit, 4)) * Units(c.auxiliary, 3)) *
                               q * (one + Units(c.loss, 4));
    const __int128 labour = (one + Units(c.laborprofit, 4)) * Units(c.laborcost, 3) * q * one;
    return materials + labour;
}

class E2eMoney : public E2eFixture {
protected:
    // The quantity is typed into its cell; a double-click on a price opens the item editor, so a
    // price reaches the table as a finished cell edit does.
    void TypeOverCell(CGrid1& grid, int row, int col, const QString& text) {
        if (col == BudgetCol::kQuantity) return TypeIntoCell(grid, row, col, text);
        grid.Cell(row, col).SetText(text);
        Table().OnGridCellEdited(row, col);
        Settle();
    }

    CTableDlg& Table() { return *window->TablePage(); }
    QString Title() { return Table().m_grid->Model().text(0, BudgetCol::kMaterialSubtotal); }
    QString BillTotalLine() {
        Click(window->ItemPane()->PageButton(kDetailBillButton));
        const QString line = CellStartingWith(*window->ListPage()->m_detailGrid, QStringLiteral("工程总价"));
        Click(window->ListPage()->PreviousButton());
        return line;
    }

    // Every cell text of the table and of the three bills, each bill shown (and so built) first.
    std::map<QString, QStringList> Snapshot() {
        CTarvelloDlg& w = *window;
        std::map<QString, QStringList> texts;
        texts[QStringLiteral("table")] = CellTexts(*w.TablePage()->m_grid);
        for (const int button : {kDetailBillButton, kAuxListButton, kMainListButton}) {
            Click(w.ItemPane()->PageButton(button));
            texts[QString::number(button)] = CellTexts(*w.ListPage()->CurrentGrid());
        }
        Click(w.ListPage()->PreviousButton());
        return texts;
    }

    void OpenProjectFile(const QString& path) {
        projectFile = path;
        window->ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
            QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
        };
        Click(window->Button(IDC_OPEN));
        EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    }

    // A row of the table added as a reader adds it: the item keeps its quantity.
    void AddRow(int roomIndex, const ConstructionItem& item) {
        g_appData.m_scratchRow.construction = item;
        Table().AddItemRow(BudgetTable::kFirstRow + roomIndex, ADD_ROW_KEEP_QUANTITY);
    }
};

TEST_F(E2eMoney, TypedAmountsShowTheirDecimalValue) {
    CTarvelloDlg& w = Open();
    CGrid1& grid = *Table().m_grid;
    ChooseDefaultTemplateAndStart();
    AddRoom(1, QStringLiteral("4.2"), QStringLiteral("3.6"), false, false);
    const QString name = AddItemFromTree(0, 0);
    const int row = FindRow(grid, BudgetCol::kName, name.trimmed(), 3);
    ASSERT_GE(row, 0);

    // 1500 x 85.80 of main material, nothing else: 128700.00, where single precision made it
    // 128700.01. The loss cell opens the item editor, so the row starts without loss.
    Table().m_rows[size_t(row - BudgetTable::kFirstRow)].construction.loss = 0;
    const std::pair<int, const char*> typed[] = {{BudgetCol::kQuantity, "1500"},
                                                 {BudgetCol::kMain, "85.80"},
                                                 {BudgetCol::kAux, "0"},
                                                 {BudgetCol::kLabor, "0"}};
    for (const auto& [col, text] : typed) TypeOverCell(grid, row, col, QString::fromUtf8(text));
    EXPECT_EQ(grid.Model().text(row, BudgetCol::kMaterialSubtotal), QStringLiteral("¥128700.00"));
    EXPECT_EQ(grid.Model().text(row, BudgetCol::kTotal), QStringLiteral("¥128700.00"));
    EXPECT_EQ(Title(), QStringLiteral("总价：129071.88元"));

    // A unit price of 1.155 shows 1.16 (its double lies just below the half), and so does the money
    // of one unit of it.
    TypeOverCell(grid, row, BudgetCol::kQuantity, QStringLiteral("1"));
    TypeOverCell(grid, row, BudgetCol::kMain, QStringLiteral("1.155"));
    EXPECT_EQ(grid.Model().text(row, BudgetCol::kMain), QStringLiteral("1.16"));
    EXPECT_EQ(grid.Model().text(row, BudgetCol::kTotal), QStringLiteral("¥1.16"));
    EXPECT_EQ(w.ListPage()->m_detailGrid->Model().text(row + 3, BudgetCol::kMain), QStringLiteral("1.16"));
}

TEST_F(E2eMoney, TwelveMillionYuanAddUpToTheFen) {
    Open();
    ChooseDefaultTemplateAndStart();
    Table().AddEditedRoom(MeasuredRoom(QStringLiteral("客厅"), 5, 4, 2.8, ROOM_TYPE_LIVING_ROOM));

    ConstructionItem tiles;
    tiles.kind = tiles.projectName = QStringLiteral("主材");
    tiles.name = QStringLiteral("地砖");
    tiles.num = 1500;
    tiles.main = 85.80;
    ConstructionItem labour;
    labour.kind = labour.projectName = QStringLiteral("泥工");
    labour.name = QStringLiteral("铺贴");
    labour.num = 2.35;
    labour.laborcost = 43.21;
    for (int i = 0; i < 100; ++i) AddRow(0, tiles);
    for (int i = 0; i < 37; ++i) AddRow(0, labour);
    ASSERT_EQ(Table().RowCount(), 138);

    // Rows 12,873,757.1095 plus the surcharge 371.88; labour 37 x 101.5435 = 3757.1095.
    EXPECT_EQ(Title(), QStringLiteral("总价：12874128.99元"));
    EXPECT_EQ(BillTotalLine(),
              QStringLiteral(
                  "工程总价: ¥12874128.99 元=材料(含五金工具耗材、包装损耗)12870371.88元 + 人工3757.11元"));
}

// Budgets generated from the shipped library: quantities of three decimals, prices of two and
// three, rates of the library and a profit override on half the rows.
class E2eGeneratedMoney : public E2eMoney, public ::testing::WithParamInterface<int> {};

TEST_P(E2eGeneratedMoney, TheShownTotalIsTheExactSumAndSurvivesAReopen) {
    SampleProjectOptions options;
    options.rows = GetParam();
    options.seed = 37;
    options.profitRate = QStringLiteral("12.5");
    const QString path = JoinPath(home.documents(), QStringLiteral("生成.zov"));
    ASSERT_TRUE(WriteSampleProject(path, options));
    __int128 exact = 0;
    for (const TableRow& row : SampleProjectRows(options))
        if (row.kind == u"construct") exact += ExactRowTotal(row.construction);
    exact += Units(kHardwareSurcharge, 2) * static_cast<__int128>(1'000'000'000'000);
    const QString expected = QStringLiteral("总价：") + YuanText(exact, 14) + QStringLiteral("元");

    SkipChooserAtStart();
    CTarvelloDlg& w = Open();
    OpenProjectFile(path);
    ASSERT_EQ(Table().RowCount(), options.rows);
    EXPECT_EQ(Title(), expected);
    const std::map<QString, QStringList> before = Snapshot();

    // Saved anew where it came from: what is opened next is what the program wrote.
    ASSERT_TRUE(QFile::remove(path));
    g_appData.m_modified = 1;
    Click(w.Button(IDC_SAVE));
    ASSERT_TRUE(QFileInfo(path).isFile());
    AnswerNext<CChooseTempDlg>(&w, [](CChooseTempDlg& chooser) { chooser.reject(); });
    Click(w.Button(IDC_NEW));
    ASSERT_EQ(Table().RowCount(), 0);
    OpenProjectFile(path);
    EXPECT_EQ(Title(), expected);
    const std::map<QString, QStringList> after = Snapshot();
    for (const auto& [grid, texts] : before) {
        SCOPED_TRACE(grid.toStdString());
        const QStringList& now = after.at(grid);
        ASSERT_EQ(now.size(), texts.size());
        for (qsizetype r = 0; r < texts.size(); ++r) ASSERT_EQ(now[r], texts[r]) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, E2eGeneratedMoney, ::testing::Values(2000, 20000));

}  // namespace
