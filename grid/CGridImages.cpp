#include "grid/CGridImages.h"

#include "grid/CGrid1.h"

bool CGridImages::Add(const QString& path, const QString& key) {
    QImage image;
    if (!image.load(path)) return false;
    return Add(image, key);
}

bool CGridImages::Add(const QImage& image, const QString& key) {
    return m_grid && m_grid->AddImage(key, image);
}

bool CGridImages::Contains(const QString& key) const {
    return m_grid && m_grid->Model().image(key) != nullptr;
}
