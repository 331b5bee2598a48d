/*
 * Reads the notes by searching for tags, without building an XML tree. ParseBillNotes cuts the
 * text into one block per group, takes the attributes from the opening tag and has ReadNoteLines
 * collect the lines.
 */
#include "core/BillNotes.h"

#include "core/XmlAttr.h"
#include "platform/ReadLimits.h"

namespace {

// The lines of a group; false when it has more than any real group.
bool ReadNoteLines(QStringView block, QStringList& lines) {
    qsizetype pos = block.indexOf(u"<Desc");
    while (pos >= 0) {
        // Tested only when another Desc is found, so a group with exactly the limit still passes.
        if (lines.size() >= ReadLimits::kNoteLinesPerGroup) return false;
        const qsizetype end = FindOutsideValues(block, u"/>", pos);
        // An unclosed Desc ends the group with the lines read so far and is not a failure.
        if (end < 0) break;
        lines.append(GetXmlAttrText(ElementView(block, pos, end), u"content="));
        pos = block.indexOf(u"<Desc", end);
    }
    return true;
}

}  // namespace

QList<DescriptionGroup> ParseBillNotes(const QString& text, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    QList<DescriptionGroup> groups;
    qsizetype pos = text.indexOf(u"<construction");
    while (pos >= 0) {
        if (groups.size() >= ReadLimits::kNoteGroups) break;
        const qsizetype next = text.indexOf(u"<construction", pos + 1);
        // Ending at the next group's start keeps a group without a closing tag from taking its
        // neighbour's lines.
        const QStringView rest = QStringView(text).first(next < 0 ? text.size() : next);
        const qsizetype close = rest.indexOf(u"</construction>", pos);
        const QStringView block = rest.mid(pos, (close < 0 ? rest.size() : close) - pos);
        const QStringView tag = ElementView(block, 0, block.size());
        DescriptionGroup group;
        group.bShow = TruncateToInt(GetXmlAttrNumber(tag, u"bShow="));
        group.site = TruncateToInt(GetXmlAttrNumber(tag, u"site="));
        group.name = GetXmlAttrText(tag, u"name=");
        if (!ReadNoteLines(block, group.lines)) break;
        groups.append(group);
        pos = next;
    }
    // Only a break at a limit leaves pos on a group; a finished scan ends at -1.
    if (pos >= 0) {
        if (tooLarge) *tooLarge = true;
        return {};
    }
    return groups;
}
