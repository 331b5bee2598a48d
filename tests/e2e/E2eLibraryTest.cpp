// The library in the real main window: an item edited from its budget row, the placeholder items
// of the shipped library, and items added to a collapsed room. Each case starts a budget from the
// shipped default template with one room.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include "app/COpneFileDlg.h"
#include "app/ProjectFileCommands.h"
#include "library/CAddListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CEditTempItemDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "prompts/CTemp_Information.h"
#include "prompts/PromptResult.h"
#include "skin/Skin.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "table/TableMenus.h"
#include "tests/e2e/E2eFixture.h"

namespace {

using namespace e2e;

// As TypeIntoCell, for text that no key of the keyboard gives (Chinese through an input method).
void TypeTextIntoCell(CGrid1& grid, int row, int col, const QString& text) {
    grid.SetCurrentCell(row, col);
    QApplication::processEvents();
    DoubleClick(grid.viewport(), grid.CellRect(row, col).center() - grid.viewport()->pos());
    ASSERT_TRUE(grid.IsEditing()) << "cell " << row << "," << col << " took no edit";
    grid.Editor()->selectAll();
    TypeText(grid.Editor(), text);
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
    QApplication::processEvents();
}

class E2eLibrary : public E2eFixture {
protected:
    void SetUp() override {
        E2eFixture::SetUp();
        Open();
        ChooseDefaultTemplateAndStart();
        AddRoom(1, QStringLiteral("4"), QStringLiteral("3"), false, false);
    }
    void TearDown() override {
        SetPopupMenuChooser({});
        E2eFixture::TearDown();
    }

    CTableDlg& Table() { return *window->TablePage(); }
    CGrid1& Grid() { return *Table().m_grid; }
    CItemDlg& Pane() { return *window->ItemPane(); }

    // The category tree's node whose text is `name`.
    QTreeWidgetItem* TreeNode(const QString& name) {
        QTreeWidget* tree = Pane().CategoryTree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0).trimmed() == name) return *it;
        return nullptr;
    }
    void AddByDoubleClick(const QString& name) {
        QTreeWidgetItem* node = TreeNode(name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        if (node->parent()) node->parent()->setExpanded(true);
        ClickNode(Pane().CategoryTree(), node, true);
        Settle();
    }
    void ClickCell(int row, int col) {
        const QPoint at = Grid().CellRect(row, col).center() - Grid().viewport()->pos();
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, at);
        Settle();
    }
    // Picks the entry with `command` from the next pop-up menus, recording their texts.
    void ChooseFromMenus(int command) {
        SetPopupMenuChooser([this, command](QMenu* menu, const QPoint&) -> QAction* {
            menus.append(QStringList());
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                menus.last().append(a->text());
                if (a->data().toInt() == command) chosen = a;
            }
            return chosen;
        });
    }
    // The row's 编辑 with the item editor answered by `edit`, then OK.
    void EditRow(int row, const std::function<void(CEditTempItemDlg&)>& edit) {
        bool answered = false;
        AnswerNext<CEditTempItemDlg>(window.get(), [&](CEditTempItemDlg& editor) {
            answered = true;
            edit(editor);
            QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
            if (editor.isVisible()) editor.reject();
        });
        ChooseFromMenus(TableMenuId::kEditRow);
        ClickCell(row, BudgetCol::kOperation);
        EXPECT_TRUE(answered) << "no item editor came up";
    }
    QString Text(int row, int col) { return Grid().Model().text(row, col); }
    // What 设置利润 offers to the user, read from its entry box; the entry is then closed.
    QString ShownProfitRate() {
        QString shown = QStringLiteral("(no entry)");
        AnswerNext<CTemp_Information>(window.get(), [&](CTemp_Information& entry) {
            shown = entry.ProfitEdit()->text();
            entry.reject();
        });
        Click(window->Button(IDC_SET_PROFIT));
        Settle();
        return shown;
    }
    // The grid rows of the construction rows named `name`.
    QList<int> RowsNamed(const QString& name) {
        QList<int> rows;
        for (int g = 4; (g = FindRow(Grid(), BudgetCol::kName, name, g)) > 0; ++g) rows << g;
        return rows;
    }
    // The item editor of 编辑模板, its item `name` clicked in its tree, answered by `edit`, then 保存.
    void EditTemplateItem(const QString& name, const std::function<void(CEditTempItemDlg&)>& edit) {
        bool answered = false;
        AnswerNext<CEditTempItemDlg>(window.get(), [&](CEditTempItemDlg& editor) {
            answered = true;
            QTreeWidgetItem* node = nullptr;
            for (QTreeWidgetItemIterator it(editor.ItemTree()); *it && !node; ++it)
                if ((*it)->text(0).trimmed() == name) node = *it;
            if (node) {
                node->parent()->setExpanded(true);
                ClickNode(editor.ItemTree(), node);
                edit(editor);
                QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
            }
            if (editor.isVisible()) editor.reject();
        });
        Click(window->Button(IDC_EDIT_TEMPLATE));
        Settle();
        EXPECT_TRUE(answered) << "no item editor came up";
    }

    QList<QStringList> menus;
};

