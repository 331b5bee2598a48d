#pragma once

// Draws a grid model: the visible cells of a scrolled window, or single cells into any rectangle
// (a printed page as well as the screen). Keeps the fonts it has made, so it is meant to live as
// long as the widget (or print job) that uses it.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

#include "grid/GridModel.h"
#include "grid/GridViewGeometry.h"

class QPainter;

class GridPainter {
public:
    GridPainter();

    // Paints every pane of the window that meets `dirty`; `current` is framed and `selection`
    // shaded (but for the current cell) when not empty.
    void paint(QPainter& p, const GridModel& model, const GridViewGeometry& geometry, const QRect& dirty,
               const GridArea& current, const GridArea& selection = GridArea{}) const;
    // Paints one cell (or merged area, given as `area`) into `rect`: background, image, text and
    // the grid lines on its right and bottom edges.
    void paintCell(QPainter& p, const GridModel& model, const GridArea& area, const QRect& rect) const;

    // The screen font of a grid font; sizes in points are drawn at 96 pixels per inch.
    QFont font(const GridFont& gridFont) const;
    // A key that tells grid fonts apart, for caches of what is made from them.
    static QString fontKey(const GridFont& gridFont);
    // Height a cell needs to show its text (wrapped when the cell wraps) within `width` pixels.
    int textHeight(const GridModel& model, int row, int col, int width) const;
    // Width a cell needs to show its one-line number whole in the smallest font it may shrink to;
    // 0 for cells whose text wraps, is no number or spans a merged area (wider than its column).
    // A text that surely fits `room` pixels is not laid out: its answer is then only its padding.
    int minimumWidth(const GridModel& model, int row, int col, int room) const;
    // Whether the cell's text surely fits `room` pixels in the sense of minimumWidth whatever
    // merges it ends up in, told from the advances of its characters alone; false where only
    // minimumWidth can tell (a number too long for that, in another script's digits, or beside
    // a picture, which this never draws).
    bool surelyFitsWhole(const GridModel& model, int row, int col, int room) const;

    // `font` for one line of `text` in `room` pixels: the font itself when the text fits, else the
    // same font in the largest smaller size that fits, never below kMinFontPixels. Numbers are
    // never cut at the edge of a narrow column, they get smaller first.
    static QFont fittedFont(const QFont& font, const QString& text, double room);

    static QColor color(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
    static Qt::Alignment qtAlignment(int effectiveCode);

    static constexpr int kMinFontPixels = 9;  // 7 points
    static constexpr int kPaddingX = 3;
    static constexpr int kPaddingY = 2;
    // The characters a number text is made of (besides digits of other scripts).
    static constexpr QStringView kNumberChars = u"0123456789.,-+% ¥￥";

private:
    void paintPane(QPainter& p, const GridModel& model, const GridViewGeometry::Pane& pane) const;
    void paintMarks(QPainter& p, const GridModel& model, const GridViewGeometry::Pane& pane,
                    const GridArea& current, const GridArea& selection) const;
    void paintImage(QPainter& p, const QImage& image, QRect& inner, Qt::Alignment align, bool hasText) const;

    // What is made from one grid font: the screen font and, once asked for, the metrics of its
    // smallest size. A grid uses a handful of fonts, so a short list beats building a key per cell.
    struct MadeFont {
        GridFont key;
        QFont font;
        std::optional<QFontMetricsF> smallest;
        std::array<double, kNumberChars.size()> numberAdvances{};  // in the smallest size
        double widestLatin1NumberAdvance = 0;                      // of those up to U+00FF
    };
    MadeFont& made(const GridFont& gridFont) const;
    // made() with its smallest size measured.
    const MadeFont& madeSmallest(const GridFont& gridFont) const;

    mutable std::vector<MadeFont> m_fonts;
};
