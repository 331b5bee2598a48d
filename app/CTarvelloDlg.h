#pragma once

// The main window: owns every page of the program, starts the start-up worker, restores a
// remembered sign-in, lays the pages out, switches between the views on the pages' messages and
// the progress strip's notifications, runs the toolbar commands and the main window's timers,
// and asks to save at close.
//
// The main window runs the real pages and commands: project files through ProjectFileCommands,
// the account through AccountEvents, the sign-in window and UpdateCheck, the progress strip
// through ProgressStrip, printing through the bill printers. The hooks of MainWindowHooks.h stand
// in for them only when set (tests answer modal steps through them).

#include <QDeadlineTimer>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/MainWindowHooks.h"
#include "core/CAppData.h"
#include "core/IMainWindow.h"
#include "platform/Messages.h"

class AccountEvents;
class CAddListDlg;
class CDetailListDlg;
class CItemDlg;
class CMaskWindow;
class CParticulars;
class CTableDlg;
class CTemp_Information;
class ProgressStrip;
class ProjectFileCommands;
class ProjectPrefetch;
class QLabel;
class QPushButton;
class StartupWorker;
class UpdateCheck;

enum MainTimer : unsigned {
    TIMER_OPEN_COMMAND_LINE_PROJECT = 1002,
    TIMER_OPEN_PENDING_PROJECT = 1006,
    TIMER_USAGE_STATISTICS = 1007,
    TIMER_CAD_IMPORT = 1008,
    TIMER_CAD_IMPORT_AFTER_PROGRESS = 1009,
    TIMER_LOAD_FIRST_TEMPLATE = 1013,
    TIMER_DEFERRED_CHOOSE_TEMPLATE = 1014,
};

// Toolbar and corner controls, by their ids.
enum MainControl : int {
    IDC_SIGN_IN = 1002,
    IDC_SIGN_IN_LINE = 1004,
    IDC_FEEDBACK = 1005,
    IDC_CONTACT = 1006,
    IDC_MORE_PRODUCTS = 1007,
    IDC_CALCULATOR = 1008,
    IDC_NEW = 1009,
    IDC_OPEN = 1010,
    IDC_SAVE = 1011,
    IDC_HOME_PAGE = 1015,
    IDC_PRINT = 1018,
    IDC_ACCOUNT_NAME = 1043,
    IDC_CAD = 1084,
    IDC_EDIT_TEMPLATE = 1113,
    IDC_SEPARATOR_1 = 1117,
    IDC_SEPARATOR_2 = 1118,
    IDC_SEPARATOR_3 = 1119,
    IDC_SET_PROFIT = 1280,
};

// The command line's keyword that starts the CAD room import.
inline constexpr char kCadCommandLine[] = "CADTOTARVELLO";

class CTarvelloDlg : public QDialog, public CMessageTarget, public IMainWindow {
    Q_OBJECT

public:
    // `commandLine` is the program's first argument as given (empty: none). The window is fully
    // built when the constructor returns; its timers fire once an event loop runs.
    explicit CTarvelloDlg(const QString& commandLine = {}, QWidget* parent = nullptr);
    ~CTarvelloDlg() override;

    // ---- IMainWindow ----
    QWidget* MainWidget() override { return this; }
    int CurrentViewState() const override { return m_viewState; }
    void OnShowBudgetTable() override;
    void OpenProjectWithDialog(bool ask) override;
    void OpenCurrentProject() override;
    bool LoadProjectFileTemplate(const QString& path) override;
    void EnablePrintButton(bool enable) override;
    void CommitOpenEdits() override;

    // ---- views ----
    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;
    MsgResult OnShowListPage(MsgLParam code);
    void OnReturnToBudgetTable();
    void ShowStartPage();
    MsgResult OnProgressNotify(MsgWParam window, MsgLParam code);
    // Runs `operation` (an open or the room-list import) with the progress strip over the window:
    // m_pendingOperation is `pending` meanwhile, the strip is given a bounded time to announce
    // itself, and however the operation ends the strip is told to close and the window is enabled.
    void RunWithProgressStrip(int pending, const std::function<void()>& operation);
    void LayoutPages();
    void PlaceCornerControls();

    // ---- commands ----
    void OnNewProject();
    void OnOpenProject();
    void OnSaveProject();
    void OnPrint();
    void OnCalculator();
    void OnCadCompanion();
    void OnHomePage();
    void OnSignInOut();
    // 1005 feedback, 1006 contact page, 1007 the more-products menu.
    void OnAccountLink(int command);
    void RefreshLoginButton();
    void ShowAccountName(const QString& name);
    void OnEditTemplate();
    void OnSetProfit();
    void OnAbout();
    // Runs the template chooser modally (the view message's code 0).
    void RunTemplateChooser();

