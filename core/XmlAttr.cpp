#include "core/XmlAttr.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Numbers.h"

namespace {

// Position of the first `c` in `text` at or after `from` (0 or more), or -1. Every search of
// the reader ends here, most of them over a few dozen characters: eight characters are compared
// at a time, in place, without a call into the library.
qsizetype FindChar(QStringView text, char16_t c, qsizetype from) {
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted)));
        if (found != 0) return i + std::countr_zero(found) / 2;
    }
#endif
    for (; i < n; ++i)
        if (chars[i] == c) return i;
    return -1;
}

bool ContainsChar(QStringView text, char16_t c) { return !text.isEmpty() && FindChar(text, c, 0) >= 0; }

// The raw (still escaped) value of the attribute whose name starts at `p`; empty when the value
// is empty or its closing quote is missing.
QStringView ValueAt(QStringView text, qsizetype p) {
    if (p < 0) return {};
    const qsizetype q = FindChar(text, u'"', p + 1);
    if (q < 0) return {};
    const qsizetype e = FindChar(text, u'"', q + 1);
    if (e <= q + 1) return {};
    return text.sliced(q + 1, e - q - 1);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Walks the attributes of the elements in `text` from `start` on and calls visit(nameStart, eq)
// for each name that ends at an '=' where an attribute can start: after a blank that follows a
// tag name or a previous attribute's closing quote (or at `start` itself). Text inside values and
// between elements is never taken for a name. Stops when visit returns true or the text ends; a
// value without its closing quote ends the walk.
template <typename Visit>
void ForEachAttribute(QStringView text, qsizetype start, Visit visit) {
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = start;
    bool boundary = true;
    while (i < n) {
        const char16_t ch = c[i];
        if (IsBlank(ch)) {
            boundary = true;
            ++i;
        } else if (ch == u'<') {  // a tag: its name is no attribute
            for (++i; i < n && !IsBlank(c[i]) && c[i] != u'>' && c[i] != u'<' && c[i] != u'"'; ++i) {
            }
            boundary = false;
        } else if (ch == u'>') {  // the text up to the next tag holds no attribute
            i = FindChar(text, u'<', i + 1);
            if (i < 0) return;
        } else if (ch == u'"') {  // a quoted text that no name introduced
            const qsizetype e = FindChar(text, u'"', i + 1);
            if (e < 0) return;
            i = e + 1;
            boundary = false;
        } else {
            const qsizetype nameStart = i;
            while (i < n && c[i] != u'=' && !IsBlank(c[i]) && c[i] != u'>' && c[i] != u'<' && c[i] != u'"')
                ++i;
            if (i < n && c[i] == u'=') {
                if (boundary && visit(nameStart, i)) return;
                // The value runs from the first quote after the name to the next one.
                const qsizetype q = FindChar(text, u'"', i + 1);
                const qsizetype e = q < 0 ? -1 : FindChar(text, u'"', q + 1);
                if (e < 0) return;
                i = e + 1;
            }
            boundary = false;
        }
    }
}

// Position of attribute `name` (ending with "=") at or after `start` where an attribute can
// start, or -1. A name without "=" is searched as plain text.
qsizetype FindAttrName(QStringView text, QStringView name, qsizetype start) {
    if (!name.endsWith(u'=')) return FindText(text, name, start);
    qsizetype found = -1;
    ForEachAttribute(text, start, [&](qsizetype nameStart, qsizetype eq) {
        if (eq + 1 - nameStart != name.size() || !HasTextAt(text, nameStart, name)) return false;
        found = nameStart;
        return true;
    });
    return found;
}

// The raw value of attribute `name` at or after `start`; empty when absent.
QStringView FindAttrValue(QStringView text, QStringView name, qsizetype start) {
    if (start < 0 || start >= text.size() || name.isEmpty()) return {};
    return ValueAt(text, FindAttrName(text, name, start));
}

struct Entity {
    QStringView text;
    QChar character;
};

constexpr Entity kEntities[] = {
    {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''},
};

}  // namespace

QString GetXmlAttrText(QStringView text, QStringView name, qsizetype start) {
    return XmlValueText(FindAttrValue(text, name, start));
}

