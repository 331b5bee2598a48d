#pragma once

// Window messages between the program's pages. Send calls the target's handler at once and
// returns its result; post queues the message (first in, first out) and delivers it after the
// current handler has returned, also while a modal dialog's loop runs. A target that is
// destroyed drops the messages still queued for it. Posting is safe from any thread; delivery
// happens on the thread that created the target (the user-interface thread). A send from another
// thread runs the handler on the target's thread and waits for it (0 when the target is
// destroyed meanwhile). Every handler runs guarded: OperationAborted ends it, a send then
// answers 0, and the program goes on.
//
// Timers belong to a target and are identified by number, like window timers: setting an id
// again restarts it, a one-shot timer kills itself in OnTimer, and 0 ms runs at 10 ms. Timers
// are set and killed on the target's thread; a timer whose handler is still running (say, in a
// modal dialog) does not fire again inside it.

#include <cstdint>
#include <memory>

using MsgWParam = std::uintptr_t;
using MsgLParam = std::intptr_t;
using MsgResult = std::intptr_t;

// Base of the message codes the program defines for itself.
constexpr unsigned kUserMessageBase = 0x0400;

class MessageDispatcher;

class CMessageTarget {
public:
    CMessageTarget();
    virtual ~CMessageTarget();
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;

    // The page's handler of a message.
    virtual MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam);
    // The page's handler of its timers.
    virtual void OnTimer(unsigned id);

    void SetTimer(unsigned id, int milliseconds);
    void KillTimer(unsigned id);
    bool HasTimer(unsigned id) const;

private:
    friend MsgResult SendMessage(CMessageTarget*, unsigned, MsgWParam, MsgLParam);
    friend bool PostMessage(CMessageTarget*, unsigned, MsgWParam, MsgLParam);
    std::unique_ptr<MessageDispatcher> m_dispatcher;
};

// Calls the target's handler now (through the guard) and returns its result; 0 for no target.
MsgResult SendMessage(CMessageTarget* target, unsigned msg, MsgWParam wParam = 0, MsgLParam lParam = 0);
// Queues the message for the target; false when there is no target.
bool PostMessage(CMessageTarget* target, unsigned msg, MsgWParam wParam = 0, MsgLParam lParam = 0);
