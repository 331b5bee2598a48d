/*
 * Lets printing reach the page's grids by bill kind.
 */
#pragma once

// IBillListGrids over the bill-list page.

#include "app/print/IBillListGrids.h"

class CDetailListDlg;

class BillListPageGrids : public IBillListGrids {
public:
    explicit BillListPageGrids(CDetailListDlg& page) : m_page(page) {}
    CGrid1& Grid(BillKind kind) override;
    bool IsShown(BillKind kind) const override;

private:
    CGrid1* GridOf(BillKind kind) const;

    // Held by reference, not owned: the page must outlive this object.
    CDetailListDlg& m_page;
};
