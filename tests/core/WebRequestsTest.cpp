// Web requests against the fake service on 127.0.0.1: the exact request, what a usable reply
// writes, and every way a reply can fail without touching the old file.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <future>
#include <vector>

#include "core/CAppData.h"
#include "core/HttpClient.h"
#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"
#include "tests/support/FakeWebService.h"

namespace {

using Reply = FakeWebService::Reply;

const QString kTemplatePath = QStringLiteral("/ecshop2/Payadmin/index.php?g=api&m=Budget&a=getXmlData");
// The text ends at "</root>" without a line end, so a test can see the one that is added when the
// reply is stored.
const QByteArray kTemplateReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<root>\r\n  <project name=\"拆除工程\" kind=\"拆除\">\r\n"
    "  </project>\r\n</root>";
const QByteArray kOldFile = "\xEF\xBB\xBFold template\r\n";

// Gives each test its own directory, old file and fake service. PostToFile takes its target from
// the shared g_appData, not from an argument, so SetUp must point it at this test's file before
// any post.
class PostToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The limits are in milliseconds, in the order connect, total, idle. The idle limit is not
        // given here and stays as HttpTimeouts sets it.
        SetDefaultHttpTimeouts({2000, 4000});
        m_target = m_dir.filePath("Tarvello2.xml");
        ASSERT_TRUE(WriteFileBytes(m_target, kOldFile));
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        g_appData.m_downloadPath = m_target;
    }
    // The defaults are shared by the whole process, so the short limits of one test would
    // otherwise carry over to later ones.
    void TearDown() override { SetDefaultHttpTimeouts(HttpTimeouts{}); }

    bool Post(const QString& host, const QString& body = QStringLiteral("budgettype=0&city=1")) {
        return g_appData.PostToFile(host, kTemplatePath, body);
    }
    void ExpectOldFileIntact() {
        EXPECT_EQ(ReadFileBytes(m_target), kOldFile);
        // The listing also catches a temporary or partly written file left beside the target.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Tarvello2.xml"});
    }

    QTemporaryDir m_dir;
    QString m_target;
    FakeWebService m_service;
};

TEST_F(PostToFileTest, SendsTheFormPostExactly) {
    m_service.QueueReply(Reply::Ok(kTemplateReply));
    ASSERT_TRUE(Post(m_service.Host()));
    const QList<FakeWebService::Request> requests = m_service.Requests();
    ASSERT_EQ(requests.size(), 1);
    const FakeWebService::Request& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, kTemplatePath.toUtf8());
    EXPECT_EQ(r.version, "HTTP/1.1");
    // The service's host text goes into the header unchanged, including its port.
    EXPECT_EQ(r.Header("Host"), m_service.Host().toUtf8());
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Header("User-Agent"), "tarvello");
    // "budgettype=0" is 12 bytes, "&" is 1 and "city=1" is 6, which makes 19.
    EXPECT_EQ(r.Header("Content-Length"), "19");
    EXPECT_EQ(r.body, "budgettype=0&city=1");
}

TEST_F(PostToFileTest, BodyIsUtf8UpToItsFirstNul) {
    m_service.QueueReply(Reply::Ok(kTemplateReply));
    ASSERT_TRUE(
        Post(m_service.Host(), QStringLiteral("city=%E5%8C%97&n=北") + QChar(0) + QStringLiteral("rest")));
    // The part that was already percent-encoded goes out as it was, the plain character becomes
    // its three UTF-8 bytes, and "rest" after the NUL is dropped.
    EXPECT_EQ(m_service.Requests().value(0).body, QByteArray("city=%E5%8C%97&n=\xE5\x8C\x97"));
}

TEST_F(PostToFileTest, UsableReplyReplacesTheFileInTheProgramsTextForm) {
    // A reply with LF line ends and its own byte-order mark is stored once marked, with CRLF.
    QByteArray reply = "\xEF\xBB\xBF" + kTemplateReply;
    reply.replace("\r\n", "\n");
    m_service.QueueReply(Reply::Ok(reply));
    ASSERT_TRUE(Post(m_service.Host()));
    // The stored form has one mark although the reply brought its own, CRLF in place of each LF,
    // and a final CRLF that the reply did not have.
    EXPECT_EQ(ReadFileBytes(m_target), "\xEF\xBB\xBF" + kTemplateReply + "\r\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Tarvello2.xml"});
}

