#pragma once

#include <QList>
#include <QString>

#include "core/Records.h"

// Library items from (trade, name) pairs; the other fields keep their defaults.
inline QList<LibraryItem> MakeLibrary(const QList<QPair<QString, QString>>& pairs) {
    QList<LibraryItem> items;
    for (const auto& [trade, name] : pairs) {
        LibraryItem item;
        item.projectName = trade;
        item.name = name;
        item.unit = QStringLiteral("m²");
        items.append(item);
    }
    return items;
}

#include <QCoreApplication>
#include <vector>

#include "platform/Messages.h"
#include "tests/support/MessageRecorder.h"

using MessageLog = MessageRecorder;

// Delivers the posted messages.
inline void DeliverPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
