#pragma once

// Attribute access for the program's XML-like files. The files are read by plain text search,
// not parsed: an attribute name is given with its "=" ("name=") and matches wherever that text
// occurs at or after the start position, so "id=" also matches inside "goods_id=". The writers'
// attribute order makes the first match the intended one.
//
// Values are written with the five XML entities escaped and unescaped on reading; a value
// without '&' reads byte for byte as it stands.

#include <QString>
#include <QStringView>

// The value of the first attribute `name` (with its "=") at or after `start`: the text between
// the first double quote after the name and the next double quote. Empty when the name does not
// occur, the value is empty or its closing quote is missing.
QString GetXmlAttrText(QStringView text, QStringView name, qsizetype start = 0);

// GetXmlAttrText converted as a locale-free leading number (0 when there is none); a value that
// holds "%" is divided by 100, so "15%" and "0.15" both read as 0.15.
float GetXmlAttrNumber(QStringView text, QStringView name, qsizetype start = 0);

// Truncates toward zero; 0 for a value outside the int range.
int TruncateToInt(double value);

// Appends `value` with & < > " ' written as entities.
void AppendXmlEscaped(QString& out, QStringView value);
QString XmlEscape(QStringView value);
// Replaces the five entities by their characters; anything else after '&' stays as it is.
QString XmlUnescape(QStringView value);

// The text of the element that starts at `pos`: up to the next '<' after it, or `end`.
// Start tags are read within this view, so a search for a missing attribute never runs into
// the next element.
QStringView ElementView(QStringView text, qsizetype pos, qsizetype end);
