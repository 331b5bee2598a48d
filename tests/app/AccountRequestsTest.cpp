// Requests of the account features, recorded by the fake web service.
#include <QDateTime>
#include <QMenu>
#include <thread>

#include "app/account/AccountLinks.h"
#include "app/account/UsageReports.h"
#include "core/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "skin/Skin.h"
#include "tests/app/AccountTestSupport.h"
#include "tests/support/FakeWebService.h"

namespace {

class AccountRequestsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Most requests here carry the adapter address, and statistics are not sent without one,
        // so the fixture supplies a fixed value that the expected strings can repeat.
        g_appData.m_macAddress = QStringLiteral("0A-1B-2C-3D-4E-5F");
    }
    static void SetServiceValue(const char* key, const QString& value) {
        // Writes into the service section of the settings file, for values such as ChatLink that
        // are not hosts and so do not go through SetServiceHost.
        CIniFile(ServiceSettingsPath()).SetString(QStringLiteral("service"), QString::fromLatin1(key), value);
    }
};

TEST_F(AccountRequestsTest, StatisticsRequestWithAndWithoutAnAdapterAddress) {
    FakeWebService service;
    SetServiceHost(ServiceEndpoint::PortalHost, service.Host());

    g_appData.m_macAddress.clear();
    EXPECT_FALSE(UsageReports::StartStatistics(g_appData));

    g_appData.m_macAddress = QStringLiteral("0A-1B-2C-3D-4E-5F");
    ASSERT_TRUE(UsageReports::StartStatistics(g_appData));
    // The request runs in the background, so it is joined before the recorded requests are read.
    EXPECT_TRUE(UsageReports::JoinStatistics(QDeadlineTimer(6000)));
    const QList<FakeWebService::Request> requests = service.Requests();
    // The count of one also covers the refused start above: without an adapter address nothing was
    // sent.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QByteArray("GET"));
    EXPECT_EQ(requests[0].Header("User-Agent"), QByteArray("Raw HTML Reader"));
    const QByteArray target = requests[0].target;
    const QByteArray prefix = "/stat/webservice.php?actionid=";
    const QByteArray suffix = "&action=0A-1B-2C-3D-4E-5F&cmd=start&useridfrom=pellinvale&version=25";
    // The action id differs from run to run, so the fixed text before and after it is compared and
    // the piece between only has to parse as an integer.
    ASSERT_TRUE(target.startsWith(prefix) && target.endsWith(suffix)) << target.constData();
    bool number = false;
    target.mid(prefix.size(), target.size() - prefix.size() - suffix.size()).toInt(&number);
    EXPECT_TRUE(number);
}

TEST(UsageReportsPaths, ActionIdAndDurationAreSigned32BitNumbers) {
    EXPECT_EQ(UsageReports::StatisticsPath(-5, QStringLiteral("AA-BB-CC-DD-EE-FF")),
              QStringLiteral("/stat/"
                             "webservice.php?actionid=-5&action=AA-BB-CC-DD-EE-FF&cmd=start&useridfrom="
                             "pellinvale&version=25"));
    // An empty address gives an empty path, which stands for no request at all.
    EXPECT_TRUE(UsageReports::StatisticsPath(1, {}).isEmpty());
    struct Case {
        const char* label;
        quint32 now;
        const char* openTime;
        const char* duration;
    };
    // The duration is now minus the open time in 32 bits, read as signed; a missing or unreadable
    // open time counts as 0. So 0x90000000 is 2415919104, and less 4294967296 gives -1879048192.
    // From 4294967295 to 5 the counter wraps, which gives 6.
    const Case cases[] = {
        {"an hour", 1800003600u, "1800000000", "3600"},
        {"missing", 100u, "", "100"},
        {"not a number", 100u, "abc", "100"},
        {"past the signed range", 0x90000000u, "", "-1879048192"},
        {"clock turned back", 10u, "20", "-10"},
        {"across the 32-bit turn", 5u, "4294967295", "6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageReports::UsageReportBody(QStringLiteral("u"), QStringLiteral("AA-BB"), c.now,
                                                QString::fromLatin1(c.openTime)),
                  QByteArray("clientfrom=4&version=5.1&username=u&mac=AA-BB&action_info=1:1&duration=") +
                      c.duration)
            << c.label;
    // The name is percent-encoded as UTF-8, so its first character becomes three escapes. Unlike
    // the statistics path, the report is still built without an adapter address and leaves mac
    // empty.
    EXPECT_EQ(
        UsageReports::UsageReportBody(QStringLiteral("李 a&b"), {}, 1, {}),
        QByteArray("clientfrom=4&version=5.1&username=%E6%9D%8E%20a%26b&mac=&action_info=1:1&duration=1"));
}

