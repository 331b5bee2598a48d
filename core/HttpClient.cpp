#include "core/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

std::atomic<int> g_connectMs{HttpTimeouts{}.connectMs};
std::atomic<int> g_totalMs{HttpTimeouts{}.totalMs};
std::atomic<int> g_idleMs{HttpTimeouts{}.idleMs};

// Errors that stand for an HTTP status the server sent; the exchange itself completed.
bool IsStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

// Runs on the network thread: one manager, one reply, one local event loop.
void RunExchange(const HttpRequest& request, HttpReply& result) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& header : request.headers) networkRequest.setRawHeader(header.first, header.second);

    std::unique_ptr<QNetworkReply> reply(
        manager.sendCustomRequest(networkRequest, request.method, request.body));
    QEventLoop loop;
    QTimer connectTimer;
    QTimer totalTimer;
    QTimer idleTimer;
    connectTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
    idleTimer.setSingleShot(true);
    bool tooLarge = false;

    const auto timeOut = [&] {
        result.timedOut = true;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, timeOut);
    QObject::connect(&totalTimer, &QTimer::timeout, timeOut);
    QObject::connect(&idleTimer, &QTimer::timeout, timeOut);
    // Once connected, the exchange lives as long as bytes keep moving.
    const auto progress = [&] {
        connectTimer.stop();
        idleTimer.start(request.timeouts.idleMs);
    };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, progress);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, progress);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, [&](qint64 sent, qint64) {
        if (sent > 0) progress();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, progress);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        if (!reply->isOpen()) return;
        result.body += reply->readAll();
        if (result.body.size() > request.maxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    connectTimer.start(request.timeouts.connectMs);
    totalTimer.start(request.timeouts.totalMs);
    if (!reply->isFinished()) loop.exec();
    connectTimer.stop();
    totalTimer.stop();
    idleTimer.stop();

    if (!tooLarge && reply->isOpen()) result.body += reply->readAll();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.timedOut)
        result.error = QStringLiteral("timed out");
    else if (tooLarge)
        result.error = QStringLiteral("reply too large");
    else if (reply->error() != QNetworkReply::NoError && !IsStatusError(reply->error()))
        result.error = reply->errorString();
}

}  // namespace

HttpTimeouts DefaultHttpTimeouts() { return {g_connectMs.load(), g_totalMs.load(), g_idleMs.load()}; }

void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts) {
    g_connectMs = timeouts.connectMs;
    g_totalMs = timeouts.totalMs;
    g_idleMs = timeouts.idleMs;
}

HttpReply SendHttpRequest(const HttpRequest& request) {
    HttpReply result;
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        result.error = QStringLiteral("no host");
        return result;
    }
    std::unique_ptr<QThread> thread(QThread::create([&] { RunExchange(request, result); }));
    thread->start();
    thread->wait();
    return result;
}

QUrl MakeHttpUrl(const QString& scheme, const QString& hostAndPort, const QString& pathAndQuery) {
    if (hostAndPort.trimmed().isEmpty()) return {};
    QString path = pathAndQuery;
    if (!path.startsWith(u'/')) path.prepend(u'/');
    return QUrl(scheme + QStringLiteral("://") + hostAndPort.trimmed() + path, QUrl::TolerantMode);
}
