#pragma once

// A shown budget table page driven as the user drives it: real mouse clicks on the grid, menu
// entries chosen through the pop-up chooser (and the posted command delivered), the item pane's
// tree recorded, and a check that the highlighted cells are exactly the recorded ones.

#include <QApplication>
#include <set>
#include <QMenu>
#include <QTest>

#include "grid/CGrid1.h"
#include "skin/Skin.h"
#include "table/CHoverTipWindow.h"
#include "table/ILibraryPane.h"
#include "table/TableMenus.h"
#include "tests/table/BudgetFixture.h"

namespace budget_test {

// The item pane's tree as the table sees it: node ids handed out and removed.
class RecordingPane : public ILibraryPane {
public:
    TreeItemHandle InsertItemNodeAfter(TreeItemHandle sibling, const QString& itemName) override {
        inserted.push_back({sibling, itemName});
        return ++lastId;
    }
    bool RemoveNode(TreeItemHandle node) override {
        removed.push_back(node);
        return true;
    }
    struct Insert {
        TreeItemHandle sibling;
        QString name;
    };
    std::vector<Insert> inserted;
    std::vector<TreeItemHandle> removed;
    TreeItemHandle lastId = 9000;
};

// What a shown menu held, as menu data.
inline MenuData MenuOf(const QMenu* menu) {
    MenuData data;
    for (QAction* action : menu->actions()) {
        MenuEntry entry{action->text(), action->data().toInt(), action->isChecked(), {}};
        if (action->menu()) entry.children = MenuOf(action->menu());
        data.push_back(entry);
    }
    return data;
}

inline QAction* ActionOf(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = ActionOf(action->menu(), id)) return found;
        } else if (id != 0 && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

class CommandPage : public BudgetPage {
public:
    static constexpr quint32 kHighlight = 0xFBE8CB;

    CommandPage() {
        page->m_libraryPane = &pane;
        page->m_hoverTip = &tip;
        page->m_hoverIntervalMs = 0;
        // Tall enough that the grid has empty room below its rows.
        page->resize(1400, 2600);
        page->show();
        SetPopupMenuChooser([this](QMenu* menu, const QPoint& at) {
            menus.push_back(MenuOf(menu));
            menuPoints.push_back(at);
            return ActionOf(menu, choice);
        });
    }
    ~CommandPage() { SetPopupMenuChooser({}); }

    // A left click in the middle of a cell; the menu entry `id` is chosen if a menu opens.
    void Click(int g, int col, int id = 0) {
        const QRect cell = Table().CellRect(g, col);
        ASSERT_FALSE(cell.isEmpty()) << "cell " << g << "," << col << " is not drawn";
        PressAt(cell.center(), id);
    }
    // A click at client pixels of the grid.
    void PressAt(QPoint client, int id = 0) {
        choice = id;
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, client - Table().viewport()->pos());
        QCoreApplication::sendPostedEvents();  // the chosen menu command
        choice = 0;
    }
    // A click below the last grid row, on no cell.
    void ClickBesideTheCells() { PressAt(QPoint(40, Table().Model().totalHeight() + 30)); }

    int AddRow() const { return G(Rows()); }
    LibraryItem& Lib(int i) { return data.m_libraryItems[i]; }

    RecordingPane pane;
    CHoverTipWindow tip;
    int choice = 0;
    std::vector<MenuData> menus;
    std::vector<QPoint> menuPoints;
};

// The highlighted table cells are exactly the recorded ones.
inline void ExpectHighlightsRecorded(CommandPage& b) {
    const GridModel& m = b.Table().Model();
    std::set<std::pair<int, int>> recorded;
    for (const CellHighlight& h : b.page->m_highlightedCells) recorded.insert({h.row, h.col});
    for (int g = 0; g <= b.AddRow(); ++g) {
        for (int col = BudgetCol::kProject; col <= BudgetCol::kOperation; ++col) {
            const bool shown = m.cell(g, col).backColor() == CommandPage::kHighlight;
            // The add row takes its own colour back after every click.
            const bool expected = recorded.count({g, col}) > 0 && g != b.AddRow();
            EXPECT_EQ(shown, expected) << "cell " << g << "," << col;
        }
        const int index = g - BudgetTable::kFirstRow;
        if (index < 0 || index >= b.Rows()) continue;
        const QString image = m.cell(g, BudgetCol::kOperation).imageKey();
        if (recorded.count({g, BudgetCol::kOperation}))
            EXPECT_EQ(image, "More_Blue") << g;
        else
            EXPECT_EQ(image, b.page->IsConstruction(index) ? "del" : "del_Dark") << g;
    }
}

}  // namespace budget_test
