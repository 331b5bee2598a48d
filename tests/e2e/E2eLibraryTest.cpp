// The library in the real main window: an item edited from its budget row, the placeholder items
// of the shipped library, and items added to a collapsed room. Each case starts a budget from the
// shipped default template with one room.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "library/CAddListDlg.h"
#include "library/CEditTempItemDlg.h"
#include "library/CItemDlg.h"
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

    QList<QStringList> menus;
};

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
