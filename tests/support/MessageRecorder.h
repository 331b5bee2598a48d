#pragma once

// A page or main window that records every message sent or posted to it, for tests that check
// what a page tells the others.

#include <vector>

#include "platform/Messages.h"

class MessageRecorder : public CMessageTarget {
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
