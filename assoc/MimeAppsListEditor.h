#pragma once

// The per-user choices of programs for a file type in mimeapps.list. A user's own choice of
// another program (or a removed association) would win over the program's registration, so
// registering and disabling both clear the type from the three sections that hold such choices;
// registering then names the program's desktop entry as the type's default.

#include <QByteArray>
#include <QByteArrayView>

class MimeAppsListEditor {
public:
    // A larger file is no mimeapps.list that a user keeps; it is left alone.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // `text` with every entry of `mimeType` removed from [Default Applications],
    // [Added Associations] and [Removed Associations]; when `desktopId` is not empty,
    // "mimeType=desktopId;" is added at the end of [Default Applications].
    static QByteArray Edit(QByteArrayView text, QByteArrayView mimeType, QByteArrayView desktopId);
};
