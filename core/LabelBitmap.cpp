#include "core/LabelBitmap.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace {

// The label font: the design's face where it is installed, else a CJK face of the system.
QFont LabelFont(int lineHeight) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferQuality);
    // The height is that of the whole line (ascent plus descent), not of the em square.
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const int probeHeight = QFontMetrics(font).height();
    const int size = probeHeight > 0 ? qRound(double(lineHeight) * kProbe / probeHeight) : lineHeight;
    font.setPixelSize(qMax(1, size));
    return font;
}

}  // namespace

bool DrawLabelBitmap(const QString& sourcePath, const QString& targetPath, const QString& text,
                     int fontHeight, QPoint origin) {
    QImage image;
    // A missing source is the common failure: the image readers are not asked about it.
    if (!QFile::exists(sourcePath) || !image.load(sourcePath, "BMP") || image.isNull()) return false;
    // Palette images are drawn in true colour; the written file is then a 24-bit bitmap.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&image);
        const QFont font = LabelFont(fontHeight);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.drawText(origin + QPoint(0, QFontMetrics(font).ascent()), text);
    }
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
