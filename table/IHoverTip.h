#pragma once

// The small pop-up beside the budget table that lists a hovered item's auxiliary materials. The
// table fills its grid (title row, header row, then one material per row from row 2 on), then
// places and shows it.

#include <QRect>

class CGrid1;

class IHoverTip {
public:
    virtual ~IHoverTip() = default;
    virtual CGrid1* Grid() = 0;
    // Places the pop-up at a screen rectangle (its grid filling it) and shows it without taking
    // the focus.
    virtual void ShowAt(const QRect& screenRect) = 0;
    virtual void Hide() = 0;
};