double XmlValueNumber(QStringView value) {
    if (value.isEmpty()) return 0.0;
    double number = ParseNumber(value);
    if (ContainsChar(value, u'%')) number /= 100.0;
    return static_cast<double>(number);
}

namespace {

constexpr int kMostFixedDecimals = 17;

// `value` in plain notation with `decimals` places, or its shortest exact text when `decimals`
// is negative; the end of the text.
char* PutFixed(char* begin, char* end, double value, int decimals) {
    const auto [last, error] = decimals < 0
                                   ? std::to_chars(begin, end, value, std::chars_format::fixed)
                                   : std::to_chars(begin, end, value, std::chars_format::fixed, decimals);
    if (error == std::errc{}) return last;
    *begin = '0';
    return begin + 1;
}

}  // namespace

XmlNumberText::XmlNumberText(double value, int decimals, bool percent) {
    const double written = percent ? value * 100 : value;
    char* const first = m_chars.data();
    // Room for the "%".
    char* const last = first + m_chars.size() - 1;
    const auto make = [&](int places) {
        char* at = PutFixed(first, last, written, places);
        if (percent) *at++ = '%';
        m_size = at - first;
    };
    const auto readsBack = [&] {
        char16_t wide[std::tuple_size_v<decltype(m_chars)>];
        std::copy(begin(), end(), wide);
        return XmlValueNumber(QStringView(wide, m_size)) == value;
    };
    decimals = std::clamp(decimals, 0, kMostFixedDecimals);
    make(decimals);
    if (!std::isfinite(value)) return;
    while (!readsBack() && decimals < kMostFixedDecimals) make(++decimals);
    // Tiny values need more places than any layout: their shortest exact text.
    if (!readsBack()) make(-1);
}

double GetXmlAttrNumber(QStringView text, QStringView name, qsizetype start) {
    return XmlValueNumber(FindAttrValue(text, name, start));
}

XmlAttrIndex::XmlAttrIndex(QStringView element, std::span<const QStringView> names) : m_element(element) {
    m_positions.fill(-1);
    const size_t count = std::min(names.size(), static_cast<size_t>(kMaxNames));
    // Names still looked for, grouped by the character before their '=' (a name of "=" alone
    // waits in `anyChar`), so that each '=' of the element is tried against one or two names.
    static_assert(kMaxNames <= 32);
    constexpr size_t kBuckets = 32;
    std::array<quint32, kBuckets> byLastChar{};
    quint32 anyChar = 0;
    quint32 unresolved = 0;
    for (size_t i = 0; i < count; ++i) {
        const QStringView name = names[i];
        if (!name.endsWith(u'=')) {
            m_positions[i] = FindText(element, name);
            continue;
        }
        const quint32 bit = quint32(1) << i;
        unresolved |= bit;
        if (name.size() == 1)
            anyChar |= bit;
        else
            byLastChar[name[name.size() - 2].unicode() % kBuckets] |= bit;
    }
    // Each attribute name ends at its '=': the walk over the element's attributes matches the
    // names that end there against the one or two names of the same last character.
    const char16_t* chars = element.utf16();
    if (unresolved == 0) return;
    ForEachAttribute(element, 0, [&](qsizetype nameStart, qsizetype eq) {
        quint32 candidates = eq == nameStart ? anyChar : byLastChar[chars[eq - 1] % kBuckets];
        for (candidates &= unresolved; candidates != 0; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            const QStringView name = names[static_cast<size_t>(i)];
            if (eq + 1 - nameStart != name.size() || !HasTextAt(element, nameStart, name)) continue;
            m_positions[static_cast<size_t>(i)] = nameStart;
            unresolved &= ~(quint32(1) << i);
        }
        return unresolved == 0;
    });
}

QString XmlValueText(QStringView raw) { return ContainsChar(raw, u'&') ? XmlUnescape(raw) : raw.toString(); }

QStringView XmlAttrIndex::RawValue(int name) const {
    return ValueAt(m_element, m_positions[static_cast<size_t>(name)]);
}

QString XmlAttrIndex::Text(int name) const {
    return XmlValueText(ValueAt(m_element, m_positions[static_cast<size_t>(name)]));
}

double XmlAttrIndex::Number(int name) const {
    return XmlValueNumber(ValueAt(m_element, m_positions[static_cast<size_t>(name)]));
}

int TruncateToInt(double value) {
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return 0;
    return static_cast<int>(std::trunc(value));
}

