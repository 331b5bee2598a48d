// The remembered password at rest. Assertions compare without printing the secret.
#include <sys/stat.h>

#include <QCryptographicHash>

#include "app/account/AccountAddresses.h"
#include "app/account/AccountEvents.h"
#include "tests/app/AccountTestSupport.h"

namespace {

class AccountPasswordTest : public AccountTest {
protected:
    // The umlaut, the blank and the & make the UTF-8, percent-encoded and plain forms differ, so
    // each search in the profile below looks for something distinct.
    const QString m_password = QStringLiteral("S3cret pässwort&1");

    // Stores the password by the route a real sign-in takes, through the page event, instead of
    // calling Store directly. A failed assertion here ends only this helper, not the calling test.
    void SignIn() {
        AccountEvents events(g_appData);
        PageValues values;
        values.name = QStringLiteral("zhou");
        values.password = m_password;
        values.loginok = QStringLiteral("true");
        ASSERT_EQ(events.OnSignInPageEvent(QStringLiteral("clientlogin"), values), PageAction::CloseWindow);
    }
    bool PasswordOpens() const { return RememberedSignIn::Read().password == m_password; }
};

TEST_F(AccountPasswordTest, ProfileHoldsNeitherPasswordNorDigest) {
    SignIn();
    const QByteArray profile = ProfileBytes();
    // Finding the account name proves that the profile was written and read; without that, the
    // absence checks below would pass on an empty file.
    ASSERT_TRUE(profile.contains("zhou"));
    const QByteArray utf8 = m_password.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Md5).toHex();
    EXPECT_FALSE(profile.contains(utf8));
    // An INI file may escape the umlaut, which would hide a clear password from the search for the
    // whole text. The plain ASCII beginning would still be found.
    EXPECT_FALSE(profile.contains(QByteArray("S3cret")));
    EXPECT_FALSE(profile.contains(utf8.toBase64()));
    EXPECT_FALSE(profile.contains(QUrl::toPercentEncoding(m_password)));
    EXPECT_FALSE(profile.toLower().contains(digest));
    EXPECT_TRUE(PasswordOpens());

    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(RememberedSignIn::KeyPath()).constData(), &info), 0);
    // The key file must be readable and writable by its owner and carry no other permission bit.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AccountPasswordTest, UnopenableValuesReadAsEmpty) {
    struct Case {
        const char* label;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"damaged value",
         [] {
             QSettings profile(RememberedSignIn::ProfilePath(), QSettings::IniFormat);
             QString sealed = profile.value("TarvelloUser/password").toString();
             sealed[10] = sealed[10] == u'x' ? u'y' : u'x';
             profile.setValue("TarvelloUser/password", sealed);
         }},
        {"value in the clear",
         [this] {
             QSettings profile(RememberedSignIn::ProfilePath(), QSettings::IniFormat);
             profile.setValue("TarvelloUser/password", m_password);
         }},
        {"key file missing", [] { QFile::remove(RememberedSignIn::KeyPath()); }},
        {"key file readable by others",
         [] {
             QFile::setPermissions(RememberedSignIn::KeyPath(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         }},
        {"key file writable by the group",
         [] {
             QFile::setPermissions(RememberedSignIn::KeyPath(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearProfile();
        QFile::remove(RememberedSignIn::KeyPath());
        SignIn();
        // The password must open before the case spoils anything, so that the empty result
        // afterwards is the work of the spoiling.
        ASSERT_TRUE(PasswordOpens());
        c.spoil();
        const RememberedSignIn::Values values = RememberedSignIn::Read();
        EXPECT_TRUE(values.password.isEmpty());
        // Only the password is lost; the account still reads back. The page address nevertheless
        // drops both, because it sends a name only together with a password.
        EXPECT_EQ(values.account, QStringLiteral("zhou"));
        EXPECT_EQ(SignInPageUrl(QStringLiteral("127.0.0.1:1"), values.account, values.password).query(),
                  QStringLiteral("username=-1&pwd=-1&autologin=0"));
    }
}

TEST_F(AccountPasswordTest, AKeyFileOthersCanReadIsNeverWidenedOrUsedForSealing) {
    QFile key(RememberedSignIn::KeyPath());
    QDir().mkpath(QFileInfo(key).absolutePath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // The key file exists before the first sign-in and is opened to others, so storing has to
    // decide about a file it did not create.
    key.write(QByteArray(32, 'k'));
    key.close();
    QFile::setPermissions(key.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    SignIn();
    // The password is left out of the profile entirely rather than sealed with a key that others
    // could have read.
    EXPECT_TRUE(QSettings(RememberedSignIn::ProfilePath(), QSettings::IniFormat)
                    .value("TarvelloUser/password")
                    .toString()
                    .isEmpty());
    EXPECT_TRUE(RememberedSignIn::Read().password.isEmpty());
    EXPECT_TRUE(QFile::permissions(key.fileName()).testFlag(QFile::ReadOther));  // left as found
}

}  // namespace
