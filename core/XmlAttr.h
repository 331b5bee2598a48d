#pragma once

// Attribute access for the program's XML-like files. The files are read by text search, not
// parsed: an attribute name is given with its "=" ("name=") and matches only where an attribute
// can start, after a blank (space, tab, CR, LF) that follows a tag name or a previous
// attribute's closing quote; never inside a value or a longer name ("id=" does not match in
// "goods_id=" nor in desc="x id=5").
//
// A written value escapes only what a reader could not take back: '"', '<', an '&' that starts
// one of the five entities and, in template text, '\''. Readers unescape the five entities; a
// value without '&' reads byte for byte as it stands.

#include <QString>
#include <QStringView>
#include <array>
#include <span>

// The value of the first attribute `name` (with its "=") at or after `start` (a position where
// an attribute or a tag may start): the text between
// the first double quote after the name and the next double quote. Empty when the name does not
// occur, the value is empty or its closing quote is missing.
QString GetXmlAttrText(QStringView text, QStringView name, qsizetype start = 0);

// GetXmlAttrText converted as a locale-free leading number (0 when there is none); a value that
// holds "%" is divided by 100, so "15%" and "0.15" both read as 0.15.
double GetXmlAttrNumber(QStringView text, QStringView name, qsizetype start = 0);

// A raw attribute value read as GetXmlAttrNumber reads it.
double XmlValueNumber(QStringView value);

// A number as the files hold it: with `decimals` places when XmlValueNumber reads that text back
// as `value` itself, as the files have always been written; otherwise with the fewest places
// that do, so that a save and an open never change a value (12.5 % with two places would come
// back as 13 %). `percent` writes value x 100 followed by "%". A value that is not finite is
// written with `decimals` places ("nan", "inf"). Made on the stack: libraries write hundreds of
// thousands of numbers at a save.
class XmlNumberText {
public:
    XmlNumberText(double value, int decimals, bool percent = false);

    const char* begin() const { return m_chars.data(); }
    const char* end() const { return m_chars.data() + m_size; }
    QLatin1StringView View() const { return {begin(), end()}; }
    QString ToString() const { return View().toString(); }

private:
    // Plain notation of the largest double or the smallest subnormal, with sign and "%".
    std::array<char, 400> m_chars;  // filled by the constructor, up to m_size
    qsizetype m_size = 0;
};

// Several attributes of one element looked up in a single pass. Gives exactly what
// GetXmlAttrText / GetXmlAttrNumber give for each name from the start of the element, without
// scanning the element once per name. Names end with "=".
class XmlAttrIndex {
public:
    static constexpr int kMaxNames = 24;

    // `names` must outlive the index; at most kMaxNames of them are looked up.
    XmlAttrIndex(QStringView element, std::span<const QStringView> names);

    bool Has(int name) const { return m_positions[static_cast<size_t>(name)] >= 0; }
    // The value as it stands in the element, still escaped (see XmlValueText).
    QStringView RawValue(int name) const;
    QString Text(int name) const;
    double Number(int name) const;

private:
    QStringView m_element;
    std::array<qsizetype, kMaxNames> m_positions{};
};

// A raw attribute value read as text: entities unescaped, anything else as it stands.
QString XmlValueText(QStringView raw);

// Truncates toward zero; 0 for a value outside the int range.
int TruncateToInt(double value);

// Which quotes a written value must not hold: template text turns apostrophes into quotes before
// reading, so there '\'' is escaped too.
enum class XmlQuoting { Double, DoubleAndSingle };

// The entity that `value[i]` is written as (&quot; &lt; &apos; or &amp; for an '&' that starts
// one of the five entities), or an empty view for a character written as it is.
QStringView XmlEscapeAt(QStringView value, qsizetype i, XmlQuoting quoting);
// Appends `value` escaped as above.
void AppendXmlEscaped(QString& out, QStringView value, XmlQuoting quoting = XmlQuoting::Double);
QString XmlEscape(QStringView value, XmlQuoting quoting = XmlQuoting::Double);
// Replaces the five entities by their characters; anything else after '&' stays as it is.
QString XmlUnescape(QStringView value);

// Position of the first `needle` in `text` at or after `from`, or -1. A plain forward scan: the
// files' elements are short, where it beats a table-driven search, and it never looks back.
qsizetype FindText(QStringView text, QStringView needle, qsizetype from = 0);

// Whether `text` holds `needle` at `pos` (any position; out of range gives false). Needles are a
// few characters long: compared in place rather than by a library call.
inline bool HasTextAt(QStringView text, qsizetype pos, QStringView needle) {
    if (pos < 0 || pos > text.size() - needle.size()) return false;
    const char16_t* at = text.utf16() + pos;
    for (qsizetype i = 0; i < needle.size(); ++i)
        if (at[i] != needle.utf16()[i]) return false;
    return true;
}

// Position of `needle` at or after `from` outside double-quoted values (`from` lies outside one),
// or -1: the end of an element ("/>") is never taken from inside a value.
qsizetype FindOutsideValues(QStringView text, QStringView needle, qsizetype from);

// The text of the element that starts at `pos`: up to the next '<' after it, or `end`.
// Start tags are read within this view, so a search for a missing attribute never runs into
// the next element.
QStringView ElementView(QStringView text, qsizetype pos, qsizetype end);
