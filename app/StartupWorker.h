#pragma once

// The start-up worker: refreshes the system templates of the data folder from the web service,
// stamps the settings file with the start time and loads the bill notes, on a thread of its own
// while the user interface comes up.
//
// It works from its own copies of the data folder, the program folder and the catalogue, so it
// never reads a string that the user-interface thread rewrites meanwhile, and it writes no member
// of CAppData but the bill notes: the download path and the data-folder flag belong to the
// user-interface thread. Each reply goes through core's checked download, which replaces a file
// only with a complete template and by renaming, so a reader or another refresh of the same file
// (the project reader's) meets the old copy or the new one, never half of one; no lock is held
// across a request.
//
// Stopping is cooperative: the worker checks its stop flag between catalogue entries. Stop waits
// a bounded time; a worker still inside a request then is abandoned (detached): it finishes that
// request and ends without touching anything else.

#include <QList>
#include <QString>
#include <memory>
#include <thread>

#include "core/CAppData.h"

class StartupWorker {
public:
    struct Job {
        QString dataFolder;     // the data folder, without a trailing separator
        QString programFolder;  // where the shipped bill notes lie
        QList<TemplateCatalogEntry> catalog;
        QString dataHost;  // empty: no requests are made
    };

    explicit StartupWorker(CAppData& data = g_appData);
    ~StartupWorker();  // stops with the bounded wait
    StartupWorker(const StartupWorker&) = delete;
    StartupWorker& operator=(const StartupWorker&) = delete;

    // The job as the program builds it: the data folder, the catalogue and the configured DataHost.
    static Job DefaultJob(const CAppData& data);

    // Starts the worker (once).
    void Start(Job job);
    // True once the worker has done its whole job (the bill notes are loaded).
    bool IsFinished() const;
    // True while the thread runs.
    bool IsRunning() const;
    // Asks the worker to stop and waits at most `waitMs` for it. True when it has ended; false when
    // it was abandoned inside a request.
    bool Stop(int waitMs);
    // Waits at most `waitMs` for the worker to end on its own; past that it is abandoned as by Stop.
    bool Wait(int waitMs);

    // A worker (of any instance) was abandoned and may still be running.
    static bool AnyAbandoned();

    static constexpr int kExitWaitMs = 3000;

private:
    struct State;
    static void Run(std::shared_ptr<State> state, CAppData* data, Job job);

    CAppData& m_data;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
