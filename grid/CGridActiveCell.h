#pragma once

// The current cell of a CGrid1, returned by CGrid1::GetActiveCell. Reads the grid's state at
// each call, so a kept handle follows the current cell.

#include <QPointer>

class CGrid1;

class CGridActiveCell {
public:
    CGridActiveCell() = default;
    explicit CGridActiveCell(CGrid1* grid) : m_grid(grid) {}

    int GetRow() const;  // -1 without a current cell
    int GetCol() const;

private:
    QPointer<CGrid1> m_grid;
};
