#pragma once

// What a user can read in the item grid (category, name, unit, loss, description and prices):
// each row holds every wrapped line of its texts, and the grid shows every row without scrolling.

#include <QFontMetrics>
#include <QStringList>

#include "grid/CGrid1.h"
#include "grid/CGridCell.h"

// The cells of rows 1 to 5 whose wrapped text is taller than its row (empty: none), and whether
// the rows reach below the grid's view.
inline QStringList ItemGridCutTexts(CGrid1& grid) {
    QStringList cut;
    const QFontMetrics metrics(grid.font());
    int rowsHeight = 0;
    for (int row = 1; row <= 5; ++row) {
        rowsHeight += grid.GetRowHeight(row);
        for (int col : {1, 2}) {
            const QString text = grid.Cell(row, col).GetText();
            // A few pixels of padding on either side of the text.
            const QRect room(0, 0, grid.GetColWidth(col) - 8, 1 << 20);
            const int needed = metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, text).height();
            if (needed > grid.GetRowHeight(row))
                cut.append(QStringLiteral("(%1, %2) %3 > %4")
                               .arg(row)
                               .arg(col)
                               .arg(needed)
                               .arg(grid.GetRowHeight(row)));
        }
    }
    if (rowsHeight > grid.viewport()->height())
        cut.append(
            QStringLiteral("rows %1 high in a view of %2").arg(rowsHeight).arg(grid.viewport()->height()));
    return cut;
}

// A description of three sentences: several lines in its 136-pixel column.
inline QString LongDescription() {
    return QStringLiteral(
        "人工拆除砖墙，渣土装袋堆放至指定地点；不含垃圾外运。拆除前关闭水电，"
        "做好成品保护。墙体拆除后清理基层，修补破损的地面和相邻墙面。");
}
