/*
 * Tells the web service about a run twice: from a worker thread while the program runs, and from
 * the exiting thread itself at the end. StartStatistics and JoinStatistics share one process-wide
 * state, whose mutex guards both the running flag and the thread handle. SendUsageReportAtExit
 * posts first and joins afterwards, so the join gets only what the report has left of the
 * deadline.
 */
#include "app/account/UsageReports.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/account/AccountAddresses.h"
#include "core/CAppData.h"
#include "core/HttpClient.h"
#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "platform/IniFile.h"

namespace {

// Longer than kExitReportMs, so a request started shortly before the exit can outlast it;
// JoinStatistics therefore has a bound of its own.
constexpr int kRequestMs = 5000;
constexpr int kExitReportMs = 3000;
// What the program's own teardown needs after the report: the exit's bound holds for both.
constexpr int kTeardownMs = 400;

// The one statistics thread of a run.
struct StatisticsThread {
    std::mutex mutex;
    std::condition_variable finished;
    // False with a joinable thread means that the request has ended and its handle still waits for
    // a join.
    bool running = false;
    std::thread thread;
};

StatisticsThread& Statistics() {
    static StatisticsThread* state = new StatisticsThread;  // outlives an abandoned thread
    return *state;
}

void SendStatistics(const QUrl& url) {
    HttpRequest request;
    request.url = url;
    request.headers = {{"User-Agent", "Raw HTML Reader"}, {"Cache-Control", "no-store"}};
    request.timeouts = {kRequestMs, kRequestMs};
    request.maxReplyBytes = 64 * 1024;
    SendHttpRequest(request);  // the reply is not used
}

}  // namespace

// The signed reading turns negative after a little under 25 days: 3000000000 ms come out as
// -1294967296.
qint32 UsageReports::TickCount32() {
    QElapsedTimer clock;  // the monotonic clock counts from the system's start
    clock.start();
    return static_cast<qint32>(static_cast<quint32>(clock.msecsSinceReference()));
}

QString UsageReports::StatisticsPath(qint32 actionId, const QString& adapterAddress) {
    if (adapterAddress.isEmpty()) return {};
    return QStringLiteral(
               "/stat/webservice.php?actionid=%1&action=%2&cmd=start&useridfrom=pellinvale&version=25")
        .arg(actionId)
        .arg(adapterAddress);
}

bool UsageReports::StartStatistics(const CAppData& data) {
    const QString host = ServiceHost(ServiceEndpoint::PortalHost);
    const QString path = StatisticsPath(TickCount32(), data.m_macAddress);
    // An empty path has no hyphen, so this test also stops a missing adapter address.
    if (host.isEmpty() || !path.contains(u'-')) return false;
    const QUrl url = MakeHttpUrl(QStringLiteral("http"), host, path);
    StatisticsThread& state = Statistics();
    std::lock_guard lock(state.mutex);
    if (state.running) return false;
    // Assigning to a joinable std::thread would terminate the program. Joining under the lock
    // cannot deadlock: once running is seen false here, the worker has already given the mutex
    // back.
    if (state.thread.joinable()) state.thread.join();  // the previous request has ended
    state.running = true;
    state.thread = std::thread([url, &state] {
        SendStatistics(url);
        std::lock_guard done(state.mutex);
        state.running = false;
        state.finished.notify_all();
    });
    return true;
}

bool UsageReports::JoinStatistics(QDeadlineTimer deadline) {
    StatisticsThread& state = Statistics();
    std::unique_lock lock(state.mutex);
    if (!state.thread.joinable()) return true;
    // The predicate is checked before any waiting, so a request that has already ended counts as
    // done even with no time left.
    const bool done = state.finished.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()),
                                              [&state] { return !state.running; });
    // The handle leaves the shared state under the lock, so a second call finds no joinable thread
    // and returns at once.
    std::thread thread = std::move(state.thread);
    lock.unlock();
    if (done) {
        thread.join();
    } else {
        thread.detach();  // abandoned: it touches nothing but its own request
    }
    return done;
}

QString UsageReports::UsageReportPath() {
    return QStringLiteral("/ecshop2/Payadmin/index.php?g=api&m=Tolvarmarket&a=dwg_action");
}

QByteArray UsageReports::UsageReportBody(const QString& account, const QString& adapterAddress,
                                         quint32 nowSeconds, const QString& openTimeText) {
    bool ok = false;
    const qulonglong parsed = openTimeText.trimmed().toULongLong(&ok);
    const quint32 openTime = ok ? static_cast<quint32>(parsed) : 0u;
    // The unsigned subtraction wraps and the cast brings the sign back: now 100 and OpenTime 160
    // give 4294967236, written as -60.
    const qint32 duration = static_cast<qint32>(nowSeconds - openTime);
    return "clientfrom=4&version=5.1&username=" + PercentEncoded(account) +
           "&mac=" + PercentEncoded(adapterAddress) +
           "&action_info=1:1&duration=" + QByteArray::number(duration);
}

void SendUsageReportAtExit(const CAppData& data, QDeadlineTimer deadline) {
    const QString host = ServiceHost(ServiceEndpoint::DataHost);
    const qint64 left = deadline.remainingTime() - kTeardownMs;
    if (!host.isEmpty() && left > 0) {
        const QString openTime = CIniFile(data.SettingsFilePath())
                                     .GetString(QStringLiteral("currentcfg"), QStringLiteral("OpenTime"));
        const QByteArray body =
            UsageReports::UsageReportBody(data.m_account, data.m_macAddress,
                                          static_cast<quint32>(QDateTime::currentSecsSinceEpoch()), openTime);
        // With 3000 ms left on the deadline, 400 are set aside and the budget is min(3000, 2600) =
        // 2600 ms.
        const int budget = static_cast<int>(std::min<qint64>(kExitReportMs, left));
        QString reply;
        WinHttpPostText(SecureScheme(host) + QStringLiteral("://") + host, UsageReports::UsageReportPath(),
                        body, reply, HttpTimeouts{.connectMs = budget, .totalMs = budget});
    }
    UsageReports::JoinStatistics(deadline);
}
