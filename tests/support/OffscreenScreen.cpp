/*
 * Writes a one-screen JSON configuration into the folder and returns the platform string that
 * points at it; the size is in the file name, so several sizes can share one folder.
 */
#include "tests/support/OffscreenScreen.h"

#include <QFile>

QString OffscreenPlatformFor(const QString& folder, const QSize& screen) {
    const QString path =
        QStringLiteral("%1/offscreen-%2x%3.json").arg(folder).arg(screen.width()).arg(screen.height());
    QFile file(path);
    // Without the file, the plain platform still starts, at its own default size.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("offscreen");
    file.write(QStringLiteral(
                   "{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                   "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, \"dpr\": 1}]}\n")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    return QStringLiteral("offscreen:configfile=") + path;
}
