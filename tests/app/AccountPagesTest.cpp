// The service pages through the web-page plugin, against pages of the fake web service.
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <memory>

#include "app/account/AccountEvents.h"
#include "app/account/AccountLinks.h"
#include "app/account/ServicePagesLoader.h"
#include "app/account/SignInWindow.h"
#include "app/account/UpdateCheck.h"
#include "app/account/UsageReports.h"
#include "tests/app/AccountTestSupport.h"
#include "tests/support/FakeWebService.h"

// The system's web engine is not built for AddressSanitizer: its own allocator pairs trip the
// sized-delete check inside the engine, so that one check is off for this program (our code is
// compiled with -Wdelete-non-virtual-dtor as an error, which covers the usual cause in ours).
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    // The AddressSanitizer runtime looks this function up by name at startup and takes the
    // returned string as its default options, so nothing in the program calls it. The used and
    // visibility attributes keep the symbol present and findable.
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

// A sign-in page whose button is clicked by the page itself once it has loaded, as a user would.
QByteArray SignInPage(const QByteArray& name, const QByteArray& loginok) {
    // Both arguments go into the markup unescaped, so pass plain text without quotes or angle
    // brackets. The host reads the name and password from the inputs and the verdict from the
    // loginok element. The click waits 600 ms after the load, which gives a test time to see the
    // page shown before the click ends the window.
    return "<html><body style='background:#eef'><h3>Sign in</h3>"
           "<input id='name' value='" +
           name +
           "'><input id='password' type='password' value='pw 1'>"
           "<div id='loginok'>" +
           loginok +
           "</div><button id='clientlogin'>登录</button>"
           "<script>window.addEventListener('load', function () {"
           " setTimeout(function () { document.getElementById('clientlogin').click(); }, 600); });</script>"
           "</body></html>";
}

// The pages carry Chinese labels and no charset of their own, so the header has to name UTF-8.
FakeWebService::Reply Html(const QByteArray& body) {
    return FakeWebService::Reply::Ok(body, "text/html; charset=utf-8");
}

// A page with `elements` whose own script sends it to `address` `ms` after it has loaded, as a
// link or a hostile script would.
FakeWebService::Reply PageThatLeaves(const QByteArray& elements, const QString& address, int ms) {
    // The address lands inside a single-quoted script string and goes through Latin-1, so it must
    // hold neither quotes nor wider characters. The delay counts from the load event, so a test
    // can observe the page as shown before it leaves.
    return Html("<html><body style='background:#eef'>" + elements +
                "<script>window.addEventListener('load', function () { setTimeout(function () {"
                " location.href = '" +
                address.toLatin1() + "'; }, " + QByteArray::number(ms) + "); });</script></body></html>");
}

// Web-engine tests: the engine's sandbox cannot run as root, so it is turned off for this
// process only; the plugin is loaded from beside the test program.
class AccountPagesTest : public AccountTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the shared state these tests rely on is ready even when
        // the plugin turns out not to load and the test is skipped.
        AccountTest::SetUp();
        if (geteuid() == 0) {
            // Both variables must be in the environment before the engine starts, hence before
            // LoadServicePages below. For an ordinary user the sandbox stays on.
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        }
        QString error;
        // A skip raised in SetUp also keeps the test body from running, so a machine without the
        // plugin reports skipped tests rather than failures.
        if (!LoadServicePages(&error)) GTEST_SKIP() << "web-page plugin not loadable: " << qPrintable(error);
    }

    // Finds the page by position: it is the first direct child widget of the window, or null when
    // there is none. Giving the window another child ahead of the page would make the geometry and
    // visibility checks look at the wrong widget.
    static QWidget* PageArea(QWidget* window) {
        const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return children.isEmpty() ? nullptr : children.first();
    }
};

