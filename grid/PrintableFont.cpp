#include "grid/PrintableFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QtEndian>
#include <map>
#include <vector>

namespace {

using CharMap = std::map<quint32, quint32>;  // character -> glyph

quint16 Be16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}
quint32 Be32(const QByteArray& b, qsizetype at) {
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
void Put16(QByteArray& b, quint16 v) {
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}
void Put32(QByteArray& b, quint32 v) {
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// The Unicode map of a face from its segmented (format 12) subtable; empty when it has none.
// Group bounds are checked against the table, and a group never yields more than the glyph range.
CharMap ReadCharMap(const QByteArray& cmap) {
    CharMap map;
    const int subtables = Be16(cmap, 2);
    for (int i = 0; i < subtables; ++i) {
        const quint32 at = Be32(cmap, 4 + i * 8 + 4);
        if (Be16(cmap, at) != 12) continue;
        const quint32 groups = Be32(cmap, at + 12);
        if (at + 16 + qint64(groups) * 12 > cmap.size()) return {};
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype p = at + 16 + qsizetype(g) * 12;
            const quint32 first = Be32(cmap, p);
            const quint32 last = std::min<quint32>(Be32(cmap, p + 4), 0x10FFFF);
            const quint32 glyph = Be32(cmap, p + 8);
            for (quint32 c = first; c <= last && c >= first; ++c) map[c] = glyph + (c - first);
        }
        return map;
    }
    return map;
}

// Characters that share their glyph with a more usual one, or are no text at all.
bool IsLookAlikeOrControl(quint32 c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2E80 && c < 0x2FE0) ||  // radicals
           (c >= 0x3400 && c < 0x4DC0) ||                                         // extension A
           (c >= 0xF900 && c < 0xFB00) ||                                         // compatibility
           (c >= 0x2F800 && c < 0x2FA20);
}

// One character per glyph: the lowest that is neither a look-alike nor a control, else the lowest.
CharMap OneCharacterPerGlyph(const CharMap& map) {
    std::map<quint32, quint32> chosen;  // glyph -> character
    for (const auto& [c, glyph] : map) {
        auto it = chosen.find(glyph);
        if (it == chosen.end())
            chosen.emplace(glyph, c);
        else if (IsLookAlikeOrControl(it->second) && !IsLookAlikeOrControl(c))
            it->second = c;
    }
    CharMap out;
    for (const auto& [glyph, c] : chosen) out.emplace(c, glyph);
    return out;
}

// A cmap table with one segmented subtable, listed as Unicode (0, 4) and Windows full Unicode
// (3, 10): without a Unicode record of either kind a font engine may make up its own map from
// glyph names, which covers Latin letters only.
QByteArray CmapTable(const CharMap& map) {
    QByteArray groups;
    quint32 count = 0;
    auto it = map.begin();
    while (it != map.end()) {
        const quint32 first = it->first;
        const quint32 glyph = it->second;
        quint32 last = first;
        for (++it; it != map.end() && it->first == last + 1 && it->second == glyph + (it->first - first);
             ++it)
            last = it->first;
        Put32(groups, first);
        Put32(groups, last);
        Put32(groups, glyph);
        ++count;
    }
    QByteArray t;
    Put16(t, 0);
    Put16(t, 2);
    for (const quint16 platform : {0, 3}) {
        Put16(t, platform);
        Put16(t, platform == 0 ? 4 : 10);
        Put32(t, 20);
    }
    Put16(t, 12);
    Put16(t, 0);
    Put32(t, 16 + quint32(groups.size()));
    Put32(t, 0);
    Put32(t, count);
    return t + groups;
}

QByteArray NameTable(const QString& family) {
    const QString names[] = {family, QStringLiteral("Regular"), family,
                             QString(family).remove(QLatin1Char(' '))};
    const quint16 ids[] = {1, 2, 4, 6};
    QByteArray records;
    QByteArray strings;
    for (int i = 0; i < 4; ++i) {
        QByteArray utf16;
        for (const QChar ch : names[i]) Put16(utf16, ch.unicode());
        for (const quint16 v :
             {quint16(3), quint16(1), quint16(0x409), ids[i], quint16(utf16.size()), quint16(strings.size())})
            Put16(records, v);
        strings += utf16;
    }
    QByteArray t;
    Put16(t, 0);
    Put16(t, 4);
    Put16(t, 6 + 4 * 12);
    return t + records + strings;
}

// The tables kept from the face: outlines, metrics and positioning, never the substitution rules.
constexpr const char* kKeptTables[] = {"BASE", "CFF ", "GDEF", "GPOS", "OS/2", "VORG", "head",
                                       "hhea", "hmtx", "maxp", "post", "vhea", "vmtx", "glyf",
                                       "loca", "cvt ", "fpgm", "prep", "gasp"};

quint32 Checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k) word = (word << 8) | quint8(i + k < data.size() ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

}  // namespace

QByteArray PrintableFaceData(const QRawFont& face, const QString& family) {
    if (!face.isValid()) return {};
    const CharMap map = ReadCharMap(face.fontTable("cmap"));
    if (map.empty()) return {};
    std::map<QByteArray, QByteArray> tables;  // tags in ascending order, as the directory needs
    for (const char* tag : kKeptTables) {
        const QByteArray data = face.fontTable(tag);
        if (!data.isEmpty()) tables[QByteArray(tag)] = data;
    }
    if (!tables.count("head") || !tables.count("maxp")) return {};
    tables["cmap"] = CmapTable(OneCharacterPerGlyph(map));
    tables["name"] = NameTable(family);

    const auto count = static_cast<quint16>(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    Put32(out, tables.count("CFF ") ? 0x4F54544F : 0x00010000);  // 'OTTO' for outlines in CFF
    Put16(out, count);
    Put16(out, power * 16);
    Put16(out, log2);
    Put16(out, count * 16 - power * 16);
    QByteArray body;
    const quint32 bodyStart = 12 + 16 * quint32(count);
    for (const auto& [tag, data] : tables) {
        out.append(tag);
        Put32(out, Checksum(data));
        Put32(out, bodyStart + quint32(body.size()));
        Put32(out, quint32(data.size()));
        body += data;
        while (body.size() % 4) body.append('\0');
    }
    return out + body;
}

QFont PrintableFont(const QFont& screenFont) {
    const QRawFont face = QRawFont::fromFont(screenFont);
    if (!face.isValid()) return screenFont;
    // Registered fonts live as long as the program; each face is rebuilt once.
    static QHash<QString, QString> printableFamilies;
    const QString key = face.familyName() + QLatin1Char('|') + face.styleName() + QLatin1Char('|') +
                        QString::number(face.weight()) + QLatin1Char('|') +
                        QString::number(int(face.style()));
    auto it = printableFamilies.find(key);
    if (it == printableFamilies.end()) {
        const QString family = QStringLiteral("Pellinvale Print %1").arg(printableFamilies.size() + 1);
        const int id = QFontDatabase::addApplicationFontFromData(PrintableFaceData(face, family));
        it = printableFamilies.insert(key, id < 0 ? QString() : family);
    }
    if (it->isEmpty()) return screenFont;
    QFont font = screenFont;
    QStringList families{*it};
    families += screenFont.families().isEmpty() ? QStringList{screenFont.family()} : screenFont.families();
    font.setFamilies(families);
    font.setWeight(QFont::Weight(face.weight()));
    font.setStyle(face.style());
    return font;
}
