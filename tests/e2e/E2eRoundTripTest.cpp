// A budget saved, replaced by a new one and opened again through the real main window is the
// budget that was saved: every cell text of the table and of the three bills, the project header
// typed into the detailed bill included.
//
// The budget is chosen to need more than the file's layout decimals: a room measured in
// centimetres, a room measured by its area alone, quantities typed with four decimals, and a
// profit override of 10 per cent, which puts a third decimal into prices such as 0.08 x 1.1.
// The same holds for a budget begun from nothing and saved only by answering the close's prompt.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "app/print/BillListPageGrids.h"
#include "app/print/PdfPrintOutput.h"
#include "app/print/PrintCurrentList.h"
#include "bills/CDetailListDlg.h"
#include "library/CAddListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "prompts/CTipsDlg.h"
#include "prompts/PromptResult.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/E2eHeaderSteps.h"

namespace {

using namespace e2e;

constexpr int kDetailBillButton = 1003;
constexpr int kAuxListButton = 1041;
constexpr int kMainListButton = 1155;

class E2eRoundTrip : public E2eFixture {
protected:
    // Every cell text of the table and of the three bills, each bill shown (and so built) first.
    std::map<QString, QStringList> Snapshot() {
        CTarvelloDlg& w = *window;
        std::map<QString, QStringList> texts;
        texts[QStringLiteral("table")] = CellTexts(*w.TablePage()->m_grid);
        const std::pair<int, const char*> bills[] = {{kDetailBillButton, "detailed bill"},
                                                     {kAuxListButton, "auxiliary list"},
                                                     {kMainListButton, "main list"}};
        for (const auto& [button, name] : bills) {
            Click(w.ItemPane()->PageButton(button));
            texts[QString::fromUtf8(name)] = CellTexts(*w.ListPage()->CurrentGrid());
        }
        Click(w.ListPage()->PreviousButton());
        return texts;
    }

    // Every grid of `now` reads row by row as it did in `before`.
    static void ExpectSameTexts(const std::map<QString, QStringList>& now,
                                const std::map<QString, QStringList>& before) {
        for (const auto& [grid, texts] : before) {
            SCOPED_TRACE(grid.toStdString());
            const QStringList& rows = now.at(grid);
            ASSERT_EQ(rows.size(), texts.size());
            for (qsizetype r = 0; r < texts.size(); ++r)
                EXPECT_EQ(rows[r].toStdString(), texts[r].toStdString()) << "row " << r;
        }
    }

