#pragma once

// Where the cells of a grid land in a scrolled window. The fixed rows stay at the top and the
// fixed columns at the left; everything else moves by the scroll offsets. The window is split into
// four panes (fixed/fixed, fixed rows, fixed columns, body), each with its own clip and offset.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "grid/GridModel.h"

class GridViewGeometry {
public:
    // One of the four panes: the client rectangle it owns, the offset from grid layout
    // coordinates to client coordinates, and the rows and columns it may show.
    struct Pane {
        QRect clip;
        QPoint offset;
        int firstRow = 0;  // rows [firstRow, endRow) and columns [firstCol, endCol)
        int endRow = 0;
        int firstCol = 0;
        int endCol = 0;
    };

    GridViewGeometry(const GridModel& model, QSize viewport, QPoint scroll);

    int fixedHeight() const { return m_fixedHeight; }
    int fixedWidth() const { return m_fixedWidth; }
    QPoint scroll() const { return m_scroll; }
    QSize viewport() const { return m_viewport; }

    // Largest useful scroll offsets, and the size of one page of the scrolling part.
    int maxScrollX() const;
    int maxScrollY() const;
    int pageWidth() const;
    int pageHeight() const;

    // Client x of a column's left edge and y of a row's top, as the pane holding it shows them.
    int clientX(int col) const;
    int clientY(int row) const;
    // Client rectangle of an area (a merged area spans several cells); empty when all its rows or
    // all its columns are hidden.
    QRect areaRect(const GridArea& area) const;

    // The row (column) drawn at a client y (x), or -1 outside the cells or the window.
    int rowAt(int y) const;
    int colAt(int x) const;

    // The panes in painting order; panes without room have an empty clip.
    std::array<Pane, 4> panes() const;

private:
    const GridModel& m_model;
    QSize m_viewport;
    QPoint m_scroll;
    int m_fixedHeight = 0;  // layout height of the fixed rows, not clipped to the window
    int m_fixedWidth = 0;
};
