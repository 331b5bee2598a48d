// An estimator's whole session, start page to close, through the real main window.
//
// Seams the session goes through, and why: the yes/no prompts answer through the window's prompt
// seam and the save, open and export dialogs through the pages' dialog seams (a native file
// dialog cannot be driven offscreen); printing goes through the window's print seam into PDF
// files instead of the print preview, with the arguments of the window's own print command.
// The room editor, the profit entry, the template chooser and the open-budget dialog are the real
// dialogs, driven by mouse and keys. No main-material price is typed: the table leaves only the
// quantity editable, and the bill-list page locks the item rows of the bill it shows.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>

#include "app/COpneFileDlg.h"
#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "app/print/BillListPageGrids.h"
#include "app/print/PdfPrintOutput.h"
#include "app/print/PrintCurrentList.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "library/CAddListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "prompts/PromptResult.h"
#include "table/BudgetGridMirror.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/E2eHeaderSteps.h"
#include "tests/support/SampleProject.h"
#include "tests/support/XlsxReader.h"

namespace {

using namespace e2e;

// The grid's texts and merges, to compare a budget before a save with the budget opened again.
struct GridState {
    QStringList texts;
    QStringList merges;
};

GridState StateOf(const CGrid1& grid) { return {CellTexts(grid), Merges(grid)}; }

void ExpectSameGrid(const GridState& now, const GridState& before, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(now.texts.size(), before.texts.size());
    for (qsizetype r = 0; r < std::min(now.texts.size(), before.texts.size()); ++r)
        EXPECT_EQ(now.texts[r].toStdString(), before.texts[r].toStdString()) << "row " << r;
    EXPECT_EQ(now.merges, before.merges);
}

// "B3" for row 2, column 1 (both from 0).
QString CellRef(int row, int col) {
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// True when sheet cell (row, col) (from 0) lies inside one of `merges` ("A1:I2") but is not its
// first cell: the workbook shows the merge's first cell only.
bool CoveredByMerge(const QStringList& merges, int row, int col) {
    static const QRegularExpression range(QStringLiteral("^([A-Z]+)(\\d+):([A-Z]+)(\\d+)$"));
    auto column = [](const QString& letters) {
        int c = 0;
        for (const QChar ch : letters) c = c * 26 + (ch.unicode() - u'A' + 1);
        return c - 1;
    };
    for (const QString& merge : merges) {
        const QRegularExpressionMatch m = range.match(merge);
        if (!m.hasMatch()) continue;
        const int c1 = column(m.captured(1)), r1 = m.captured(2).toInt() - 1;
        const int c2 = column(m.captured(3)), r2 = m.captured(4).toInt() - 1;
        if (row >= r1 && row <= r2 && col >= c1 && col <= c2 && (row != r1 || col != c1)) return true;
    }
    return false;
}

// Every text of the grid is in the workbook at its own cell, shown as the grid shows it (amounts
// and quantities as numbers, their sign in the number's format); the grid's column 0 is its row
// header, so grid column 1 is column A. The workbook holds nothing else, and no formula.
void ExpectWorkbookEqualsGrid(const QString& xlsx, const CGrid1& grid) {
    const std::map<QString, QString> cells = XlsxSheetCells(xlsx);
    ASSERT_FALSE(cells.empty()) << xlsx.toStdString();
    const GridModel& model = grid.Model();
    const QStringList merges = XlsxMerges(xlsx);
    int texts = 0;
    for (int r = 0; r < model.rows(); ++r) {
        for (int c = 1; c < model.cols(); ++c) {
            const QString text = model.cell(r, c).text;
            const GridArea area = model.cellArea(r, c);
            if (text.isEmpty() || area.row1 != r || area.col1 != c || CoveredByMerge(merges, r, c - 1)) continue;
            ++texts;
            const QString ref = CellRef(r, c - 1);
            const auto found = cells.find(ref);
            if (found == cells.end()) {
                ADD_FAILURE() << "missing " << ref.toStdString() << " " << text.toStdString();
                continue;
            }
            EXPECT_EQ(found->second, text) << ref.toStdString();
        }
    }
    EXPECT_EQ(int(cells.size()), texts);
    EXPECT_FALSE(XlsxMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<f>")));
    EXPECT_FALSE(XlsxMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<f ")));
}

class E2eJourney : public E2eFixture {};

TEST_F(E2eJourney, FromTheStartPageToCloseAsAnEstimatorWorks) {
    projectFile = JoinPath(home.documents(), QStringLiteral("样板间.zov"));
    // With the real progress strip program around the open.
    CTarvelloDlg& w = Open(true);
    CTableDlg& table = *w.TablePage();
    CGrid1& tableGrid = *table.m_grid;

    // ---- start page → default template → "下一步" ----
    ChooseDefaultTemplateAndStart();
    ASSERT_GT(w.ItemPane()->CategoryTree()->topLevelItemCount(), 2);

    // ---- two rooms: one measured with a door and a window, one of another type with defaults ----
    AddRoom(1, QStringLiteral("4"), QStringLiteral("3"), true, false);
    ASSERT_EQ(table.RowCount(), 1) << "the first room comes without items";
    AddRoom(3, QStringLiteral("2.5"), QStringLiteral("2"), false, true);
    const int rowsWithRooms = table.RowCount();
    ASSERT_GT(rowsWithRooms, 2) << "the second room brings its default items";
    // 4 by 3 and 2.5 by 2.
    EXPECT_TRUE(tableGrid.Model().text(0, 1).contains(QStringLiteral("总面积:17.00平米"))) << tableGrid.Model().text(0, 1).toStdString();

    // ---- five items: three by double-click, two by search ----
    QStringList added;
    for (int trade = 0; trade < w.ItemPane()->CategoryTree()->topLevelItemCount() && added.size() < 3; ++trade) {
        const QString name = AddItemFromTree(trade, 0);
        if (!name.isEmpty()) added << name;
    }
    ASSERT_EQ(added.size(), 3);
    for (int trade : {1, 2}) {
        const QString leaf = w.ItemPane()->CategoryTree()->topLevelItem(trade)->child(1)
                                 ? w.ItemPane()->CategoryTree()->topLevelItem(trade)->child(1)->text(0)
                                 : QString();
        ASSERT_GE(leaf.size(), 2);
        const QString name = AddItemBySearch(leaf.left(2));
        ASSERT_FALSE(name.isEmpty()) << "nothing found for " << leaf.left(2).toStdString();
        added << name;
    }
    EXPECT_EQ(table.RowCount(), rowsWithRooms + 5) << CellTexts(tableGrid).join(QLatin1Char('\n')).toStdString() << added.join(QLatin1Char(',')).toStdString();

    // ---- a quantity and a main-material price typed into the table, then the profit rate ----
    const int itemRow = FindRow(tableGrid, BudgetCol::kName, added[0].trimmed(), 0);
    ASSERT_GE(itemRow, 0) << added[0].toStdString();
    const double before = g_appData.m_projectTotal;
    TypeIntoCell(tableGrid, itemRow, BudgetCol::kQuantity, QStringLiteral("12.5"));
    EXPECT_EQ(tableGrid.Model().text(itemRow, BudgetCol::kQuantity), QStringLiteral("12.50"));
    // No main-material price can be typed: the table leaves only the quantity editable and the
    // bill-list page locks the item rows of the bills it shows.
    EXPECT_GT(g_appData.m_projectTotal, before);
    const double withoutProfit = g_appData.m_projectTotal;
    SetProfitRate(QStringLiteral("10"));
    EXPECT_TRUE(g_appData.m_profitRateSet);
    // The template's own rates give way to 10 % on every price.
    EXPECT_NE(g_appData.m_projectTotal, withoutProfit);
    EXPECT_EQ(g_appData.m_modified, 1);

    // ---- save, New without a prompt, open the saved file: the same budget ----
    Click(w.Button(IDC_SAVE));
    ASSERT_TRUE(QFileInfo(projectFile).isFile());
    EXPECT_EQ(g_appData.m_modified, 0);
    const GridState tableBefore = StateOf(tableGrid);
    const GridState detailBefore = StateOf(*w.ListPage()->m_detailGrid);
    const double total = g_appData.m_projectTotal;

    bool chooserShown = false;
    AnswerNext<CChooseTempDlg>(&w, [&](CChooseTempDlg& chooser) {
        chooserShown = true;
        QTest::mouseClick(chooser.NextButton(), Qt::LeftButton);
        if (chooser.isVisible()) chooser.reject();
    });
    Click(w.Button(IDC_NEW));
    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(prompts.empty()) << "a saved budget needs no save prompt";
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);

    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    Click(w.Button(IDC_OPEN));
    EXPECT_GT(w.Strip().LastStartedPid(), 0) << "the strip ran around the open";
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_DOUBLE_EQ(g_appData.m_projectTotal, total);
    ExpectSameGrid(StateOf(tableGrid), tableBefore, "budget table");
    // The project name cell of the detailed bill is written only by an open (and by New); a
    // budget begun on the start page leaves it empty until then.
    GridState detailAfter = StateOf(*w.ListPage()->m_detailGrid);
    EXPECT_EQ(w.ListPage()->m_detailGrid->Model().text(0, 1), QStringLiteral("新工程"));
    if (!detailAfter.texts.isEmpty() && !detailBefore.texts.isEmpty()) detailAfter.texts[0] = detailBefore.texts[0];
    ExpectSameGrid(detailAfter, detailBefore, "detailed bill");
    EXPECT_TRUE(w.isEnabled());

    // ---- the three bills, both lists exported and read back, each printed to PDF ----
    CDetailListDlg& lists = *w.ListPage();
    const QString exports = JoinPath(home.documents(), QStringLiteral("导出"));
    QDir().mkpath(exports);
    QString exportPath;
    lists.m_saveFileDialog = [&](QWidget*, const QString&) { return exportPath; };
    std::vector<int> exportPrompts;
    lists.m_exportPrompt = [&](int mode) { exportPrompts.push_back(mode); };
    struct Bill {
        int button;
        int viewMode;
        const char* file;  // nullptr: not exported here
    };
    const Bill bills[] = {{1003, LIST_VIEW_DETAIL_BILL, nullptr},
                          {1041, LIST_VIEW_AUX_MATERIALS, "辅材.xlsx"},
                          {1155, LIST_VIEW_MAIN_MATERIALS, "主材.xlsx"}};
    const QString projectName = w.StartPage()->GetProjectHeaderValues().value(0);
    for (const Bill& bill : bills) {
        SCOPED_TRACE(bill.viewMode);
        Click(w.ItemPane()->PageButton(bill.button));
        ASSERT_EQ(w.CurrentViewState(), VIEW_LIST_PAGE);
        ASSERT_EQ(lists.m_viewMode, bill.viewMode);
        CGrid1& shown = *lists.CurrentGrid();
        EXPECT_TRUE(shown.isVisible());
        if (bill.file) {
            exportPath = JoinPath(exports, QString::fromUtf8(bill.file));
            exportPrompts.clear();
            Click(lists.ExcelButton());
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            ExpectWorkbookEqualsGrid(exportPath, shown);
        }

        // Printing: the command prints the list on screen as the window's own print does, with
        // PDF files in place of the print preview, read back as text.
        const QString cover = JoinPath(exports, QStringLiteral("cover%1.pdf").arg(bill.viewMode));
        const QString body = JoinPath(exports, QStringLiteral("body%1.pdf").arg(bill.viewMode));
        w.m_pageHooks.print = [&] {
            BillListPageGrids grids(lists);
            PdfPrintOutput out(cover, body);
            PrintCurrentList(grids, w.CurrentViewState(), [&] { w.ItemPane()->OnBnClickedProjectList(); },
                             w.StartPage()->m_headerFields[0], out);
        };
        Click(w.Button(IDC_PRINT));
        const QStringList pages = PdfPages(body);
        ASSERT_FALSE(pages.isEmpty()) << body.toStdString();
        for (int p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(pages[p].startsWith(projectName)) << pages[p].toStdString();
            const QString counter = QStringLiteral("共%1页，第%2页").arg(pages.size()).arg(p + 1);
            EXPECT_TRUE(pages[p].contains(counter)) << pages[p].toStdString();
        }
        // The PDF's text is what the grid shows, for words the CJK font draws with shared glyphs.
        const QString shownText = CellTexts(shown).join(QString());
        for (const char* word : {"工程总价", "乳胶漆", "BV2.5", "墙面"}) {
            if (shownText.contains(QString::fromUtf8(word))) {
                EXPECT_TRUE(pages.join(QString()).contains(QString::fromUtf8(word))) << word;
            }
        }
        if (bill.viewMode == LIST_VIEW_DETAIL_BILL) {
            EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("工程总价")));
            EXPECT_TRUE(pages.join(QString()).contains(FormatAmount(g_appData.m_projectTotal)))
                << "the total " << FormatAmount(g_appData.m_projectTotal).toStdString();
        }
    }
    Click(lists.PreviousButton());
    EXPECT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);