TEST_F(AccountRequestsTest, UsageReportAtExitWithAndWithoutOpenTime) {
    for (const bool withOpenTime : {true, false}) {
        SCOPED_TRACE(withOpenTime ? "with OpenTime" : "without OpenTime");
        FakeWebService service;
        SetServiceHost(ServiceEndpoint::DataHost, service.Host());
        const quint32 now = static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
        CIniFile ini(g_appData.SettingsFilePath());
        if (withOpenTime)
            ini.SetString(QStringLiteral("currentcfg"), QStringLiteral("OpenTime"),
                          QString::number(now - 90));
        else
            ini.DeleteKey(QStringLiteral("currentcfg"), QStringLiteral("OpenTime"));
        g_appData.m_account = QStringLiteral("wang wu");
        SendUsageReportAtExit(g_appData, QDeadlineTimer(3000));
        // The recorded requests are read without a further wait, so the exit call must have
        // delivered its report before it returned.
        const QList<FakeWebService::Request> requests = service.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, QByteArray("POST"));
        EXPECT_EQ(requests[0].target,
                  QByteArray("/ecshop2/Payadmin/index.php?g=api&m=Tolvarmarket&a=dwg_action"));
        const QByteArray prefix =
            "clientfrom=4&version=5.1&username=wang%20wu&mac=0A-1B-2C-3D-4E-5F&action_info=1:1&duration=";
        ASSERT_TRUE(requests[0].body.startsWith(prefix)) << requests[0].body.constData();
        const qint64 duration = requests[0].body.mid(prefix.size()).toLongLong();
        // Without an open time the duration is the current time itself, cast as the report casts
        // it to a signed 32-bit number.
        const qint64 expected = withOpenTime ? 90 : static_cast<qint32>(now);
        // The report reads the clock after the test does, so a difference of up to two seconds is
        // accepted.
        EXPECT_LE(std::abs(duration - expected), 2);
    }
}

TEST_F(AccountRequestsTest, ExitWithSilentServicesEndsInTime) {
    FakeWebService silent;
    silent.SetDefaultReply(FakeWebService::Reply::Silent());
    SetServiceHost(ServiceEndpoint::DataHost, silent.Host());
    SetServiceHost(ServiceEndpoint::PortalHost, silent.Host());
    // Should either request wait out the usual limits, made long here, the exit would overrun.
    const HttpTimeouts usual = DefaultHttpTimeouts();
    SetDefaultHttpTimeouts({60000, 120000, 60000});
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(UsageReports::StartStatistics(g_appData));
    SendUsageReportAtExit(g_appData, QDeadlineTimer(3000));
    // The limits set above are at least 60 seconds, so ending within 15 can only come from the
    // deadline given to the exit report.
    EXPECT_LT(clock.elapsed(), 15000);
    // The limits are process-wide, so they are put back for the tests that follow.
    SetDefaultHttpTimeouts(usual);
    // Both requests must have reached the server; otherwise a quick exit would merely show that
    // nothing was sent.
    EXPECT_TRUE(silent.WaitForRequests(2, 10000));
    UsageReports::JoinStatistics(QDeadlineTimer(6000));  // leave no thread to the next test
}

