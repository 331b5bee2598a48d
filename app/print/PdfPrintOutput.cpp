/*
 * Picks the file path by part and passes the writer's result back.
 */
#include "app/print/PdfPrintOutput.h"

#include "grid/GridPrinter.h"

bool PdfPrintOutput::Print(const GridModel& pages, BillPrintPart part) {
    return PrintGridToPdf(pages, part == BillPrintPart::Cover ? m_coverPath : m_bodyPath);
}
