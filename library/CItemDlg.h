#pragma once

// The item library pane: the 210-pixel column at the left of the main window with the budget's
// name, the four page buttons, the room buttons, the search box and the tree of trades and items
// of the loaded library. Double-clicking an item adds it to the budget table page through
// WM_TABLE_COMMAND; the page buttons ask the main window for a view through WM_SHOW_BUDGET_TABLE
// and WM_SHOW_LIST_PAGE.

#include <QRect>
#include <QWidget>

#include "core/CAppData.h"
#include "platform/Messages.h"

class CItemDlg : public QWidget, public CMessageTarget {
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

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;  // receives the view messages of the page buttons
    CMessageTarget* m_tablePage = nullptr;   // receives WM_TABLE_COMMAND

protected:
    CAppData& m_data;
};
