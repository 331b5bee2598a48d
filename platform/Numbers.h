#pragma once

// Numbers in files, settings and cells are written and read without the user's locale:
// a point is the decimal separator whatever the locale says.

#include <QString>

// printf-style "%0.<decimals>f" in the C locale (same rounding: 0.125 gives "0.12").
QString FormatFixed(double value, int decimals);
// The same between `prefix` and `suffix`, made in one piece ("¥12.50", "5.00%").
QString FormatFixed(double value, int decimals, QStringView prefix, QStringView suffix);
// The fewest digits, in plain decimal notation, that read back as `value` itself ("0.1",
// "14.700000000000001", "0.000017571428571428572").
QString FormatShortest(double value);
// "%d".
QString FormatInt(long long value);
// Like the C library's wide-string conversion: leading blanks skipped, then the longest
// leading decimal number (sign, digits, point, exponent); 0 when there is none.
// "nan", "inf" and "infinity" read as 0, as does a value out of float range. Only decimal
// notation is read: "0x10" and "0x1p3" read as 0 (the leading "0").
double ParseNumber(const QString& text);
double ParseNumber(QStringView text);
// A money text as the program writes it and a user types it ("¥1234.50", "￥-3", "12.30"): every
// "¥" and "￥" is dropped, wherever it stands, and so is every thousands comma
// ("¥1,234.50" reads 1234.5), then the rest is read as ParseNumber reads it.
double ParseMoney(QStringView text);
// ParseNumber truncated toward zero to an int (0 when out of range).
int ParseInt(const QString& text);
