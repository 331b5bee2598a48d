#include "core/XmlAttr.h"

#include <cmath>
#include <limits>

#include "platform/Numbers.h"

namespace {

// The raw (still escaped) value of attribute `name` at or after `start`; empty when absent.
QStringView FindAttrValue(QStringView text, QStringView name, qsizetype start) {
    if (start < 0 || start >= text.size() || name.isEmpty()) return {};
    const qsizetype p = text.indexOf(name, start);
    if (p < 0) return {};
    const qsizetype q = text.indexOf(u'"', p + 1);
    if (q < 0) return {};
    const qsizetype e = text.indexOf(u'"', q + 1);
    if (e <= q + 1) return {};
    return text.mid(q + 1, e - q - 1);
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
    const QStringView value = FindAttrValue(text, name, start);
    if (!value.contains(u'&')) return value.toString();
    return XmlUnescape(value);
}

float GetXmlAttrNumber(QStringView text, QStringView name, qsizetype start) {
    const QStringView value = FindAttrValue(text, name, start);
    if (value.isEmpty()) return 0.0f;
    double number = ParseNumber(value.toString());
    if (value.contains(u'%')) number /= 100.0;
    return static_cast<float>(number);
}

int TruncateToInt(double value) {
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return 0;
    return static_cast<int>(std::trunc(value));
}

void AppendXmlEscaped(QString& out, QStringView value) {
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        for (const Entity& entity : kEntities) {
            if (entity.character != c) continue;
            out.append(value.mid(plainFrom, i - plainFrom));
            out.append(entity.text);
            plainFrom = i + 1;
            break;
        }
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

QStringView ElementView(QStringView text, qsizetype pos, qsizetype end) {
    end = qBound(qsizetype(0), end, text.size());
    if (pos < 0 || pos >= end) return {};
    const QStringView element = text.mid(pos, end - pos);
    const qsizetype next = element.indexOf(u'<', 1);
    return next < 0 ? element : element.first(next);
}
