#pragma once

// What the pages ask of the main window directly. The pages live below the main window (it owns
// them), so they never include it: CAppData::m_mainDlg points to this interface, which the main
// window implements. Everything else the pages tell the main window goes through messages
// (core/WindowMessages.h).

class QString;
class QWidget;

// Which page fills the main window. 0 only while the main window starts.
enum ViewState : int {
    VIEW_NONE = 0,
    VIEW_BUDGET_TABLE = 1,  // the budget table beside the item pane
    VIEW_LIST_PAGE = 2,     // the bill-list page beside the item pane
    VIEW_START_PAGE = 3,    // the start page below the toolbar: no budget or list on screen
};

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // The main window itself: the parent of prompts and the rectangle they are placed against.
    virtual QWidget* MainWidget() = 0;
    // 1 the budget table, 2 the bill-list page, 3 the start page (0 only during start-up).
    virtual int CurrentViewState() const = 0;

    // Shows the budget table page (the start page's "下一步" and the chooser call it directly).
    virtual void OnShowBudgetTable() = 0;
    // Opens a project: with `ask` always through the file dialog; otherwise the project of
    // CAppData::m_projectTemplateSource when one is set, else through the file dialog.
    virtual void OpenProjectWithDialog(bool ask) = 0;
    // Opens CAppData::m_openedFilePath.
    virtual void OpenCurrentProject() = 0;
    // Loads the template that the project file at `path` was priced with; false when none could
    // be loaded (nothing changed then).
    virtual bool LoadProjectFileTemplate(const QString& path) = 0;
    // The Print button: enabled while a bill list is shown.
    virtual void EnablePrintButton(bool enable) = 0;
    // Ends every cell edit still open in the window's grids as Enter does, so that a value typed
    // but not yet confirmed is in the budget before a command reads or leaves it.
    virtual void CommitOpenEdits() {}
};
