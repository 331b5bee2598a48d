#pragma once

// The program's print output: each page model in the grid's modal print preview over `parent`,
// from which the user prints or which the user closes.

#include <QPointer>
#include <QWidget>

#include "app/print/PrintOutput.h"

class PreviewPrintOutput : public PrintOutput {
public:
    explicit PreviewPrintOutput(QWidget* parent) : m_parent(parent) {}
    bool Print(const GridModel& pages, BillPrintPart part) override;

private:
    QPointer<QWidget> m_parent;
};
