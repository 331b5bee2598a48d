/*
 * Finds the page's grid for a bill kind through one lookup that serves both printing and the
 * visibility test.
 */
#include "app/print/BillListPageGrids.h"

#include "bills/CDetailListDlg.h"
#include "grid/CGrid1.h"

CGrid1* BillListPageGrids::GridOf(BillKind kind) const {
    switch (kind) {
        case BillKind::AuxList:
            return m_page.m_auxGrid;
        case BillKind::MainList:
            return m_page.m_mainGrid;
        case BillKind::DetailBill:
            break;
    }
    // DetailBill breaks out to here, so every path returns a grid.
    return m_page.m_detailGrid;
}

CGrid1& BillListPageGrids::Grid(BillKind kind) { return *GridOf(kind); }

bool BillListPageGrids::IsShown(BillKind kind) const { return GridOf(kind)->isVisibleTo(&m_page); }
