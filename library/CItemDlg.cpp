#include "library/CItemDlg.h"

#include "core/WindowMessages.h"

CItemDlg::CItemDlg(QWidget* parent, CAppData& data) : QWidget(parent), m_data(data) {}

CItemDlg::~CItemDlg() = default;

void CItemDlg::LayoutPane(const QRect& clientRect, int viewState) {
    Q_UNUSED(clientRect);
    Q_UNUSED(viewState);
}

void CItemDlg::FillCategoryTree() {}

void CItemDlg::ShowCurrentBudgetName() {}

void CItemDlg::HighlightBudgetButton() {}
void CItemDlg::HighlightProjectListButton() {}
void CItemDlg::HighlightMaterialListButton() {}
void CItemDlg::HighlightMainMaterialButton() {}
void CItemDlg::ClearPageButtons() {}

void CItemDlg::OnBnClickedProjectList() { SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_DETAIL_BILL); }

MsgResult CItemDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    Q_UNUSED(msg);
    Q_UNUSED(wParam);
    Q_UNUSED(lParam);
    return 0;
}
