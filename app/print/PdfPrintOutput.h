#pragma once

// Prints the cover and the body of a bill into two PDF files.

#include <QString>

#include "app/print/PrintOutput.h"

class PdfPrintOutput : public PrintOutput {
public:
    PdfPrintOutput(QString coverPath, QString bodyPath)
        : m_coverPath(std::move(coverPath)), m_bodyPath(std::move(bodyPath)) {}
    // False when the file of `part` cannot be written.
    bool Print(const GridModel& pages, BillPrintPart part) override;

private:
    QString m_coverPath;
    QString m_bodyPath;
};
