#pragma once

// Reading and writing the quota-library format (template files and the template block of a
// project file). Headless: CAppData's methods wrap these, and tests call them directly.
//
// The text is XML-looking and written with a fixed layout; it is read by substring search, so
// files written by older versions keep reading the same. Values are escaped on writing and
// unescaped on reading. A reader meets truncated or hostile text without reading out of range:
// an element without its closing tag or quote ends that element's reading.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/Records.h"

// A library as read from template text.
struct TemplateLibrary {
    QList<LibraryItem> items;  // in file order
    // Default items per room type in display order (主卧, 次卧, 客厅, 厨房, 卫生间, 阳台, 自定义);
    // each copy carries its room type's amount line in currentAmount.
    std::array<QList<LibraryItem>, kRoomTypeCount> roomTypeItems;
    QStringList roomNames;             // the seven names of the room element, by room-type code 1 to 7
    QList<ProjectKindEntry> projects;  // one per project element, in file order
    bool hasOwner = false;             // the text binds the library to an account
    QString owner;                     // that account
};

// Reads template text as read from a file (apostrophes may quote values). Returns false, and
// leaves `library` untouched, when the text holds no "<project" or holds more than a count limit
// of ReadLimits allows (then `tooLarge`, when given, is set: the file is to be refused as damaged).
bool ParseTemplateText(const QString& text, const QStringList& defaultRoomNames, TemplateLibrary& library,
                       bool* tooLarge = nullptr);

enum class TemplateLayout {
    File,          // a template file: XML declaration and <root>
    ProjectBlock,  // the <fileTemplate> block of a project file: materials carry bSelect
};

// Writes a library in the fixed layout, with "\n" line ends (the text-file writer makes them CRLF).
// Items form one project element per run of equal projectName. `owner` non-empty writes the
// account line that binds a template to an account.
QString WriteTemplateText(const QList<LibraryItem>& items, const QStringList& roomNames,
                          TemplateLayout layout, const QString& owner = {});

// The text between "<fileTemplate>" and "</fileTemplate>" of a project file, leading white space
// removed; empty when the block is missing or not closed.
QString ExtractFileTemplateBlock(const QString& projectText);

// Whether downloaded text is a whole template worth keeping: it holds a project and the end of
// the root element.
bool IsCompleteTemplateText(const QString& text);

// Index of the first item whose kind and name equal the two strings exactly, or -1.
int FindItemByNames(const QList<LibraryItem>& items, const QString& kind, const QString& name);
