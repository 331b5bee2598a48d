// The editor dialog over the real model: controls where the layout puts them, the tree built from
// the model's nodes, clicks and menu commands reaching the model, and OK sending the table sync.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>

#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/CEditTempItemDlg.h"
#include "library/CItemDlg.h"
#include "skin/Skin.h"
#include "tests/library/ItemGridLines.h"
#include "tests/library/LibraryFixture.h"

namespace {

// Item 1 is the placeholder between two real items, and only item 0 carries a material. The tests
// address items by these positions, so a changed order or another entry shifts their indexes.
QList<LibraryItem> Library() {
    QList<LibraryItem> items = MakeLibrary({{"油漆", "墙面乳胶漆"}, {"油漆", "自定义"}, {"水电", "开槽"}});
    MaterialLine paint;
    paint.name = QStringLiteral("乳胶漆");
    paint.classify = QStringLiteral("主材");
    paint.price = 10;
    paint.num = 2;
    items[0].mainMaterials = {paint};
    // Price 10 times num 2, set by hand to agree with the one main material; the kind menu test
    // expects this 20 to arrive in the auxiliary sum.
    items[0].main = 20;
    return items;
}

// The dialog gets m_data, the address of m_table and a callback that captures this, so it must not
// outlive the fixture. Each test keeps it in a local, which is destroyed before these members.
class EditorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_data.m_libraryItems = Library();
        m_data.m_selectedLibraryItem = 0;
    }
    // The chooser set in the kind menu test captures that test's locals by reference. Clearing it
    // after each test keeps a later menu from calling into a finished one.
    void TearDown() override { SetPopupMenuChooser({}); }
    // Changes to m_data belong before this call, since the dialog is built from it here. Posted
    // messages are delivered before the dialog is returned, so tests start after that work.
    std::unique_ptr<CEditTempItemDlg> Make() {
        auto dialog = std::make_unique<CEditTempItemDlg>(nullptr, m_data, &m_table, [this] { ++m_refills; });
        DeliverPosted();
        return dialog;
    }
    // The iterator walks depth first, so each trade is followed directly by its children. Trimming
    // drops the blanks that pad node texts. The const_cast is there because the iterator takes a
    // non-const tree; nothing is changed through it.
    QStringList TreeTexts(const QTreeWidget* tree) {
        QStringList texts;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            texts.append((*it)->text(0).trimmed());
        return texts;
    }

    CAppData m_data;
    MessageLog m_table;
    int m_refills = 0;
};

// A long description is read in whole lines, as the item is shown and as the user types it.
TEST_F(EditorDialog, ItemRowsHoldTheirWrappedTexts) {
    m_data.m_libraryItems[0].desc = LongDescription();
    auto dialog = Make();
    // The check reads column widths and the viewport height, which Qt may leave unsettled until
    // the widget is shown.
    dialog->show();
    CGrid1& grid = *dialog->ItemGrid();
    // Without the long text in row 5 the cut check could pass while proving nothing, so the test
    // stops here if it is absent.
    ASSERT_EQ(grid.Cell(5, 2).GetText(), LongDescription());
    EXPECT_EQ(ItemGridCutTexts(grid), QStringList());

    grid.Cell(2, 2).SetText(QStringLiteral("拆除墙体（240墙，含门窗洞口的过梁与窗台板）"));
    // The text was set from code, so the signal that reports an edited cell is emitted by hand
    // before the rows are measured again.
    emit grid.CellEdited(2, 2);
    EXPECT_EQ(ItemGridCutTexts(grid), QStringList());
}

