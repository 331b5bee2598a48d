#include "core/BillNotes.h"

#include "core/XmlAttr.h"

namespace {

QStringList ReadNoteLines(QStringView block) {
    QStringList lines;
    qsizetype pos = block.indexOf(u"<Desc");
    while (pos >= 0) {
        const qsizetype end = FindOutsideValues(block, u"/>", pos);
        if (end < 0) break;
        lines.append(GetXmlAttrText(ElementView(block, pos, end), u"content="));
        pos = block.indexOf(u"<Desc", end);
    }
    return lines;
}

}  // namespace

QList<DescriptionGroup> ParseBillNotes(const QString& text) {
    QList<DescriptionGroup> groups;
    qsizetype pos = text.indexOf(u"<construction");
    while (pos >= 0) {
        const qsizetype next = text.indexOf(u"<construction", pos + 1);
        const QStringView rest = QStringView(text).first(next < 0 ? text.size() : next);
        const qsizetype close = rest.indexOf(u"</construction>", pos);
        const QStringView block = rest.mid(pos, (close < 0 ? rest.size() : close) - pos);
        const QStringView tag = ElementView(block, 0, block.size());
        DescriptionGroup group;
        group.bShow = TruncateToInt(GetXmlAttrNumber(tag, u"bShow="));
        group.site = TruncateToInt(GetXmlAttrNumber(tag, u"site="));
        group.name = GetXmlAttrText(tag, u"name=");
        group.lines = ReadNoteLines(block);
        groups.append(group);
        pos = next;
    }
    return groups;
}
