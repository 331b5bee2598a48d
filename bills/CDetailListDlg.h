#pragma once

// The bill-list page: fills the right part of the main window in the list view and shows one of
// three bills, each in a grid of its own: the detailed bill (view 0), the auxiliary-material list
// (view 1) and the main-material list (view 2). The budget table mirrors its rows into the
// detailed bill; the two material lists are built from the budget when their view is shown.
//
// What the page needs from the main window comes through the members at the end, each with a
// default that lets the page stand alone.

#include <QSize>
#include <QWidget>
#include <functional>

#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"
#include "platform/Messages.h"
#include "table/IMaterialListPricing.h"

class BudgetTable;
class CGrid1;

class CDetailListDlg : public QWidget, public CMessageTarget, public IMaterialListPricing {
    Q_OBJECT

public:
    explicit CDetailListDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CDetailListDlg() override;

    // Shows the view of m_viewMode: geometry, order, locks and the current cell.
    void ShowListPage();
    // Writes m_headerFields into the header cells of the detailed bill and the auxiliary list.
    void WriteProjectHeaderCells();

    void RefreshMainTotalsForProfit() override;
    void RefreshAuxTotalsForProfit() override;

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    CGrid1* m_detailGrid = nullptr;  // 1016, the detailed bill
    CGrid1* m_auxGrid = nullptr;     // 1017, the auxiliary-material list
    CGrid1* m_mainGrid = nullptr;    // 1111, the main-material list
    int m_viewMode = 0;              // 0 detailed bill, 1 auxiliary list, 2 main list
    bool m_showProfitColumns = false;
    // 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积, 项目编号, 编制人, 联系电话, 编制日期
    QString m_headerFields[kProjectHeaderFieldCount];

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;           // receives WM_RETURN_TO_TABLE
    std::function<QSize()> m_mainClientSize;          // unset: the parent's size
    std::function<void(int viewMode)> m_highlightListButton;  // the item pane marks the view's button
    BudgetTable* m_table = nullptr;                   // the budget: its rows and their count

protected:
    CAppData& m_data;
};