TEST_F(AccountPagesTest, SignInPageShowsAndItsClickSignsIn) {
    FakeWebService service;
    service.SetDefaultReply(Html(SignInPage("zhang san", "true")));
    SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
    // Declared before the window, which is handed a reference to it, so that the window is
    // destroyed first.
    AccountEvents events(g_appData);
    bool signedIn = false;
    events.onSignedIn = [&signedIn](const QString&) { signedIn = true; };
    std::unique_ptr<QDialog> window(SignInWindow::Create(nullptr, events));
    ASSERT_TRUE(window);
    window->show();
    EXPECT_EQ(window->size(), QSize(720, 518));
    ASSERT_TRUE(WaitFor([&] { return !service.Requests().isEmpty(); }, 10000));
    // With nothing remembered, name and password are both sent as -1 rather than left empty.
    EXPECT_EQ(service.Requests().at(0).target, QByteArray("/tarvello/login?username=-1&pwd=-1&autologin=0"));
    QWidget* page = PageArea(window.get());
    ASSERT_TRUE(page);
    // The page leaves a frame inside the 720 by 518 window: 2 pixels at the left, 720 - (2 + 716)
    // = 2 at the right, 518 - (30 + 486) = 2 at the bottom, and 30 at the top.
    EXPECT_EQ(page->geometry(), QRect(2, 30, 716, 486));
    EXPECT_TRUE(WaitFor([&] { return page->isVisible(); }, 10000));
    // Pictures are taken only when the variable names a directory. The 300 ms pause lets the page
    // paint and is shorter than the 600 ms before the page clicks its own button.
    if (!qEnvironmentVariableIsEmpty("PELLINVALE_SCREENSHOTS")) {
        QTest::qWait(300);
        window->grab().save(qEnvironmentVariable("PELLINVALE_SCREENSHOTS") + "/signin.png");
    }
    // Nothing in the test touches the window here: the page's click, together with a loginok of
    // "true", has to close it. The checks below do not wait, so the callback and the stored values
    // must be complete by the time the window is hidden.
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
    EXPECT_TRUE(signedIn);
    // The account comes from the page's name input, since the request itself carried only -1.
    EXPECT_EQ(g_appData.m_account, QStringLiteral("zhang san"));
    EXPECT_EQ(RememberedSignIn::Read().account, QStringLiteral("zhang san"));
}

TEST_F(AccountPagesTest, PageReachedByRedirectElsewhereStaysHiddenAndDeaf) {
    FakeWebService other;
    // This page would sign in as "intruder" if its click were heard, so an unchanged account shows
    // that the click was ignored and not merely that no click came.
    other.SetDefaultReply(Html(SignInPage("intruder", "true")));
    FakeWebService service;
    FakeWebService::Reply redirect = FakeWebService::Reply::WithStatus(302);
    redirect.headers.append({"Location", "http://" + other.Host().toLatin1() + "/tarvello/login"});
    service.SetDefaultReply(redirect);
    SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
    // A known earlier value makes an unwanted overwrite visible, which an empty account would not
    // do as clearly.
    g_appData.m_account = QStringLiteral("before");
    AccountEvents events(g_appData);
    std::unique_ptr<QDialog> window(SignInWindow::Create(nullptr, events));
    ASSERT_TRUE(window);
    window->show();
    // The request arriving at the second server proves the redirect was followed, so the page
    // stays hidden because of where it came from and not because nothing loaded.
    ASSERT_TRUE(WaitFor([&] { return !other.Requests().isEmpty(); }, 10000));
    QTest::qWait(2000);  // the page's own click comes 600 ms after its load
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(PageArea(window.get())->isVisible());
    // Comparing the whole list also checks that the user is told once and not again for the later
    // click.
    EXPECT_EQ(notices, QStringList{"网络异常，请检查网络"});
    EXPECT_EQ(g_appData.m_account, QStringLiteral("before"));
    EXPECT_EQ(RememberedSignIn::Read().auth, 0u);
}

// A sign-in page already shown that then goes to another host is hidden at once and the user is told, so a
// look-alike form elsewhere never takes the password in the program's window; its clicks stay unheard.
TEST_F(AccountPagesTest, ShownPageThatGoesToAnotherHostIsHiddenAndSaysSo) {
    FakeWebService other;
    other.SetDefaultReply(Html(SignInPage("intruder", "true")));
    FakeWebService service;
    // The 800 ms between load and departure are what let the test catch the page visible, with no
    // notice yet, before it moves to the other host.
    service.SetDefaultReply(
        PageThatLeaves("<input id='name'>", "http://" + other.Host() + "/tarvello/login", 800));
    SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
    g_appData.m_account = QStringLiteral("before");
    AccountEvents events(g_appData);
    std::unique_ptr<QDialog> window(SignInWindow::Create(nullptr, events));
    ASSERT_TRUE(window);
    window->show();
    QWidget* page = PageArea(window.get());
    ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }, 10000));
    EXPECT_TRUE(notices.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !other.Requests().isEmpty(); }, 10000));
    // Hiding and telling the user are waited for together, so the test does not depend on which of
    // the two happens first.
    EXPECT_TRUE(WaitFor([&] { return !page->isVisible() && !notices.isEmpty(); }, 10000));
    QTest::qWait(1500);  // the other page's own click comes 600 ms after its load
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(notices, QStringList{"网络异常，请检查网络"});
    EXPECT_EQ(g_appData.m_account, QStringLiteral("before"));
    EXPECT_EQ(RememberedSignIn::Read().auth, 0u);
}

