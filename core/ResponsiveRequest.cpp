#include "core/ResponsiveRequest.h"

#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <thread>

bool RunRequestWhileResponsive(const std::function<bool()>& request) {
    QEventLoop loop;
    std::atomic<bool> result{false};
    // The end comes back as a posted event, so it cannot be lost before the loop runs.
    std::thread worker([&] {
        result = request();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Returns early only when the whole application is told to quit; the request then ends by its
    // limits or by the close's cancel.
    worker.join();
    return result;
}

HttpReply SendHttpRequestWhileResponsive(const HttpRequest& request) {
    HttpReply reply;
    // The worker is joined before `reply` is read, so it needs no guard of its own.
    RunRequestWhileResponsive([&] {
        reply = SendHttpRequest(request);
        return true;
    });
    return reply;
}
