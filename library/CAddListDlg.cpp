#include "library/CAddListDlg.h"

#include "grid/CGrid1.h"
#include "table/BillHeaderCells.h"

CAddListDlg::CAddListDlg(QWidget* parent, CAppData& data) : QWidget(parent), m_data(data) {
    ResetProjectHeaderLabels();
}

CAddListDlg::~CAddListDlg() = default;

void CAddListDlg::ShowStartPanel(const QRect& clientRect) {
    Q_UNUSED(clientRect);
    show();
}

void CAddListDlg::ResetProjectHeaderLabels() { ResetProjectHeaderFields(m_headerFields); }

QStringList CAddListDlg::GetProjectHeaderValues() const { return ProjectHeaderValues(m_headerFields); }

void CAddListDlg::SetBillGrids(CGrid1* detailBill, CGrid1* auxList, CGrid1* mainList) {
    m_detailBill = detailBill;
    m_auxList = auxList;
    m_mainList = mainList;
}

void CAddListDlg::ResetBillHeaderLabels() {
    const std::pair<CGrid1*, BillKind> bills[] = {
        {m_detailBill, BillKind::DetailBill}, {m_auxList, BillKind::AuxList}, {m_mainList, BillKind::MainList}};
    for (const auto& [grid, kind] : bills) {
        if (grid) WriteBillHeaderLabels(*grid, kind);
    }
}
