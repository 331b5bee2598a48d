#pragma once

// Edits a freedesktop key file (a desktop entry, mimeapps.list) line by line, so that every
// line it does not touch stays byte for byte: comments, unknown sections, odd spacing, CRLF
// line ends and a missing final line end all survive. A key matches when the text before the
// first "=" equals it once blanks and tabs around it are removed; a section matches when its
// header line, trimmed, is "[name]". Lines before the first header belong to no section.
//
// Cost: the file is split once into lines; each edit is one pass over them.

#include <QByteArray>
#include <QByteArrayView>
#include <initializer_list>
#include <vector>

class KeyFileEditor {
public:
    explicit KeyFileEditor(QByteArrayView text);

    // Removes every line of `key` inside the sections named (duplicates and repeated sections
    // included); returns how many lines went.
    int RemoveKey(QByteArrayView key, std::initializer_list<QByteArrayView> sections);
    // Adds "key=value" after the last non-blank line of the first section `section`; a missing
    // section is added at the end of the file. New lines end like the file's first line.
    void AppendEntry(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    QByteArray Text() const;

private:
    struct Line {
        QByteArray content;  // without its line end
        QByteArray end;      // "\n", "\r\n" or empty for a last line without one
    };
    static QByteArrayView SectionName(QByteArrayView content);  // empty for no header
    QByteArray LineEnd() const;

    std::vector<Line> m_lines;
};
