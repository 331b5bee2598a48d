#pragma once

// The small pop-up beside the budget table that lists a hovered item's auxiliary materials. The
// table fills its grid (title row, header row, then one material per row from row 2 on), then
// places and shows it.

#include <QList>
#include <QRect>
#include <QString>

#include "core/Records.h"

class CGrid1;

constexpr int kHoverTipFirstLine = 2;  // rows 0 and 1: title and column captions
constexpr int kHoverTipMaxLines = 10;

// The price column of a material line: the price with one decimal, "/", the unit.
QString MaterialPriceText(const MaterialLine& material);

// Writes at most ten material lines from row 2 on (name, brand, model, price) and empties the
// rows below them; returns how many lines hold a material.
int FillHoverTipLines(CGrid1& grid, const QList<MaterialLine>& materials);

class IHoverTip {
public:
    virtual ~IHoverTip() = default;
    virtual CGrid1* Grid() = 0;
    // Places the pop-up at a screen rectangle (its grid filling it) and shows it without taking
    // the focus.
    virtual void ShowAt(const QRect& screenRect) = 0;
    virtual void Hide() = 0;
};