TEST_F(AccountPagesTest, EnterAndEscapeDoNothingAndTheWindowsCloseEndsThroughOk) {
    FakeWebService service;
    // The page has neither button nor script, so nothing but the test's own keys and close call
    // can end the window.
    service.SetDefaultReply(Html("<html><body><input id='name'></body></html>"));
    SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
    AccountEvents events(g_appData);
    std::unique_ptr<QDialog> window(SignInWindow::Create(nullptr, events));
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(WaitFor([&] { return PageArea(window.get())->isVisible(); }, 10000));
    // A plain QDialog rejects on Escape and presses its default button on Return or Enter. The
    // sign-in window must swallow all three, since those keys belong to the page's form.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(window.get(), key);
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_FALSE(window->isVisible());
    // QDialog would normally report Rejected after a close, so this result shows that the window
    // turns its close into an accept.
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// What the sign-in page is requested with, for the remembered values and the key file's state.
TEST_F(AccountPagesTest, SignInPageRequestTable) {
    struct Case {
        const char* label;
        std::function<void()> prepare;
        QByteArray target;
    };
    const auto remember = [] {
        RememberedSignIn::Store(QStringLiteral("a b&c"), QStringLiteral("p w&d"), false);
    };
    // The second case needs the escapes: a raw & in "a b&c" would end the username parameter
    // early, so it travels as a%20b%26c. In the three cases after it the password cannot be
    // opened, and then the account is withheld too: both fields fall back to -1.
    const Case cases[] = {
        {"nothing remembered", [] {}, "/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"blanks and &", remember, "/tarvello/login?username=a%20b%26c&pwd=p%20w%26d&autologin=0"},
        {"damaged password",
         [&] {
             remember();
             QSettings profile(RememberedSignIn::ProfilePath(), QSettings::IniFormat);
             QString sealed = profile.value("TarvelloUser/password").toString();
             // Choosing B when the character is already A guarantees that the sealed text really
             // changes. The settings object writes the change to disk when it goes out of scope,
             // before the window reads the profile.
             sealed[sealed.size() - 3] = sealed[sealed.size() - 3] == u'A' ? u'B' : u'A';
             profile.setValue("TarvelloUser/password", sealed);
         },
         "/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"key file missing",
         [&] {
             remember();
             QFile::remove(RememberedSignIn::KeyPath());
         },
         "/tarvello/login?username=-1&pwd=-1&autologin=0"},
        {"key file readable by others",
         [&] {
             remember();
             QFile::setPermissions(RememberedSignIn::KeyPath(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         },
         "/tarvello/login?username=-1&pwd=-1&autologin=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with neither profile nor key file. Otherwise the loosened permissions
        // or damaged value of one case would leak into the next; storing a password creates a
        // fresh key file.
        ClearProfile();
        QFile::remove(RememberedSignIn::KeyPath());
        c.prepare();
        FakeWebService service;
        service.SetDefaultReply(Html("<html><body>sign in</body></html>"));
        SetServiceHost(ServiceEndpoint::AccountHost, service.Host());
        AccountEvents events(g_appData);
        std::unique_ptr<QDialog> window(SignInWindow::Create(nullptr, events));
        ASSERT_TRUE(window);
        // The window is never shown here, so the request has to come from creating it.
        ASSERT_TRUE(WaitFor([&] { return !service.Requests().isEmpty(); }, 10000));
        EXPECT_EQ(service.Requests().at(0).target, c.target);
    }
}

// One row of the popup table: the page served for the update check, and whether the popup should
// become visible for it.
struct UpdateCase {
    const char* label;
    QByteArray body;
    bool shows;
};

// The update popup shows only when the page's updateok holds "true" once the page has loaded;
// its download button opens the download page and hides it.
TEST_F(AccountPagesTest, UpdatePopupTable) {
    // The click comes 1500 ms after the load, later than in the sign-in page, because the test
    // first checks the popup's size and place, moves the main window and may take a picture before
    // the click hides the popup.
    const QByteArray clickLater =
        "<button id='clientupdate'>下载</button><script>window.addEventListener('load', function () {"
        " setTimeout(function () { document.getElementById('clientupdate').click(); }, 1500); });</script>";
    // The rows cover updateok as an input, whose value counts, and as a div or span, whose text
    // counts. In the last row the markup says "f" and the page's load handler turns it into
    // "true", so a check made before that handler has run would wrongly keep the popup hidden.
    const UpdateCase cases[] = {
        {"true",
         "<html><body style='background:#efe'><p>新版本</p><input id='updateok' value='true'>" + clickLater +
             "</body></html>",
         true},
        {"f", "<html><body><div id='updateok'>f</div></body></html>", false},
        {"no element", "<html><body>nothing</body></html>", false},
        {"filled by the page's script on load",
         "<html><body><span id='updateok'>f</span>" + clickLater +
             "<script>window.onload = function () { document.getElementById('updateok').textContent = "
             "'true'; };</script>"
             "</body></html>",
         true},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder of opened addresses is shared by all rows, so an address from an earlier
        // row must not satisfy this one.
        opened.urls.clear();
        FakeWebService service;
        service.SetDefaultReply(Html(c.body));
        SetServiceHost(ServiceEndpoint::PortalHost, service.Host());
        QWidget mainWindow;
        mainWindow.resize(900, 600);
        AccountEvents events(g_appData);
        // The last argument of 0 removes the usual wait after the first frame, so the check starts
        // without slowing the test.
        UpdateCheck check(&mainWindow, events, 0);
        mainWindow.show();
        ASSERT_TRUE(WaitFor([&] { return !service.Requests().isEmpty(); }, 10000));
        EXPECT_EQ(service.Requests().at(0).target, QByteArray("/tarvello/update.php?ver=33"));
        QWidget* popup = check.Popup();
        ASSERT_TRUE(popup);
        if (!c.shows) {
            // Absence can only be shown by waiting: the popup object exists, and after 2500 ms it
            // must still be hidden.
            QTest::qWait(2500);
            EXPECT_FALSE(popup->isVisible());
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }, 10000));
        EXPECT_EQ(popup->size(), QSize(350, 230));
        // The popup sits in the lower right corner. Its left top is at (549, 346) in the main
        // window, so its right edge is at 549 + 350 = 899, one pixel short of 900, and its bottom
        // at 346 + 230 = 576, 24 pixels above 600.
        EXPECT_EQ(popup->pos(), mainWindow.mapToGlobal(QPoint(900 - 351, 600 - 254)));
        mainWindow.move(mainWindow.pos() + QPoint(40, 20));  // it follows the main window
        QTest::qWait(50);
        EXPECT_EQ(popup->pos(), mainWindow.mapToGlobal(QPoint(900 - 351, 600 - 254)));
        if (!qEnvironmentVariableIsEmpty("PELLINVALE_SCREENSHOTS")) {
            QTest::qWait(300);
            popup->grab().save(qEnvironmentVariable("PELLINVALE_SCREENSHOTS") + "/update.png");
        }
        ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }, 10000));
        // The download address is built on the portal host of this row and must have been opened
        // exactly once by the time the popup is hidden.
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("http://" + service.Host() + "/tarvello.php")});
    }
}

