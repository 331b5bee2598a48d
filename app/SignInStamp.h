#pragma once

// The day stamp of a remembered sign-in. A sign-in stores the stamp of its day; a later start
// restores it while the stored stamp is at most two days old. The stamp counts every month as
// 30 days, so around a month's end it is a rough measure: the rule is kept as it is because the
// stored values come from earlier runs.

#include <QDate>

// (month - 1) x 30 + day of month: 1 on 1 January, 360 on 30 December, 361 on 31 December.
unsigned SignInDayStamp(const QDate& date);

// A stored stamp `auth` restores the sign-in on the day `today`: not 0 (signed out) and
// 0 <= today - auth <= 2. A negative stamp never restores.
bool IsSignInStampValid(int auth, unsigned today);
