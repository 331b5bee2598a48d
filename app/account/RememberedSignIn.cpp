/*
 * Keeps the last sign-in in the user's profile and decides by a day stamp whether it still counts.
 * Store writes all values, Read returns them without judging the stamp, and Restore and IsValid
 * apply the rule of IsStampValid. SignOut only zeroes the stamp. The password passes through
 * SecretBox on its way in and out, with the key file that KeyPath places beside the profile. Today
 * supplies the date for both writing and checking, so a clock set through SetClock governs both.
 */
#include "app/account/RememberedSignIn.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <mutex>

#include "core/CAppData.h"
#include "platform/Paths.h"
#include "platform/SecretBox.h"

namespace {

const QString kGroup = QStringLiteral("TarvelloUser");
const QString kAuth = QStringLiteral("Auth");
const QString kAccount = QStringLiteral("Account");
const QString kPassword = QStringLiteral("password");
const QString kAutoLogin = QStringLiteral("autologin");

std::mutex g_clockMutex;
RememberedSignIn::Clock g_clock;

// QSettings cannot be copied; returning the temporary directly constructs it in the caller.
QSettings Profile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pellinvale"),
                     QStringLiteral("Pellinvale"));
}

}  // namespace

unsigned RememberedSignIn::DayStamp(const QDate& date) {
    if (!date.isValid()) return 0;
    // 5 March gives 2 x 30 + 5 = 65. The smallest stamp of a real date is 1, which leaves 0 free
    // for "signed out".
    return static_cast<unsigned>((date.month() - 1) * 30 + date.day());
}

bool RememberedSignIn::IsStampValid(unsigned auth, unsigned today) {
    // Without this test a signed-out profile would pass on 1 and 2 January, when today's stamp is
    // 1 or 2.
    if (auth == 0) return false;
    // Written as the original rule: (month x 30 + 30 + day) - Auth - 30, unsigned.
    const unsigned age = (today + 30u) - auth - 30u;
    // Auth 65 holds up to stamp 67. From 31 December (361) to 1 January (1) the difference wraps
    // to 4294966936 and fails.
    return age <= 2u;
}

void RememberedSignIn::SetClock(Clock clock) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

QDate RememberedSignIn::Today() {
    std::lock_guard lock(g_clockMutex);
    // The clock runs while the mutex is held, so it must not call Today or SetClock itself.
    return g_clock ? g_clock() : QDate::currentDate();
}

QString RememberedSignIn::ProfilePath() { return Profile().fileName(); }

QString RememberedSignIn::KeyPath() {
    const QFileInfo profile(ProfilePath());
    return JoinPath(profile.absolutePath(), profile.completeBaseName() + QStringLiteral(".key"));
}

RememberedSignIn::Values RememberedSignIn::Read() {
    QSettings profile = Profile();
    profile.beginGroup(kGroup);
    Values values;
    values.auth = profile.value(kAuth, 0).toUInt();
    values.account = profile.value(kAccount).toString();
    values.password = SecretBox(KeyPath()).Open(profile.value(kPassword).toString());
    values.autoLogin = profile.value(kAutoLogin, 0).toInt();
    return values;
}

bool RememberedSignIn::IsValid() {
    QSettings profile = Profile();
    // Reads Auth alone, so the password is not opened for this check.
    return IsStampValid(profile.value(kGroup + u'/' + kAuth, 0).toUInt(), DayStamp(Today()));
}

bool RememberedSignIn::Restore(CAppData& data) {
    if (!IsValid()) {
        data.m_account.clear();
        return false;
    }
    data.m_account = Profile().value(kGroup + u'/' + kAccount).toString();
    return true;
}

void RememberedSignIn::SignOut(CAppData& data) {
    QSettings profile = Profile();
    profile.setValue(kGroup + u'/' + kAuth, 0);
    // Writes the zero out at once instead of leaving it to QSettings' delayed saving.
    profile.sync();
    data.m_account.clear();
}

void RememberedSignIn::Store(const QString& account, const QString& password, bool autoLogin) {
    const QString profilePath = ProfilePath();
    // Comes first because the profile and the key file share this folder.
    QDir().mkpath(QFileInfo(profilePath).absolutePath());
    // Sealed before anything is written; without a usable key the password is simply not kept.
    const QString sealed = password.isEmpty() ? QString() : SecretBox(KeyPath()).Seal(password);
    QSettings profile = Profile();
    profile.beginGroup(kGroup);
    profile.setValue(kAuth, DayStamp(Today()));
    profile.setValue(kAccount, account);
    // Written even when empty, so that the password of an earlier account does not remain beside
    // the new name.
    profile.setValue(kPassword, sealed);
    profile.setValue(kAutoLogin, autoLogin ? 1 : 0);
    profile.endGroup();
    profile.sync();
}
