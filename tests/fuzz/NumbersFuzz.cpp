// The locale-free number reader and writer against the C library in the C locale: ParseNumber
// reads what strtod reads (except what it rules out: hexadecimal, nan, infinity and numbers
// beyond float's range), FormatFixed writes what printf("%.*f") writes.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Numbers.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

double ReferenceNumber(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    size_t body = pos;
    if (body < text.size() && (text[body] == '+' || text[body] == '-')) ++body;
    const bool negative = pos < body && text[pos] == '-';
    if (body < text.size() && !(text[body] >= '0' && text[body] <= '9') && text[body] != '.') return 0;
    if (text.compare(body, 2, "0x") == 0 || text.compare(body, 2, "0X") == 0) return negative ? -0.0 : 0.0;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Overflow reads as 0; an underflow keeps what the C library gives (0 or a subnormal).
    if (!std::isfinite(value)) return 0;
    if (errno == ERANGE && std::fabs(value) >= 1) return 0;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return 0;  // the C library reads bytes
    const double parsed = ParseNumber(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    const double expected = ReferenceNumber(text);
    if (parsed != expected) {
        std::fprintf(stderr, "'%s': %.17g, C library %.17g\n", text.c_str(), parsed, expected);
        FUZZ_CHECK(parsed == expected);
    }

    if (size >= 9) {
        double value;
        std::memcpy(&value, data, sizeof value);
        const int decimals = data[8] % 21;
        if (std::isfinite(value)) {
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
            FUZZ_CHECK(FormatFixed(value, decimals) == QLatin1String(buffer));
        }
    }
    return 0;
}
