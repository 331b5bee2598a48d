#pragma once

// The item that goes with a floor or tile item when it is added to a room from the library.

#include <QString>

// "复合地板直接铺设找平层" for the two laminate floors, "地砖填缝剂" / "墙砖填缝剂" for laid floor
// and wall tiles; empty for any other item.
QString CompanionItemName(const QString& itemName);
