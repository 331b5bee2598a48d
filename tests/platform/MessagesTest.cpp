/*
 * Drives messages, timers and aborted commands through a real Qt event loop. Page logs what
 * reaches it and then calls the lambda a test has set, so tests can check order as well as
 * results. SendMessage comes back with the handler's answer, while posts and timers need the
 * target's thread to turn its loop. Tests therefore queue their work first and then run Pump,
 * qWaitFor or a dialog. Some handlers kill their timer, destroy their target or throw, and the
 * checks that follow cover what is still delivered.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "platform/OperationAborted.h"

namespace {

constexpr unsigned kPing = kUserMessageBase + 1;

// A page whose handlers are set per test; it keeps a log of what it saw.
class Page : public CMessageTarget {
public:
    // Left empty, a message is still logged and answered with 0.
    std::function<MsgResult(unsigned, MsgWParam, MsgLParam)> onMessage;
    std::function<void(unsigned)> onTimer;
    std::vector<QString> log;

    MsgResult OnMessage(unsigned msg, MsgWParam w, MsgLParam l) override {
        // The message number is logged relative to kUserMessageBase, so kPing with w = 4 reads
        // "msg 1/4". The entry is made before the handler runs and so survives a handler that
        // throws.
        log.push_back(QString("msg %1/%2").arg(msg - kUserMessageBase).arg(w));
        return onMessage ? onMessage(msg, w, l) : 0;
    }
    void OnTimer(unsigned id) override {
        log.push_back(QString("timer %1").arg(id));
        // The handler may destroy this page, so no member is touched after the call.
        if (onTimer) onTimer(id);
    }
    int Count(const QString& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

// Processes events for the whole time given, even if nothing is left to do. Tests that wait for a
// condition use qWaitFor, which returns as soon as it holds.
void Pump(int ms = 50) { QTest::qWait(ms); }

TEST(Messages, SendCallsAtOnceAndReturnsTheHandlersResult) {
    Page page;
    // Both arguments enter the answer, 4 * 10 + 2 = 42, so a swapped or lost one would show.
    page.onMessage = [](unsigned, MsgWParam w, MsgLParam l) { return MsgResult(w) * 10 + l; };
    EXPECT_EQ(SendMessage(&page, kPing, 4, 2), 42);
    ASSERT_EQ(page.log.size(), 1u);  // delivered before SendMessage returned
    EXPECT_EQ(SendMessage(nullptr, kPing, 1, 1), 0);
    EXPECT_FALSE(PostMessage(nullptr, kPing));
}

TEST(Messages, PostRunsAfterTheCurrentHandlerInOrder) {
    Page page;
    page.onMessage = [&](unsigned, MsgWParam w, MsgLParam) -> MsgResult {
        if (w == 1) {
            EXPECT_TRUE(PostMessage(&page, kPing, 2));
            EXPECT_TRUE(PostMessage(&page, kPing, 3));
            page.log.push_back("end 1");
        }
        if (w == 2) PostMessage(&page, kPing, 4);  // queued behind 3
        return 0;
    };
    // Message 1 runs inside this call and only queues 2 and 3, so "sent" is logged before either.
    // Message 4 is posted while 2 runs and lands behind 3.
    SendMessage(&page, kPing, 1);
    page.log.push_back("sent");
    Pump();
    const std::vector<QString> expected = {"msg 1/1", "end 1", "sent", "msg 1/2", "msg 1/3", "msg 1/4"};
    EXPECT_EQ(page.log, expected);
}

TEST(Messages, PostsAreDeliveredInsideAModalLoop) {
    Page page;
    QDialog dialog;
    // The first message is posted before the loop starts; the one it posts is made inside the
    // loop and closes the dialog.
    page.onMessage = [&](unsigned, MsgWParam w, MsgLParam) -> MsgResult {
        if (w == 1) PostMessage(&page, kPing, 2);
        if (w == 2) dialog.done(7);
        return 0;
    };
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(-1); });  // guard against a hang
    PostMessage(&page, kPing, 1);
    EXPECT_EQ(dialog.exec(), 7);
    const std::vector<QString> expected = {"msg 1/1", "msg 1/2"};
    EXPECT_EQ(page.log, expected);
}

TEST(Messages, DestroyedTargetGetsNoQueuedMessages) {
    // The count is shared with the target so that it can still be read once the target is gone.
    auto delivered = std::make_shared<int>(0);
    struct Counting : CMessageTarget {
        std::shared_ptr<int> count;
        MsgResult OnMessage(unsigned, MsgWParam, MsgLParam) override { return ++*count; }
    };
    auto page = std::make_unique<Counting>();
    page->count = delivered;
    for (int i = 0; i < 3; ++i) PostMessage(page.get(), kPing, i);
    // Counting has no OnTimer of its own, so this adds nothing to the count. It makes the target
    // go away with a timer still set as well as with three messages queued.
    page->SetTimer(1, 0);
    page.reset();
    Pump();
    EXPECT_EQ(*delivered, 0);

    // A handler that destroys its own target: the messages queued behind it are dropped.
    auto closing = std::make_unique<Page>();
    int handled = 0;
    closing->onMessage = [&](unsigned, MsgWParam, MsgLParam) -> MsgResult {
        ++handled;
        // This destroys the page and with it the lambda being run. The captures must not be used
        // after this line, which is why handled is counted first.
        closing.reset();
        return 0;
    };
    for (int i = 0; i < 3; ++i) PostMessage(closing.get(), kPing, i);
    Pump();
    EXPECT_EQ(handled, 1);
}

TEST(Messages, PostsFromWorkerThreadsArriveOnTheTargetsThreadInOrder) {
    Page page;
    // Keyed by the sending thread's number. There is no lock because the handler is expected on
    // the test's own thread alone.
    std::map<MsgLParam, std::vector<MsgWParam>> perThread;
    std::atomic<bool> wrongThread{false};
    QThread* const home = QThread::currentThread();
    page.onMessage = [&](unsigned, MsgWParam w, MsgLParam l) -> MsgResult {
        if (QThread::currentThread() != home) wrongThread = true;
        perThread[l].push_back(w);
        return 0;
    };
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&page, t] {
            // l carries the thread's number and w its running count. Threads may interleave
            // freely, so the order is checked within one thread's sequence only.
            for (int i = 0; i < kEach; ++i) PostMessage(&page, kPing, MsgWParam(i), MsgLParam(t));
        });
    // Joining blocks the loop of this thread, so PostMessage must return without waiting for
    // delivery. The 4 * 500 = 2000 messages are then handled in the wait below.
    for (auto& w : workers) w.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.log.size() == size_t(kThreads * kEach); }, 5000));
    EXPECT_FALSE(wrongThread);
    ASSERT_EQ(perThread.size(), size_t(kThreads));
    for (const auto& [thread, sequence] : perThread) {
        ASSERT_EQ(sequence.size(), size_t(kEach)) << "thread " << thread;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(sequence[i], MsgWParam(i)) << "thread " << thread;
    }
}

TEST(Messages, SendFromAWorkerRunsOnTheTargetsThreadAndReturnsTheResult) {
    Page page;
    QThread* const home = QThread::currentThread();
    page.onMessage = [&](unsigned, MsgWParam w, MsgLParam) -> MsgResult {
        // On the wrong thread the answer is -1, so the single check for 42 covers both the thread
        // and the returned value.
        return QThread::currentThread() == home ? MsgResult(w) + 1 : -1;
    };
    std::atomic<MsgResult> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = SendMessage(&page, kPing, 41);
        done = true;
    });
    // The worker stays in SendMessage until this thread has run the handler. The loop must turn
    // before join, or the two threads would wait for each other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(answer, 42);
}

// ---- timers ----

TEST(Timers, OneShotKilledInsideItsHandlerRunsOnce) {
    Page page;
    // Timers repeat until they are killed, so killing it here is what makes this one a one-shot.
    page.onTimer = [&](unsigned id) { page.KillTimer(id); };
    page.SetTimer(5, 0);
    EXPECT_TRUE(page.HasTimer(5));
    // Long enough for about fifteen periods of 10 ms, so a timer that outlived KillTimer would be
    // counted again.
    Pump(150);
    EXPECT_EQ(page.Count("timer 5"), 1);
    EXPECT_FALSE(page.HasTimer(5));
}

TEST(Timers, ZeroMillisecondsRunsAtTheTenMillisecondFloor) {
    Page page;
    QElapsedTimer clock;
    qint64 firedAfter = -1;
    page.onTimer = [&](unsigned id) {
        if (firedAfter < 0) firedAfter = clock.elapsed();
        page.KillTimer(id);
    };
    clock.start();
    page.SetTimer(1, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firedAfter >= 0; }, 2000));
    // elapsed() gives whole milliseconds, so a wait just short of 10 reads as 9.
    EXPECT_GE(firedAfter, 9);
}

TEST(Timers, RepeatUntilKilledAndSettingAgainRestarts) {
    Page page;
    int ticks = 0;
    page.onTimer = [&](unsigned id) {
        if (++ticks == 3) page.KillTimer(id);
    };
    page.SetTimer(2, 10);
    // Three ticks need about 30 ms. The rest of the second would reveal a fourth.
    Pump(1000);
    EXPECT_EQ(ticks, 3);

    // Setting the id again while it runs starts its period over.
    Page restarted;
    QElapsedTimer clock;
    qint64 firedAfter = -1;
    restarted.onTimer = [&](unsigned id) {
        firedAfter = clock.elapsed();
        restarted.KillTimer(id);
    };
    clock.start();
    restarted.SetTimer(3, 200);
    Pump(100);
    // Set again at about 100 ms, the timer is due at about 300. Had the first period gone on, it
    // would fire near 200 and fail the check for 290.
    restarted.SetTimer(3, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firedAfter >= 0; }, 3000));
    EXPECT_GE(firedAfter, 290);
}

TEST(Timers, IdsAreIndependentAndAHandlerMaySetAnother) {
    Page page;
    page.onTimer = [&](unsigned id) {
        page.KillTimer(id);
        // The new timer is set while timer 1 is still being handled and must start all the same.
        if (id == 1) page.SetTimer(2, 0);
    };
    page.KillTimer(99);  // unknown id: nothing happens
    page.SetTimer(1, 0);
    page.SetTimer(4, 1000);
    Pump(150);
    EXPECT_EQ(page.Count("timer 1"), 1);
    EXPECT_EQ(page.Count("timer 2"), 1);
    EXPECT_EQ(page.Count("timer 4"), 0);
    EXPECT_TRUE(page.HasTimer(4));
}

TEST(Timers, ARunningHandlerIsNotEnteredAgainFromItsModalLoop) {
    Page page;
    int depth = 0, deepest = 0, calls = 0;
    page.onTimer = [&](unsigned id) {
        ++calls;
        // The dialog stays open for about 15 periods of the 10 ms timer. A nested call would raise
        // depth to 2 before the first one counts it down again.
        deepest = std::max(deepest, ++depth);
        if (calls == 1) {
            QDialog dialog;  // stays open for many periods of the timer
            QTimer::singleShot(150, &dialog, [&] { dialog.done(0); });
            dialog.exec();
        } else {
            page.KillTimer(id);
        }
        --depth;
    };
    page.SetTimer(1, 10);
    // A second call shows that the timer goes on once the handler with the dialog has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 2; }, 3000));
    EXPECT_EQ(deepest, 1);
}

TEST(Timers, AHandlerMayDestroyItsOwnTarget) {
    auto page = std::make_unique<Page>();
    int calls = 0;
    page->onTimer = [&](unsigned) {
        ++calls;
        page.reset();
    };
    page->SetTimer(1, 10);
    // Both timers come due together. Whichever runs first destroys the page, and the other must
    // then stay silent, hence one call in all.
    page->SetTimer(2, 10);
    QTest::qWait(100);
    EXPECT_EQ(calls, 1);
}

// ---- aborted commands ----

// A step of a command that tells the user and ends the command when it fails.
void CheckOrAbort(bool ok) {
    // The exception leaves the whole handler, so the lines after a failed step are skipped.
    if (!ok) throw OperationAborted();
}

TEST(OperationAbortedTest, RunGuardedReportsWhetherTheActionFinished) {
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_FALSE(RunGuarded([] { throw OperationAborted(); }));
}

TEST(OperationAbortedTest, EveryEntryPointStopsTheCommandAndCarriesOn) {
    Page page;
    bool restRan = false;
    page.onMessage = [&](unsigned, MsgWParam w, MsgLParam) -> MsgResult {
        if (w == 1) {
            CheckOrAbort(false);
            restRan = true;
        }
        return 5;
    };
    page.onTimer = [&](unsigned id) {
        // Killed before the throw, since the timer would otherwise repeat and "timer 8" be counted
        // more than once.
        page.KillTimer(id);
        CheckOrAbort(false);
        restRan = true;
    };
    EXPECT_EQ(SendMessage(&page, kPing, 1), 0);  // aborted send answers 0
    PostMessage(&page, kPing, 1);
    PostMessage(&page, kPing, 2);  // the queue goes on after an aborted message
    page.SetTimer(8, 0);
    Pump(150);
    EXPECT_FALSE(restRan);
    // One of the two was sent and the other posted. Both are logged although their handler threw.
    EXPECT_EQ(page.Count("msg 1/1"), 2);
    EXPECT_EQ(page.Count("msg 1/2"), 1);
    EXPECT_EQ(page.Count("timer 8"), 1);
    EXPECT_EQ(SendMessage(&page, kPing, 2), 5);
}

}  // namespace
