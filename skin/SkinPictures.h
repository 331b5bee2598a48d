#pragma once

// Pictures that skin elements and drawing-item values name: the status pictures of the
// prompts, the caption pictures of label buttons and the icons of tree nodes. They are drawn
// in code, so the program needs no image files for them.

#include <QColor>
#include <QIcon>
#include <QString>

enum class PictureShape { None, Info, Success, Failure, Busy, Folder, Plus, Document, Chevron, Check, Magnifier, Cross };

struct SkinPicture {
    const char* name;    // element name or drawing-item value
    PictureShape shape;  // None: the caption alone
    QRgb color;
    const char* caption;  // UTF-8 text the window shows beside or instead of the icon; may be empty
    int size;             // icon edge in pixels
};

// The picture of a name, or nullptr when the name has none.
const SkinPicture* FindSkinPicture(const QString& name);

// The picture's icon (empty for PictureShape::None), sharp at device pixel ratios 1 and 2.
QIcon SkinPictureIcon(const SkinPicture& picture);
