// Sign-in rule and page events, without a web engine.
#include <QCryptographicHash>

#include "app/account/AccountAddresses.h"
#include "app/account/AccountEvents.h"
#include "app/account/web/ServicePages.h"
#include "tests/app/AccountTestSupport.h"

namespace {

// Cases are written as calendar dates; the test turns both into stamps before comparing them.
struct StampCase {
    const char* label;
    QDate signedIn;
    QDate today;
    bool valid;
};

// The expected stamps fit (month − 1) × 30 + day: 31 December gives 330 + 31 = 361. The 31st of a
// month therefore shares its stamp with the next 1st.
TEST(RememberedSignInStamp, DayStampsAndValidity) {
    EXPECT_EQ(RememberedSignIn::DayStamp(QDate(2026, 1, 31)), 31u);
    EXPECT_EQ(RememberedSignIn::DayStamp(QDate(2026, 2, 1)), 31u);  // months count 30 days
    EXPECT_EQ(RememberedSignIn::DayStamp(QDate(2026, 12, 31)), 361u);
    // A stamp holds from its own day to two days later: 5 May is 125, so 127 passes and 128 fails.
    // From 31 January (31), 3 February is 33 and 4 February is 34. New Year drops the stamp from
    // 361 to 1, and a today below the stored stamp is refused.
    const StampCase cases[] = {
        {"same day", QDate(2026, 5, 5), QDate(2026, 5, 5), true},
        {"two days later", QDate(2026, 5, 5), QDate(2026, 5, 7), true},
        {"three days later", QDate(2026, 5, 5), QDate(2026, 5, 8), false},
        {"31 January on 3 February", QDate(2026, 1, 31), QDate(2026, 2, 3), true},
        {"31 January on 4 February", QDate(2026, 1, 31), QDate(2026, 2, 4), false},
        {"31 December on 1 January", QDate(2026, 12, 31), QDate(2027, 1, 1), false},
        {"a day before the sign-in", QDate(2026, 5, 5), QDate(2026, 5, 4), false},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RememberedSignIn::IsStampValid(RememberedSignIn::DayStamp(c.signedIn),
                                                 RememberedSignIn::DayStamp(c.today)),
                  c.valid);
    }
    // Stamp 0 stands for no sign-in. Todays 0, 1 and 2 would fall inside the two-day span, so they
    // show that 0 is refused for itself and not for its age.
    for (unsigned today : {0u, 1u, 2u, 361u}) EXPECT_FALSE(RememberedSignIn::IsStampValid(0, today)) << today;
}

// autoLogin is compared just for the cases that sign in; in the refused ones its 0 is a filler.
struct LoginCase {
    const char* label;
    QString name;
    QString loginok;
    bool signsIn;
    int autoLogin;
};

// Adds nothing to AccountTest; the subclass gives these tests a suite name of their own.
class AccountEventsTest : public AccountTest {};

// Sends one "clientlogin" event per case and checks that its effects agree: the returned action,
// the onSignedIn callback, the account in g_appData and the stored sign-in. A refused event must
// leave all of them as they were.
TEST_F(AccountEventsTest, ClientLoginTable) {
    const LoginCase cases[] = {
        {"true", QStringLiteral("张三"), QStringLiteral("true"), true, 0},
        {"true auto", QStringLiteral("li si"), QStringLiteral("true auto"), true, 1},
        {"upper case", QStringLiteral("wang"), QStringLiteral("TRUE"), false, 0},
        {"f", QStringLiteral("wang"), QStringLiteral("f"), false, 0},
        {"empty name", QStringLiteral("  "), QStringLiteral("true"), false, 0},
        {"line break in name", QStringLiteral("wang\nwu"), QStringLiteral("true"), false, 0},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Refused cases expect an empty store, so what an earlier accepted case saved has to be
        // gone first.
        ClearProfile();
        // A marker: a refused event must keep the account, and an empty start value could not tell
        // keeping from clearing.
        g_appData.m_account = QStringLiteral("before");
        AccountEvents events(g_appData);
        QString shown;
        events.onSignedIn = [&shown](const QString& name) { shown = name; };
        PageValues values;
        values.name = c.name;
        values.password = QStringLiteral("secret 1");
        values.loginok = c.loginok;
        const PageAction action = events.OnSignInPageEvent(QStringLiteral("clientlogin"), values);
        EXPECT_EQ(action == PageAction::CloseWindow, c.signsIn);
        const RememberedSignIn::Values stored = RememberedSignIn::Read();
        if (c.signsIn) {
            EXPECT_EQ(g_appData.m_account, c.name);
            EXPECT_EQ(shown, c.name);
            EXPECT_EQ(stored.account, c.name);
            // This test sets no date itself, so the stamp is that of the fixture's day: 2 × 30 +
            // 10 = 70.
            EXPECT_EQ(stored.auth, RememberedSignIn::DayStamp(QDate(2026, 3, 10)));
            // Written with EXPECT_TRUE, so a failure does not print the stored password as
            // EXPECT_EQ would.
            EXPECT_TRUE(stored.password == QStringLiteral("secret 1"));
            EXPECT_EQ(stored.autoLogin, c.autoLogin);
            EXPECT_TRUE(RememberedSignIn::IsValid());
        } else {
            EXPECT_EQ(g_appData.m_account, QStringLiteral("before"));
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(stored.auth, 0u);
            EXPECT_TRUE(stored.account.isEmpty());
        }
    }
}

