/*
 * Reads the grid's current row and column, or -1 without a grid.
 */
#include "grid/CGridActiveCell.h"

#include "grid/CGrid1.h"

int CGridActiveCell::GetRow() const { return m_grid ? m_grid->CurrentRow() : -1; }

int CGridActiveCell::GetCol() const { return m_grid ? m_grid->CurrentCol() : -1; }
