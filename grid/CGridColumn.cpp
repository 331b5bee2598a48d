/*
 * Passes one column's width to and from the grid; 0 without one.
 */
#include "grid/CGridColumn.h"

#include "grid/CGrid1.h"

void CGridColumn::SetWidth(int pixels) {
    if (m_grid) m_grid->SetColWidth(m_col, pixels);
}

int CGridColumn::GetWidth() const { return m_grid ? m_grid->GetColWidth(m_col) : 0; }