TEST_F(PostToFileTest, FailedRepliesLeaveTheOldFile) {
    const QByteArray errorPage = "<html><head><title>502</title></head><body>Bad gateway</body></html>";
    // The redirect carries a usable template as its body, so a client that looked at the body
    // alone, without the status, would store it.
    Reply moved = Reply::WithStatus(302, kTemplateReply);
    moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
    struct Case {
        const char* name;
        Reply reply;
    };
    // Several cases send a good template with one thing wrong around it, so that each check is
    // tested alone. Cutting 8 characters removes the 7 of "</root>" and the line feed before it.
    // The padded case sends the whole template and ten of the 4000 spaces.
    const Case cases[] = {
        {"NotFoundWithATemplateBody", Reply::WithStatus(404, kTemplateReply)},
        {"ServerError", Reply::WithStatus(500, kTemplateReply)},
        {"RedirectIsNotFollowed", moved},
        {"EmptyOk", Reply::Ok({})},
        {"HtmlErrorPageWithOk", Reply::Ok(errorPage, "text/html")},
        {"TemplateCutBeforeItsEnd", Reply::Ok(kTemplateReply.left(kTemplateReply.size() - 8))},
        {"DroppedMidBody", Reply::DropMidBody(kTemplateReply, kTemplateReply.size() / 2)},
        // What arrived would pass for a template; only the announced length tells it is cut.
        {"DroppedAfterAUsablePart",
         Reply::DropMidBody(kTemplateReply + QByteArray(4000, ' '), kTemplateReply.size() + 10)},
        {"ClosedWithoutReply", Reply::CloseWithoutReply()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set as the default reply and not queued, so a request that is sent again gets the same
        // bad reply.
        m_service.SetDefaultReply(c.reply);
        EXPECT_FALSE(Post(m_service.Host()));
        ExpectOldFileIntact();
    }
    // A lower bound, because one post may reach the service more than once. It shows that the
    // failures came from replies and not from requests that were never sent.
    EXPECT_GE(m_service.Requests().size(), static_cast<qsizetype>(std::size(cases)));
}

TEST_F(PostToFileTest, RefusedConnectionAndMissingHostFailAtOnce) {
    // Limits long enough that waiting on any of them would show.
    SetDefaultHttpTimeouts({60000, 120000, 60000});
    QElapsedTimer clock;
    clock.start();
    // Nothing listens on this port, so the system refuses the connection at once and no time-out
    // is involved.
    EXPECT_FALSE(Post(QStringLiteral("127.0.0.1:%1").arg(FakeWebService::UnusedPort())));
    EXPECT_FALSE(Post(QString()));
    // A host of blanks must count as missing, just like the empty one above.
    EXPECT_FALSE(Post(QStringLiteral("   ")));
    EXPECT_LT(clock.elapsed(), 10000);
    ExpectOldFileIntact();
    {
        // The block releases the lock before the next Post; a std::mutex must not be locked again
        // by the thread that holds it.
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        g_appData.m_downloadPath.clear();
    }
    m_service.QueueReply(Reply::Ok(kTemplateReply));
    EXPECT_FALSE(Post(m_service.Host()));
    // A usable reply was waiting, yet no request came: a missing target path is noticed before
    // anything is sent.
    EXPECT_TRUE(m_service.Requests().isEmpty());
}

TEST_F(PostToFileTest, SilentOrSlowServerTimesOut) {
    // The total limit ends both; the idle limit, far longer, would not.
    SetDefaultHttpTimeouts({500, 800, 60000});
    for (const Reply& reply : {Reply::Silent(), Reply::Ok(kTemplateReply).Delayed(3000)}) {
        m_service.QueueReply(reply);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Post(m_service.Host()));
        // The lower bound shows that the request really waited. It lies 100 ms under the 800 ms
        // limit to allow for coarse timers.
        EXPECT_GE(clock.elapsed(), 700);
        EXPECT_LT(clock.elapsed(), 6000);
        ExpectOldFileIntact();
    }
}

