/*
 * Fills the pop-up's fixed block of material lines, overwriting whatever the last hovered item
 * left there.
 */
#include "table/IHoverTip.h"

#include <algorithm>

#include "grid/CGrid1.h"
#include "platform/Numbers.h"

QString MaterialPriceText(const MaterialLine& material) {
    return FormatShown(material.price, 1) + u'/' + material.unit;
}

int FillHoverTipLines(CGrid1& grid, const QList<MaterialLine>& materials) {
    const int lines = std::min<int>(static_cast<int>(materials.size()), kHoverTipMaxLines);
    // The earlier redraw state is restored at the end, so a caller that had switched it off keeps
    // it off.
    const bool redraw = grid.GetAutoRedraw();
    grid.SetAutoRedraw(false);
    // Visits unused lines too: with 3 materials, rows 2 to 4 are filled and rows 5 to 11 emptied.
    for (int i = 0; i < kHoverTipMaxLines && kHoverTipFirstLine + i < grid.GetRows(); ++i) {
        const int row = kHoverTipFirstLine + i;
        const MaterialLine* m = i < lines ? &materials[i] : nullptr;
        grid.Cell(row, 1).SetText(m ? m->name : QString());
        grid.Cell(row, 2).SetText(m ? m->brand : QString());
        grid.Cell(row, 3).SetText(m ? m->model : QString());
        grid.Cell(row, 4).SetText(m ? MaterialPriceText(*m) : QString());
    }
    grid.SetAutoRedraw(redraw);
    return lines;
}
