#pragma once

// A handle on one column of a CGrid1, returned by CGrid1::Column.

#include <QPointer>

class CGrid1;

class CGridColumn {
public:
    CGridColumn() = default;
    CGridColumn(CGrid1* grid, int col) : m_grid(grid), m_col(col) {}

    void SetWidth(int pixels);  // 0 hides the column
    int GetWidth() const;

private:
    QPointer<CGrid1> m_grid;
    int m_col = -1;
};