    // A double-click on a header cell of the detailed bill, the value typed over what the cell held
    // after its label, Enter.
    void TypeHeader(int row, int col, const QString& value) {
        CGrid1& grid = *window->ListPage()->m_detailGrid;
        const QPoint at = grid.CellRect(row, col).center() - grid.viewport()->pos();
        DoubleClick(grid.viewport(), at);
        ASSERT_TRUE(grid.IsEditing()) << row << "," << col;
        QLineEdit* editor = grid.Editor();
        const qsizetype colon = editor->text().indexOf(u':');
        editor->setSelection(int(colon + 1), int(editor->text().size()));
        TypeText(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }
};

TEST_F(E2eRoundTrip, AReopenedProjectShowsEveryCellAsSaved) {
    projectFile = JoinPath(home.documents(), QStringLiteral("往返.zov"));
    CTarvelloDlg& w = Open();
    CTableDlg& table = *w.TablePage();
    CGrid1& tableGrid = *table.m_grid;
    ChooseDefaultTemplateAndStart();

    // A room in centimetres with a door and a window, and a room measured by its area alone. The
    // room editor offers that mode only for a room that already has it, so this one comes in as
    // the editor hands such a room over.
    AddRoom(1, QStringLiteral("4.37"), QStringLiteral("3.29"), true, false);
    RoomGeometry byArea;
    byArea.name = QStringLiteral("储物间");
    byArea.checkType = kRoomAreaTyped;
    byArea.length = 4.9;
    byArea.width = 3.54;
    byArea.height = 2.65;
    MeasureRoom(byArea);
    byArea.area = RoundToHundredths(17.35);
    table.AddEditedRoom(byArea);
    ASSERT_EQ(table.RowCount(), 2);

    QStringList added;
    for (int trade = 0; trade < w.ItemPane()->CategoryTree()->topLevelItemCount() && added.size() < 4;
         ++trade) {
        for (int index : {0, 1}) {
            const QString name = AddItemFromTree(trade, index);
            if (!name.isEmpty()) added << name;
        }
    }
    ASSERT_GE(added.size(), 4);
    const QString quantities[] = {QStringLiteral("12.3456"), QStringLiteral("0.0875"),
                                  QStringLiteral("33.1099")};
    for (int i = 0; i < 3; ++i) {
        const int row = FindRow(tableGrid, BudgetCol::kName, added[i].trimmed(), 3);
        ASSERT_GE(row, 0) << added[i].toStdString();
        TypeIntoCell(tableGrid, row, BudgetCol::kQuantity, quantities[i]);
    }
    SetProfitRate(QStringLiteral("10"));
    ASSERT_TRUE(g_appData.m_profitRateSet);

    Click(w.ItemPane()->PageButton(kDetailBillButton));
    TypeHeader(1, 1, QStringLiteral("阳光小区三期"));
    TypeHeader(2, 1, QStringLiteral("阳光路1号"));
    TypeHeader(3, 1, QStringLiteral("李先生"));
    TypeHeader(2, 5, QStringLiteral("三室两厅"));
    TypeHeader(3, 5, QStringLiteral("125.5"));
    Click(w.ListPage()->PreviousButton());
    EXPECT_EQ(g_appData.m_modified, 1);

    const std::map<QString, QStringList> before = Snapshot();
    // The area typed, to the hundredth.
    EXPECT_TRUE(
        before.at(QStringLiteral("detailed bill")).join(u'\n').contains(QStringLiteral("面积:17.35平米")));

    Click(w.Button(IDC_SAVE));
    ASSERT_TRUE(QFileInfo(projectFile).isFile());
    AnswerNext<CChooseTempDlg>(&w, [](CChooseTempDlg& chooser) { chooser.reject(); });
    Click(w.Button(IDC_NEW));
    ASSERT_EQ(table.RowCount(), 0);
    EXPECT_EQ(w.ListPage()->m_detailGrid->Model().text(2, 1), QStringLiteral("项目地址:"));
    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    Click(w.Button(IDC_OPEN));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.empty());

    ExpectSameTexts(Snapshot(), before);