TEST_F(EditorDialog, LaysOutTreeGridsAndButtons) {
    auto dialog = Make();
    EXPECT_EQ(dialog->size(), QSize(800, 515));
    EXPECT_EQ(dialog->ItemTree()->geometry(), QRect(32, 89, 172, 350));
    // The item grid ends where the material grid begins, so none of its rows lies beneath it.
    EXPECT_EQ(dialog->ItemGrid()->geometry(), QRect(207, 57, 562, 154));
    // The item grid's top 57 plus its height 154 gives 211, the top here; 211 + 228 = 439 is also
    // the tree's bottom edge, 89 + 350.
    EXPECT_EQ(dialog->MaterialGrid()->geometry(), QRect(207, 211, 562, 228));
    EXPECT_EQ(dialog->OkButton()->pos(), QPoint(685, 464));
    EXPECT_EQ(dialog->CancelButton()->pos(), QPoint(565, 464));
    // The placeholder 自定义 appears as 添加定额, and the closing 添加工程类 node stands for no item of the
    // library.
    EXPECT_EQ(TreeTexts(dialog->ItemTree()),
              QStringList({"油漆", "墙面乳胶漆", "添加定额", "水电", "开槽", "添加工程类"}));
    EXPECT_EQ(dialog->ItemTree()->currentItem()->text(0).trimmed(), "墙面乳胶漆");
    EXPECT_EQ(dialog->MaterialGrid()->Cell(2, 2).GetText(), "乳胶漆");
    EXPECT_EQ(dialog->MaterialGrid()->GetRows(), 31);
    EXPECT_TRUE(dialog->ItemGrid()->Cell(1, 5).GetLocked());
    EXPECT_FALSE(dialog->ItemGrid()->Cell(4, 5).GetLocked());
}

TEST_F(EditorDialog, FromTheTableTheTreeIsEmpty) {
    m_data.m_editorFromTable = 1;
    // An index other than 0 shows that the grid follows the selection even with no tree node to
    // mark it.
    m_data.m_selectedLibraryItem = 2;
    auto dialog = Make();
    EXPECT_EQ(dialog->ItemTree()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog->ItemGrid()->Cell(2, 2).GetText(), "开槽");
}

TEST_F(EditorDialog, PlaceholderClickAddsANodeAndKindMenuMovesAMaterial) {
    auto dialog = Make();
    // Nodes are looked up through the treeItem of the editing list, not of m_libraryItems. The new
    // item is expected at index 2, right after the placeholder, where 开槽 stood before.
    dialog->OnNMClickItemTree(dialog->TreeNode(m_data.m_editLibraryItems[1].treeItem));
    DeliverPosted();
    EXPECT_EQ(dialog->ItemTree()->currentItem()->text(0).trimmed(), "自定义1");
    EXPECT_EQ(m_data.m_editLibraryItems[2].name, "自定义1");

    // The first click moved the selection to the new item, which is not the one with the material,
    // so item 0 is chosen again.
    dialog->OnNMClickItemTree(dialog->TreeNode(m_data.m_editLibraryItems[0].treeItem));
    DeliverPosted();
    QStringList menuTexts;
    // Answers the popup in place of a user. It records each entry, with a star on the checked one,
    // and picks the first, 辅材; the material is 主材, so the choice is a real change.
    SetPopupMenuChooser([&](QMenu* menu, const QPoint&) -> QAction* {
        for (QAction* a : menu->actions()) menuTexts.append(a->text() + (a->isChecked() ? "*" : ""));
        return menu->actions().front();
    });
    // Row 2 holds the first material and column 3 its kind. The click handler takes no arguments,
    // so the current cell has to be set beforehand.
    dialog->MaterialGrid()->SetCurrentCell(2, 3);
    dialog->OnMaterialGridClick();
    DeliverPosted();
    EXPECT_EQ(menuTexts, QStringList({"辅材", "主材*"}));
    EXPECT_EQ(dialog->MaterialGrid()->Cell(2, 3).GetText(), "辅材");
    EXPECT_EQ(m_data.m_editLibraryItems[0].auxiliaryMaterials.size(), 1);
    // The amount moves along with the material: 10 times 2 is now counted as auxiliary.
    EXPECT_EQ(m_data.m_editLibraryItems[0].auxiliary, 20);
}

TEST_F(EditorDialog, OkSendsTheTableSyncAndRefillsThePane) {
    auto dialog = Make();
    dialog->ItemGrid()->Cell(3, 2).SetText(QStringLiteral("米"));
    dialog->OnBnClickedOk();
    // One message in total, so building the dialog must not send any of its own. The assertion
    // also guards the index below.
    ASSERT_EQ(m_table.messages.size(), 1u);
    EXPECT_EQ(m_table.messages[0], (MessageLog::Message{WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR}));
    EXPECT_EQ(m_refills, 1);
    EXPECT_EQ(m_data.m_libraryItems[0].unit, "米");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(EditorDialog, GoodsPageOpensOnlyAnHttpAddress) {
    // Set before Make, so that the material the dialog loads already has the id.
    m_data.m_libraryItems[0].mainMaterials[0].goods_id = QStringLiteral("7");
    auto dialog = Make();
    QList<QUrl> opened;
    // Replacing the opener collects the address instead of starting a browser. The host supplied
    // next has no scheme, so the http checked below is added on the dialog's side.
    dialog->m_openUrl = [&](const QUrl& url) { opened.append(url); };
    dialog->Editor().m_dataHost = [] { return QStringLiteral("127.0.0.1:9"); };
    dialog->MaterialGrid()->SetCurrentCell(2, 9);
    dialog->OnMaterialGridClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "http");
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("goods_id"), "7");
}

