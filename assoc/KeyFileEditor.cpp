/*
 * Keeps a text as a list of lines, each holding its content and its own line end, so that joining
 * an unedited list gives back the same bytes. Both edits find their section by scanning from the
 * top and remembering the headers passed. Nothing about sections is stored between calls, so edits
 * may follow each other in any order.
 */
#include "assoc/KeyFileEditor.h"

#include <algorithm>

namespace {

QByteArrayView TrimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.sliced(begin, end - begin);
}

bool IsBlank(QByteArrayView content) { return TrimBlanks(content).isEmpty(); }

// A line without "=" gives an empty view, so callers need a non-empty key. A commented
// "#MimeType=x" gives "#MimeType" and does not match "MimeType".
QByteArrayView KeyOf(QByteArrayView content) {
    const qsizetype equals = content.indexOf('=');
    return equals < 0 ? QByteArrayView() : TrimBlanks(content.first(equals));
}

}  // namespace

KeyFileEditor::KeyFileEditor(QByteArrayView text) {
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf('\n', start);
        if (feed < 0) {
            m_lines.push_back({text.sliced(start).toByteArray(), {}});
            break;
        }
        // The test against start keeps an empty line from looking at the byte before it. For
        // "a\r\n" the feed is at 2 and the content ends at 1.
        const bool crlf = feed > start && text[feed - 1] == '\r';
        const qsizetype contentEnd = crlf ? feed - 1 : feed;
        m_lines.push_back({text.sliced(start, contentEnd - start).toByteArray(), crlf ? "\r\n" : "\n"});
        start = feed + 1;
    }
}

QByteArrayView KeyFileEditor::SectionName(QByteArrayView content) {
    const QByteArrayView trimmed = TrimBlanks(content);
    // "[]" passes this test but gives an empty name, which callers read as no header.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return {};
    return trimmed.sliced(1, trimmed.size() - 2);
}

QByteArray KeyFileEditor::LineEnd() const {
    return !m_lines.empty() && m_lines.front().end == "\r\n" ? QByteArray("\r\n") : QByteArray("\n");
}

int KeyFileEditor::RemoveKey(QByteArrayView key, std::initializer_list<QByteArrayView> sections) {
    bool inSection = false;
    const auto before = m_lines.size();
    // The predicate carries inSection from one line to the next, so it depends on the lines being
    // visited front to back. Headers themselves are kept, even when their section ends up empty.
    std::erase_if(m_lines, [&](const Line& line) {
        const QByteArrayView name = SectionName(line.content);
        if (!name.isEmpty()) {
            inSection = std::find(sections.begin(), sections.end(), name) != sections.end();
            return false;
        }
        return inSection && KeyOf(line.content) == key;
    });
    return int(before - m_lines.size());
}

void KeyFileEditor::AppendEntry(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    const QByteArray end = LineEnd();
    Line entry{key.toByteArray() + '=' + value.toByteArray(), end};

    qsizetype header = -1;
    qsizetype last = -1;  // last non-blank line of the section (the header when it is empty)
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const QByteArrayView name = SectionName(m_lines[i].content);
        if (header < 0) {
            if (name == section) header = last = i;
            continue;
        }
        if (!name.isEmpty()) break;
        if (!IsBlank(m_lines[i].content)) last = i;
    }
    if (header < 0) {
        // The last line needs an end before anything follows it: "x=1" without one would otherwise
        // run into the new header. A blank line is added only if the file does not already end
        // with one.
        if (!m_lines.empty()) {
            if (m_lines.back().end.isEmpty()) m_lines.back().end = end;
            if (!IsBlank(m_lines.back().content)) m_lines.push_back({{}, end});
        }
        m_lines.push_back({'[' + section.toByteArray() + ']', end});
        m_lines.push_back(std::move(entry));
        return;
    }
    if (m_lines[last].end.isEmpty()) m_lines[last].end = end;
    // Inserting after the last non-blank line leaves the blank lines before the next header below
    // the new entry.
    m_lines.insert(m_lines.begin() + last + 1, std::move(entry));
}

QByteArray KeyFileEditor::Text() const {
    qsizetype size = 0;
    for (const Line& line : m_lines) size += line.content.size() + line.end.size();
    QByteArray text;
    text.reserve(size);
    for (const Line& line : m_lines) text.append(line.content).append(line.end);
    return text;
}
