#pragma once

// Where a bill print sends its two page models: the cover and the body. The program shows each in
// the grid's print preview (PreviewPrintOutput); tests write PDF files (PdfPrintOutput) or record
// what they were given. An output receives finished models and never the bill's own grid, so
// whatever it does, the bill on screen stays as it was.

class GridModel;

enum class BillPrintPart { Cover, Body };

class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Prints one page model; false when it could not be printed (a file that cannot be written).
    // Closing a preview without printing is not a failure.
    virtual bool Print(const GridModel& pages, BillPrintPart part) = 0;
};
