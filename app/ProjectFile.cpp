/*
 * Writes a project file as text and reads it back. The Append functions must run in the order
 * ProjectFileText uses: start, head, item, end, with the template block after the closing tag. On
 * opening, ReadProjectForOpen loads and checks the text, cuts out the project part and parses body
 * and library; head values and template index are read separately, from text the caller passes.
 * Writer and head reader share one tag table.
 */
#include "app/ProjectFile.h"

#include <QFile>
#include <QFileInfo>

#include "core/ProjectHeaderFields.h"
#include "core/XmlAttr.h"
#include "platform/Numbers.h"
#include "platform/ParallelPieces.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

namespace {

struct HeadTag {
    QStringView open;
    QStringView close;
    QStringView key;  // what the reader searches: the end of the opening tag
};

// The order is the contract: position i is entry i of the head value lists, AppendProjectHead
// writes in this order and ReadProjectHeadValues searches forward in it. A tag moved here would
// make the reader miss values in files already written.
constexpr HeadTag kHeadTags[] = {
    {u"<name>", u"</name>", u"<name>"},         {u"<address>", u"</address>", u"dress>"},
    {u"<customer>", u"</customer>", u"tomer>"}, {u"<model>", u"</model>", u"model>"},
    {u"<area>", u"</area>", u"<area>"},         {u"<number>", u"</number>", u"umber>"},
    {u"<writer>", u"</writer>", u"riter>"},     {u"<contactphone>", u"</contactphone>", u"phone>"},
    {u"<Date>", u"</Date>", u"<Date>"},
};

constexpr QStringView kSixTabs = u"\t\t\t\t\t\t";

QStringView TrimLeadingBlanks(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return text.sliced(i);
}

// The text after `tag` up to the next '<', leading blanks trimmed.
QStringView TagValue(QStringView text, QStringView tag, qsizetype from = 0) {
    const qsizetype at = FindText(text, tag, from);
    if (at < 0) return {};
    const qsizetype start = at + tag.size();
    qsizetype end = FindText(text, u"<", start);
    if (end < 0) end = text.size();
    return TrimLeadingBlanks(text.sliced(start, end - start));
}

}  // namespace

void AppendProjectFileStart(QString& out, int currentTemplate) {
    out += u"<?xml version='1.0' encoding='utf-8'?>\n<fileZov><root>\n   <version>Tarvello20180520</version>";
    out += u"\n   <TemplateCurrent>";
    out += FormatInt(currentTemplate);
    out += u"</TemplateCurrent>";
}

void AppendProjectHead(QString& out, const QStringList& values) {
    out += u"\n   <head>";
    out += kSixTabs;
    for (qsizetype i = 0; i < qsizetype(std::size(kHeadTags)); ++i) {
        // The loop runs over the tags, not the values, so each tag is written: a short list gives
        // empty input for the rest, and extra values are dropped.
        const QString value = HeadValueOf(i < values.size() ? values[i] : QString());
        out += u"\n      ";
        out += kHeadTags[i].open;
        out += u' ';
        AppendXmlEscaped(out, value);
        out += u' ';
        out += kHeadTags[i].close;
        out += kSixTabs;
    }
    out += u"\n   </head>";
}

// The body goes in unescaped, unlike the head values, so bodyText must already be XML.
void AppendProjectItem(QString& out, const QString& bodyText) {
    out += u"\n   <Item>";
    out += bodyText;
    out += u"\n   </Item>";
}

void AppendProjectFileEnd(QString& out) { out += u"\n</root></fileZov>\n"; }

QString ProjectFileText(int currentTemplate, const QStringList& headValues, const QString& bodyText,
                        const QString& templateBlock) {
    QString out;
    out.reserve(bodyText.size() + templateBlock.size() + 1024);
    AppendProjectFileStart(out, currentTemplate);
    AppendProjectHead(out, headValues);
    AppendProjectItem(out, bodyText);
    AppendProjectFileEnd(out);
    out += templateBlock;
    return out;
}

ProjectFileContents ReadProjectFileContents(const QString& path) {
    ProjectFileContents contents;
    const FileBytes file = ReadRegularFile(path);
    if (file.error == FileReadError::Missing) {
        contents.status = ProjectFileStatus::Missing;
        return contents;
    }
    if (file.error != FileReadError::None) {
        contents.status = ProjectFileStatus::Corrupt;
        return contents;
    }
    contents.text = DecodeTextBytes(file.bytes, &contents.damaged);
    const qsizetype open = FindText(contents.text, u"<fileZov>");
    // An opening tag without its closing one marks the file as corrupt, and the partial text is
    // dropped so that nobody parses it. A text without the opening tag passes this check.
    if (open >= 0 && FindText(contents.text, u"</fileZov>", open) < 0) {
        contents.status = ProjectFileStatus::Corrupt;
        contents.text.clear();
    }
    return contents;
}

