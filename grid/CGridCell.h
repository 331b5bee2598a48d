#pragma once

// A handle on one cell of a CGrid1, returned by CGrid1::Cell and CGrid1::CellFromPoint. It holds
// only the grid and the cell's row and column: copy it freely. Calls on a handle whose grid is
// gone or whose cell lies outside the grid do nothing and read as blank.

#include <QPointer>
#include <QString>

#include "grid/GridModel.h"

class CGrid1;

class CGridCell {
public:
    CGridCell() = default;  // refers to no cell (CellFromPoint outside the cells)
    CGridCell(CGrid1* grid, int row, int col);

    bool IsValid() const;  // the grid exists and holds the cell
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }

    // A program's write: raises no CellEdited.
    void SetText(const QString& text);
    QString GetText() const;      // the cell's own text, also inside a merged area
    void SetAlignment(int code);  // see GridAlign
    int GetAlignment() const;
    void SetWrapText(bool wrap);
    bool GetWrapText() const;
    void SetBackColor(quint32 bgr);
    quint32 GetBackColor() const;  // the colour drawn, defaults resolved
    void SetForeColor(quint32 bgr);
    quint32 GetForeColor() const;
    void SetLocked(bool locked);  // true: the user cannot edit the cell
    bool GetLocked() const;
    void SetFontName(const QString& name);
    void SetFontSize(float points);
    void SetFontBold(bool bold);
    GridFont GetFont() const;           // the font drawn, defaults resolved
    void SetImage(const QString& key);  // key of CGrid1::GetImages; empty removes the picture
    QString GetImage() const;

    void SetFocus();  // makes the cell current and scrolls it into view
    void Select();    // the same for a single cell

    // Client pixels of the cell as drawn now; a cell of a merged area reports the whole area.
    int GetLeft() const;
    int GetTop() const;
    int GetWidth() const;
    int GetHeight() const;

private:
    GridCell* Edit() const;
    void KeepWhole() const;  // after a change that may widen the text
    const GridCell& Read() const;

    QPointer<CGrid1> m_grid;
    int m_row = -1;
    int m_col = -1;
};
