#pragma once

// The highest band across a window that none of its visible controls reaches into: the measure of
// an empty stretch a user sees as a gap in the layout.

#include <QList>
#include <QWidget>
#include <algorithm>
#include <utility>

inline int LargestEmptyBand(const QWidget& window) {
    QList<std::pair<int, int>> spans;  // top and bottom (exclusive) of each visible control
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&window)) spans.append({child->y(), child->y() + child->height()});
    }
    std::sort(spans.begin(), spans.end());
    int covered = 0;
    int largest = 0;
    for (const auto& [top, bottom] : spans) {
        largest = std::max(largest, top - covered);
        covered = std::max(covered, bottom);
    }
    return std::max(largest, window.height() - covered);
}
