#pragma once

// The remembered sign-in: the profile section "TarvelloUser" (user-scope settings in the native
// format) with Auth (day stamp of the sign-in), Account, password (sealed by SecretBox, never
// in the clear) and autologin. Headless, so the start-up restore, the sign-out and the sign-in
// page all use the same rule and the tests run it without a window.
//
// Day stamp: month of the year counted from 0, times 30, plus the day of the month, in local
// time. A sign-in stays valid while today's stamp minus Auth, read as an unsigned number, is at
// most 2: the day of the sign-in and the two days after, months counted as 30 days; the turn of
// the year ends it, and Auth 0 (signed out) is never valid.

#include <QDate>
#include <QString>
#include <functional>

class CAppData;

class RememberedSignIn {
public:
    static unsigned DayStamp(const QDate& date);
    static bool IsStampValid(unsigned auth, unsigned today);

    // The clock that gives today's date; tests set one, an empty function restores the system's.
    using Clock = std::function<QDate()>;
    static void SetClock(Clock clock);
    static QDate Today();

    // The profile file and the key file beside it.
    static QString ProfilePath();
    static QString KeyPath();

    struct Values {
        unsigned auth = 0;
        QString account;
        QString password;  // opened; empty when missing or when it does not open
        int autoLogin = 0;
    };
    static Values Read();
    // True while a sign-in is remembered and its stamp is still valid today.
    static bool IsValid();

    // Start-up: m_account = Account while the sign-in is valid, else empty. True when valid; the
    // main window then sets its signed-in flag and shows the account.
    static bool Restore(CAppData& data);
    // Sign-out: Auth = 0 and m_account emptied. The other values stay for the sign-in page.
    static void SignOut(CAppData& data);
    // A successful sign-in: Auth = today's stamp and the other three values.
    static void Store(const QString& account, const QString& password, bool autoLogin);
};