// Every cell text of the table's construction rows, row by row, but those of `changed` (grid rows).
QStringList RowTextsBut(const CTableDlg& table, const QList<int>& changed) {
    const QStringList texts = CellTexts(*table.m_grid);
    QStringList rows;
    for (int j = 0; j < table.RowCount(); ++j) {
        const int g = j + BudgetTable::kFirstRow;
        if (table.IsConstruction(j) && !changed.contains(g)) rows << texts[g];
    }
    return rows;
}

TEST_F(E2eLibrary, AnItemRenamedOnItsFirstEditCarriesItsRowsAlong) {
    AddByDoubleClick(QStringLiteral("地面找平"));
    const int row = FindRow(Grid(), BudgetCol::kName, QStringLiteral("地面找平"));
    ASSERT_GT(row, 0);
    const QString labourBefore = Text(row, BudgetCol::kLabor);
    const double totalBefore = g_appData.m_projectTotal;

    EditRow(row, [](CEditTempItemDlg& editor) {
        TypeTextIntoCell(*editor.ItemGrid(), 2, 2, QStringLiteral("地面找平新"));
        TypeIntoCell(*editor.ItemGrid(), 4, 5, QStringLiteral("46"));
    });
    EXPECT_EQ(Text(row, BudgetCol::kName), QStringLiteral("地面找平新"));
    EXPECT_NE(labourBefore, QStringLiteral("46.00"));
    EXPECT_EQ(Text(row, BudgetCol::kLabor), QStringLiteral("46.00"));
    EXPECT_GT(g_appData.m_projectTotal, totalBefore);
    const double afterFirst = g_appData.m_projectTotal;

    // The link holds: a later edit of the renamed item still reaches the row.
    EditRow(row,
            [](CEditTempItemDlg& editor) { TypeIntoCell(*editor.ItemGrid(), 4, 5, QStringLiteral("50")); });
    EXPECT_EQ(Text(row, BudgetCol::kName), QStringLiteral("地面找平新"));
    EXPECT_EQ(Text(row, BudgetCol::kLabor), QStringLiteral("50.00"));
    EXPECT_GT(g_appData.m_projectTotal, afterFirst);
    EXPECT_EQ(FindRow(Grid(), BudgetCol::kName, QStringLiteral("地面找平")), -1);
}

// A budget priced at a project-wide 10 %: a quantity typed by the estimator, an item in two rooms,
// and an item no edit touches. Editing one item from its row changes that item's rows alone, each
// showing the labour price typed into the editor.
TEST_F(E2eLibrary, AnItemEditChangesOnlyThatItemsRowsWithTheProjectRate) {
    const QString levelling = QStringLiteral("地面找平");
    const QString paint = QStringLiteral("墙面乳胶漆");
    const QString cleaning = QStringLiteral("开荒保洁");
    for (const QString& name : {levelling, paint, cleaning}) AddByDoubleClick(name);
    AddRoom(2, QStringLiteral("5"), QStringLiteral("4"), false, false);
    for (const QString& name : {paint, cleaning}) AddByDoubleClick(name);
    ASSERT_EQ(Table().RowCount(), 7);
    SetProfitRate(QStringLiteral("10"));
    ASSERT_EQ(ShownProfitRate(), QStringLiteral("10"));
    TypeIntoCell(Grid(), FindRow(Grid(), BudgetCol::kName, levelling), BudgetCol::kQuantity,
                 QStringLiteral("7.25"));

    const QList<int> paintRows = RowsNamed(paint);
    ASSERT_EQ(paintRows.size(), 2);
    const QString labour = Text(paintRows[0], BudgetCol::kLabor);
    const QString main = Text(paintRows[0], BudgetCol::kMain);
    const QString aux = Text(paintRows[0], BudgetCol::kAux);
    ASSERT_NE(labour, QStringLiteral("20.00"));
    const QStringList untouched = RowTextsBut(Table(), paintRows);
    double paintTotals = 0;
    for (const int g : paintRows) paintTotals += Table().m_rows[size_t(g - 3)].total;
    const double totalBefore = g_appData.m_projectTotal;

    // Renamed and its labour typed: the editor shows the prices as the rows do.
    QString shownLabour;
    EditRow(paintRows[1], [&](CEditTempItemDlg& editor) {
        shownLabour = editor.ItemGrid()->Model().text(4, 5);
        TypeTextIntoCell(*editor.ItemGrid(), 2, 2, QStringLiteral("墙面乳胶漆(两遍)"));
        TypeIntoCell(*editor.ItemGrid(), 4, 5, QStringLiteral("20"));
    });
    EXPECT_EQ(shownLabour, labour);
    EXPECT_EQ(RowTextsBut(Table(), paintRows), untouched) << "a row of another item changed";
    double paintTotalsAfter = 0;
    for (const int g : paintRows) {
        SCOPED_TRACE(g);
        EXPECT_EQ(Text(g, BudgetCol::kName), QStringLiteral("墙面乳胶漆(两遍)"));
        EXPECT_EQ(Text(g, BudgetCol::kLabor), QStringLiteral("20.00"));
        EXPECT_EQ(Text(g, BudgetCol::kMain), main);
        EXPECT_EQ(Text(g, BudgetCol::kAux), aux);
        const TableRow& row = Table().m_rows[size_t(g - 3)];
        EXPECT_DOUBLE_EQ(row.construction.laborprofit, 0.1);
        paintTotalsAfter += row.total;
    }
    EXPECT_GT(paintTotalsAfter, paintTotals);
    EXPECT_NEAR(g_appData.m_projectTotal, totalBefore - paintTotals + paintTotalsAfter, 0.01);
    EXPECT_EQ(ShownProfitRate(), QStringLiteral("10"));
}

