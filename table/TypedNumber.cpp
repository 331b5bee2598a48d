/*
 * Reads typed numbers in two ways. ReadTypedNumber is lenient: it takes the longest number at the
 * start of the text and ignores the rest. CheckTypedCellNumber is strict: it matches the whole
 * text first, then lets ReadTypedNumber do the conversion and checks the range, so a result holds
 * either a value or a reason.
 */
#include "table/TypedNumber.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "table/BudgetTexts.h"

double ReadTypedNumber(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral("^[ \\t\\n\\v\\f\\r]*([+-]?)(?:(inf)|(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?)"),
        QRegularExpression::CaseInsensitiveOption);
    // Every part of the pattern is optional, so "abc" matches as an empty number and returns 0
    // further down.
    const QRegularExpressionMatch m = kNumber.match(text);
    if (!m.hasMatch()) return 0;
    const double sign = m.captured(1) == QStringLiteral("-") ? -1.0 : 1.0;
    if (!m.captured(2).isEmpty()) return sign * std::numeric_limits<double>::infinity();
    const QString whole = m.captured(3);
    const QString fraction = m.captured(4);
    if (whole.isEmpty() && fraction.isEmpty()) return 0;
    const QString exponent = m.captured(5);
    // Rebuilt in a form from_chars takes: ".5" becomes "0.5", "5." becomes "5". The sign stays
    // apart because from_chars rejects a leading plus.
    QString written = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) written += QLatin1Char('.') + fraction;
    if (!exponent.isEmpty()) written += QLatin1Char('e') + exponent;
    const std::string number = written.toStdString();

    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow: which one follows from where the first significant digit sits.
        const QString digits = whole + fraction;
        const qsizetype firstDigit = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
        if (firstDigit < 0) return 0;
        // Positive means overflow: "1e400" gives (1 − 0) + 400 = 401, an infinity. "0.001e-400"
        // gives (1 − 3) − 400 = −402, so 0.
        const long long magnitude = (whole.size() - firstDigit) + exponent.toLongLong();
        return magnitude > 0 ? sign * std::numeric_limits<double>::infinity() : 0.0;
    }
    if (ec != std::errc{}) return 0;
    return sign * value;
}

namespace {

constexpr double kLargestTypedNumber = 99999;

// The name a refusal gives each number column of a construction row.
QString ColumnName(int column) {
    using namespace BudgetCol;
    switch (column) {
        case kQuantity:
            return QStringLiteral("工程量");
        case kLoss:
            return QStringLiteral("损耗");
        case kMain:
            return QStringLiteral("主料单价");
        case kAux:
            return QStringLiteral("辅料单价");
        case kLabor:
            return QStringLiteral("人工单价");
        default:
            return QStringLiteral("利润");
    }
}

}  // namespace

TypedCellNumber CheckTypedCellNumber(const QString& text, int column) {
    // The rate columns (loss and the three profits) are the odd ones.
    const bool rate = column % 2 == 1;
    TypedCellNumber result;
    QString number = text.trimmed();
    // Removes one sign only: "5 %" becomes "5", while "5%%" keeps a "%" and is refused below.
    if (rate && number.endsWith(u'%')) number = number.chopped(1).trimmed();
    static const QRegularExpression kWholeNumber(
        QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    if (kWholeNumber.match(number).hasMatch()) {
        // + 0.0 turns a typed "-0" into 0, which the cell shows without a sign.
        const double value = ReadTypedNumber(number) + 0.0;
        // "1e400" passes the pattern but reads as infinity, so the upper bound refuses it.
        if (value >= 0 && value <= kLargestTypedNumber) {
            result.value = value;
            return result;
        }
    }
    result.reason = rate ? ColumnName(column) + QStringLiteral("应为0到99999之间的百分数，如输入5表示5%")
                         : ColumnName(column) + QStringLiteral("应为0到99999之间的数字");
    return result;
}
