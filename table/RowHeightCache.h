#pragma once

// Fits grid rows to their texts as CGrid1::AutoFitRow does, remembering the height each text needs
// at each column width and font. Budget rows repeat their names, descriptions, units and rates
// over and over, so most cells are measured once instead of at every added row; text layout is
// by far the dearest part of adding a row.

#include <QHash>
#include <QString>

#include "grid/GridPainter.h"

class CGrid1;

class RowHeightCache {
public:
    void FitRow(CGrid1& grid, int row);
    // FitRow as though no cell of the row were merged, leaving out column `skipCol` (-1: none).
    void FitRowIgnoringMerges(CGrid1& grid, int row, int skipCol);
    // The height FitRowIgnoringMerges sets (0: none); a grid's measure for rows fitted later.
    int HeightIgnoringMerges(const GridModel& model, int row, int skipCol);

private:
    // What a cell's height depends on besides its picture.
    struct Key {
        QString text;
        QString fontName;
        int fontCentiPoints;
        int width;
        bool wrap;
        bool bold;
        bool plainLine;  // any unwrapped line of plain ASCII (text and width left empty)
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.text, key.fontName, key.fontCentiPoints, key.width, key.wrap, key.bold,
                          key.plainLine);
    }

    // Sets the row's height to the tallest of its cells, each measured over the area
    // `areaOf(model, col)` gives it (none: left out).
    template <typename AreaOf>
    int Height(const GridModel& model, int row, AreaOf&& areaOf);
    int CellHeight(const GridModel& model, int row, int col, int width);

    static constexpr qsizetype kMaxEntries = 8192;
    GridPainter m_painter;
    QHash<Key, int> m_heights;
};
