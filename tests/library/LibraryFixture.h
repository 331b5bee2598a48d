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

// A page that records the messages it gets.
class MessageLog : public CMessageTarget {
public:
    struct Message {
        unsigned msg;
        MsgWParam wParam;
        MsgLParam lParam;
        bool operator==(const Message&) const = default;
    };
    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Message> messages;
};

// Delivers the posted messages.
inline void DeliverPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
