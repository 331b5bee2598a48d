#pragma once

// A handle on a rectangle of cells of a CGrid1 (both corners inclusive, given in any order),
// returned by CGrid1::Range. Setters apply to every cell of the rectangle that exists.

#include <QPointer>
#include <QString>
#include <functional>

#include "grid/GridModel.h"

class CGrid1;

class CGridRange {
public:
    CGridRange() = default;
    CGridRange(CGrid1* grid, int row1, int col1, int row2, int col2);

    GridArea Area() const { return m_area; }

    void SetLocked(bool locked);
    void SetBackColor(quint32 bgr);
    void SetForeColor(quint32 bgr);
    void SetAlignment(int code);
    void SetWrapText(bool wrap);
    void SetFontName(const QString& name);
    void SetFontSize(float points);
    void SetFontBold(bool bold);
    // Draws the rectangle as one cell showing its top-left cell; see GridModel::merge.
    void Merge();
    // Empties the text and picture of every cell; looks, locks and merges stay.
    void Clear();

private:
    void ForEachCell(const std::function<void(GridCell&)>& change);

    QPointer<CGrid1> m_grid;
    GridArea m_area;
};