// The report at exit keeps its short limits to its own request: one started meanwhile (a
// download still under way, the statistics) runs with the usual ones.
TEST_F(AccountRequestsTest, TheReportAtExitLeavesTheDefaultLimitsAlone) {
    FakeWebService silent;
    silent.SetDefaultReply(FakeWebService::Reply::Silent());
    SetServiceHost(ServiceEndpoint::DataHost, silent.Host());
    const HttpTimeouts before = DefaultHttpTimeouts();
    // The report blocks until its deadline, so it runs on a second thread while this one looks at
    // the limits.
    std::thread exit([] { SendUsageReportAtExit(g_appData, QDeadlineTimer(3000)); });
    ASSERT_TRUE(silent.WaitForRequests(1, 20000));
    // The silent server has the request but does not answer, so the report is still under way when
    // the defaults are read.
    const HttpTimeouts during = DefaultHttpTimeouts();
    exit.join();
    EXPECT_EQ(during.connectMs, before.connectMs);
    EXPECT_EQ(during.totalMs, before.totalMs);
    EXPECT_EQ(during.idleMs, before.idleMs);
}

struct FeedbackCase {
    const char* label;
    FakeWebService::Reply reply;
    const char* notice;  // empty: the chat opens
};

TEST_F(AccountRequestsTest, FeedbackReplies) {
    // Two failures are told apart. A reply that arrives but is no contact number asks the user to
    // try later; a query that fails asks to check the network. The 404 row has a valid number in
    // its body, which must not be used.
    const FeedbackCase cases[] = {
        {"number", FakeWebService::Reply::Ok("12345", "text/plain"), ""},
        {"number and line end", FakeWebService::Reply::Ok("12345\r\n", "text/plain"), ""},
        {"21 digits", FakeWebService::Reply::Ok("123456789012345678901", "text/plain"),
         "网络异常，请稍后再试"},
        {"letters", FakeWebService::Reply::Ok("abc", "text/plain"), "网络异常，请稍后再试"},
        {"empty", FakeWebService::Reply::Ok("", "text/plain"), "网络异常，请稍后再试"},
        {"404", FakeWebService::Reply::WithStatus(404, "12345"), "网络异常，请检查网络"},
        {"silence", FakeWebService::Reply::Silent(), "网络异常，请检查网络"},
    };
    // The contact number takes the place of %1 in the link.
    SetServiceValue("ChatLink", QStringLiteral("https://chat.example/talk?uin=%1"));
    for (const FeedbackCase& c : cases) {
        SCOPED_TRACE(c.label);
        notices.clear();
        opened.urls.clear();
        FakeWebService service;
        service.SetDefaultReply(c.reply);
        SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
        QElapsedTimer clock;
        clock.start();
        AccountLinks::OnFeedback();
        EXPECT_LT(clock.elapsed(), 30000);  // the query's own 5 s limit ends a silent service
        // Exactly one request, so a failed or silent query is not repeated.
        ASSERT_EQ(service.Requests().size(), 1);
        EXPECT_EQ(service.Requests().at(0).target, QByteArray("/user/contactCusTarvello"));
        if (*c.notice) {
            EXPECT_EQ(notices, QStringList{QString::fromUtf8(c.notice)});
            EXPECT_TRUE(opened.urls.isEmpty());
        } else {
            EXPECT_TRUE(notices.isEmpty());
            EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://chat.example/talk?uin=12345"))});
        }
    }
}

TEST_F(AccountRequestsTest, FeedbackWithoutHostOrChatLink) {
    // With no account host there is nobody to ask, and the user gets the network notice.
    AccountLinks::OnFeedback();
    EXPECT_EQ(notices, QStringList{QStringLiteral("网络异常，请检查网络")});

    FakeWebService service;
    service.SetDefaultReply(FakeWebService::Reply::Ok("777", "text/plain"));
    SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
    SetServiceHost(ServiceEndpoint::PortalHost, QStringLiteral("portal.example"));
    AccountLinks::OnFeedback();  // no chat link: the contact page
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("http://portal.example/contact.html"))});
}