TEST(HttpClient, ConnectTimeOutEndsAnUnansweredConnect) {
    // 10.255.255.1 is not routed: the connection neither opens nor fails.
    HttpRequest request;
    request.url = QUrl("http://10.255.255.1:81/x");
    // Just the connect limit is short. A wait ended by either of the others would take 60000 ms
    // and break the bound of 10000 below.
    request.timeouts = {300, 60000, 60000};
    QElapsedTimer clock;
    clock.start();
    const HttpReply reply = SendHttpRequest(request);
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(HttpClient, OversizedReplyIsAbandoned) {
    FakeWebService service;
    service.QueueReply(Reply::Ok(QByteArray(200000, 'x')));
    HttpRequest request;
    request.url = MakeHttpUrl("http", service.Host(), "/big");
    // The reply is twice this size, so reading must stop part way. The caller gets a failure with
    // an error text, not a shortened body.
    request.maxReplyBytes = 100000;
    const HttpReply reply = SendHttpRequest(request);
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_FALSE(reply.error.isEmpty());
}

// ---------------------------------------------------------------- usage-report post

TEST(WinHttpPostText, PostsBodyAndPathUnchangedAndReturnsTheReply) {
    FakeWebService service;
    service.QueueReply(Reply::Ok("成功 ok", "text/plain; charset=utf-8"));
    const QByteArray body = "clientfrom=4&version=5.1&username=li&mac=00-11&action_info=1:1&duration=12";
    const QString path = QStringLiteral("/ecshop2/Payadmin/index.php?g=api&m=Tolvarmarket&a=dwg_action");
    // Starts with old text, so the checks show that the call replaces the content and does not
    // append to it or leave it.
    QString reply = "stale";
    ASSERT_TRUE(WinHttpPostText("http://" + service.Host(), path, body, reply));
    EXPECT_EQ(reply, QStringLiteral("成功 ok"));
    const FakeWebService::Request r = service.Requests().value(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, path.toUtf8());
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Header("User-Agent"), "Raw HTML Reader");

    service.QueueReply(Reply::WithStatus(404, "missing"));
    EXPECT_FALSE(WinHttpPostText("http://" + service.Host(), path, body, reply));
    // The 404 came with the body "missing", and reply still held the text of the first call. A
    // failed post must clear it, so neither can be taken for an answer.
    EXPECT_TRUE(reply.isEmpty());
    // A scheme without a host fails, and so does an empty address on the next line.
    EXPECT_FALSE(WinHttpPostText("https://", path, body, reply));
    EXPECT_FALSE(WinHttpPostText(QString(), path, body, reply));
}

TEST(ParseHttpUrl, SplitsSchemeHostPortPathAndQuery) {
    struct Case {
        QString url;
        int scheme;
        QString host;
        int port;
        QString path;
        QString query;
    };
    // Without a port the scheme decides: 443 for https and 80 for http. The host is lowercased,
    // the query keeps its "?", and a missing path stays empty instead of becoming "/". A rejected
    // address gives scheme 0 with the other parts empty or 0, also when the host or path is 300
    // characters long.
    const Case cases[] = {
        {"https://data.example", kUrlSchemeHttps, "data.example", 443, "", ""},
        {"https://data.example:8443/a/b?x=1&y=2", kUrlSchemeHttps, "data.example", 8443, "/a/b", "?x=1&y=2"},
        {"http://127.0.0.1:8080", kUrlSchemeHttp, "127.0.0.1", 8080, "", ""},
        {"HTTP://Host/p", kUrlSchemeHttp, "host", 80, "/p", ""},
        {"ftp://host/file", 0, "", 0, "", ""},
        {"data.example", 0, "", 0, "", ""},
        {"", 0, "", 0, "", ""},
        {"https://" + QString(300, 'a') + ".example", 0, "", 0, "", ""},
        {"http://h/" + QString(300, 'p'), 0, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        // Shortened so that the 300-character addresses do not fill the failure message.
        SCOPED_TRACE(c.url.left(40).toStdString());
        const ParsedHttpUrl parsed = ParseHttpUrl(c.url);
        EXPECT_EQ(parsed.scheme, c.scheme);
        EXPECT_EQ(parsed.host, c.host);
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.path, c.path);
        EXPECT_EQ(parsed.query, c.query);
    }
}

