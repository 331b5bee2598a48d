/*
 * Opens the same preview for either part and reports success however it ends.
 */
#include "app/print/PreviewPrintOutput.h"

#include "grid/GridPrinter.h"

bool PreviewPrintOutput::Print(const GridModel& pages, BillPrintPart part) {
    Q_UNUSED(part);
    PrintPreviewGrid(pages, m_parent);
    return true;
}