    // ---- close: no prompt, the window goes, the settings are written ----
    const QString settings = g_appData.SettingsFilePath();
    QFile::remove(settings);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.ClosedForGood());
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(QFileInfo(settings).isFile());
    window.reset();

    // ---- next session: a quantity typed, the close asks, 是 saves, the file opens with it ----
    const auto openProject = [&] {
        CTarvelloDlg& again = Open();
        again.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
            QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
        };
        Click(again.Button(IDC_OPEN));
        return again.TablePage()->m_grid;
    };
    CGrid1* grid = openProject();
    const int typedRow = FindRow(*grid, BudgetCol::kName, added[1].trimmed(), 0);
    ASSERT_GE(typedRow, 0) << added[1].toStdString();
    TypeIntoCell(*grid, typedRow, BudgetCol::kQuantity, QStringLiteral("3.75"));
    const QStringList typed = CellTexts(*grid);
    promptAnswer = IDOK;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.size(), 1u) << "the typed quantity asks to be saved";
    window.reset();
    grid = openProject();
    EXPECT_EQ(grid->Model().text(typedRow, BudgetCol::kQuantity), QStringLiteral("3.75"));
    EXPECT_EQ(CellTexts(*grid), typed);
    window.reset();
    prompts.clear();

    // ---- header values typed into a bill survive closing with the save prompt and a reopen ----
    auto openSaved = [this]() -> CTarvelloDlg& {
        CTarvelloDlg& again = Open();
        again.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
            QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
        };
        Click(again.Button(IDC_OPEN));
        Click(again.ItemPane()->PageButton(1003));
        return again;
    };
    {
        CTarvelloDlg& session = openSaved();
        CGrid1& bill = *session.ListPage()->m_detailGrid;
        // A double-click on each cell and the value typed over its whole text, label included.
        const std::pair<int, QString> typedCells[] = {{2, QStringLiteral("阳光路1号")},
                                                      {3, QStringLiteral("李先生")}};
        for (const auto& [row, value] : typedCells) {
            DoubleClick(bill.viewport(), bill.CellRect(row, 1).center() - bill.viewport()->pos());
            ASSERT_TRUE(bill.IsEditing());
            bill.Editor()->selectAll();
            TypeText(bill.Editor(), value);
            QTest::keyClick(bill.Editor(), Qt::Key_Return);
            Settle();
        }
        promptAnswer = IDOK;
        EXPECT_TRUE(session.close());
        EXPECT_EQ(prompts.size(), 1u) << "typed header values ask to be saved";
        window.reset();
    }
    CTarvelloDlg& reopened = openSaved();
    for (CGrid1* bill : {reopened.ListPage()->m_detailGrid, reopened.ListPage()->m_mainGrid}) {
        EXPECT_EQ(bill->Model().text(2, 1), QStringLiteral("项目地址:阳光路1号"));
        EXPECT_EQ(bill->Model().text(3, 1), QStringLiteral("客户姓名:李先生"));
    }

    // ==== 设计师 and 造价员: typed into a bill, saved, cleared by 新建, back on opening the file ====
    {
        prompts.clear();
        HeaderValues names;
        ValueOf(names, HeaderSlot::Designer) = QStringLiteral("王工");
        ValueOf(names, HeaderSlot::CostClerk) = QStringLiteral("孙工");
        HeaderValues header = names;  // with what the session before typed
        ValueOf(header, HeaderSlot::Address) = QStringLiteral("阳光路1号");
        ValueOf(header, HeaderSlot::Customer) = QStringLiteral("李先生");
        TypeHeader(*reopened.ListPage(), names);
        ExpectBillsShow(*reopened.ListPage(), header);
        Click(reopened.Button(IDC_SAVE));
        EXPECT_EQ(g_appData.m_modified, 0);

        NewThroughChooser(reopened);
        ExpectBillsShow(*reopened.ListPage(), HeaderValues{});

        OpenThroughOpenCommand(reopened);
        ExpectBillsShow(*reopened.ListPage(), header);
        EXPECT_TRUE(prompts.empty());
    }
    // ==== end of 设计师 and 造价员 ====
    g_appData.m_modified = 0;
    EXPECT_TRUE(reopened.close());
    window.reset();
    prompts.clear();

    // ==== picked and typed: the recent budget picked opens, a value left in its cell is kept ====
    // ---- a quantity typed without Enter, 保存 under a second name: the second file holds it ----
    const QString firstFile = projectFile;
    const QString secondFile = JoinPath(home.documents(), QStringLiteral("样板间二.zov"));
    grid = openProject();
    const int pendingRow = FindRow(*grid, BudgetCol::kName, added[2].trimmed(), 0);
    ASSERT_GE(pendingRow, 0) << added[2].toStdString();
    const QString firstQuantity = grid->Model().text(pendingRow, BudgetCol::kQuantity);
    ASSERT_NE(firstQuantity, QStringLiteral("8.50"));
    TypeIntoCellWithoutEnter(*grid, pendingRow, BudgetCol::kQuantity, QStringLiteral("8.5"));
    ASSERT_TRUE(grid->IsEditing());
    projectFile = secondFile;
    Click(window->Button(IDC_SAVE));
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(grid->Model().text(pendingRow, BudgetCol::kQuantity), QStringLiteral("8.50"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.empty()) << "the saved budget asks nothing";
    window.reset();

    // ---- 打开's recent list: a click on the older budget and 下一步 open it; a double-click on the
    // newer one opens that at once ----
    const auto openRecent = [&](int entry, bool doubleClick) -> CGrid1* {
        CTarvelloDlg& session = *window;
        bool shown = false;
        AnswerNext<COpneFileDlg>(&session, [&](COpneFileDlg& dialog) {
            shown = true;
            QTreeWidget* recent = dialog.RecentTree();
            ASSERT_EQ(recent->topLevelItemCount(), 2);
            ClickNode(recent, recent->topLevelItem(entry), doubleClick);
            if (!doubleClick) QTest::mouseClick(dialog.OpenSelectedButton(), Qt::LeftButton);
            Settle();
            EXPECT_FALSE(dialog.isVisible());
            if (dialog.isVisible()) dialog.reject();
        });
        Click(session.Button(IDC_OPEN));
        EXPECT_TRUE(shown);
        return session.TablePage()->m_grid;
    };
    Open();
    grid = openRecent(1, false);  // newest first: the older file is the second entry
    EXPECT_EQ(g_appData.m_projectFilePath, firstFile);
    EXPECT_EQ(grid->Model().text(pendingRow, BudgetCol::kQuantity), firstQuantity);
    grid = openRecent(0, true);
    EXPECT_EQ(g_appData.m_projectFilePath, secondFile);
    EXPECT_EQ(grid->Model().text(pendingRow, BudgetCol::kQuantity), QStringLiteral("8.50"));
    EXPECT_TRUE(prompts.empty());

    // ---- the close with a quantity still in its cell: it asks, 是 saves it, the file opens with it ----
    TypeIntoCellWithoutEnter(*grid, pendingRow, BudgetCol::kQuantity, QStringLiteral("9.25"));
    ASSERT_TRUE(grid->IsEditing());
    promptAnswer = IDOK;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.size(), 1u) << "the value still in its cell asks to be saved";
    window.reset();
    Open();
    grid = openRecent(0, true);
    EXPECT_EQ(g_appData.m_projectFilePath, secondFile);
    EXPECT_EQ(grid->Model().text(pendingRow, BudgetCol::kQuantity), QStringLiteral("9.25"));
    // ==== picked and typed (end) ====
}

// Every file under `folder`, sub-folders included.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

TEST_F(E2eJourney, AnOpenShowsRoomLabelsWithoutWritingAnyFile) {
    projectFile = JoinPath(home.documents(), QStringLiteral("二十间.zov"));
    SampleProjectOptions options;
    options.rows = 160;
    options.rooms = 20;
    ASSERT_TRUE(WriteSampleProject(projectFile, options));
    CTarvelloDlg& w = Open();
    const QString labels = g_appData.m_resDir;
    ASSERT_FALSE(labels.isEmpty());
    const QStringList before = FilesUnder(labels);

    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    Click(w.Button(IDC_OPEN));
    ASSERT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
    ASSERT_EQ(w.TablePage()->RowCount(), options.rows);
    EXPECT_EQ(FilesUnder(labels), before);
    // The first room's name and area show as pictures the grid holds.
    const GridModel& table = w.TablePage()->m_grid->Model();
    for (int col : {BudgetCol::kProject, BudgetCol::kDesc}) {
        const QString key = table.cell(BudgetGridMirror::kTableFirstRow, col).imageKey();
        ASSERT_FALSE(key.isEmpty()) << col;
        EXPECT_NE(table.image(key), nullptr) << col;
    }
}

}  // namespace
