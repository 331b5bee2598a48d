/*
 * Computes a day number from month and day and checks a stored number's age.
 */
#include "app/SignInStamp.h"

unsigned SignInDayStamp(const QDate& date) {
    return static_cast<unsigned>((date.month() - 1) * 30 + date.day());
}

bool IsSignInStampValid(int auth, unsigned today) {
    if (auth <= 0) return false;
    // Widened before subtracting, so the result can go negative: today 1 and stamp 360 give -359,
    // which is refused, not a huge unsigned number.
    const long long age = static_cast<long long>(today) - auth;
    return age >= 0 && age <= 2;
}
