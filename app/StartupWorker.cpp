/*
 * Refreshes the template files, records the opening time and loads the detail notes on a
 * background thread at start. DefaultJob gathers the inputs, Start hands them to Run, and Stop or
 * Wait ends the thread's tie to the object. Run and the object talk through a shared State:
 * atomics for stop and finished, a mutex and condition variable for the thread's end.
 */
#include "app/StartupWorker.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

const QString kTemplateQueryPath = QStringLiteral("/ecshop2/Payadmin/index.php?g=api&m=Budget&a=getXmlData");
std::atomic<bool> g_anyAbandoned{false};

}  // namespace

// Held by shared_ptr on both sides, so a detached thread can still use it after the StartupWorker
// is gone.
struct StartupWorker::State {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool threadEnded = false;
};

StartupWorker::StartupWorker(CAppData& data) : m_data(data), m_state(std::make_shared<State>()) {}

StartupWorker::~StartupWorker() { Stop(kExitWaitMs); }

// Copies the catalog, folders and host into the job, so Run's downloads work without reading the
// data object.
StartupWorker::Job StartupWorker::DefaultJob(const CAppData& data) {
    Job job;
    job.dataFolder = DataFolder();
    job.programFolder = ProgramFolder();
    job.catalog = data.m_templateCatalog;
    job.dataHost = ServiceHost(ServiceEndpoint::DataHost);
    return job;
}

void StartupWorker::Start(Job job) {
    // A thread not yet joined or detached blocks a second start, even if its work has ended;
    // assigning over a joinable std::thread would terminate the program.
    if (m_thread.joinable()) return;
    m_thread = std::thread(&StartupWorker::Run, m_state, &m_data, std::move(job));
}

// Stays false after a run that was stopped early, unlike threadEnded, which is set in either case.
bool StartupWorker::IsFinished() const { return m_state->finished; }

bool StartupWorker::IsRunning() const {
    if (!m_thread.joinable()) return false;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return !m_state->threadEnded;
}

bool StartupWorker::Stop(int waitMs) {
    m_state->stop = true;
    return Wait(waitMs);
}

bool StartupWorker::Wait(int waitMs) {
    if (!m_thread.joinable()) return true;
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        // The predicate covers a thread that ended before the wait began, when its notification
        // has already passed.
        ended = m_state->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                        [this] { return m_state->threadEnded; });
    }
    if (ended) {
        // threadEnded is Run's last step, so this join has next to nothing left to wait for.
        m_thread.join();
    } else {
        g_anyAbandoned = true;
        // A joinable std::thread must not be destroyed, so one that outlasts the wait is let go
        // and remembered in g_anyAbandoned.
        m_thread.detach();
    }
    return ended;
}

bool StartupWorker::AnyAbandoned() { return g_anyAbandoned; }

void StartupWorker::Run(std::shared_ptr<State> state, CAppData* data, Job job) {
    for (const TemplateCatalogEntry& entry : job.catalog) {
        // The stop flag is looked at between templates; a request already under way is not cut
        // short by it, which is why Wait has a time limit.
        if (state->stop) break;
        const QString target = JoinPath(job.dataFolder, entry.fileId + QStringLiteral(".xml"));
        // Without a host the downloads are skipped, but the time stamp and the notes below are
        // still handled.
        if (!job.dataHost.isEmpty())
            PostForTemplateFile(job.dataHost, kTemplateQueryPath, entry.query, target);
    }
    if (!state->stop) {
        CIniFile ini(JoinPath(job.dataFolder, QStringLiteral("Tarvello.ini")));
        ini.SetString(QStringLiteral("currentcfg"), QStringLiteral("OpenTime"),
                      QString::number(static_cast<quint32>(QDateTime::currentSecsSinceEpoch())));
        // The shipped notes stand in for a missing downloaded copy; the path is chosen here so the
        // loader never reads the program folder from the data object.
        QString notes = JoinPath(JoinPath(job.dataFolder, QStringLiteral("rc")), QStringLiteral("DetailListDesc.xml"));
        if (!FileExists(notes)) notes = JoinPath(job.programFolder, QStringLiteral("DetailListDesc.xml"));
        if (FileExists(notes)) data->LoadDetailListDesc(notes);
        state->finished = true;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    state->threadEnded = true;
    state->ended.notify_all();
}