// Ids are matched with their case, so "buttonok" does nothing, and each page ignores the event
// that belongs to the other: "clientupdate" on the sign-in page, "clientlogin" on the update page.
TEST_F(AccountEventsTest, ButtonsCloseAndUnknownIdsDoNothing) {
    AccountEvents events(g_appData);
    for (const char* id : {"ButtonOK", "ButtonCancel"}) {
        EXPECT_EQ(events.OnSignInPageEvent(QString::fromLatin1(id), {}), PageAction::CloseWindow) << id;
        EXPECT_EQ(events.OnUpdatePageEvent(QString::fromLatin1(id), {}), PageAction::CloseWindow) << id;
    }
    for (const char* id : {"", "clientupdate", "buttonok", "name"})
        EXPECT_EQ(events.OnSignInPageEvent(QString::fromLatin1(id), {}), PageAction::None) << id;
    EXPECT_EQ(events.OnUpdatePageEvent(QStringLiteral("clientlogin"), {}), PageAction::None);
    EXPECT_TRUE(opened.urls.isEmpty());
}

// Stored on 31 January (31), the sign-in restores on 3 February (33) and no longer on 4 February
// (34). The failed restore also empties the account that the earlier one had set.
TEST_F(AccountEventsTest, RestoreAndSignOutFollowTheStamp) {
    SetToday(QDate(2026, 1, 31));
    RememberedSignIn::Store(QStringLiteral("zhao"), QStringLiteral("pw"), false);
    SetToday(QDate(2026, 2, 3));
    EXPECT_TRUE(RememberedSignIn::Restore(g_appData));
    EXPECT_EQ(g_appData.m_account, QStringLiteral("zhao"));
    SetToday(QDate(2026, 2, 4));
    EXPECT_FALSE(RememberedSignIn::Restore(g_appData));
    EXPECT_TRUE(g_appData.m_account.isEmpty());

    // Back to a day inside the span, so that the refusal after SignOut comes from the zeroed stamp
    // and not from its age.
    SetToday(QDate(2026, 2, 3));
    RememberedSignIn::Restore(g_appData);
    RememberedSignIn::SignOut(g_appData);
    EXPECT_TRUE(g_appData.m_account.isEmpty());
    EXPECT_EQ(RememberedSignIn::Read().auth, 0u);
    EXPECT_FALSE(RememberedSignIn::Restore(g_appData));
    // The account and password stay for the next sign-in page.
    EXPECT_EQ(RememberedSignIn::Read().account, QStringLiteral("zhao"));
}

TEST_F(AccountEventsTest, ClientUrlOpensTheAutoSignInLink) {
    SetServiceHost(ServiceEndpoint::PortalHost, QStringLiteral("portal.example:8080"));
    AccountEvents events(g_appData);

    // Without a remembered sign-in: the link without a query, m_account untouched.
    g_appData.m_account = QStringLiteral("keep");
    // The link opens outside the sign-in window, which stays open: the action is None, not
    // CloseWindow.
    EXPECT_EQ(events.OnSignInPageEvent(QStringLiteral("clienturl"), {}), PageAction::None);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(),
              QStringLiteral("https://portal.example:8080/tarvello/handle/autoLogin.php"));
    EXPECT_EQ(g_appData.m_account, QStringLiteral("keep"));

    // The blank and "&" in the name test the escaping: unescaped, the "&" would end the Name value
    // and start another parameter.
    RememberedSignIn::Store(QStringLiteral("a b&c"), QStringLiteral("pässwörd"), false);
    g_appData.m_account.clear();
    events.OnSignInPageEvent(QStringLiteral("clienturl"), {});
    ASSERT_EQ(opened.urls.size(), 2);
    // The password has letters outside ASCII, so the digest matches only if the MD5 is taken over
    // UTF-8 bytes and written as lower-case hex.
    const QByteArray digest =
        QCryptographicHash::hash(QStringLiteral("pässwörd").toUtf8(), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(opened.urls[1].toString(QUrl::FullyEncoded).toLatin1(),
              "https://portal.example:8080/tarvello/handle/autoLogin.php?Name=a%20b%26c&Password=" + digest);
    EXPECT_EQ(g_appData.m_account, QStringLiteral("a b&c"));

    // An expired sign-in still opens the link but does not set the account.
    SetToday(QDate(2026, 4, 10));
    // The event before has set the account; without clearing it, the check below could not show
    // that an expired sign-in leaves it alone.
    g_appData.m_account.clear();
    events.OnSignInPageEvent(QStringLiteral("clienturl"), {});
    EXPECT_TRUE(g_appData.m_account.isEmpty());
}

