#include "core/XmlAttr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Numbers.h"

namespace {

// The raw (still escaped) value of the attribute whose name starts at `p`; empty when the value
// is empty or its closing quote is missing.
QStringView ValueAt(QStringView text, qsizetype p) {
    if (p < 0) return {};
    const qsizetype q = FindText(text, u"\"", p + 1);
    if (q < 0) return {};
    const qsizetype e = FindText(text, u"\"", q + 1);
    if (e <= q + 1) return {};
    return text.mid(q + 1, e - q - 1);
}

// The raw value of attribute `name` at or after `start`; empty when absent.
QStringView FindAttrValue(QStringView text, QStringView name, qsizetype start) {
    if (start < 0 || start >= text.size() || name.isEmpty()) return {};
    return ValueAt(text, FindText(text, name, start));
}

QString ValueText(QStringView value) { return value.contains(u'&') ? XmlUnescape(value) : value.toString(); }

float ValueNumber(QStringView value) {
    if (value.isEmpty()) return 0.0f;
    // A view of the value, not a copy: numbers are read by the hundred thousand.
    double number = ParseNumber(QString::fromRawData(value.data(), value.size()));
    if (value.contains(u'%')) number /= 100.0;
    return static_cast<float>(number);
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
    return ValueText(FindAttrValue(text, name, start));
}

float GetXmlAttrNumber(QStringView text, QStringView name, qsizetype start) {
    return ValueNumber(FindAttrValue(text, name, start));
}

XmlAttrIndex::XmlAttrIndex(QStringView element, std::span<const QStringView> names) : m_element(element) {
    m_positions.fill(-1);
    const size_t count = std::min(names.size(), static_cast<size_t>(kMaxNames));
    size_t unresolved = 0;
    for (size_t i = 0; i < count; ++i) {
        if (names[i].endsWith(u'='))
            ++unresolved;
        else
            m_positions[i] = FindText(element, names[i]);
    }
    // Every occurrence of a name ends at an '=': walking the '=' signs in order and matching the
    // names that end there finds each name's first occurrence.
    for (qsizetype eq = FindText(element, u"="); eq >= 0 && unresolved > 0;
         eq = FindText(element, u"=", eq + 1)) {
        for (size_t i = 0; i < count; ++i) {
            const QStringView name = names[i];
            const qsizetype start = eq + 1 - name.size();
            if (m_positions[i] >= 0 || start < 0 || element[start] != name.front() || !name.endsWith(u'='))
                continue;
            if (element.mid(start, name.size()) == name) {
                m_positions[i] = start;
                --unresolved;
            }
        }
    }
}

QString XmlAttrIndex::Text(int name) const {
    return ValueText(ValueAt(m_element, m_positions[static_cast<size_t>(name)]));
}

float XmlAttrIndex::Number(int name) const {
    return ValueNumber(ValueAt(m_element, m_positions[static_cast<size_t>(name)]));
}

int TruncateToInt(double value) {
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return 0;
    return static_cast<int>(std::trunc(value));
}

QStringView XmlEntityOf(QChar c) {
    // Only five characters, all ASCII punctuation: rule out everything else with one compare.
    if (c.unicode() > u'>' || c.unicode() < u'"') return {};
    for (const Entity& entity : kEntities)
        if (entity.character == c) return entity.text;
    return {};
}

void AppendXmlEscaped(QString& out, QStringView value) {
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView entity = XmlEntityOf(value[i]);
        if (entity.isEmpty()) continue;
        out.append(value.mid(plainFrom, i - plainFrom));
        out.append(entity);
        plainFrom = i + 1;
    }
    out.append(value.mid(plainFrom));
}

QString XmlEscape(QStringView value) {
    QString out;
    out.reserve(value.size());
    AppendXmlEscaped(out, value);
    return out;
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
    // The first character is found with the library's vectorised character search; the rest is
    // compared in place.
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        if (rest.isEmpty() || text.sliced(at + 1, rest.size()) == rest) return at;
    }
    return -1;
}

QStringView ElementView(QStringView text, qsizetype pos, qsizetype end) {
    end = qBound(qsizetype(0), end, text.size());
    if (pos < 0 || pos >= end) return {};
    const QStringView element = text.mid(pos, end - pos);
    const qsizetype next = FindText(element, u"<", 1);
    return next < 0 ? element : element.first(next);
}
