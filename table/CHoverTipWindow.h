#pragma once

// A plain pop-up with a grid that serves as the table's hover tip where the program's own
// material-details pop-up is not connected (the table page on its own, its tests and demos).

#include <QWidget>

#include "table/IHoverTip.h"

class CHoverTipWindow : public QWidget, public IHoverTip {
public:
    explicit CHoverTipWindow(QWidget* parent = nullptr);

    CGrid1* Grid() override { return m_grid; }
    void ShowAt(const QRect& screenRect) override;
    void Hide() override { hide(); }

private:
    CGrid1* m_grid;
};
