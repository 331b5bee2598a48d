/*
 * Rounds quantities and adds money from shown figures, not raw ones.
 */
#include "bills/ListNumbers.h"

#include <cmath>

#include "platform/Numbers.h"

double CeilQuantity(double quantity) {
    if (!std::isfinite(quantity)) return 0;
    // 2.0004 becomes 2 and stays 2, while 2.001 survives and goes up to 3.
    const double rounded = std::round(quantity * 1000.0) / 1000.0;
    return std::ceil(rounded);
}

long long ToFen(double amount) { return ShownUnits(amount, 2); }

double ShownSum(const QStringList& shownAmounts) {
    long long fen = 0;
    for (const QString& text : shownAmounts) fen += ToFen(ParseMoney(text));
    return static_cast<double>(fen) / 100.0;
}
