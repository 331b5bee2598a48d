#include "bills/CDetailListDlg.h"

#include "core/ProjectHeaderFields.h"
#include "grid/CGrid1.h"
#include "table/DetailBillLayout.h"

CDetailListDlg::CDetailListDlg(QWidget* parent, CAppData& data) : QWidget(parent), m_data(data) {
    m_detailGrid = new CGrid1(this);
    m_auxGrid = new CGrid1(this);
    m_mainGrid = new CGrid1(this);
    LayoutDetailBillGrid(*m_detailGrid);
    ResetProjectHeaderFields(m_headerFields);
}

CDetailListDlg::~CDetailListDlg() = default;

void CDetailListDlg::ShowListPage() { show(); }

void CDetailListDlg::WriteProjectHeaderCells() {}

void CDetailListDlg::RefreshMainTotalsForProfit() {}

void CDetailListDlg::RefreshAuxTotalsForProfit() {}

MsgResult CDetailListDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    Q_UNUSED(msg);
    Q_UNUSED(wParam);
    Q_UNUSED(lParam);
    return 0;
}