// A budget at 10 % saved; in its file the labour of one row is a price of its own (as a typed price
// is kept, without profit) and the rate is damaged. Opened after another budget set 25 %, it goes
// on at the 10 % its rows carry, through 编辑模板 and its 保存, and the main window's 保存 keeps it.
TEST_F(E2eLibrary, ADamagedFileGoesOnAtTheRateItsRowsCarry) {
    CTarvelloDlg& w = *window;
    const QString levelling = QStringLiteral("地面找平");
    const QString paint = QStringLiteral("墙面乳胶漆");
    for (const QString& name : {levelling, paint, QStringLiteral("开荒保洁")}) AddByDoubleClick(name);
    SetProfitRate(QStringLiteral("10"));
    projectFile = JoinPath(home.documents(), QStringLiteral("利润.zov"));
    Click(w.Button(IDC_SAVE));

    QFile file(projectFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype own = text.indexOf(QStringLiteral("name=\"地面找平\""));
    const QRegularExpression labourPrice(QStringLiteral("laborcost=\"[^\"]*\"(\\s+)laborprofit=\"[^\"]*\""));
    const QRegularExpressionMatch labourMatch = labourPrice.match(text, own);
    ASSERT_TRUE(own > 0 && labourMatch.hasMatch());
    text.replace(labourMatch.capturedStart(), labourMatch.capturedLength(),
                 QStringLiteral("laborcost=\"55.500\"%1laborprofit=\"0.00\"").arg(labourMatch.captured(1)));
    QByteArray bytes = text.toUtf8();
    const qsizetype rate = bytes.indexOf("<rate ");
    ASSERT_GT(rate, 0);
    bytes.insert(rate + 3, "\xFF");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    AnswerNext<CChooseTempDlg>(&w, [](CChooseTempDlg& chooser) { chooser.reject(); });
    Click(w.Button(IDC_NEW));
    SetProfitRate(QStringLiteral("25"));
    promptAnswer = IDNO;  // the new budget is not saved
    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    Click(w.Button(IDC_OPEN));
    EXPECT_EQ(notices, QStringList{QStringLiteral("文件内容不完整，部分内容未能读取")});
    ASSERT_EQ(Table().RowCount(), 4);
    const int levellingRow = FindRow(Grid(), BudgetCol::kName, levelling);
    ASSERT_EQ(Text(levellingRow, BudgetCol::kLabor), QStringLiteral("55.50"));
    EXPECT_EQ(ShownProfitRate(), QStringLiteral("10"));

    const QList<int> paintRows = RowsNamed(paint);
    ASSERT_EQ(paintRows.size(), 1);
    const QString labour = Text(paintRows[0], BudgetCol::kLabor);
    const QString main = Text(paintRows[0], BudgetCol::kMain);
    const QStringList untouched = RowTextsBut(Table(), paintRows);
    EditTemplateItem(paint, [&](CEditTempItemDlg& editor) {
        EXPECT_EQ(editor.ItemGrid()->Model().text(4, 5), labour);
        TypeIntoCell(*editor.ItemGrid(), 4, 5, QStringLiteral("20"));
    });
    EXPECT_EQ(Text(paintRows[0], BudgetCol::kLabor), QStringLiteral("20.00"));
    EXPECT_EQ(Text(paintRows[0], BudgetCol::kMain), main);
    EXPECT_EQ(RowTextsBut(Table(), paintRows), untouched);
    EXPECT_EQ(Text(levellingRow, BudgetCol::kLabor), QStringLiteral("55.50"));
    const QStringList edited = CellTexts(Grid());

    // Saved beside the damaged file, at the rate the rows carry, and read back as it was.
    w.ProjectFiles().m_saveFileDialog = [](const QString& path) { return path; };
    Click(w.Button(IDC_SAVE));
    const QString recovery = JoinPath(home.documents(), QStringLiteral("利润 (恢复).zov"));
    QFile recovered(recovery);
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    EXPECT_TRUE(recovered.readAll().contains("<rate Profit=\"10\""));
    AnswerNext<CChooseTempDlg>(&w, [](CChooseTempDlg& chooser) { chooser.reject(); });
    Click(w.Button(IDC_NEW));
    projectFile = recovery;
    Click(w.Button(IDC_OPEN));
    EXPECT_EQ(CellTexts(Grid()), edited);
    EXPECT_EQ(ShownProfitRate(), QStringLiteral("10"));
}

TEST_F(E2eLibrary, APlaceholderNeverBecomesABudgetRow) {
    const int rows = Table().RowCount();
    int editorRuns = 0;
    auto cancelEditor = [&] {
        AnswerNext<CEditTempItemDlg>(window.get(), [&](CEditTempItemDlg& editor) {
            ++editorRuns;
            editor.reject();
        });
    };

    // A double-click on a search hit of the placeholder opens the editor, as its 添加定额 node does.
    Pane().SearchEdit()->setFocus();
    TypeText(Pane().SearchEdit(), QStringLiteral("自定义"));
    Settle();
    QTreeWidget* results = Pane().SearchTree();
    QTreeWidgetItem* hit = nullptr;
    for (int i = 0; i < results->topLevelItemCount() && !hit; ++i)
        if (results->topLevelItem(i)->text(0).trimmed() == QStringLiteral("自定义"))
            hit = results->topLevelItem(i);
    ASSERT_NE(hit, nullptr);
    cancelEditor();
    ClickNode(results, hit, true);
    Settle(100);
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(Table().RowCount(), rows);

    // Its menu offers the editor only.
    ChooseFromMenus(1579);
    results->scrollToItem(hit);
    Pane().OnRightButton(results->viewport()->mapToGlobal(results->visualItemRect(hit).center()));
    Settle();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], QStringList({QStringLiteral("编辑")}));
    EXPECT_EQ(Table().RowCount(), rows);

    // Nor does the table take one when asked by the placeholder's node.
    TreeItemHandle placeholderNode = 0;
    for (const SearchHit& h : Pane().m_searchHits) {
        if (h.resultNode == CItemDlg::NodeId(hit)) placeholderNode = h.libraryNode;
    }
    ASSERT_NE(placeholderNode, 0u);
    for (const int command : {TABLE_CMD_SUBSTITUTE_FLOORING, TABLE_CMD_ADD_LIBRARY_ITEM})
        SendMessage(&Table(), WM_TABLE_COMMAND, placeholderNode, command);
    EXPECT_EQ(Table().RowCount(), rows);
    EXPECT_EQ(FindRow(Grid(), BudgetCol::kName, QStringLiteral("自定义")), -1);
}