TEST_F(AccountEventsTest, ClientUpdateOpensTheDownloadPageOnly) {
    AccountEvents events(g_appData);
    // No portal host is set yet, so there is no page to open: the user gets a notice and the
    // window still closes.
    EXPECT_EQ(events.OnUpdatePageEvent(QStringLiteral("clientupdate"), {}), PageAction::CloseWindow);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(notices, QStringList{QStringLiteral("网络异常，请检查网络")});

    SetServiceHost(ServiceEndpoint::PortalHost, QStringLiteral("portal.example"));
    PageValues values;
    // The page's own value carries an address too. It must not be used: the list compared below
    // holds one entry, built from the portal host setting.
    values.updateok = QStringLiteral("true http://elsewhere.example/setup.exe");
    events.OnUpdatePageEvent(QStringLiteral("clientupdate"), values);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("http://portal.example/tarvello.php"))});
}

// Pins the full address text for each service page. The sign-in page uses https except on a
// loopback host, where it uses http. Name and password go together: if the password is missing,
// both are sent as -1, even when a name is given.
TEST(AccountAddresses, SchemesAndQueries) {
    struct Case {
        const char* label;
        QUrl url;
        const char* expected;
    };
    const Case cases[] = {
        {"sign-in without values", SignInPageUrl(QStringLiteral("acc.example"), {}, {}),
         "https://acc.example/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"sign-in without password", SignInPageUrl(QStringLiteral("acc.example"), QStringLiteral("u"), {}),
         "https://acc.example/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"sign-in with blanks and &",
         SignInPageUrl(QStringLiteral("127.0.0.1:81"), QStringLiteral("a b"), QStringLiteral("x&y=z")),
         "http://127.0.0.1:81/tarvello/login?username=a%20b&pwd=x%26y%3Dz&autologin=0"},
        {"loopback name", SignInPageUrl(QStringLiteral("localhost:9"), {}, {}),
         "http://localhost:9/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"update page", UpdatePageUrl(QStringLiteral("portal.example")),
         "http://portal.example/tarvello/update.php?ver=33"},
        {"download page", DownloadPageUrl(QStringLiteral("portal.example")),
         "http://portal.example/tarvello.php"},
        {"contact page", ContactPageUrl(QStringLiteral("portal.example")),
         "http://portal.example/contact.html"},
        {"feedback", FeedbackContactUrl(QStringLiteral("acc.example")),
         "http://acc.example/user/contactCusTarvello"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded).toLatin1(), QByteArray(c.expected)) << c.label;
    // An empty or blank host setting gives an invalid QUrl, which callers can test for, instead of
    // an address without a host.
    EXPECT_FALSE(SignInPageUrl({}, {}, {}).isValid());
    EXPECT_FALSE(UpdatePageUrl(QStringLiteral("  ")).isValid());
    // Any 127.x.x.x address counts, as do the bracketed IPv6 form and the name in any case, with
    // or without a port.
    for (const char* host : {"127.0.0.1", "127.8.9.1:80", "[::1]:8080", "LOCALHOST"})
        EXPECT_TRUE(IsLoopbackHost(QString::fromLatin1(host))) << host;
    // Near misses: "localhost" as the first part of a longer name, and 127 as a port.
    for (const char* host : {"", "10.0.0.1", "localhost.example", "example.com:127"})
        EXPECT_FALSE(IsLoopbackHost(QString::fromLatin1(host))) << host;
}

// The host must equal the setting apart from case; finding the setting's text elsewhere in the
// address, as in a longer host name, the query or a file path, is not enough.
TEST(AccountAddresses, ServiceHostCheck) {
    struct Case {
        const char* address;
        const char* host;
        bool on;
    };
    // A port in the setting is compared with the address's effective port: "acc.example:80"
    // accepts plain http, whose default is 80, but not https, whose default is 443. An empty
    // setting matches no address.
    const Case cases[] = {
        {"http://acc.example/login", "acc.example", true},
        {"https://ACC.example:8443/x", "acc.example", true},  // no port in the setting: any port
        {"http://127.0.0.1:8080/x", "127.0.0.1:8080", true},
        {"http://127.0.0.1:8081/x", "127.0.0.1:8080", false},
        {"http://acc.example/x", "acc.example:80", true},
        {"https://acc.example/x", "acc.example:80", false},
        {"http://acc.example.evil/x", "acc.example", false},
        {"http://evil.example/?acc.example", "acc.example", false},
        {"file:///acc.example", "acc.example", false},
        {"data:text/html,acc.example", "acc.example", false},
        {"http://acc.example/", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnServiceHost(QUrl(QString::fromLatin1(c.address)), QString::fromLatin1(c.host)), c.on)
            << c.address << " on " << c.host;
}

TEST(AccountAddresses, OnlyWebAddressesOpen) {
    OpenedPages opened;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "http://", ""})
        EXPECT_FALSE(OpenWebPage(QUrl(QString::fromLatin1(bad)))) << bad;
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace
