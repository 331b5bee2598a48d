#pragma once

// The template chooser: a modal dialog listing the system templates and the recent projects; a
// click loads the template or the project's template, "下一步" starts the budget.

#include <QDialog>

#include "core/CAppData.h"

class CChooseTempDlg : public QDialog {
    Q_OBJECT

public:
    explicit CChooseTempDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CChooseTempDlg() override;

    int DoModal() { return exec(); }

protected:
    CAppData& m_data;
};
