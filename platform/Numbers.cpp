#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsCBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The longest leading decimal number of `text` from `pos` (sign already consumed) as ASCII,
// empty when there is none. Only decimal notation is read: "0x10" yields "0".
std::string LeadingDecimal(QStringView text, qsizetype pos) {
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

// The number at `pos` when it is plain digits with an optional point, at most 15 digits in all
// and no exponent: the digits and the power of ten are then exact doubles, and one division
// rounds to the nearest double as std::from_chars does. False for any other text, which takes
// the general path. Files are full of such numbers ("0.35", "125.500").
bool ReadShortDecimal(QStringView text, qsizetype pos, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    quint64 mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    for (; pos < n && IsDigit(chars[pos]) && digits <= kMaxDigits; ++pos, ++digits)
        mantissa = mantissa * 10 + (chars[pos] - u'0');
    if (pos < n && chars[pos] == u'.') {
        for (++pos; pos < n && IsDigit(chars[pos]) && digits <= kMaxDigits; ++pos, ++digits, ++fractionDigits)
            mantissa = mantissa * 10 + (chars[pos] - u'0');
    }
    if (digits == 0 || digits > kMaxDigits) return false;
    if (pos < n && (chars[pos] == u'e' || chars[pos] == u'E' || IsDigit(chars[pos]) || chars[pos] == u'.'))
        return false;
    value = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    return true;
}

// Significant digits that every double holds: a decimal of up to 15 digits converts to a double
// and back unchanged.
constexpr int kShownDigits = 15;

// |value| rounded half away from zero to `decimals` places, taken at its first kShownDigits
// significant digits, as a string of digits without sign or point (at least decimals + 1 of
// them). `negative` is set for a value below zero that does not round to zero.
std::string ShownDigits(double value, int decimals, bool& negative) {
    char sci[40];
    const char* end =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, kShownDigits - 1).ptr;
    const bool minus = sci[0] == '-';
    char digits[kShownDigits];
    int count = 0;
    const char* p = sci + (minus ? 1 : 0);
    for (; p < end && *p != 'e' && count < kShownDigits; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    if (p < end && *p == 'e') std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // Digit i weighs 10^(exponent - i): those down to 10^-decimals are kept, the next one rounds.
    const int kept = exponent + decimals + 1;
    std::string out;
    bool up = false;
    if (kept > 0) {
        out.assign(digits, static_cast<size_t>(std::min(kept, count)));
        if (kept > count) out.append(static_cast<size_t>(kept - count), '0');
        up = kept < count && digits[kept] >= '5';
    } else {
        up = kept == 0 && digits[0] >= '5';
    }
    if (up) {
        int i = static_cast<int>(out.size()) - 1;
        for (; i >= 0 && out[static_cast<size_t>(i)] == '9'; --i) out[static_cast<size_t>(i)] = '0';
        if (i >= 0)
            ++out[static_cast<size_t>(i)];
        else
            out.insert(out.begin(), '1');
    }
    if (static_cast<int>(out.size()) < decimals + 1)
        out.insert(out.begin(), static_cast<size_t>(decimals + 1) - out.size(), '0');
    negative = minus && out.find_first_not_of('0') != std::string::npos;
    return out;
}

}  // namespace

QString FormatShown(double value, int decimals, QStringView prefix, QStringView suffix) {
    if (!std::isfinite(value)) return FormatFixed(value, decimals, prefix, suffix);
    decimals = std::clamp(decimals, 0, 100);
    bool negative = false;
    const std::string digits = ShownDigits(value, decimals, negative);
    const size_t whole = digits.size() - static_cast<size_t>(decimals);
    QString out;
    out.reserve(prefix.size() + qsizetype(digits.size()) + 2 + suffix.size());
    out += prefix;
    if (negative) out += u'-';
    out += QLatin1String(digits.data(), qsizetype(whole));
    if (decimals > 0) {
        out += u'.';
        out += QLatin1String(digits.data() + whole, decimals);
    }
    out += suffix;
    return out;
}

long long ShownUnits(double value, int decimals) {
    constexpr size_t kMostDigits = 16;  // 9e15 and below
    if (!std::isfinite(value)) return 0;
    bool negative = false;
    const std::string digits = ShownDigits(value, std::clamp(decimals, 0, 100), negative);
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > kMostDigits) return 0;
    long long units = 0;
    for (size_t i = first; i < digits.size(); ++i) units = units * 10 + (digits[i] - '0');
    if (units > 9'000'000'000'000'000LL) return 0;
    return negative ? -units : units;
}

QString FormatHundredths(long long hundredths) {
    const bool negative = hundredths < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString FormatFixed(double value, int decimals) { return FormatFixed(value, decimals, {}, {}); }

QString FormatFixed(double value, int decimals, QStringView prefix, QStringView suffix) {
    // std::to_chars with a precision is printf in the C locale, rounding included, and never
    // looks at LC_NUMERIC. Tables format thousands of numbers: no heap but the result's.
    decimals = std::clamp(decimals, 0, 100);
    char buffer[std::numeric_limits<double>::max_exponent10 + 100 + 8];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{}) {
        buffer[0] = '0';
        end = buffer + 1;
    }
    QString out(prefix.size() + (end - buffer) + suffix.size(), Qt::Uninitialized);
    QChar* at = out.data();
    at = std::copy(prefix.begin(), prefix.end(), at);
    at = std::transform(buffer, end, at, [](char c) { return QChar(QLatin1Char(c)); });
    std::copy(suffix.begin(), suffix.end(), at);
    return out;
}

QString FormatShortest(double value) {
    // Plain notation of the smallest subnormal needs some 330 characters.
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{}) return FormatFixed(value, 17);
    return QString::fromLatin1(buffer, end - buffer);
}

QString FormatInt(long long value) { return QString::number(value); }

double ParseNumber(const QString& text) { return ParseNumber(QStringView(text)); }

double ParseNumber(QStringView text) {
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n && IsCBlank(chars[pos])) ++pos;
    bool negative = false;
    if (pos < n && (chars[pos] == u'+' || chars[pos] == u'-')) negative = chars[pos++] == u'-';
    double value = 0;
    if (!ReadShortDecimal(text, pos, value)) {
        const std::string number = LeadingDecimal(text, pos);
        if (number.empty()) return 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // Out of the double's range either way (overflow or underflow) reads as 0.
        if (ec != std::errc{} || !std::isfinite(value)) return 0;
    }
    return negative ? -value : value;
}

double ParseMoney(QStringView text) {
    constexpr char16_t kYen = u'\u00A5';
    constexpr char16_t kFullWidthYen = u'\uFFE5';
    if (!text.contains(kYen) && !text.contains(kFullWidthYen) && !text.contains(u','))
        return ParseNumber(text);
    QString bare = text.toString();
    bare.remove(kYen);
    bare.remove(kFullWidthYen);
    // Amounts are grouped by thousands with commas ("¥1,234.50"); the decimal point is always ".".
    bare.remove(u',');
    return ParseNumber(bare);
}

int ParseInt(const QString& text) {
    const double value = std::trunc(ParseNumber(text));
    if (value < double(std::numeric_limits<int>::min()) || value > double(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}
