// Attribute lookup and the escaping of values. The input is split at byte 0x01: the first part
// is an element read as it stands (no crash, the one-pass index agrees with single lookups);
// the others are values written escaped into an element and read back unchanged.
#include <array>

#include "core/XmlAttr.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::array<QStringView, 6> kNames = {u"name=", u"id=", u"desc=", u"price=", u"a=", u"="};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList parts = FuzzText(data, size).split(QChar(1));
    const QString& raw = parts[0];
    const XmlAttrIndex index(raw, kNames);
    for (int i = 0; i < static_cast<int>(kNames.size()); ++i) {
        FUZZ_CHECK(index.Text(i) == GetXmlAttrText(raw, kNames[static_cast<size_t>(i)]));
        const double a = index.Number(i);
        const double b = GetXmlAttrNumber(raw, kNames[static_cast<size_t>(i)]);
        FUZZ_CHECK(a == b || (a != a && b != b));
    }
    for (qsizetype start = 0; start < raw.size(); start += 7) GetXmlAttrText(raw, u"id=", start);
    ElementView(raw, 0, raw.size());
    FindOutsideValues(raw, u"/>", 0);
    FUZZ_CHECK(XmlUnescape(XmlEscape(raw)) == raw);

    if (parts.size() < 2) return 0;
    QString element = QStringLiteral("<mt");
    const qsizetype values = std::min<qsizetype>(parts.size() - 1, 8);
    for (qsizetype i = 1; i <= values; ++i) {
        element += QStringLiteral(" v%1=\"").arg(i);
        AppendXmlEscaped(element, parts[i], i % 2 ? XmlQuoting::Double : XmlQuoting::DoubleAndSingle);
        element += u'"';
    }
    element += QStringLiteral(" price=\"12.5\"/>");
    for (qsizetype i = 1; i <= values; ++i)
        FUZZ_CHECK(GetXmlAttrText(element, QStringLiteral("v%1=").arg(i)) == parts[i]);
    FUZZ_CHECK(GetXmlAttrNumber(element, u"price=") == 12.5);
    FUZZ_CHECK(FindOutsideValues(element, u"/>", 0) == element.size() - 2);
    return 0;
}