    // The main-material list and its printed cover carry the header.
    Click(w.ItemPane()->PageButton(kMainListButton));
    const GridModel& main = w.ListPage()->m_mainGrid->Model();
    EXPECT_EQ(main.text(0, 1), QStringLiteral("阳光小区三期"));
    EXPECT_EQ(main.text(1, 1), QStringLiteral("阳光小区三期"));
    EXPECT_EQ(main.text(2, 1), QStringLiteral("项目地址:阳光路1号"));
    EXPECT_EQ(main.text(3, 1), QStringLiteral("客户姓名:李先生"));
    EXPECT_EQ(main.text(2, 4), QStringLiteral("居室户型:三室两厅"));
    EXPECT_EQ(main.text(3, 4), QStringLiteral("建筑面积:125.5"));
    const QString cover = JoinPath(home.documents(), QStringLiteral("cover.pdf"));
    const QString body = JoinPath(home.documents(), QStringLiteral("body.pdf"));
    w.m_pageHooks.print = [&] {
        BillListPageGrids grids(*w.ListPage());
        PdfPrintOutput out(cover, body);
        PrintCurrentList(
            grids, w.CurrentViewState(), [&] { w.ItemPane()->OnBnClickedProjectList(); },
            w.StartPage()->m_headerFields[0], out);
    };
    Click(w.Button(IDC_PRINT));
    const QString coverText = PdfPages(cover).join(QString());
    for (const char* value : {"阳光小区三期", "阳光路1号", "李先生", "三室两厅", "125.5"})
        EXPECT_TRUE(coverText.contains(QString::fromUtf8(value)))
            << value << " in " << coverText.toStdString();
    Click(w.ListPage()->PreviousButton());
}

// A new budget whose header is typed before it has a room, a room with its default items, a
// quantity still in its cell when the window is closed: the close asks, 是 saves it under a name
// chosen then, and the next session opens it with every cell as it was.
TEST_F(E2eRoundTrip, ABudgetSavedFromTheCloseOpensAsItWasLeft) {
    projectFile = JoinPath(home.documents(), QStringLiteral("新居.zov"));
    CTarvelloDlg& w = Open();
    CGrid1& tableGrid = *w.TablePage()->m_grid;
    ChooseDefaultTemplateAndStart();
    ASSERT_EQ(w.TablePage()->RowCount(), 0);

    HeaderValues header;
    ValueOf(header, HeaderSlot::Name) = QStringLiteral("翠湖花园");
    ValueOf(header, HeaderSlot::Address) = QStringLiteral("湖滨路8号");
    Click(w.ItemPane()->PageButton(kDetailBillButton));
    e2e::TypeHeader(*w.ListPage(), header);
    ExpectBillsShow(*w.ListPage(), header);
    Click(w.ListPage()->PreviousButton());

    AddRoom(3, QStringLiteral("3.17"), QStringLiteral("2.43"), false, true);
    ASSERT_GT(w.TablePage()->RowCount(), 1) << "the room brings its default items";
    int itemRow = -1;
    for (int i = 0; i < w.TablePage()->RowCount() && itemRow < 0; ++i) {
        if (w.TablePage()->IsConstruction(i)) itemRow = i + BudgetTable::kFirstRow;
    }
    ASSERT_GT(itemRow, 0);

    // The budget as it is to be saved, the typed quantity committed and every bill built. The
    // quantity then goes back and is typed again without Enter, so that only the open editor
    // holds it when the window closes.
    const QString shownBefore = tableGrid.Model().text(itemRow, BudgetCol::kQuantity);
    // Shown with two decimals and priced with three: an amount off by fen shows a quantity cut
    // to what the cell shows.
    const QString typed = QStringLiteral("7.357");
    TypeIntoCell(tableGrid, itemRow, BudgetCol::kQuantity, typed);
    ASSERT_NE(tableGrid.Model().text(itemRow, BudgetCol::kQuantity), shownBefore);
    const std::map<QString, QStringList> before = Snapshot();
    TypeIntoCell(tableGrid, itemRow, BudgetCol::kQuantity, shownBefore);
    TypeIntoCellWithoutEnter(tableGrid, itemRow, BudgetCol::kQuantity, typed);
    ASSERT_TRUE(tableGrid.IsEditing());
    ASSERT_EQ(tableGrid.Model().text(itemRow, BudgetCol::kQuantity), shownBefore);
    ASSERT_TRUE(prompts.empty());

    promptAnswer = IDOK;
    EXPECT_TRUE(w.close());
    ASSERT_EQ(prompts.size(), 1u) << "the close did not ask to save";
    EXPECT_EQ(prompts[0].first, int(TIPS_SAVE_CHANGES));
    ASSERT_TRUE(QFileInfo(projectFile).isFile());
    window.reset();
    main_window_test::ResetDocumentState();
    prompts.clear();

    CTarvelloDlg& again = Open();
    OpenThroughOpenCommand(again);
    ASSERT_EQ(again.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.empty());
    ExpectSameTexts(Snapshot(), before);
    ExpectBillsShow(*again.ListPage(), header);
}

}  // namespace