TEST(AccountLinksReply, ContactNumberClassifier) {
    struct Case {
        QByteArray reply;
        const char* number;  // null: not a contact number
    };
    // Blanks and line ends are dropped around the number but not within it, and only ASCII digits
    // count, with no sign. Twenty digits pass and twenty-one do not. The last row would trim down
    // to "1", yet its 4098 bytes are refused, so the size limit applies before trimming.
    const Case cases[] = {
        {"12345", "12345"},
        {"  12345\r\n", "12345"},
        {"\n\n42\n", "42"},
        {"12\r\n34", nullptr},
        {"", nullptr},
        {"+12345", nullptr},
        {"１２３", nullptr},
        {QByteArray(20, '9'), "99999999999999999999"},
        {QByteArray(21, '9'), nullptr},
        {QByteArray(4097, ' ') + "1", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> number = AccountLinks::ContactNumberFromReply(c.reply);
        if (c.number)
            EXPECT_EQ(number.value_or(QStringLiteral("-")), QString::fromLatin1(c.number))
                << c.reply.constData();
        else
            EXPECT_FALSE(number) << c.reply.constData();
    }
}

// Stands in for the window that owns the menu and notes the id of each command it receives; other
// messages are ignored.
class CommandRecorder : public CMessageTarget {
public:
    QList<int> commands;
    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam) override {
        if (msg == WM_COMMAND_MSG) commands.append(static_cast<int>(wParam));
        return 0;
    }
};

TEST_F(AccountRequestsTest, MoreProductsMenuAndContactPage) {
    QWidget mainWindow;
    mainWindow.resize(800, 500);
    CommandRecorder owner;
    int menus = 0;
    QStringList captions;
    // Replaces showing the menu, which would wait for a user. It records the captions and picks
    // the second entry, or null when there are fewer than two.
    const PopupMenuChooser previous = SetPopupMenuChooser([&](QMenu* menu, const QPoint&) -> QAction* {
        ++menus;
        captions.clear();
        for (QAction* action : menu->actions()) captions.append(action->text());
        return menu->actions().value(1);
    });
    // With no products configured the call reports false and no menu is built.
    EXPECT_FALSE(AccountLinks::ShowMoreProducts(&mainWindow, &owner));
    EXPECT_EQ(menus, 0);

    // Only the first and third settings become entries: the second is not a web address, and the
    // fourth has no bar between caption and address.
    SetServiceValue("MoreProduct1", QStringLiteral("量房|https://one.example/"));
    SetServiceValue("MoreProduct2", QStringLiteral("本地文件|file:///etc/passwd"));
    SetServiceValue("MoreProduct3", QStringLiteral("设计|http://three.example/d?x=1"));
    SetServiceValue("MoreProduct4", QStringLiteral("no bar http://four.example/"));
    EXPECT_TRUE(AccountLinks::ShowMoreProducts(&mainWindow, &owner));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("量房"), QStringLiteral("设计")}));
    QTest::qWait(50);  // the chosen command arrives posted
    // The id follows the number of the setting, not the place in the menu. The second entry shown
    // is MoreProduct3, so its id is 1245 + 3 = 1248, while 1247 belongs to the rejected
    // MoreProduct2 and is refused below.
    ASSERT_EQ(owner.commands, QList<int>{1248});
    EXPECT_TRUE(AccountLinks::OnMoreProduct(1248));
    EXPECT_FALSE(AccountLinks::OnMoreProduct(1247));
    EXPECT_FALSE(AccountLinks::OnMoreProduct(1005));
    // A single address also shows that the two refused ids opened nothing.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("http://three.example/d?x=1"))});
    // The replacement refers to local variables of this test, so it must not stay installed after
    // the test ends.
    SetPopupMenuChooser(previous);

    opened.urls.clear();
    AccountLinks::OnContactPage();
    EXPECT_EQ(notices, QStringList{QStringLiteral("网络异常，请检查网络")});
    // The port given with the host has to survive into the contact address.
    SetServiceHost(ServiceEndpoint::PortalHost, QStringLiteral("portal.example:81"));
    AccountLinks::OnContactPage();
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("http://portal.example:81/contact.html"))});
}

}  // namespace
