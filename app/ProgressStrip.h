#pragma once

// The main window's progress strip: starts the strip program (TarvelloStep, beside this program)
// with this process's id, waits a bounded time for it to announce itself on the channel, then
// places and closes it. A strip that cannot start, does not announce itself in time or dies is
// simply not there: nothing waits for it longer, and a strip that announces itself late is sent
// away at once.

#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

#include "platform/ProgressStripChannel.h"

class ProgressStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnnounceWaitMs = 1000;

    explicit ProgressStrip(QObject* parent = nullptr);

    // Starts a strip and waits at most `waitMs` (by default m_announceWaitMs) for its
    // announcement; user input is held back meanwhile. True when a strip is up; false when it
    // could not be started or did not announce itself in time (it is sent away should it still
    // come).
    bool Start(int waitMs = -1);
    // Starts a strip without waiting for it, so that it comes up while the window gets on with
    // its start; the next Start takes it over and waits only for what is left of its announcement.
    // False when none could be started.
    bool Launch();
    // Sends a strip from Launch that no Start took over away (now, or when it comes).
    void CancelLaunch();
    // How long an operation waits for the strip (tests on a loaded machine allow more).
    int m_announceWaitMs = kAnnounceWaitMs;
    bool IsUp() const { return m_channel.HasStrip(); }
    // Lays the strip over a screen rectangle; nothing when none is up.
    void Place(const QRect& screenRect);
    // Tells the strip to end; nothing when none is up.
    void Close();

    // The process id of the strip program last started; 0 when none was.
    qint64 LastStartedPid() const { return m_lastPid; }
    ProgressStripChannel& Channel() { return m_channel; }

    // Starts `program` with `args` detached, setting `pid`; unset: a detached process.
    std::function<bool(const QString& program, const QStringList& args, qint64* pid)> m_startProgram;

signals:
    // Raised when the strip announced itself, whether it was waited for or not.
    void stripReady();

private:
    void OnStripReady();
    bool StartProgram();
    void WaitForAnnouncement(int waitMs);

    ProgressStripChannel m_channel;
    bool m_waiting = false;
    bool m_launched = false;  // started by Launch, not yet taken over by Start
    qint64 m_lastPid = 0;
};