TEST(WebText, ConversionsAndPercentEncoding) {
    EXPECT_EQ(Utf8ToWide("\xE5\x8C\x97\xE4\xBA\xAC"), QStringLiteral("北京"));
    QByteArray bytes = "ok \xE5\x8C\x97";
    Utf8ToAnsi(bytes);
    // Valid UTF-8 comes through unchanged, so the bytes are still UTF-8 after the call.
    EXPECT_EQ(bytes, QByteArray("ok \xE5\x8C\x97"));
    bytes = "bad \xFF!";
    Utf8ToAnsi(bytes);
    // The invalid byte FF becomes the replacement character U+FFFD, which is three bytes in UTF-8,
    // so the array can grow in place.
    EXPECT_EQ(bytes, QByteArray("bad \xEF\xBF\xBD!"));

    EXPECT_EQ(PercentEncoded("abcXYZ0189"), QByteArray("abcXYZ0189"));
    // A space becomes %20 and not "+", and "/", "&" and "=" are escaped too. The function
    // therefore suits a single value; a whole path or query would lose its separators.
    EXPECT_EQ(PercentEncoded("a b&c=d+e/f?"), QByteArray("a%20b%26c%3Dd%2Be%2Ff%3F"));
    EXPECT_EQ(PercentEncoded("北"), QByteArray("%E5%8C%97"));
}

TEST(ServiceHosts, EmptyUntilConfiguredThenReadFromTheServiceSection) {
    // Expects that no host has been set yet, so a test that stores one in the same settings must
    // run after this one, as the next test does.
    for (ServiceEndpoint e : {ServiceEndpoint::PortalHost, ServiceEndpoint::AccountHost,
                              ServiceEndpoint::DataHost, ServiceEndpoint::NetworkCheckUrl})
        EXPECT_TRUE(ServiceHost(e).isEmpty()) << ServiceSettingKey(e).toStdString();

    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, " 127.0.0.1:8080 "));
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::NetworkCheckUrl, "http://127.0.0.1:8080/ping"));
    // The value was set with a blank on each side and is read back without them.
    EXPECT_EQ(ServiceHost(ServiceEndpoint::DataHost), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(ServiceHost(ServiceEndpoint::NetworkCheckUrl), QStringLiteral("http://127.0.0.1:8080/ping"));
    EXPECT_TRUE(ServiceHost(ServiceEndpoint::PortalHost).isEmpty());

    EXPECT_EQ(ServiceSettingsPath(), g_appData.SettingsFilePath());
    // Opened after both calls and read through a separate object, which shows that the values
    // reached the file. The key list shows that the two endpoints left alone wrote no empty
    // entries.
    const CIniFile ini(g_appData.SettingsFilePath());
    EXPECT_EQ(ini.GetString("service", "DataHost"), QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(ini.GetKeys("service"), QStringList({"DataHost", "NetworkCheckUrl"}));
}

TEST(ServiceHosts, ConfiguredHostCarriesItsPortToTheRequest) {
    FakeWebService service;
    service.QueueReply(Reply::Ok(kTemplateReply));
    // The fake service's host text includes its port, so the request can arrive just if the port
    // survives being stored and read back.
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, service.Host()));
    QTemporaryDir dir;
    {
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        g_appData.m_downloadPath = dir.filePath("Tarvello9.xml");
    }
    EXPECT_TRUE(
        g_appData.PostToFile(ServiceHost(ServiceEndpoint::DataHost), kTemplatePath, "budgettype=0&city=0"));
    EXPECT_EQ(service.Requests().size(), 1);
}

}  // namespace

