#pragma once

// A project file (.zov) as a whole: the version tag, the template index, the nine header values,
// the body between "<Item>" and "</Item>" and, behind the closing tag, the quota library as a
// template block. Headless: the writer assembles the text and the reader's pure steps read a file
// into checked text and take the head, the template index and the body out of it. The main
// window's commands (ProjectFileCommands) put these together with the pages.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "core/TemplateFormat.h"
#include "table/ProjectBody.h"

// Appends layout item 1 and the template index line.
void AppendProjectFileStart(QString& out, int currentTemplate);
// Appends the head block of nine values (name, address, customer, model, area, number, writer,
// contact phone, date); every blank of a value is removed.
void AppendProjectHead(QString& out, const QStringList& values);
// Appends "<Item>", the body text and "</Item>".
void AppendProjectItem(QString& out, const QString& bodyText);
// Appends the end of the project part; the template block follows it.
void AppendProjectFileEnd(QString& out);

// The whole text of a project file in the fixed layout, with "\n" line ends.
QString ProjectFileText(int currentTemplate, const QStringList& headValues, const QString& bodyText,
                        const QString& templateBlock);

enum class ProjectFileStatus {
    Ok,
    Missing,  // no such file
    Corrupt,  // not a regular file, unreadable, too large, or the project part is not closed
};

struct ProjectFileContents {
    ProjectFileStatus status = ProjectFileStatus::Ok;
    QString text;          // the whole file, line ends folded
    bool damaged = false;  // bytes that are not UTF-8 were read as U+FFFD
};

// Reads a project file whole.
ProjectFileContents ReadProjectFileContents(const QString& path);

// A project file read and parsed for an open, before anything decides on it: the open refuses,
// warns or applies from this alone. The body and the library block are read at once on several
// cores.
struct ProjectRead {
    ProjectFileContents contents;  // the whole text
    QStringView part;              // of contents.text, between the fileZov tags
    ProjectBody body;              // read only when asked for
    TemplateLibrary library;
    bool libraryRead = false;      // the library block was read whole into `library`
    bool libraryTooLarge = false;  // it holds more than a count limit allows
    bool carriesLibrary = false;   // the text holds a library block (read or not)
    // The trades of the body's items assigned from these pairs (the library block's, when it was
    // read with the body): the open need not assign them again when it loads the same pairs.
    std::optional<QList<ProjectKindEntry>> tradesFrom;
};

// Reads the project at `path`; the library block with `defaultRoomNames`. Safe on any thread.
ProjectRead ReadProjectForOpen(const QString& path, const QStringList& defaultRoomNames, bool withBody);

// Where the budget of a file that was read only in part is saved: beside it, "name (恢复).zov", or
// "name (恢复2).zov" and on when that exists, so the damaged file is never proposed for overwriting.
QString RecoveryFilePath(const QString& damagedPath);

// The project part of a file's text: between "<fileZov>" and "</fileZov>", leading blanks
// trimmed; the text itself when it holds no "<fileZov>".
QString ProjectPartOf(const QString& text);
// The same part as a view into `text`.
QStringView ProjectPartView(QStringView text);

// The nine head values as written (leading blanks trimmed, entities undone), searched within
// "<head>"..."</head>"; a missing one is empty.
QStringList ReadProjectHeadValues(QStringView text);
// The values with each empty one replaced by its label.
QStringList HeadValuesOrLabels(const QStringList& values);

struct TemplateIndex {
    bool found = false;  // the text holds "<TemplateCurrent>"
    int index = 0;       // corrected for the old version tag
};

// The template index the project was priced with: files of version "Tarvello20161009" count the
// system templates above 6 one lower.
TemplateIndex ReadTemplateIndex(QStringView text);
