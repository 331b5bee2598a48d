/*
 * Finds the companion by exact name for laminate floors, by contained phrase for tiles.
 */
#include "table/LibraryCompanion.h"

QString CompanionItemName(const QString& itemName) {
    if (itemName == QStringLiteral("铺设复合地板") || itemName == QStringLiteral("铺设实木复合地板"))
        return QStringLiteral("复合地板直接铺设找平层");
    // Extra words around a tile phrase do not prevent a match.
    for (const QString& tiles : {QStringLiteral("地面铺设地砖"), QStringLiteral("地面斜铺设地砖"), QStringLiteral("墙面铺贴墙砖")}) {
        if (itemName.contains(tiles))
            return itemName.contains(QStringLiteral("地面")) ? QStringLiteral("地砖填缝剂") : QStringLiteral("墙砖填缝剂");
    }
    return {};
}