ProjectRead ReadProjectForOpen(const QString& path, const QStringList& defaultRoomNames, bool withBody) {
    ProjectRead read;
    read.contents = ReadProjectFileContents(path);
    if (read.contents.status != ProjectFileStatus::Ok) return read;
    const QString& text = read.contents.text;
    read.part = ProjectPartView(text);
    // The library block does not depend on the body: it is read meanwhile on a thread of its own.
    const auto readLibrary = [&] {
        read.libraryRead = ParseTemplateText(ExtractFileTemplateBlock(text), defaultRoomNames, read.library,
                                             &read.libraryTooLarge);
        // Also true when the block is there but could not be parsed, so a caller can tell an
        // unreadable library from none.
        read.carriesLibrary = read.libraryRead || FindText(text, u"<fileTemplate>") >= 0;
    };
    if (!withBody) {
        readLibrary();
        return read;
    }
    // The pieces write different members of read and share only the const text; a new field must
    // keep to one piece. Trades need both results, so they are assigned after the pieces.
    RunPieces(2, [&](int piece) {
        if (piece == 0)
            read.body = ParseProjectBody(read.part);
        else
            readLibrary();
    });
    if (read.libraryRead && !read.body.tooLarge) {
        AssignTrades(read.body, read.library.projects);
        read.tradesFrom = read.library.projects;
    }
    return read;
}

QString RecoveryFilePath(const QString& damagedPath) {
    const QFileInfo damaged(damagedPath);
    const QString folder = damaged.path();
    const QString base = damaged.completeBaseName();
    const QString suffix = damaged.suffix().isEmpty() ? QStringLiteral("zov") : damaged.suffix();
    QString candidate;
    // Bounded: a folder full of earlier recoveries still gets a name, the last one tried.
    for (int n = 1; n <= 100; ++n) {
        const QString mark = n == 1 ? QStringLiteral("恢复") : QStringLiteral("恢复%1").arg(n);
        // For plan.zov this gives plan (恢复).zov, then plan (恢复2).zov. The three-argument arg()
        // fills all places in one pass, so a %2 inside the file name is left alone.
        candidate = JoinPath(folder, QStringLiteral("%1 (%2).%3").arg(base, mark, suffix));
        if (!QFileInfo::exists(candidate)) break;
    }
    return candidate;
}

// The result is a view into text and lives no longer than the caller's string. Without the opening
// tag it is the whole text; with an opening tag but no closing one it is a null view.
QStringView ProjectPartView(QStringView text) {
    constexpr QStringView open = u"<fileZov>";
    const qsizetype at = FindText(text, open, 2);
    if (at < 0) return text;
    const qsizetype start = at + open.size();
    const qsizetype end = FindText(text, u"</fileZov>", start);
    if (end < 0) return QStringView();
    return TrimLeadingBlanks(text.sliced(start, end - start));
}

QString ProjectPartOf(const QString& text) {
    const QStringView part = ProjectPartView(text);
    // Equal sizes mean the part is the whole text, whose data is then shared; a shorter part is
    // copied.
    return part.size() == text.size() ? text : part.toString();
}

// Returns one value for each entry of kHeadTags, empty when the tag or the whole head is absent.
// An absent tag leaves the search position where it was, so the later ones are still found.
QStringList ReadProjectHeadValues(QStringView text) {
    QStringList values;
    const qsizetype headAt = FindText(text, u"<head>");
    qsizetype headEnd = headAt < 0 ? -1 : FindText(text, u"</head>", headAt);
    if (headAt >= 0 && headEnd < 0) headEnd = text.size();
    const QStringView head = headAt < 0 ? QStringView() : text.sliced(headAt, headEnd - headAt);
    qsizetype from = 0;
    for (const HeadTag& tag : kHeadTags) {
        const qsizetype at = FindText(head, tag.key, from);
        if (at < 0) {
            values.push_back(QString());
            continue;
        }
        const qsizetype start = at + tag.key.size();
        qsizetype end = FindText(head, u"<", start);
        if (end < 0) end = head.size();
        // The writer pads each value with a blank on both sides and keeps no blank inside it.
        values.push_back(XmlUnescape(head.sliced(start, end - start).trimmed()));
        from = end;
    }
    return values;
}

QStringList HeadValuesOrLabels(const QStringList& values) {
    QStringList out = values;
    const QStringList& labels = ProjectHeaderLabels();
    for (qsizetype i = 0; i < out.size() && i < labels.size(); ++i)
        if (out[i].isEmpty()) out[i] = labels[i];
    return out;
}

TemplateIndex ReadTemplateIndex(QStringView text) {
    TemplateIndex result;
    constexpr QStringView tag = u"<TemplateCurrent>";
    if (FindText(text, tag, 1) < 0) return result;
    result.found = true;
    result.index = ParseInt(TagValue(text, tag, 1).toString());
    // In files of this version, numbers above 6 are moved up by one: a stored 7 becomes 8, while 6
    // stays 6. The version that AppendProjectFileStart writes is not shifted.
    if (result.index > 6 && TagValue(text, u"<version>") == u"Tarvello20161009") ++result.index;
    return result;
}
