#pragma once

// The keyed pictures of a CGrid1, returned by CGrid1::GetImages. Cells show a picture through
// CGridCell::SetImage(key); adding a key again replaces its picture everywhere.

#include <QImage>
#include <QPointer>
#include <QString>

class CGrid1;

class CGridImages {
public:
    CGridImages() = default;
    explicit CGridImages(CGrid1* grid) : m_grid(grid) {}

    // Loads a picture file (any format Qt reads, BMP included); false when it cannot be read.
    bool Add(const QString& path, const QString& key);
    bool Add(const QImage& image, const QString& key);  // false for a null image
    bool Contains(const QString& key) const;

private:
    QPointer<CGrid1> m_grid;
};