QStringView XmlEscapeAt(QStringView value, qsizetype i, XmlQuoting quoting) {
    const char16_t c = value[i].unicode();
    // Only four characters, all ASCII punctuation: rule out everything else with one compare.
    if (c > u'<' || c < u'"') return {};
    switch (c) {
        case u'"':
            return u"&quot;";
        case u'<':
            return u"&lt;";
        case u'\'':
            return quoting == XmlQuoting::DoubleAndSingle ? u"&apos;" : QStringView();
        case u'&':
            for (const Entity& entity : kEntities)
                if (HasTextAt(value, i, entity.text)) return u"&amp;";
            return {};
        default:
            return {};
    }
}

void AppendXmlEscaped(QString& out, QStringView value, XmlQuoting quoting) {
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView entity = XmlEscapeAt(value, i, quoting);
        if (entity.isEmpty()) continue;
        out.append(value.mid(plainFrom, i - plainFrom));
        out.append(entity);
        plainFrom = i + 1;
    }
    out.append(value.mid(plainFrom));
}

QString XmlEscape(QStringView value, XmlQuoting quoting) {
    QString out;
    out.reserve(value.size());
    AppendXmlEscaped(out, value, quoting);
    return out;
}

qsizetype FindOutsideValues(QStringView text, QStringView needle, qsizetype from) {
    if (from < 0 || needle.isEmpty()) return -1;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'"') {
            i = FindChar(text, u'"', i + 1);
            if (i < 0) return -1;
        } else if (HasTextAt(text, i, needle)) {
            return i;
        }
    }
    return -1;
}

QString XmlUnescape(QStringView value) {
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype amp = value.indexOf(u'&', i);
        if (amp < 0) break;
        out.append(value.mid(i, amp - i));
        i = amp + 1;
        const QStringView rest = value.mid(amp);
        bool matched = false;
        for (const Entity& entity : kEntities) {
            if (!rest.startsWith(entity.text)) continue;
            out.append(entity.character);
            i = amp + entity.text.size();
            matched = true;
            break;
        }
        if (!matched) out.append(u'&');
    }
    out.append(value.mid(i));
    return out;
}

qsizetype FindText(QStringView text, QStringView needle, qsizetype from) {
    if (from < 0 || from > text.size()) return -1;
    if (needle.isEmpty()) return from;
    // Only a start up to `last` leaves room for the whole needle.
    const qsizetype last = text.size() - needle.size();
    if (from > last) return -1;
    const QStringView starts = text.first(last + 1);
    const char16_t first = needle.front().unicode();
    const QStringView rest = needle.sliced(1);
    qsizetype at = from;
#if defined(__SSE2__)
    // Most needles start with '<', as every tag does: a start is tried only where the needle's
    // last character stands at the right distance too, eight starts at a time.
    if (needle.size() > 1) {
        const char16_t* chars = text.utf16();
        const qsizetype lastOffset = needle.size() - 1;
        const __m128i wantedFirst = _mm_set1_epi16(static_cast<short>(first));
        const __m128i wantedLast = _mm_set1_epi16(static_cast<short>(needle.back().unicode()));
        for (; at + 8 <= last + 1; at += 8) {
            const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
            const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at + lastOffset));
            const __m128i both =
                _mm_and_si128(_mm_cmpeq_epi16(firsts, wantedFirst), _mm_cmpeq_epi16(lasts, wantedLast));
            for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(both)) & 0x5555u; found != 0;
                 found &= found - 1) {
                const qsizetype candidate = at + std::countr_zero(found) / 2;
                if (HasTextAt(text, candidate + 1, rest)) return candidate;
            }
        }
    }
#endif
    for (at = FindChar(starts, first, at); at >= 0; at = FindChar(starts, first, at + 1)) {
        if (HasTextAt(text, at + 1, rest)) return at;
    }
    return -1;
}

QStringView ElementView(QStringView text, qsizetype pos, qsizetype end) {
    end = qBound(qsizetype(0), end, text.size());
    if (pos < 0 || pos >= end) return {};
    const QStringView element = text.sliced(pos, end - pos);
    const qsizetype next = element.size() > 1 ? FindChar(element, u'<', 1) : -1;
    return next < 0 ? element : element.first(next);
}
