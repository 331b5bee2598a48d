/*
 * Empties the budget: highlights are restored while the rows still exist, grid rows and m_rows are
 * then dropped together, and the summary is updated last, once sums and counts are zero.
 */
#include "core/GridRewrite.h"
#include "table/BudgetTable.h"

void BudgetTable::ResetBudget() {
    GridRewrite rewrite(m_data);
    RestoreHighlights();
    if (!m_rows.empty()) {
        BudgetGridMirror mirror = Mirror();
        GridWriteBatch batch(mirror);
        mirror.RemoveRows(kFirstRow, RowCount());
        m_rows.clear();
    }
    m_data.m_projectSums = RowMoney();
    m_data.m_buildingArea = 0;
    m_bedroomCount = 0;
    m_livingRoomCount = 0;
    m_bathroomCount = 0;
    m_kitchenCount = 0;
    m_balconyCount = 0;
    m_selectedGridRow = 0;
    SetHardwareBox(false);
    UpdateSummary();
}