namespace {

// A reply cut off before its end, wherever the cut falls (inside a chunk, between chunks, before
// the last chunk, short of the announced length), fails for every caller.
TEST(CompleteReplies, ACutOffReplyFailsForEveryCaller) {
    // The 300 spaces follow a complete template, so a cut inside them leaves text that would pass
    // as a template. What gives it away is the transfer itself, not the content.
    const QByteArray body = kTemplateReply + QByteArray(300, ' ');
    QList<Reply> cut;
    // The count is how many body bytes are sent. With body.size() the whole body arrives and just
    // the closing chunk is missing, which must still count as cut off.
    for (qsizetype n : {qsizetype(1), qsizetype(16), qsizetype(40), kTemplateReply.size() + 1, body.size() - 16,
                        body.size() - 1, body.size()})
        cut.append(Reply::DropMidChunked(body, n));
    // Here the announced length is the measure: 0 sends headers alone, and body.size() - 1 is a
    // single byte short.
    for (qsizetype n : {qsizetype(0), kTemplateReply.size() + 10, body.size() - 1})
        cut.append(Reply::DropMidBody(body, n));
    FakeWebService service;
    QTemporaryDir dir;
    const QString target = dir.filePath("Tarvello3.xml");
    ASSERT_TRUE(WriteFileBytes(target, kOldFile));
    for (const Reply& reply : cut) {
        SCOPED_TRACE(QStringLiteral("chunked %1, %2 bytes").arg(reply.chunked).arg(reply.sentBodyBytes).toStdString());
        // A queued reply serves one request, so it is queued again before each of the three
        // callers.
        service.QueueReply(reply);
        HttpRequest request;
        request.url = MakeHttpUrl("http", service.Host(), "/t");
        EXPECT_FALSE(SendHttpRequest(request).Succeeded());
        service.QueueReply(reply);
        QString text = "stale";
        EXPECT_FALSE(WinHttpPostText("http://" + service.Host(), "/t", "a=1", text));
        EXPECT_TRUE(text.isEmpty());
        service.QueueReply(reply);
        EXPECT_FALSE(PostForTemplateFile(service.Host(), "/t", "a=1", target));
        EXPECT_EQ(ReadFileBytes(target), kOldFile);
        // After each failure the old file must be the single entry, so an abandoned download
        // leaves nothing behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tarvello3.xml"});
    }
    // The same body whole, chunked, is taken.
    service.QueueReply(Reply::Chunked(body));
    // Uses the same target as the failures, so it also shows that they left the file replaceable.
    EXPECT_TRUE(PostForTemplateFile(service.Host(), "/t", "a=1", target));
    EXPECT_TRUE(ReadFileBytes(target).contains("</root>"));
}

// With the default time-outs, a server that takes the request and never answers, and one that
// never accepts the connection, end the request after about 5 s, well before the 10 s total.
TEST(CompleteReplies, SilentServersEndTheRequestWithinSixSeconds) {
    FakeWebService silent;
    silent.SetDefaultReply(Reply::Silent());
    QTcpServer neverAccepts;
    ASSERT_TRUE(neverAccepts.listen(QHostAddress::LocalHost, 0));
    // The system can still complete the connection from the listen queue while the program accepts
    // nothing, so the client may see an open connection that stays silent.
    neverAccepts.pauseAccepting();
    const QString hosts[] = {silent.Host(), QStringLiteral("127.0.0.1:%1").arg(neverAccepts.serverPort())};
    std::vector<std::future<qint64>> runs;
    for (const QString& host : hosts) {
        // Each host gets its own thread, so the two waits overlap and the test takes about one
        // wait, not two. The host is copied into the thread.
        runs.push_back(std::async(std::launch::async, [host] {
            QElapsedTimer clock;
            clock.start();
            HttpRequest request;
            // Asks for the built-in limits, whatever an earlier SetDefaultHttpTimeouts call has
            // set.
            request.timeouts = HttpTimeouts{};
            request.url = MakeHttpUrl("http", host, "/t");
            EXPECT_FALSE(SendHttpRequest(request).Succeeded());
            return clock.elapsed();
        }));
    }
    for (auto& run : runs) {
        const qint64 elapsed = run.get();
        // The window lies around 5 s and ends below the 10 s total, so a request that was ended by
        // the total limit would fail here.
        EXPECT_GE(elapsed, 4500);
        EXPECT_LT(elapsed, 8500);
    }
}

// Once connected, a request ends when no byte has come for the progress time-out.
TEST(CompleteReplies, NoByteForTheProgressTimeOutEndsTheRequest) {
    FakeWebService service;
    HttpRequest request;
    request.url = MakeHttpUrl("http", service.Host(), "/t");
    // Connect 500, total 3000, progress 400. A delay of 300 fits under the progress limit; 700
    // exceeds it but stays well under the total, so the progress limit is what ends the second
    // request.
    request.timeouts = {500, 3000, 400};
    service.QueueReply(Reply::Ok(kTemplateReply).Delayed(300));
    EXPECT_TRUE(SendHttpRequest(request).Succeeded());
    service.QueueReply(Reply::Ok(kTemplateReply).Delayed(700));
    const HttpReply late = SendHttpRequest(request);
    EXPECT_FALSE(late.Succeeded());
    // The flag lets a caller tell a time-out from other failures.
    EXPECT_TRUE(late.timedOut);
}

}  // namespace
