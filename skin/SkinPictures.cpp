/*
 * Turns a picture name into an icon drawn with QPainter. A constant table ties each name to a
 * shape, a colour, a caption and an edge length; FindSkinPicture looks the name up, and
 * SkinPictureIcon picks the painter for the shape and renders it at two pixel ratios. The shape
 * painters share one 16 x 16 coordinate box, so the same strokes serve every icon size. Nothing is
 * cached: each SkinPictureIcon call draws again, so a caller that needs an icon often should keep
 * it.
 */
#include "skin/SkinPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace {

// The colours are 0xAARRGGBB. The leading ff makes them opaque, and RenderPicture reads them with
// QColor::fromRgba, which keeps that alpha byte.
constexpr QRgb kAccent = 0xff2d6cb5;
constexpr QRgb kSuccess = 0xff2f9e6b;
constexpr QRgb kDanger = 0xffc94a43;
constexpr QRgb kAmber = 0xffe3a33a;
constexpr QRgb kSlate = 0xff5b6878;

// The search runs from the top and stops at the first match, so a repeated name would hide the
// later entry. Names are compared as Latin-1 and must stay ASCII, while captions are UTF-8.
// Entries with PictureShape::None carry size 0, because only their caption is used.
const std::array kPictures{
    SkinPicture{"TipsDlgTitle", PictureShape::Info, kAccent, "提示", 18},
    SkinPicture{"btn_Temp_Success", PictureShape::Success, kSuccess, "", 48},
    SkinPicture{"btn_Temp_Fail.button", PictureShape::Failure, kDanger, "", 48},
    SkinPicture{"btn_Temp_Ing.button", PictureShape::Busy, kAccent, "", 48},
    SkinPicture{"BTN_AreaS.button", PictureShape::None, kSlate, "面积", 0},
    SkinPicture{"BTN_TotalLenS.button", PictureShape::None, kSlate, "周长", 0},
    SkinPicture{"btn_length.button", PictureShape::None, kSlate, "长度", 0},
    SkinPicture{"btn_width.button", PictureShape::None, kSlate, "宽度", 0},
    SkinPicture{"tree2.alltask", PictureShape::Folder, kAmber, "", 16},
    SkinPicture{"tree2.additem", PictureShape::Plus, kSuccess, "", 16},
    SkinPicture{"tree2.downloaded", PictureShape::Document, kSlate, "", 16},
    SkinPicture{"tree2.expand", PictureShape::Chevron, kSlate, "", 16},
    SkinPicture{"tree2.room_default_check_left", PictureShape::Check, kAccent, "", 16},
    SkinPicture{"AddItemSearch", PictureShape::Magnifier, kSlate, "", 14},
    SkinPicture{"AddItemClear", PictureShape::Cross, kSlate, "", 12},
};

// Each shape is drawn in a 16 x 16 box; the painter is scaled to the icon's size.
void DrawDisc(QPainter& p, const QColor& color) {
    // Without a pen the disc ends exactly at its rectangle, 0.5 to 15.5, which leaves half a unit
    // on each side for the smoothed edge. The brush stays set on the painter after the call.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
}

// Round caps reach half the pen width past each end point, so strokes must stop that far short of
// the edge they should not touch.
QPen WhiteStroke(qreal width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void DrawInfo(QPainter& p, const QColor& color) {
    DrawDisc(p, color);
    p.setPen(WhiteStroke(1.8));
    p.drawLine(QPointF(8, 7.2), QPointF(8, 11.8));
    p.setPen(WhiteStroke(2.2));
    // A point has no length; the round cap turns it into a dot 2.2 units across, slightly wider
    // than the 1.8 stem below it.
    p.drawPoint(QPointF(8, 4.5));
}

void DrawSuccess(QPainter& p, const QColor& color) {
    DrawDisc(p, color);
    p.setPen(WhiteStroke(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4.6, 8.3), QPointF(7, 10.6), QPointF(11.5, 5.6)}));
}

void DrawFailure(QPainter& p, const QColor& color) {
    DrawDisc(p, color);
    p.setPen(WhiteStroke(1.6));
    p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
}

