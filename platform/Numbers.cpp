#include "platform/Numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsCBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The longest leading decimal number of `text` from `pos` (sign already consumed) as ASCII,
// empty when there is none. Only decimal notation is read: "0x10" yields "0".
std::string LeadingDecimal(const QString& text, qsizetype pos) {
    std::string out;
    const qsizetype n = text.size();
    qsizetype digits = 0;
    for (; pos < n && IsDigit(text[pos].unicode()); ++pos, ++digits) out += char(text[pos].unicode());
    if (pos < n && text[pos] == u'.') {
        out += '.';
        for (++pos; pos < n && IsDigit(text[pos].unicode()); ++pos, ++digits)
            out += char(text[pos].unicode());
    }
    if (digits == 0) return {};
    // An exponent counts only when at least one digit follows it.
    if (pos < n && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype e = pos + 1;
        std::string exponent = "e";
        if (e < n && (text[e] == u'+' || text[e] == u'-')) exponent += char(text[e++].unicode());
        if (e < n && IsDigit(text[e].unicode())) {
            for (; e < n && IsDigit(text[e].unicode()); ++e) exponent += char(text[e].unicode());
            out += exponent;
        }
    }
    return out;
}

}  // namespace

QString FormatFixed(double value, int decimals) {
    // std::to_chars with a precision is printf in the C locale, rounding included, and never
    // looks at LC_NUMERIC.
    decimals = std::clamp(decimals, 0, 100);
    std::string buffer(std::numeric_limits<double>::max_exponent10 + decimals + 8, '\0');
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{}) return QStringLiteral("0");
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString FormatInt(long long value) { return QString::number(value); }

double ParseNumber(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && IsCBlank(text[pos].unicode())) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) negative = text[pos++] == u'-';
    const std::string number = LeadingDecimal(text, pos);
    if (number.empty()) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range either way (overflow or underflow) reads as 0, as does anything beyond float.
    if (ec != std::errc{} || !std::isfinite(value) || std::fabs(value) > FLT_MAX) return 0;
    return negative ? -value : value;
}

int ParseInt(const QString& text) {
    const double value = std::trunc(ParseNumber(text));
    if (value < double(std::numeric_limits<int>::min()) || value > double(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}