// A shown update popup whose page goes to another host is hidden too.
TEST_F(AccountPagesTest, ShownUpdatePopupThatGoesToAnotherHostHides) {
    FakeWebService other;
    // The second page also says "true", so the popup must stay hidden because of the host and not
    // because of what the page contains.
    other.SetDefaultReply(Html("<html><body><input id='updateok' value='true'></body></html>"));
    FakeWebService service;
    service.SetDefaultReply(
        PageThatLeaves("<input id='updateok' value='true'>", "http://" + other.Host() + "/", 1500));
    SetServiceHost(ServiceEndpoint::PortalHost, service.Host());
    QWidget mainWindow;
    AccountEvents events(g_appData);
    UpdateCheck check(&mainWindow, events, 0);
    mainWindow.show();
    QWidget* popup = nullptr;
    // Popup() can still be null while the check has not begun, so each poll fetches the pointer
    // again before asking for visibility.
    ASSERT_TRUE(WaitFor([&] { return (popup = check.Popup()) && popup->isVisible(); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return !other.Requests().isEmpty(); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !popup->isVisible(); }, 10000));
    QTest::qWait(500);
    EXPECT_FALSE(popup->isVisible());
    // Unlike the sign-in window, the popup goes away silently: the user did not ask for it and is
    // not told.
    EXPECT_TRUE(notices.isEmpty());
}

