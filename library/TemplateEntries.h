#pragma once

// Headless rules for the entries of the template list and the recent projects that the start
// page and the chooser show: the names on their nodes, the paging of the user's own templates and
// the check that decides whether deleting an own template may remove its file.
//
// The paths come from the settings file, so none of these trusts them: names are cut on either
// separator, and a file is only ever removed when it is plainly one of the user's own templates
// lying directly in the data folder.

#include <QString>
#include <QStringList>

// The part after the last separator ("\" or "/"), with every ".oml" and ".xml" removed.
QString TemplateEntryName(const QString& path);
// The same for a recent project, with ".zov" removed.
QString RecentEntryName(const QString& path);
// A node shows at most the first 15 characters of a name.
QString CutNodeName(const QString& name);
constexpr int kNodeNameLength = 15;

// Height of a template or recent-project tree for a list of `count` entries: 30 pixels per
// entry, at most 330.
int TemplateTreeHeight(qsizetype count);

// One page of own templates: entries [first, end) of the template list.
constexpr int kOwnTemplatesPerPage = 11;
constexpr int kPagingButtonsFrom = 16;  // list length from which the page buttons show
struct OwnTemplatePage {
    int first = 0;
    int end = 0;
    bool buttonsShown = false;
    bool nextEnabled = false;
    bool previousEnabled = false;
};
// The page that starts at `pageStart`, moved onto the own templates and onto a page that holds
// entries (a start past the end shows the last page).
OwnTemplatePage OwnTemplatePaging(int pageStart, qsizetype listLength);
// The start of the page after / before the one at `pageStart`; the same page at either end.
int NextOwnTemplatePage(int pageStart, qsizetype listLength);
int PreviousOwnTemplatePage(int pageStart, qsizetype listLength);

// What deleting entry `index` of the template list does.
enum class TemplateDeleteAction {
    Nothing,     // not an own template of the list: nothing changes
    Refused,     // a file the program must not remove: the user is told, nothing changes
    ListOnly,    // the file is gone already: only the entry leaves the list
    DeleteFile,  // the entry leaves the list and its file is removed
};
// `catalogFileNames` are the file names of the system templates ("<fileId>.xml").
TemplateDeleteAction CheckTemplateDelete(const QStringList& templateFiles, qsizetype index,
                                         const QString& dataFolder, const QStringList& catalogFileNames);
// The same check for one path alone (used by the above once the entry is known to be own).
bool MayDeleteTemplateFile(const QString& path, const QString& dataFolder, const QStringList& catalogFileNames);
