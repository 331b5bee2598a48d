/*
 * Builds the export text by appending to one string, so the order of the calls in
 * BuildConversionExportText is the order of the blocks in the file. Header values are read from
 * fixed cells of the bill's grid and cleaned first; the notes come from the description groups.
 * Values are escaped as they are appended, while the tags and the body go in as they are.
 */
#include "bills/ConversionExportFile.h"

#include <array>

#include "core/XmlAttr.h"
#include "grid/GridModel.h"

namespace {

const QString kTab6(6, u'\t');

struct HeadField {
    const char16_t* tag;
    int row;  // -1: always empty
    int col;
};

// The order here is the order of the tags in the file, and row and col must follow the detailed
// bill's grid layout. "Date" still gets its tags, with nothing between them.
constexpr std::array<HeadField, 8> kHeadFields = {{
    {u"name", 1, 1},
    {u"address", 2, 1},
    {u"customer", 3, 1},
    {u"model", 2, 5},
    {u"area", 3, 5},
    {u"writer", 2, 12},
    {u"contactphone", 3, 12},
    {u"Date", -1, 0},
}};

QString CellTextOrEmpty(const GridModel& grid, int row, int col) {
    // A grid smaller than the expected layout gives empty values instead of a read outside it.
    return grid.isValidCell(row, col) ? grid.text(row, col) : QString();
}

void AppendNotes(QString& xml, const QList<DescriptionGroup>& groups, bool before) {
    const QString tag = before ? QStringLiteral("before") : QStringLiteral("after");
    xml += QStringLiteral("\n<") + tag + u'>';
    for (const DescriptionGroup& group : groups) {
        // Comparing site as a yes or no with before puts each shown group in exactly one block:
        // site 0 is skipped when before is true, and any other site when it is false.
        if (group.bShow == 0 || (group.site != 0) != before) continue;
        xml += u"\n<description title=\"";
        AppendXmlEscaped(xml, group.name);
        xml += u"\">";
        for (const QString& line : group.lines) {
            xml += u"\n<desccontent content=\"";
            AppendXmlEscaped(xml, line);
            xml += u"\" />";
        }
        xml += u"\n</description>";
    }
    xml += QStringLiteral("\n</") + tag + u'>';
}

}  // namespace

QString ExportHeaderValue(const QString& cellText) {
    qsizetype start = 0;
    while (start < cellText.size() && cellText.at(start).isSpace()) ++start;
    QString value = cellText.mid(start);
    value.remove(u' ');
    // The first colon separates label from value, so "  Area: 12 m" becomes "Area:12m" and then
    // "12m". Later colons stay: "T:1:2" gives "1:2".
    const qsizetype colon = value.indexOf(u':');
    return colon < 0 ? value : value.mid(colon + 1);
}

void AppendExportHead(QString& xml, const GridModel& detailBill) {
    xml += QStringLiteral("\n   <head>") + kTab6;
    for (const HeadField& field : kHeadFields) {
        const QString tag = QString::fromUtf16(field.tag);
        const QString value =
            field.row < 0 ? QString() : ExportHeaderValue(CellTextOrEmpty(detailBill, field.row, field.col));
        xml += QStringLiteral("\n      <") + tag + QStringLiteral("> ");
        AppendXmlEscaped(xml, value);
        xml += QStringLiteral(" </") + tag + u'>' + kTab6;
    }
    xml += u"\n   </head>";
}

void AppendNotesBefore(QString& xml, const QList<DescriptionGroup>& groups) {
    AppendNotes(xml, groups, true);
}

void AppendNotesAfter(QString& xml, const QList<DescriptionGroup>& groups) {
    AppendNotes(xml, groups, false);
}

QString BuildConversionExportText(const GridModel& detailBill, const QList<DescriptionGroup>& groups,
                                  int currentTemplate, const QString& body) {
    QString xml = QStringLiteral(
        "<?xml version='1.0' encoding='utf-8'?>\n<root>\n   <version>Tarvello20180427</version>");
    xml += QStringLiteral("\n   <TemplateCurrent>") + QString::number(currentTemplate) +
           QStringLiteral("</TemplateCurrent>");
    AppendExportHead(xml, detailBill);
    AppendNotesBefore(xml, groups);
    // The body is already markup, so it is not escaped; escaping would turn its tags into plain
    // text.
    xml += body;
    AppendNotesAfter(xml, groups);
    xml += u"\n</root>";
    return xml;
}