void DrawBusy(QPainter& p, const QColor& color) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color.lighter(170), 2));
    // The pale full ring goes first, so that it shows only where the darker arc leaves it
    // uncovered.
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 90 degrees, the top, and the negative span runs 270 degrees clockwise to nine
    // o'clock, leaving the upper left quarter pale.
    p.drawArc(QRectF(2, 2, 12, 12), 90 * 16, -270 * 16);
    p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 5.2));
    p.drawLine(QPointF(8, 8), QPointF(10, 9.3));
}

void DrawFolder(QPainter& p, const QColor& color) {
    p.setPen(QPen(color.darker(125), 0.8));
    p.setBrush(color.lighter(115));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(1.5, 3, 6, 3), 1, 1);
    // The tab spans y 3 to 6 and the body starts at 4.5, so the body must be painted second to
    // cover the tab's lower half.
    p.drawPath(tab);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
}

void DrawPlus(QPainter& p, const QColor& color) {
    DrawDisc(p, color);
    p.setPen(WhiteStroke(1.7));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
}

void DrawDocument(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    // The polygon closes itself from the last point to the first. The step from (9.5, 1.5) to
    // (12.5, 4.5) cuts off the top right corner of the page.
    p.drawPolygon(QPolygonF(
        {QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5), QPointF(3.5, 14.5)}));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(5.5, 10.5), QPointF(10.5, 10.5));
}

void DrawChevron(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(10, 8), QPointF(6, 12)}));
}

void DrawCheck(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(WhiteStroke(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4.6, 8.2), QPointF(7, 10.5), QPointF(11.4, 5.7)}));
}

void DrawMagnifier(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The lens has its centre at 6.25 and radius 4.25, so its rim crosses the diagonal near 9.26.
    // The handle starts at 9.6, still inside the 1.8 wide rim stroke, and the two join without a
    // gap.
    p.drawLine(QPointF(9.6, 9.6), QPointF(14, 14));
}

void DrawCross(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

using ShapePainter = void (*)(QPainter&, const QColor&);

// Gives nullptr for PictureShape::None, so the result must be tested before it is called. The
// switch has no default, which lets a compiler warn when a new shape is not handled here.
ShapePainter PainterOf(PictureShape shape) {
    switch (shape) {
        case PictureShape::Info:
            return DrawInfo;
        case PictureShape::Success:
            return DrawSuccess;
        case PictureShape::Failure:
            return DrawFailure;
        case PictureShape::Busy:
            return DrawBusy;
        case PictureShape::Folder:
            return DrawFolder;
        case PictureShape::Plus:
            return DrawPlus;
        case PictureShape::Document:
            return DrawDocument;
        case PictureShape::Chevron:
            return DrawChevron;
        case PictureShape::Check:
            return DrawCheck;
        case PictureShape::Magnifier:
            return DrawMagnifier;
        case PictureShape::Cross:
            return DrawCross;
        case PictureShape::None:
            break;
    }
    return nullptr;
}

// The pixmap is measured in device pixels and the painter in logical ones. For size 48 at ratio 2
// the pixmap is 96 x 96, the painter sees 48 x 48, and the scale of 3 makes the 16 unit box fill
// it. `paint` must not be null.
QPixmap RenderPicture(const SkinPicture& picture, ShapePainter paint, int ratio) {
    QPixmap pixmap(picture.size * ratio, picture.size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared before anything is drawn around the
    // shape's transparent parts.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor is floating point on purpose of the small icons: size 14 gives 0.875, where an
    // integer division would give 0.
    p.scale(picture.size / 16.0, picture.size / 16.0);
    paint(p, QColor::fromRgba(picture.color));
    return pixmap;
}

}  // namespace

// The comparison is exact and case-sensitive, including suffixes such as ".button". The pointer
// refers to the constant table, so it stays valid while the program runs and the caller must not
// delete it.
const SkinPicture* FindSkinPicture(const QString& name) {
    for (const SkinPicture& picture : kPictures) {
        if (name == QLatin1String(picture.name)) return &picture;
    }
    return nullptr;
}

QIcon SkinPictureIcon(const SkinPicture& picture) {
    const ShapePainter paint = PainterOf(picture.shape);
    // This keeps RenderPicture from calling a null painter or drawing on a pixmap without pixels.
    if (!paint || picture.size <= 0) return {};
    QIcon icon;
    icon.addPixmap(RenderPicture(picture, paint, 1));
    icon.addPixmap(RenderPicture(picture, paint, 2));
    return icon;
}