    void OnTimer(unsigned id) override;

    // ---- parts, for the program's wiring and for tests ----
    CItemDlg* ItemPane() const { return m_itemPane; }
    CTableDlg* TablePage() const { return m_tablePage; }
    CAddListDlg* StartPage() const { return m_startPage; }
    CDetailListDlg* ListPage() const { return m_listPage; }
    CParticulars* Particulars() const { return m_particulars; }
    CTemp_Information* ProgressDialog() const { return m_progressDialog; }
    StartupWorker& Worker() const { return *m_worker; }
    ProjectFileCommands& ProjectFiles() const { return *m_files; }
    ProgressStrip& Strip() const { return *m_strip; }
    AccountEvents& Account() const { return *m_accountEvents; }
    UpdateCheck* Updates() const { return m_updateCheck; }
    QPushButton* Button(int id) const { return m_buttons.value(id); }
    QLabel* AccountNameLabel() const { return m_accountName; }
    bool IsSignedIn() const { return m_signedIn; }
    // The close was carried out (the window is going away); false when the save prompt kept it.
    bool ClosedForGood() const { return m_closedForGood; }
    // The one bound on the whole way out, set when the close is carried out: the waits of the
    // close and of the program's exit (the usage report) share it, so together they end within
    // StartupWorker::kExitWaitMs of the close. Forever while the window has not closed.
    QDeadlineTimer ExitDeadline() const { return m_exitDeadline; }

    ProjectFileHooks m_projectFiles;
    AccountHooks m_account;
    PageHooks m_pageHooks;
    // Called once, after the first frame of the window has been painted (the start-up probe).
    std::function<void()> m_onFirstPaint;

    static constexpr int kWidth = 1205;
    static constexpr int kHeight = 820;
    // Height of the toolbar strip; the start page covers the client area below it.
    static constexpr int kToolbarHeight = 85;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    void OnInitDialog(const QString& commandLine);
    void StartFromCommandLine(const QString& commandLine);
    void RestoreSignIn();
    void CreateToolbar();
    void WriteTitleCells();
    void EnableDocumentCommands(bool enable);
    void HideAllPagesBut(QWidget* shown);
    void ShowTableView();
    QRect PageClientRect() const;
    int RunPrompt(int kind, int buttons);
    // The save prompt of New and close: true when the command may go on. `resetOnCancel` puts the
    // bill title cells back when the prompt is cancelled.
    bool AskToSaveChanges();
    void ClearBudgetForNew();
    void DeleteLabelPictures();
    void OnCommandLineTimer();
    void OnCadImportTimer();
    void OnFirstTemplateTimer();
    void OnStatisticsTimer();
    void CreateProjectFiles();
    void CreateAccount();
    void ImportRoomsFile();
    void ImportRoomsWithOverlay();
    void PlaceProgressStrip(MsgWParam window);
    // Runs a toolbar command on the budget as the user sees it: a cell edit still open is
    // committed first.
    void RunCommand(const std::function<void()>& command);
    // The template item editor, from the toolbar, the item pane or the table; true on OK.
    bool RunTemplateEditor();

    CItemDlg* m_itemPane = nullptr;
    CTableDlg* m_tablePage = nullptr;
    CAddListDlg* m_startPage = nullptr;
    CDetailListDlg* m_listPage = nullptr;
    CParticulars* m_particulars = nullptr;
    std::unique_ptr<ProjectFileCommands> m_files;
    // The command line's project, read while the window is built; handed to m_files.
    std::unique_ptr<ProjectPrefetch> m_commandLineRead;
    std::unique_ptr<AccountEvents> m_accountEvents;
    UpdateCheck* m_updateCheck = nullptr;
    ProgressStrip* m_strip = nullptr;
    bool m_stripOperationRunning = false;
    std::unique_ptr<CMaskWindow> m_maskWindow;
    CTemp_Information* m_progressDialog = nullptr;
    std::unique_ptr<StartupWorker> m_worker;

    QMap<int, QPushButton*> m_buttons;
    QLabel* m_accountName = nullptr;
    QWidget* m_signInLine = nullptr;
    QWidget* m_toolbarStrip = nullptr;

    int m_viewState = VIEW_NONE;
    bool m_signedIn = false;
    QString m_commandLine;
    MsgWParam m_progressWindow = 0;  // the strip that announced itself (code 30 until code 31)
    // m_progressWindow of the strip that announced itself on ProgressStrip's channel.
    static constexpr MsgWParam kChannelStrip = 1;
    bool m_firstPaintReported = false;
    bool m_closedForGood = false;
    QDeadlineTimer m_exitDeadline{QDeadlineTimer::Forever};
};
