#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_set>

#include "platform/OperationAborted.h"

namespace {

// Windows timers have a floor of about 10 ms; a 0 ms timer would otherwise spin the loop.
constexpr int kMinimumTimerInterval = 10;

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message sent from another thread carries a reply that the sender waits for. An event that
// is dropped unanswered (its target was destroyed) answers 0, so the sender never waits forever.
struct MessageEvent : QEvent {
    MessageEvent(unsigned m, MsgWParam w, MsgLParam l, std::shared_ptr<std::promise<MsgResult>> r = {})
        : QEvent(kMessageEventType), msg(m), wParam(w), lParam(l), reply(std::move(r)) {}
    ~MessageEvent() override {
        if (reply) reply->set_value(0);
    }
    void Answer(MsgResult result) {
        if (!reply) return;
        reply->set_value(result);
        reply.reset();
    }
    unsigned msg;
    MsgWParam wParam;
    MsgLParam lParam;
    std::shared_ptr<std::promise<MsgResult>> reply;
};

// Targets alive now. A worker thread may post to a target that the user-interface thread is
// destroying; posting and unregistering under one lock means a post either reaches the
// dispatcher's queue before it is deleted (and is dropped with it) or sees the target gone.
struct TargetRegistry {
    std::mutex mutex;
    std::unordered_set<const CMessageTarget*> live;
};

TargetRegistry& Registry() {
    static TargetRegistry registry;
    return registry;
}

}  // namespace

// Hidden object on the target's thread that receives its queued messages and timer events.
class MessageDispatcher : public QObject {
public:
    explicit MessageDispatcher(CMessageTarget* target) : m_target(target) {}

    MsgResult Deliver(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
        MsgResult result = 0;
        RunGuarded([&] { result = m_target->OnMessage(msg, wParam, lParam); });
        return result;
    }

    void SetTimer(unsigned id, int milliseconds) {
        KillTimer(id);
        const int qtId = startTimer(std::max(milliseconds, kMinimumTimerInterval), Qt::PreciseTimer);
        if (qtId != 0) m_timers[id] = qtId;
    }

    void KillTimer(unsigned id) {
        const auto it = m_timers.find(id);
        if (it == m_timers.end()) return;
        killTimer(it->second);
        m_timers.erase(it);
    }

    bool HasTimer(unsigned id) const { return m_timers.count(id) != 0; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kMessageEventType) return QObject::event(e);
        auto* m = static_cast<MessageEvent*>(e);
        m->Answer(Deliver(m->msg, m->wParam, m->lParam));
        return true;
    }

    void timerEvent(QTimerEvent* e) override {
        for (const auto& [id, qtId] : m_timers) {
            if (qtId != e->timerId()) continue;
            const unsigned ourId = id;  // the handler may kill or restart the timer
            // A handler that runs a modal loop is not entered again by its own timer; the
            // ticks meanwhile are dropped, as coalesced timer messages would be.
            if (!m_runningTimers.insert(ourId).second) return;
            const QPointer<MessageDispatcher> alive(this);  // the handler may destroy the target
            RunGuarded([&] { m_target->OnTimer(ourId); });
            if (alive) m_runningTimers.erase(ourId);
            return;
        }
    }

private:
    CMessageTarget* m_target;
    std::map<unsigned, int> m_timers;  // our id -> Qt timer id
    std::set<unsigned> m_runningTimers;
};

CMessageTarget::CMessageTarget() : m_dispatcher(std::make_unique<MessageDispatcher>(this)) {
    TargetRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.live.insert(this);
}

CMessageTarget::~CMessageTarget() {
    TargetRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.live.erase(this);
    // Deleting the dispatcher removes the events still queued for it and stops its timers.
    m_dispatcher.reset();
}

MsgResult CMessageTarget::OnMessage(unsigned, MsgWParam, MsgLParam) { return 0; }

void CMessageTarget::OnTimer(unsigned) {}

void CMessageTarget::SetTimer(unsigned id, int milliseconds) { m_dispatcher->SetTimer(id, milliseconds); }

void CMessageTarget::KillTimer(unsigned id) { m_dispatcher->KillTimer(id); }

bool CMessageTarget::HasTimer(unsigned id) const { return m_dispatcher->HasTimer(id); }

MsgResult SendMessage(CMessageTarget* target, unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    if (!target) return 0;
    MessageDispatcher* dispatcher = target->m_dispatcher.get();
    if (QThread::currentThread() == dispatcher->thread()) return dispatcher->Deliver(msg, wParam, lParam);
    // From another thread the handler still runs on the target's own thread; the caller waits.
    auto reply = std::make_shared<std::promise<MsgResult>>();
    std::future<MsgResult> answer = reply->get_future();
    {
        TargetRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        if (!registry.live.count(target)) return 0;
        // Ahead of posted messages, as a sent message is.
        QCoreApplication::postEvent(dispatcher, new MessageEvent(msg, wParam, lParam, std::move(reply)),
                                    Qt::HighEventPriority);
    }
    return answer.get();
}

bool PostMessage(CMessageTarget* target, unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    if (!target) return false;
    TargetRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    if (!registry.live.count(target)) return false;
    QCoreApplication::postEvent(target->m_dispatcher.get(), new MessageEvent(msg, wParam, lParam));
    return true;
}
