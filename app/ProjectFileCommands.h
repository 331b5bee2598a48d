#pragma once

// The main window's project-file commands: save, open (with the file dialog, from the recent list
// or the current path), the template of a project file alone, and the reading of a file's
// template, head and body into the pages. The main window holds one instance and delegates its
// commands of these names to it.
//
// A file is read once and parsed whole before anything changes: a file that is refused leaves the
// budget, the library, the head, the title and the file path as they were. However a read ends,
// m_projectTemplateSource is empty and m_pendingOperation PENDING_NONE afterwards. A refusal is
// told to the user and ends the command by OperationAborted.
//
// What the main window provides comes through the pages given at construction and the hooks at
// the end; each hook has a default, so tests run the commands without a main window.

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

#include "core/TemplateFormat.h"
#include "table/ProjectBody.h"

class CAddListDlg;
class CAppData;
class CDetailListDlg;
class CItemDlg;
class COpneFileDlg;
class CTableDlg;
class ProjectPrefetch;
class QWidget;

class ProjectFileCommands {
public:
    struct Pages {
        CTableDlg* table = nullptr;
        CItemDlg* itemPane = nullptr;
        CAddListDlg* startPage = nullptr;
        CDetailListDlg* billList = nullptr;
        QWidget* mainWidget = nullptr;
    };

    ProjectFileCommands(CAppData& data, Pages pages);
    ~ProjectFileCommands();
    ProjectFileCommands(const ProjectFileCommands&) = delete;
    ProjectFileCommands& operator=(const ProjectFileCommands&) = delete;

    // Asks for a file and writes the budget to it; true when it was written.
    bool SaveProjectAs();
    // Append the head and the body to CAppData::m_xmlText.
    void WriteProjectHead();
    void WriteProjectBody();
    // Opens the project at `path` into the budget.
    void ReadProjectFile(const QString& path);
    // A project being read ahead (the command line's): the next open or template load uses it
    // when it reads the same unchanged file; any read drops it.
    void UseReadAhead(std::unique_ptr<ProjectPrefetch> readAhead);
    // Loads only the template the project at `path` was priced with; false when it could not be
    // loaded (the user has been told; nothing changed).
    bool LoadProjectFileTemplate(const QString& path);
    // The library from the project's own template block, else the system template of its index.
    void ReadProjectTemplate(QStringView text);
    // The nine header values into the pages and the project name into the title.
    void ReadProjectHead(QStringView text);
    void OpenProjectWithDialog(bool ask);
    void OpenCurrentProject();
    // The open command: offers to save a changed budget, then runs the open-budget dialog.
    void OnOpenProject();
    // The table grid's title cell shows CAppData::m_projectTitle.
    void WriteTableTitle();

    // ---- what the main window provides ----
    // The save and open dialogs, given the proposed path; an empty result is a cancel.
    std::function<QString(const QString& proposed)> m_saveFileDialog;
    std::function<QString(const QString& proposed)> m_openFileDialog;
    // Asks to save a changed budget: IDOK, IDNO or anything else for cancel. Unset: CTipsDlg.
    std::function<int()> m_savePrompt;
    std::function<int()> m_viewState;             // unset: the budget table
    std::function<void()> m_returnToBudgetTable;  // from another view
    std::function<void()> m_showBudgetTable;      // the open-budget dialog's "show the table"
    std::function<void()> m_renewTitle;           // unset: table command 10 to the table page
    std::function<void()> m_hideProgress;         // the progress dialog and its timer
    // Runs the whole open of the current project (the read and what follows it) given as `open`;
    // the main window shows its progress strip around it. Unset: the open runs directly.
    std::function<void(const std::function<void()>& open)> m_aroundOpen;
    // Runs the open-budget dialog; unset: modally.
    std::function<void(COpneFileDlg& dialog)> m_runOpenDialog;

    COpneFileDlg* m_openDialog = nullptr;  // while the open-budget dialog runs

private:
    struct ParsedFile {
        QString text;      // the whole file
        QStringView part;  // of `text`, between the fileZov tags
        ProjectBody body;
        std::optional<TemplateLibrary> library;
        std::optional<QList<ProjectKindEntry>> tradesFrom;  // see ProjectRead
        bool damaged = false;
    };

    ParsedFile ReadAndParse(const QString& path, bool withBody);
    [[noreturn]] void Refuse(const QString& message);
    void OpenCurrentProjectNow();
    void TemplateLoaded();
    void LoadTemplateOfIndex(QStringView text);
    void SaveSettings();
    void RenewTitle();
    void ShowBudgetName();
    void ResetBillTitles();

    CAppData& m_data;
    Pages m_pages;
    // The template block of the file being read, for ReadProjectTemplate.
    std::optional<TemplateLibrary> m_projectLibrary;
    QString m_projectLibrarySource;
    std::unique_ptr<ProjectPrefetch> m_prefetch;
};
