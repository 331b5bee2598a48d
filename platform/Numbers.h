#pragma once

// Numbers in files, settings and cells are written and read without the user's locale:
// a point is the decimal separator whatever the locale says.

#include <QString>

// printf-style "%0.<decimals>f" in the C locale (same rounding: 0.125 gives "0.12").
QString FormatFixed(double value, int decimals);
// The same between `prefix` and `suffix`, made in one piece ("¥12.50", "5.00%").
QString FormatFixed(double value, int decimals, QStringView prefix, QStringView suffix);
// A number as the program shows it on screen, in print and in workbooks: `decimals` places,
// rounded half away from zero on the decimal value the double stands for, which is its first 15
// significant digits (every decimal of up to 15 digits comes back from its double that way). So
// 1.155 shows "1.16" although its double lies just below 1.155, and arithmetic noise such as
// 128700.00000000001 disappears. A value that rounds to zero shows without a sign; a value that is
// not finite shows as FormatFixed writes it.
QString FormatShown(double value, int decimals, QStringView prefix = {}, QStringView suffix = {});
// The shown value as a whole count of its last place (FormatShown(1.155, 2) is 116 hundredths);
// 0 for a value that is not finite or whose count would pass 9e15.
long long ShownUnits(double value, int decimals);
// A count of hundredths as "%0.2f" writes its value, exact for any count ("-0.05", "12.30").
QString FormatHundredths(long long hundredths);
// The fewest digits, in plain decimal notation, that read back as `value` itself ("0.1",
// "14.700000000000001", "0.000017571428571428572").
QString FormatShortest(double value);
// "%d".
QString FormatInt(long long value);
// Like the C library's wide-string conversion: leading blanks skipped, then the longest
// leading decimal number (sign, digits, point, exponent); 0 when there is none.
// "nan", "inf" and "infinity" read as 0, as does a value out of the double's range. Only decimal
// notation is read: "0x10" and "0x1p3" read as 0 (the leading "0").
double ParseNumber(const QString& text);
double ParseNumber(QStringView text);
// A money text as the program writes it and a user types it ("¥1234.50", "￥-3", "12.30"): every
// "¥" and "￥" is dropped, wherever it stands, and so is every thousands comma
// ("¥1,234.50" reads 1234.5), then the rest is read as ParseNumber reads it.
double ParseMoney(QStringView text);
// ParseNumber truncated toward zero to an int (0 when out of range).
int ParseInt(const QString& text);
