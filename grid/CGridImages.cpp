#include "grid/CGridImages.h"

#include "grid/CGrid1.h"

bool CGridImages::Add(const QString& path, const QString& key) {
    QImage image;
    // Paths built the Windows way ("dir\\icon\\del.bmp") are read with their separators turned.
    if (!image.load(path) && !image.load(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))))
        return false;
    return Add(image, key);
}

bool CGridImages::Add(const QImage& image, const QString& key) {
    return m_grid && m_grid->AddImage(key, image);
}

bool CGridImages::Contains(const QString& key) const {
    return m_grid && m_grid->Model().image(key) != nullptr;
}