TEST_F(E2eLibrary, AnItemAddedToACollapsedRoomExpandsItFirst) {
    AddByDoubleClick(QStringLiteral("地面找平"));
    const int roomRow = 3;
    ASSERT_EQ(Table().RowCount(), 2);
    const QString expandedLabel = Grid().Model().cell(roomRow, BudgetCol::kProject).imageKey();
    ClickCell(roomRow, BudgetCol::kProject);
    ASSERT_TRUE(Table().IsRoomCollapsed(0));
    ASSERT_NE(Grid().Model().cell(roomRow, BudgetCol::kProject).imageKey(), expandedLabel);

    Grid().SetCurrentCell(roomRow, BudgetCol::kProject);
    AddByDoubleClick(QStringLiteral("墙面乳胶漆"));
    ASSERT_EQ(Table().RowCount(), 3);
    EXPECT_FALSE(Table().IsRoomCollapsed(0));
    EXPECT_EQ(Grid().Model().cell(roomRow, BudgetCol::kProject).imageKey(), expandedLabel);
    for (int g = roomRow + 1; g < roomRow + Table().RowCount(); ++g)
        EXPECT_GT(Grid().GetRowHeight(g), 0) << g;
}

class E2eStart : public E2eFixture {};

TEST_F(E2eStart, TheStartPageCaptionNamesTheNewProjectAfterStartUp) {
    CTarvelloDlg& w = Open();
    Settle(200);  // the start-up timer loads the first template meanwhile
    ASSERT_EQ(w.CurrentViewState(), VIEW_START_PAGE);
    EXPECT_EQ(w.StartPage()->Caption()->text(),
              QStringLiteral("正在预览——（未保存）（模板可在开始预算后编辑）"));
}

}  // namespace
