/*
 * Decodes an Exec value in two passes, either of which can refuse it: the first undoes the string
 * escapes, the second cuts the result into words. The splitter walks the text with one index,
 * which a quoted word moves past its closing quote and a bare word moves to the next blank. The
 * passes cannot be swapped, since the quoting rules apply to the text with its string escapes
 * already undone.
 */
#include "assoc/DesktopExec.h"

namespace {

std::optional<QByteArray> UnescapeString(QByteArrayView value) {
    QByteArray text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // Steps onto the escaped character; a backslash that ends the value escapes nothing and is
        // refused.
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return text;
}

bool IsReserved(char c) { return QByteArrayView("\t\n\"'\\><~|&;$*?#()`").contains(c); }

// The quoted word that starts at `text[*at]` (a double quote); `*at` ends just after it.
std::optional<QByteArray> QuotedWord(const QByteArray& text, qsizetype* at) {
    QByteArray word;
    for (qsizetype i = *at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            *at = i + 1;
            return word;
        }
        if (c == '\\') {
            // The file's \\$ arrives here as \$ and yields a plain $.
            if (i + 1 == text.size() || !QByteArrayView("\"`$\\").contains(text[i + 1])) return std::nullopt;
            ++i;
        } else if (c == '`' || c == '$') {
            return std::nullopt;
        }
        word += text[i];
    }
    return std::nullopt;
}

}  // namespace

namespace DesktopExec {

std::optional<QByteArrayList> Words(QByteArrayView value) {
    const auto text = UnescapeString(value);
    if (!text) return std::nullopt;
    QByteArrayList words;
    qsizetype at = 0;
    while (at < text->size()) {
        if ((*text)[at] == ' ') {
            ++at;
            continue;
        }
        QByteArray word;
        if ((*text)[at] == '"') {
            const auto quoted = QuotedWord(*text, &at);
            if (!quoted) return std::nullopt;
            word = *quoted;
        } else {
            for (; at < text->size() && (*text)[at] != ' '; ++at) {
                if (IsReserved((*text)[at])) return std::nullopt;
                word += (*text)[at];
            }
        }
        // A bare word stops at a blank or the end, so this refuses text glued to a closing quote,
        // as in "a"b.
        if (at < text->size() && (*text)[at] != ' ') return std::nullopt;
        words << word;
    }
    return words;
}

}  // namespace DesktopExec
