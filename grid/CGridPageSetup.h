#pragma once

// The page setup of a CGrid1, returned by CGrid1::GetPageSetup and read by CGrid1::PrintPreview.
// The numbered option setters are the grid's option switches; GridPrintOption in GridModel.h says
// what each one does.

#include <QPointer>
#include <QString>

#include "grid/GridModel.h"

class CGrid1;

class CGridPageSetup {
public:
    CGridPageSetup() = default;
    explicit CGridPageSetup(CGrid1* grid) : m_grid(grid) {}

    void SetHeaderText(const QString& text);  // "&P" page number, "&N" page count, "&&" "&"
    QString GetHeaderText() const;
    void SetFooterText(const QString& text);
    QString GetFooterText() const;
    void SetHeaderFont(const GridFont& font);
    GridFont GetHeaderFont() const;
    // Rows 0 to `lastRow` are printed, that row included; a negative limit prints every row.
    void SetPrintRowLimit(int lastRow);
    int GetPrintRowLimit() const;

    void SetOption(GridPrintOption id, int value);
    int GetOption(GridPrintOption id) const;

    void SetOption02(int value) { SetOption(GridPrintOption::CentreHorizontally, value); }
    void SetOption03(int value) { SetOption(GridPrintOption::CentreVertically, value); }
    void SetOption05(int value) { SetOption(GridPrintOption::RepeatFixedRows, value); }
    void SetOption08(bool on) { SetOption(GridPrintOption::GridLines, on ? 1 : 0); }
    void SetOption09(bool on) { SetOption(GridPrintOption::CellColours, on ? 1 : 0); }
    void SetOption0A(bool on) { SetOption(GridPrintOption::Images, on ? 1 : 0); }
    void SetOption0B(bool on) { SetOption(GridPrintOption::FixedCols, on ? 1 : 0); }
    void SetOption14(int value) { SetOption(GridPrintOption::Orientation, value); }
    void SetOption1A(bool on = true) { SetOption(GridPrintOption::FitToPageWidth, on ? 1 : 0); }

private:
    GridPageSetup* Edit() const;

    QPointer<CGrid1> m_grid;
};
