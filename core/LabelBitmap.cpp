#include "core/LabelBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <mutex>

#include "platform/RegularFile.h"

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

// The shipped label backgrounds, read once per run (they never change while it runs).
QImage SourceBitmap(const QString& sourcePath) {
    static std::mutex mutex;
    static QHash<QString, QImage> loaded;
    std::lock_guard lock(mutex);
    const auto found = loaded.constFind(sourcePath);
    if (found != loaded.cend()) return *found;
    // Only a regular file is handed to the image reader, which would wait on a FIFO for good.
    const FileBytes file = ReadRegularFile(sourcePath);
    QImage image;
    if (file.error != FileReadError::None || !image.loadFromData(file.bytes, "BMP") || image.isNull())
        return {};
    // Palette images are drawn in true colour.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    loaded.insert(sourcePath, image);
    return image;
}

}  // namespace

QImage DrawLabelBitmap(const QString& sourcePath, const QString& text, int fontHeight, QPoint origin) {
    QImage image = SourceBitmap(sourcePath);
    if (image.isNull()) return {};
    {
        QPainter painter(&image);
        const QFont font = LabelFont(fontHeight);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.drawText(origin + QPoint(0, QFontMetrics(font).ascent()), text);
    }
    return image;
}

bool LabelBackgroundReadable(const QString& sourcePath) { return !SourceBitmap(sourcePath).isNull(); }
