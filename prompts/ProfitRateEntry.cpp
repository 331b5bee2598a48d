/*
 * Checks a typed profit rate in one pass that counts digits and percent signs and refuses at the
 * first other character. The upper bound applies just to entries without a percent sign.
 */
#include "prompts/ProfitRateEntry.h"

namespace {

constexpr int kHighestPlainRate = 100;

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString WithoutBlanks(const QString& text) {
    QString result;
    for (QChar c : text) {
        if (!c.isSpace()) result.append(c);
    }
    return result;
}

bool PlainRateInRange(const QString& digits) {
    // Leading zeros are dropped for the comparison alone: "0100" is tested as 100 and accepted,
    // yet stored as "0100"; "101" is refused, and "000" is tested as 0.
    QString significant = digits;
    while (significant.size() > 1 && significant.front() == QLatin1Char('0')) significant.remove(0, 1);
    // Four significant digits are above the bound already; this also keeps the number small.
    return significant.size() <= 3 && significant.toInt() <= kHighestPlainRate;
}

}  // namespace

ProfitRateEntry CheckProfitRateEntry(const QString& typed) {
    const QString text = WithoutBlanks(typed);
    int digits = 0;
    int percents = 0;
    for (QChar c : text) {
        if (IsAsciiDigit(c)) {
            ++digits;
        } else if (c == QLatin1Char('%')) {
            ++percents;
        } else {
            return {};
        }
    }
    if (digits == 0 || percents > 1) return {};
    if (percents == 0 && !PlainRateInRange(text)) return {};
    QString rate = text;
    rate.remove(QLatin1Char('%'));
    return {true, rate};
}
