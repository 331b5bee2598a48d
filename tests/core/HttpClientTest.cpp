// What goes out on the wire: the request head in the order and with only the headers the
// program gives, and the way to the host (the environment's proxy, never for a loopback host).

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <future>
#include <vector>

#include "core/HttpClient.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/ScopedEnv.h"

namespace {

using Headers = FakeWebService::HeaderList;

// No header of the library's own: no Accept, no Expect (a large body goes out at once), no form
// Content-Type where the request names none.
TEST(HttpClientRequestHead, CarriesExactlyTheGivenHeadersInOrder) {
    struct Case {
        const char* name;
        QByteArray method;
        Headers headers;
        QByteArray body;
        Headers expected;  // after Host
    };
    const QByteArray big(5000, 'b');
    const Case cases[] = {
        {"form post",
         "POST",
         {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "Raw HTML Reader"}},
         "a=1",
         {{"Content-Type", "application/x-www-form-urlencoded"},
          {"User-Agent", "Raw HTML Reader"},
          {"Content-Length", "3"},
          {"Connection", "close"}}},
        {"large multipart post",
         "POST",
         {{"Content-Type", "multipart/form-data; boundary=xyz"}},
         big,
         {{"Content-Type", "multipart/form-data; boundary=xyz"},
          {"Content-Length", "5000"},
          {"Connection", "close"}}},
        {"empty post", "POST", {}, {}, {{"Content-Length", "0"}, {"Connection", "close"}}},
        {"get",
         "GET",
         {{"User-Agent", "Raw HTML Reader"}, {"Cache-Control", "no-store"}},
         {},
         {{"User-Agent", "Raw HTML Reader"}, {"Cache-Control", "no-store"}, {"Connection", "close"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebService service;
        service.QueueReply(FakeWebService::Reply::Ok("ok"));
        HttpRequest request;
        request.method = c.method;
        request.url = MakeHttpUrl("http", service.Host(), "/p/a/../b?x=%E5%8C%97&y=1");
        request.headers = c.headers;
        request.body = c.body;
        ASSERT_TRUE(SendHttpRequest(request).Succeeded());
        const FakeWebService::Request r = service.Requests().value(0);
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, "/p/a/../b?x=%E5%8C%97&y=1");  // as given, dot segments and all
        EXPECT_EQ(r.version, "HTTP/1.1");
        const Headers expected = Headers{{"Host", service.Host().toUtf8()}} + c.expected;
        EXPECT_EQ(r.headers, expected);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST(HttpClientProxy, TheEnvironmentsProxyCarriesRequestsButNeverToALoopbackHost) {
    FakeWebService proxy;
    FakeWebService service;
    proxy.SetDefaultReply(FakeWebService::Reply::Ok("via proxy"));
    service.SetDefaultReply(FakeWebService::Reply::Ok("direct"));
    const ScopedEnv httpProxy("http_proxy", "http://" + proxy.Host().toUtf8());
    const ScopedEnv noProxy("no_proxy", "skipped.example");

    HttpRequest request;
    request.url = QUrl("http://data.example/t?x=1");
    HttpReply reply = SendHttpRequest(request);
    EXPECT_EQ(reply.body, "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1);
    EXPECT_EQ(proxy.Requests()[0].target, "http://data.example/t?x=1");

    request.url = MakeHttpUrl("http", service.Host(), "/t");
    reply = SendHttpRequest(request);
    EXPECT_EQ(reply.body, "direct");

    // Named in no_proxy: straight to a host that does not resolve, so it fails without the proxy.
    request.url = QUrl("http://skipped.example/t");
    EXPECT_FALSE(SendHttpRequest(request).Succeeded());
    EXPECT_EQ(proxy.Requests().size(), 1);
    EXPECT_EQ(service.Requests().size(), 1);
}

// The idle limit is time without a byte on the connection: a head that comes a byte at a time,
// each well within the limit, arrives whole however long its lines take; a head that stops in
// the middle of a line for longer than the limit is cut. Over http and https alike.
TEST(HttpClientIdle, CountsEveryByteOfTheHeadAsItArrives) {
    struct Case {
        const char* name;
        qsizetype slowBytes;  // the end of the head, the last line and the blank line included
        int intervalMs;
        int idleMs;
        bool arrives;
    };
    // 30 slow bytes at 100 ms: the head's last line alone takes about 2 s, twice the idle limit,
    // while no gap comes near it. The stall is five times the idle limit.
    const Case cases[] = {
        {"a byte every 100 ms, idle limit 1 s", 30, 100, 1000, true},
        {"a 3 s stall inside a line, idle limit 600 ms", 5, 3000, 600, false},
    };
    QTemporaryDir folder;
    const FakeWebService::Certificate certificate = FakeWebService::Certificate::Make(folder.path());
    ASSERT_FALSE(certificate.certificateFile.isEmpty()) << "openssl makes the test certificate";
    const ScopedEnv trust("SSL_CERT_FILE", certificate.certificateFile.toUtf8());
    const QByteArray body = "<root>whole</root>";
    for (const bool tls : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tls ? ", https" : ", http"));
            const auto service =
                tls ? std::make_unique<FakeWebService>(certificate) : std::make_unique<FakeWebService>();
            service->SetDefaultReply(FakeWebService::Reply::TrickledHead(body, c.slowBytes, c.intervalMs));
            HttpRequest request;
            request.url = MakeHttpUrl(tls ? "https" : "http", service->Host(), "/t");
            request.timeouts = {5000, 60000, c.idleMs, 0};
            QElapsedTimer clock;
            clock.start();
            const HttpReply reply = SendHttpRequest(request);
            EXPECT_EQ(reply.Succeeded(), c.arrives) << reply.error.toStdString();
            if (c.arrives) {
                EXPECT_EQ(reply.body, body);
            } else {
                EXPECT_TRUE(reply.timedOut);
                EXPECT_LT(clock.elapsed(), c.intervalMs);
            }
        }
    }
}

// A cancel ends the exchanges under way at once, however long their limits; one started
// afterwards runs as usual.
TEST(HttpClientCancel, EndsTheRequestsUnderWayAndNoLaterOne) {
    FakeWebService silent;
    silent.SetDefaultReply(FakeWebService::Reply::Silent());
    HttpRequest request;
    request.url = MakeHttpUrl("http", silent.Host(), "/t");
    request.timeouts = {5000, 30000, 5000, 30000};
    std::vector<std::future<HttpReply>> running;
    for (int i = 0; i < 2; ++i) running.push_back(std::async(std::launch::async, SendHttpRequest, request));
    ASSERT_TRUE(silent.WaitForRequests(2, 5000));
    QElapsedTimer clock;
    clock.start();
    CancelRunningHttpRequests();
    for (auto& reply : running) {
        const HttpReply ended = reply.get();
        EXPECT_FALSE(ended.Succeeded());
        EXPECT_FALSE(ended.timedOut);
    }
    // Well before the 30 s the exchanges would otherwise wait.
    EXPECT_LT(clock.elapsed(), 10000);

    FakeWebService working;
    working.QueueReply(FakeWebService::Reply::Ok("ok").Delayed(200));
    request.url = MakeHttpUrl("http", working.Host(), "/t");
    EXPECT_TRUE(SendHttpRequest(request).Succeeded());
}

}  // namespace