// Looks for the engine's library among the files mapped into this process, as Linux lists them. A
// list that cannot be opened counts as not mapped.
bool WebEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
}

// Derives straight from AccountTest, so that no set-up step loads the plugin for these tests.
class AccountNoEngineTest : public AccountTest {};

TEST_F(AccountNoEngineTest, WithoutPortalHostTheEngineIsNeverMapped) {
    // A library that was loaded stays visible in the process, so the test means something only if
    // no plugin test ran before it in the same process.
    if (ServicePagesLoaded()) GTEST_SKIP() << "an earlier test of this process loaded the plugin";
    ASSERT_FALSE(WebEngineMapped());
    // Statistics also refuse to start without an adapter address. Setting one makes the missing
    // portal host the only reason for the refusal below.
    g_appData.m_macAddress = QStringLiteral("02-00-00-00-00-01");
    QWidget mainWindow;
    AccountEvents events(g_appData);
    UpdateCheck check(&mainWindow, events, 0);
    mainWindow.show();
    // The check counts as started even without a host; it then ends without creating a popup.
    ASSERT_TRUE(WaitFor([&] { return check.Started(); }, 5000));
    EXPECT_FALSE(check.Popup());
    EXPECT_FALSE(UsageReports::StartStatistics(g_appData));
    // From here on the account entry points a user can reach are called in turn, each with no host
    // set, to show that none of them brings in the engine.
    AccountLinks::OnContactPage();
    AccountLinks::OnFeedback();
    EXPECT_FALSE(AccountLinks::ShowMoreProducts(&mainWindow, nullptr));
    events.OnSignInPageEvent(QStringLiteral("clienturl"), {});
    QTest::qWait(100);
    EXPECT_FALSE(ServicePagesLoaded());
    EXPECT_FALSE(WebEngineMapped());
}

TEST_F(AccountNoEngineTest, ServicePagesMayOpenOnlyWithTheirHosts) {
    struct Case {
        const char* name;
        ServiceEndpoint endpoint;
        bool mayOpen;
    };
    const Case cases[] = {{"Portal", ServiceEndpoint::PortalHost, true},
                          {"Account", ServiceEndpoint::AccountHost, true},
                          {"DataOnly", ServiceEndpoint::DataHost, false},
                          {"CheckOnly", ServiceEndpoint::NetworkCheckUrl, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing all four settings first leaves each row with a single host, so the answer can
        // be put down to that one setting.
        for (ServiceEndpoint e : {ServiceEndpoint::PortalHost, ServiceEndpoint::AccountHost, ServiceEndpoint::DataHost,
                                  ServiceEndpoint::NetworkCheckUrl})
            ASSERT_TRUE(SetServiceHost(e, {}));
        EXPECT_FALSE(ServicePagesMayOpen());
        // Nothing is contacted at this address; it only has to be accepted as a setting.
        ASSERT_TRUE(SetServiceHost(c.endpoint, QStringLiteral("127.0.0.1:9")));
        EXPECT_EQ(ServicePagesMayOpen(), c.mayOpen);
    }
}

TEST_F(AccountNoEngineTest, FirstFramePaintsAtOnceWithPortalHost) {
    FakeWebService service;
    SetServiceHost(ServiceEndpoint::PortalHost, service.Host());
    QWidget mainWindow;
    mainWindow.resize(900, 600);
    AccountEvents events(g_appData);
    // The delay argument is left out on purpose, so the check keeps its normal wait and the start
    // of the program is measured as a user meets it.
    UpdateCheck check(&mainWindow, events);
    bool painted = false;
    struct PaintWatch : QObject {
        bool* painted;
        explicit PaintWatch(bool* flag) : painted(flag) {}
        // Returning false passes the event on, so watching for the paint does not prevent it.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted = true;
            return false;
        }
    } watch(&painted);
    mainWindow.installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    mainWindow.show();
    while (!painted && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(painted);
    EXPECT_FALSE(check.Started());  // the update check waits a few seconds after the first frame
    // Even with a portal host set, the first frame must not have to wait for any request.
    EXPECT_TRUE(service.Requests().isEmpty());
}

}  // namespace
