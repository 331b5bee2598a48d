#include "grid/GridPainter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The grid's default family is a Windows font; where it is missing the CJK fonts of the system
// stand in, so that Chinese text keeps its usual look and metrics.
void InstallFontFallbacks() {
    static const bool installed = [] {
        const QString family = QStringLiteral("微软雅黑");
        if (!QFontDatabase::hasFamily(family)) {
            QFont::insertSubstitutions(
                family, {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                         QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")});
        }
        return true;
    }();
    (void)installed;
}

int TextFlags(const GridModel& model, int row, int col) {
    const int flags = GridPainter::qtAlignment(model.effectiveAlignment(row, col));
    return model.cell(row, col).wrapText ? (flags | Qt::TextWordWrap) : (flags | Qt::TextSingleLine);
}

const QColor kCurrentFrame(33, 115, 70);
const QColor kSelectionShade(33, 115, 70, 40);

}  // namespace

GridPainter::GridPainter() { InstallFontFallbacks(); }

Qt::Alignment GridPainter::qtAlignment(int code) {
    Qt::Alignment out;
    switch (code & GridAlign::kHorizontalMask) {
        case GridAlign::kCentre:
            out = Qt::AlignHCenter;
            break;
        case GridAlign::kRight:
            out = Qt::AlignRight;
            break;
        default:
            out = Qt::AlignLeft;
            break;
    }
    switch (code & GridAlign::kVerticalMask) {
        case GridAlign::kTop:
            return out | Qt::AlignTop;
        case GridAlign::kBottom:
            return out | Qt::AlignBottom;
        default:
            return out | Qt::AlignVCenter;
    }
}

QString GridPainter::fontKey(const GridFont& f) {
    return f.name + QLatin1Char('|') + QString::number(f.size) +
           (f.bold ? QLatin1String("|b") : QLatin1String(""));
}

GridPainter::MadeFont& GridPainter::made(const GridFont& gridFont) const {
    for (MadeFont& m : m_fonts) {
        if (m.key == gridFont) return m;
    }
    QFont f(gridFont.name);
    f.setPixelSize(std::max(1, qRound(gridFont.size * 96.0 / 72.0)));
    f.setBold(gridFont.bold);
    return m_fonts.emplace_back(MadeFont{gridFont, f, std::nullopt});
}

QFont GridPainter::font(const GridFont& gridFont) const { return made(gridFont).font; }

int GridPainter::textHeight(const GridModel& model, int row, int col, int width) const {
    const GridCell& cell = model.cell(row, col);
    const QFontMetrics fm(font(model.effectiveFont(row, col)));
    int height = fm.height();
    const QImage* image = cell.imageKey().isEmpty() ? nullptr : model.image(cell.imageKey());
    if (!cell.text.isEmpty()) {
        // The same room paintCell gives the text: the padding, the grid line and a picture before it.
        int room = width - 2 * kPaddingX - 1;
        if (image) room -= image->width() + kPaddingX;
        const QRect avail(0, 0, std::max(1, room), 1 << 20);
        height = std::max(height, fm.boundingRect(avail, TextFlags(model, row, col), cell.text).height());
    }
    if (image) height = std::max(height, image->height());
    return height + 2 * kPaddingY + 1;
}

namespace {

// Whether one line of `text` fits `room` pixels in `font`. Most texts are short enough for the
// widest glyph of the font to settle it without laying them out.
bool FitsOneLine(const QFont& font, const QString& text, double room) {
    const QFontMetricsF fm(font);
    if (text.size() * fm.maxWidth() <= room) return true;
    return fm.horizontalAdvance(text) <= room;
}

// The place of a character in GridPainter::kNumberChars; -1 when it is not there.
int NumberCharIndex(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    switch (u) {
        case u'.':
            return 10;
        case u',':
            return 11;
        case u'-':
            return 12;
        case u'+':
            return 13;
        case u'%':
            return 14;
        case u' ':
            return 15;
        case u'¥':
            return 16;
        case u'￥':
            return 17;
        default:
            return -1;
    }
}

// What the characters of a text say about it as a number: amounts, quantities and rates are digits
// with signs, separators, "%" and the currency sign. Only these widen a column; words are the
// page's to wrap or shorten. `bound` is at most the text's width from the advances of its
// characters (in the order of kNumberChars), with a margin for kerning; -1 when a digit of
// another script is among them, so that only laying the text out can tell.
struct NumberScan {
    bool isNumber = false;
    double bound = -1;
};

NumberScan ScanNumber(const std::array<double, GridPainter::kNumberChars.size()>& advances,
                      const QString& text) {
    bool digit = false;
    bool otherScript = false;
    double sum = 1;
    for (const QChar ch : text) {
        const int at = NumberCharIndex(ch);
        if (at < 0) {
            if (!ch.isDigit()) return {};
            digit = otherScript = true;
            continue;
        }
        if (at < 10) digit = true;
        sum += advances[static_cast<size_t>(at)] + 0.25;
    }
    return {digit, otherScript ? -1 : sum};
}

}  // namespace

QFont GridPainter::fittedFont(const QFont& font, const QString& text, double room) {
    if (FitsOneLine(font, text, room)) return font;
    QFont smaller = font;
    for (int px = font.pixelSize() - 1; px > kMinFontPixels; --px) {
        smaller.setPixelSize(px);
        if (FitsOneLine(smaller, text, room)) return smaller;
    }
    smaller.setPixelSize(std::min(std::max(font.pixelSize(), 1), kMinFontPixels));
    return smaller;
}

const GridPainter::MadeFont& GridPainter::madeSmallest(const GridFont& gridFont) const {
    MadeFont& m = made(gridFont);
    if (!m.smallest) {
        QFont smallest = m.font;
        smallest.setPixelSize(std::min(smallest.pixelSize(), kMinFontPixels));
        m.smallest.emplace(smallest);
        for (size_t i = 0; i < kNumberChars.size(); ++i)
            m.numberAdvances[i] = m.smallest->horizontalAdvance(kNumberChars[static_cast<qsizetype>(i)]);
        for (size_t i = 0; i < kNumberChars.size(); ++i) {
            if (kNumberChars[static_cast<qsizetype>(i)].unicode() <= 0xFF)
                m.widestLatin1NumberAdvance = std::max(m.widestLatin1NumberAdvance, m.numberAdvances[i]);
        }
    }
    return m;
}

int GridPainter::minimumWidth(const GridModel& model, int row, int col, int room) const {
    const GridCell& cell = model.cell(row, col);
    if (cell.text.isEmpty() || cell.wrapText) return 0;
    // The widest glyph of a CJK font is far wider than a digit, so the advances of the number
    // characters settle most texts without laying them out.
    const MadeFont& m = madeSmallest(model.effectiveFont(row, col));
    const NumberScan scan = ScanNumber(m.numberAdvances, cell.text);
    if (!scan.isNumber || model.mergedAreaAt(row, col)) return 0;
    // The room paintCell gives the text: the padding, the grid line and a picture before it.
    int width = 2 * kPaddingX + 1;
    if (!cell.imageKey().isEmpty()) {
        if (const QImage* image = model.image(cell.imageKey())) width += image->width() + kPaddingX;
    }
    if (scan.bound >= 0 && scan.bound + width <= room) return width;
    return width + static_cast<int>(std::ceil(m.smallest->horizontalAdvance(cell.text)));
}

bool GridPainter::surelyFitsWhole(const GridModel& model, int row, int col, int room) const {
    const GridCell& cell = model.cell(row, col);
    if (cell.text.isEmpty() || cell.wrapText) return true;
    const MadeFont& m = madeSmallest(model.effectiveFont(row, col));
    const int padding = 2 * kPaddingX + 1;
    // Latin-1 holds no digits but 0-9: a number in it is no wider than its length in the widest
    // number character (a hair of margin for the sums' rounding). Most texts end here.
    const bool latin1 =
        std::all_of(cell.text.begin(), cell.text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    const double longest = 1 + double(cell.text.size()) * (m.widestLatin1NumberAdvance + 0.25) + 0.01;
    if (latin1 && cell.imageKey().isEmpty() && longest + padding <= room) return true;
    const NumberScan scan = ScanNumber(m.numberAdvances, cell.text);
    if (!scan.isNumber) return true;
    return cell.imageKey().isEmpty() && scan.bound >= 0 && scan.bound + padding <= room;
}

void GridPainter::paint(QPainter& p, const GridModel& model, const GridViewGeometry& geometry,
                        const QRect& dirty, const GridArea& current, const GridArea& selection) const {
    for (const GridViewGeometry::Pane& pane : geometry.panes()) {
        const QRect clip = pane.clip.intersected(dirty);
        if (clip.isEmpty()) continue;
        p.setClipRect(clip);
        paintPane(p, model, pane);
        paintMarks(p, model, pane, current, selection);
    }
    p.setClipping(false);
}

namespace {

// The part of `area` a pane shows, in client pixels; empty when the pane holds none of it.
QRect PaneRect(const GridModel& model, const GridViewGeometry::Pane& pane, const GridArea& area) {
    if (area.isEmpty() || area.row1 >= pane.endRow || area.row2 < pane.firstRow || area.col1 >= pane.endCol ||
        area.col2 < pane.firstCol) {
        return {};
    }
    const QRect r(model.colLeft(area.col1), model.rowTop(area.row1),
                  model.colLeft(area.col2 + 1) - model.colLeft(area.col1),
                  model.rowTop(area.row2 + 1) - model.rowTop(area.row1));
    return r.isEmpty() ? QRect() : r.translated(pane.offset);
}

}  // namespace

// The selection's shade and the current cell's frame, within the pane's clip so that cells
// scrolled under the fixed rows or columns leave no marks on them.
void GridPainter::paintMarks(QPainter& p, const GridModel& model, const GridViewGeometry::Pane& pane,
                             const GridArea& current, const GridArea& selection) const {
    const QRect cur = PaneRect(model, pane, current);
    const QRect sel = selection == current ? QRect() : PaneRect(model, pane, selection);
    if (!sel.isEmpty()) {
        // The current cell keeps its own background inside the selection.
        for (const QRect& r : QRegion(sel).subtracted(QRegion(cur))) p.fillRect(r, kSelectionShade);
    }
    if (!cur.isEmpty()) {
        p.setPen(QPen(kCurrentFrame, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cur.adjusted(0, 0, -1, -1));
    }
}

void GridPainter::paintPane(QPainter& p, const GridModel& model, const GridViewGeometry::Pane& pane) const {
    // Merged areas met more than once in the pane are drawn at their first cell only.
    std::vector<GridArea> drawn;
    for (int r = pane.firstRow; r < pane.endRow; ++r) {
        if (model.rowHeight(r) == 0) continue;
        for (int c = pane.firstCol; c < pane.endCol; ++c) {
            if (model.colWidth(c) == 0) continue;
            GridArea area{r, c, r, c};
            if (auto merged = model.mergedAreaAt(r, c)) {
                if (std::find(drawn.begin(), drawn.end(), *merged) != drawn.end()) continue;
                drawn.push_back(*merged);
                area = *merged;
            }
            const QRect rect(model.colLeft(area.col1) + pane.offset.x(),
                             model.rowTop(area.row1) + pane.offset.y(),
                             model.colLeft(area.col2 + 1) - model.colLeft(area.col1),
                             model.rowTop(area.row2 + 1) - model.rowTop(area.row1));
            paintCell(p, model, area, rect);
        }
    }
}

void GridPainter::paintCell(QPainter& p, const GridModel& model, const GridArea& area,
                            const QRect& rect) const {
    const int row = area.row1;
    const int col = area.col1;
    const GridCell& cell = model.cell(row, col);
    p.fillRect(rect, color(model.effectiveBackColor(row, col)));

    QRect inner = rect.adjusted(kPaddingX, kPaddingY, -kPaddingX - 1, -kPaddingY - 1);
    const Qt::Alignment align = qtAlignment(model.effectiveAlignment(row, col));
    if (!cell.imageKey().isEmpty()) {
        if (const QImage* image = model.image(cell.imageKey()))
            paintImage(p, *image, inner, align, !cell.text.isEmpty());
    }
    if (!cell.text.isEmpty() && inner.width() > 0 && inner.height() > 0) {
        const QFont cellFont = font(model.effectiveFont(row, col));
        p.setFont(cell.wrapText ? cellFont : fittedFont(cellFont, cell.text, inner.width()));
        p.setPen(color(model.effectiveForeColor(row, col)));
        // Text must not run into the neighbours: clip to the cell, within the pane's own clip.
        p.save();
        p.setClipRect(rect.adjusted(0, 0, -1, -1), Qt::IntersectClip);
        p.drawText(inner, TextFlags(model, row, col), cell.text);
        p.restore();
    }

    p.setPen(color(model.gridLineColor()));
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void GridPainter::paintImage(QPainter& p, const QImage& image, QRect& inner, Qt::Alignment align,
                             bool hasText) const {
    if (image.isNull() || inner.width() <= 0 || inner.height() <= 0) return;
    // Pictures shrink to fit the cell, keeping their proportions, and never grow.
    QSize size = image.size();
    if (size.width() > inner.width() || size.height() > inner.height()) {
        size.scale(inner.size(), Qt::KeepAspectRatio);
    }
    int x = inner.left();
    if (!hasText) {
        if (align & Qt::AlignHCenter) x = inner.left() + (inner.width() - size.width()) / 2;
        if (align & Qt::AlignRight) x = inner.right() + 1 - size.width();
    }
    int y = inner.top() + (inner.height() - size.height()) / 2;
    if (align & Qt::AlignTop) y = inner.top();
    if (align & Qt::AlignBottom) y = inner.bottom() + 1 - size.height();
    p.drawImage(QRect(QPoint(x, y), size), image);
    // Text placed beside a picture starts after it.
    if (hasText) inner.setLeft(x + size.width() + GridPainter::kPaddingX);
}