TEST_F(EditorDialog, ThePaneRunsTheEditorAndOkRefillsIt) {
    CItemDlg pane(nullptr, m_data);
    pane.m_tablePage = &m_table;
    pane.LayoutPane(QRect(0, 0, 1280, 900), 1);
    QString shown;
    // SendMessage below does not return until the modal editor closes, so the user's steps are
    // queued first and run inside the editor's own event loop. The text is copied out because the
    // dialog is out of reach afterwards.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CEditTempItemDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        DeliverPosted();
        shown = dialog->ItemGrid()->Cell(2, 2).GetText();
        dialog->ItemGrid()->Cell(2, 2).SetText(QStringLiteral("墙面乳胶漆二"));
        // Closes the editor and so lets the waiting SendMessage return.
        dialog->OkButton()->click();
    });
    SendMessage(&pane, WM_ITEM_PANE_COMMAND, 0, ITEM_PANE_EDIT_ITEM);
    // Item 1 is the placeholder: the editor opens on the custom item made after it.
    EXPECT_EQ(shown, "自定义1");
    // The custom item was placed after the placeholder, so it is written back at index 2.
    EXPECT_EQ(m_data.m_libraryItems[2].name, "墙面乳胶漆二");
    EXPECT_EQ(m_data.m_modified, 1);
    // Only the last message is pinned down; how many came before it is left open.
    ASSERT_FALSE(m_table.messages.empty());
    EXPECT_EQ(m_table.messages.back().msg, WM_TABLE_SYNC_LIBRARY);
    // The pane's tree was refilled from the written-back list.
    ASSERT_NE(pane.CategoryNode(m_data.m_libraryItems[2].treeItem), nullptr);
    EXPECT_EQ(pane.CategoryNode(m_data.m_libraryItems[2].treeItem)->text(0).trimmed(), "墙面乳胶漆二");
}

// The placeholder's custom item, made by the pane's 添加定额 and by the editor's own: the same
// item, with the library's default quantity (the placeholder itself has none).
TEST_F(EditorDialog, BothWaysToTheAddNodeMakeTheSameCustomItem) {
    // Filled while the first editor is open, because the second one works on the same
    // m_editLibraryItems.
    LibraryItem fromPane;
    {
        CItemDlg pane(nullptr, m_data);
        pane.m_tablePage = &m_table;
        pane.LayoutPane(QRect(0, 0, 1280, 900), 1);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CEditTempItemDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fromPane = m_data.m_editLibraryItems.value(dialog->Editor().m_editIndex);
            // The second half needs item 1 to be the placeholder still and the name 自定义1 to be
            // free again, so this editor is left without OK.
            dialog->reject();
        });
        // The double click handler takes no arguments and works from the current node. The call
        // then blocks until the timer's lambda rejects the editor.
        pane.CategoryTree()->setCurrentItem(pane.CategoryNode(m_data.m_libraryItems[1].treeItem));
        pane.OnCategoryDoubleClicked();
    }
    // Back to the selection of SetUp, so the second editor starts from a real item and reaches the
    // placeholder only by the click.
    m_data.m_selectedLibraryItem = 0;
    auto dialog = Make();
    dialog->OnNMClickItemTree(dialog->TreeNode(m_data.m_editLibraryItems[1].treeItem));
    const LibraryItem fromEditor = m_data.m_editLibraryItems[dialog->Editor().m_editIndex];

    EXPECT_EQ(fromEditor.name, "自定义1");
    // Compared with the constant first: two items that both lacked the quantity would still equal
    // each other below.
    EXPECT_EQ(fromEditor.num, TemplateItemEditor::kCustomItemQuantity);
    EXPECT_EQ(fromPane.name, fromEditor.name);
    EXPECT_EQ(fromPane.num, fromEditor.num);
    EXPECT_EQ(fromPane.projectName, fromEditor.projectName);
    EXPECT_EQ(fromPane.syncName, fromEditor.syncName);
}

}  // namespace
