#pragma once

// The item library pane: the 210-pixel column at the left of the main window with the budget's
// name, the four page buttons, the room buttons, the search box and the tree of trades and items
// of the loaded library. Double-clicking an item adds it to the budget table page through
// WM_TABLE_COMMAND; the page buttons ask the main window for a view through WM_SHOW_BUDGET_TABLE
// and WM_SHOW_LIST_PAGE.
//
// Tree nodes carry ids from the program-wide counter of library/TreeNodeIds.h; the ids are what
// LibraryItem::treeItem, the search hits and WM_TABLE_COMMAND hold. An id of an emptied tree finds
// no node and does nothing. Which nodes a library gives is worked out by BuildLibraryTree; this
// class only turns them into tree rows.

#include <QHash>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/CAppData.h"
#include "platform/Messages.h"
#include "table/ILibraryPane.h"

class CTableDlg;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One node of the search-result tree: the node of the found item in the category tree (0 for the
// "无搜索结果..." node) and the result node itself.
struct SearchHit {
    TreeItemHandle libraryNode = 0;
    TreeItemHandle resultNode = 0;
};

class CItemDlg : public QWidget, public CMessageTarget, public ILibraryPane {
    Q_OBJECT

public:
    explicit CItemDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CItemDlg() override;

    // Places the pane and its controls for the main window's client rectangle and view state.
    void LayoutPane(const QRect& clientRect, int viewState);
    // Rebuilds the tree of trades and items from CAppData::m_libraryItems.
    void FillCategoryTree();
    // Caption of the budget button: "当前预算：" and the project's display name.
    void ShowCurrentBudgetName();

    // The page button of the page now shown is disabled, the other three enabled.
    void HighlightBudgetButton();
    void HighlightProjectListButton();
    void HighlightMaterialListButton();
    void HighlightMainMaterialButton();
    void ClearPageButtons();

    // The detailed-bill button (1003): asks the main window for the detailed bill.
    void OnBnClickedProjectList();

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    // The loose match of the search (see library/LibrarySearch.h).
    static bool MatchWildcard(const QString& pattern, const QString& text);

    // ---- nodes for the table commands (saving an item to a category) ----
    // Inserts an item node after `sibling` under the same trade (as the first child when `sibling`
    // is a trade node); its id, or 0 when `sibling` names no node of the category tree.
    TreeItemHandle InsertItemNodeAfter(TreeItemHandle sibling, const QString& itemName) override;
    // Removes a node of the category tree (with its children); false when the id names none.
    bool RemoveNode(TreeItemHandle node) override;
    // The category tree's node of an id; nullptr when it names none (a node of an earlier fill).
    QTreeWidgetItem* CategoryNode(TreeItemHandle node) const;
    static TreeItemHandle NodeId(const QTreeWidgetItem* node);

    // ---- what the handlers do, callable without a mouse ----
    void OnSearchTextChanged();
    void OnCategoryDoubleClicked();
    void OnSearchResultDoubleClicked();
    // A right-button press at a point of the screen, as the pane's event filter sees it.
    void OnRightButton(const QPoint& globalPos);
    void OnMenuCommand(unsigned commandId);
    void OnRoomButtonDoubleClicked(int serial);
    void HidePopups();

    // ---- controls ----
    QTreeWidget* CategoryTree() const { return m_categoryTree; }
    QTreeWidget* SearchTree() const { return m_searchTree; }
    QLineEdit* SearchEdit() const { return m_searchEdit; }
    QPushButton* SearchButton() const { return m_searchButton; }
    QPushButton* ClearButton() const { return m_clearButton; }
    QPushButton* PageButton(int id) const;         // 1002, 1003, 1041 or 1155
    QPushButton* RoomButton(int serial) const;     // room type serial 1..7
    QPushButton* NewRoomButton() const { return m_newRoomButton; }
    QPushButton* NewProjectButton() const { return m_newProjectButton; }

    std::vector<SearchHit> m_searchHits;
    QString m_budgetName;

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;  // receives the view messages of the page buttons
    CMessageTarget* m_tablePage = nullptr;   // receives WM_TABLE_COMMAND
    std::function<void()> m_hidePopups;      // hides the material details pop-up; unset: nothing
    std::function<int(int kind, int buttons)> m_promptRunner;  // unset: CTipsDlg; returns its result
    std::function<void()> m_itemEditor;      // runs the template item editor modally; unset: CEditTempItemDlg
    CTableDlg* m_table = nullptr;            // the table page: room defaults (1223 + serial)
    std::function<void(int commandId)> m_applyRoomDefaults;  // in place of m_table's, for tests

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void CreateControls();
    void SkinControls();
    void SetRoomCaptions();
    void ShowSearchState();
    void SetPageButtons(QPushButton* current);
    void RunItemEditor();
    void ShowNoRightPrompt();
    int RunPrompt(int kind, int buttons);
    int ItemIndexOfNode(TreeItemHandle node) const;
    // A double-click on an item's node: a real item goes to the budget, a placeholder opens the
    // editor on a new custom item.
    void AddOrEditItemOfNode(TreeItemHandle node);
    void CategoryMenu(const QPoint& globalPos);
    void SearchResultMenu(const QPoint& globalPos);
    void WatchChildren(QObject* object);
    int ViewState() const;

    CAppData& m_data;
    int m_viewState = 1;

    QPushButton* m_budgetButton;        // 1002
    QPushButton* m_projectListButton;   // 1003
    QPushButton* m_materialListButton;  // 1041
    QPushButton* m_mainMaterialButton;  // 1155
    QPushButton* m_newProjectButton;    // 1015
    QPushButton* m_searchButton;        // 1018
    QPushButton* m_clearButton;         // 1075
    QPushButton* m_newRoomButton;       // 1004
    QPushButton* m_roomButtons[kRoomTypeCount];  // by serial - 1
    QLineEdit* m_searchEdit;            // 1019
    QTreeWidget* m_categoryTree;        // 1016
    QTreeWidget* m_searchTree;          // 1012
    QHash<TreeItemHandle, QTreeWidgetItem*> m_categoryNodes;
    QHash<TreeItemHandle, QTreeWidgetItem*> m_resultNodes;
    TreeItemHandle m_addTradeNode = 0;
};
