#pragma once

// The start page: shown in the main client area while no budget is on screen. It lists the system
// templates, the user's own templates and the recent projects, previews the chosen template and
// starts the budget ("下一步"). It also holds the nine project header strings that the project
// file writer reads.

#include <QRect>
#include <QStringList>
#include <QWidget>

#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"
#include "platform/Messages.h"

class CGrid1;

class CAddListDlg : public QWidget, public CMessageTarget {
    Q_OBJECT

public:
    static constexpr int kHeaderFieldCount = kProjectHeaderFieldCount;

    explicit CAddListDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CAddListDlg() override;

    // Places and shows the page for the main window's client rectangle.
    void ShowStartPanel(const QRect& clientRect);

    // Each of the nine header strings becomes its own label ("项目名称", "项目地址", ...).
    void ResetProjectHeaderLabels();
    // The nine values: a field equal to its label gives an empty string; an empty name gives
    // "新工程".
    QStringList GetProjectHeaderValues() const;
    // Writes the header labels into the bill grids handed over by SetBillGrids.
    void ResetBillHeaderLabels();
    void SetBillGrids(CGrid1* detailBill, CGrid1* auxList, CGrid1* mainList);

    // 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积, 项目编号, 编制人, 联系电话, 编制日期
    QString m_headerFields[kHeaderFieldCount];

protected:
    CAppData& m_data;
    CGrid1* m_detailBill = nullptr;
    CGrid1* m_auxList = nullptr;
    CGrid1* m_mainList = nullptr;
};
