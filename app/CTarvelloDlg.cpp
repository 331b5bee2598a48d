// The main window: start-up, the views and their messages, the progress strip and the timers.
// The toolbar commands and the close are in CTarvelloDlgCommands.cpp.

#include "app/CTarvelloDlg.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/ProgressStrip.h"
#include "app/ProjectFileCommands.h"
#include "app/ProjectPrefetch.h"
#include "app/StartupWorker.h"
#include "app/account/AccountEvents.h"
#include "app/account/AccountLinks.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/UpdateCheck.h"
#include "app/account/UsageReports.h"
#include "bills/CDetailListDlg.h"
#include "bills/CParticulars.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/CAddListDlg.h"
#include "library/CEditTempItemDlg.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "platform/OperationAborted.h"
#include "platform/Paths.h"
#include "platform/ScreenFit.h"
#include "prompts/CMaskWindow.h"
#include "prompts/CTemp_Information.h"
#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"
#include "table/BillHeaderCells.h"
#include "table/CTableDlg.h"

namespace {

struct ToolbarButton {
    int id;
    const char16_t* caption;
    const char* skin;
    int x;
    int y;
};

// Buttons of the toolbar strip, at their client positions.
constexpr ToolbarButton kToolbarButtons[] = {
    {IDC_NEW, u"新建", "NewFile", 15, 30},
    {IDC_OPEN, u"打开", "OpenFile", 82, 30},
    {IDC_SAVE, u"保存", "Save", 149, 30},
    {IDC_PRINT, u"打印", "Print", 216, 30},
    {IDC_EDIT_TEMPLATE, u"编辑模板", "Edit_Temp", 295, 30},
    {IDC_SET_PROFIT, u"设置利润", "homedlgSetProfit", 362, 30},
    {IDC_CALCULATOR, u"计算器", "Calc", 430, 30},
    {IDC_CAD, u"CAD", "CAD", 483, 30},
    {IDC_SIGN_IN, u"登录", "HomeUnLogin", 0, 6},
    {IDC_FEEDBACK, u"反馈建议", "HomeInfo", 0, 51},
    {IDC_CONTACT, u"联系我们", "HomeConnect", 0, 51},
    {IDC_MORE_PRODUCTS, u"更多产品", "HomeMore", 0, 51},
    {IDC_HOME_PAGE, u"链接", "HomeLink", 0, 0},
};

struct Separator {
    int id;
    int x;
};
constexpr Separator kSeparators[] = {{IDC_SEPARATOR_1, 283}, {IDC_SEPARATOR_2, 420}, {IDC_SEPARATOR_3, 543}};

constexpr QSize kButtonSize(52, 50);
constexpr QSize kCornerButtonSize(64, 24);

const QString kNewProjectName = QStringLiteral("新工程");

}  // namespace

CTarvelloDlg::CTarvelloDlg(const QString& commandLine, QWidget* parent)
    : QDialog(parent), m_worker(std::make_unique<StartupWorker>(g_appData)) {
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("项目工程造价书"));
    setMouseTracking(true);
    OnInitDialog(commandLine);
}

CTarvelloDlg::~CTarvelloDlg() {
    KillTimer(TIMER_USAGE_STATISTICS);
    if (g_appData.m_mainDlg == this) g_appData.m_mainDlg = nullptr;
    delete m_progressDialog;
}

// ---- start-up -----------------------------------------------------------------------------------

void CTarvelloDlg::OnInitDialog(const QString& commandLine) {
    CAppData& data = g_appData;
    // The catalogue is fixed for the run; a second main window (tests) finds it built.
    if (data.m_templateCatalog.isEmpty()) data.BuildTemplateCatalog();
    m_worker->Start(StartupWorker::DefaultJob(data));

    resize(kWidth, kHeight);
    CreateToolbar();
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("maindialog"), 1);

    data.m_mainDlg = this;
    data.m_projectTitle = kNewProjectName;
    data.m_projectName = kNewProjectName;
    StartFromCommandLine(commandLine);
    RestoreSignIn();
    data.LoadSettings();

    // The bill-list page exists before the table page mirrors anything into its detailed bill.
    m_listPage = new CDetailListDlg(this, data);
    m_listPage->hide();
    m_tablePage = new CTableDlg(this, data);
    m_tablePage->m_showLoss = data.m_showLoss;
    m_tablePage->m_mainWindow = this;
    m_tablePage->m_isTableView = [this] { return m_viewState == VIEW_BUDGET_TABLE; };
    m_tablePage->m_mainClientWidth = [this] { return width(); };
    m_tablePage->m_onShown = [this] {
        m_viewState = VIEW_BUDGET_TABLE;
        if (m_itemPane) m_itemPane->HighlightBudgetButton();
    };
    m_tablePage->m_onTitleChanged = [this] {
        if (m_itemPane) m_itemPane->ShowCurrentBudgetName();
    };
    m_tablePage->m_promptRunner = [this](int kind, int buttons) { return RunPrompt(kind, buttons); };
    m_tablePage->hide();
    // While the budget is still empty: the detailed bill takes exactly the table's rows.
    m_listPage->ConnectBudgetTable(*m_tablePage);

    m_itemPane = new CItemDlg(this, data);
    m_itemPane->m_mainWindow = this;
    m_itemPane->m_tablePage = m_tablePage;
    m_itemPane->m_table = m_tablePage;
    m_itemPane->m_promptRunner = [this](int kind, int buttons) { return RunPrompt(kind, buttons); };
    m_itemPane->m_hidePopups = [this] {
        if (m_particulars) m_particulars->hide();
    };
    SetTimer(TIMER_LOAD_FIRST_TEMPLATE, 0);

    m_particulars = new CParticulars(this);
    m_particulars->hide();
    m_tablePage->m_hoverTip = m_particulars;
    m_tablePage->m_libraryPane = m_itemPane;
    m_tablePage->m_itemEditor = [this] { return RunTemplateEditor(); };
    m_itemPane->m_itemEditor = [this] { RunTemplateEditor(); };

    m_listPage->m_showProfitColumns = data.m_showLr != 0;
    m_listPage->m_mainWindow = this;
    m_listPage->m_mainClientSize = [this] { return size(); };
    m_listPage->m_highlightListButton = [this](int viewMode) {
        if (!m_itemPane) return;
        if (viewMode == 0) m_itemPane->HighlightProjectListButton();
        if (viewMode == 1) m_itemPane->HighlightMaterialListButton();
        if (viewMode == 2) m_itemPane->HighlightMainMaterialButton();
    };
    m_itemPane->LayoutPane(rect(), VIEW_NONE);

    m_startPage = new CAddListDlg(this, data);
    m_startPage->m_mainWindow = this;
    m_startPage->m_itemPane = m_itemPane;
    m_startPage->m_table = m_tablePage;
    m_startPage->m_promptRunner = [this](int kind, int buttons) { return RunPrompt(kind, buttons); };
    m_startPage->SetBillGrids(m_listPage->m_detailGrid, m_listPage->m_auxGrid, m_listPage->m_mainGrid);
    m_startPage->hide();

    CreateProjectFiles();

    m_progressDialog = new CTemp_Information(TEMP_INFO_PROGRESS, this);
    m_progressDialog->m_progressKind = PROGRESS_KIND_GENERATE;
    m_progressDialog->Create();
    m_progressDialog->hide();
    m_maskWindow = std::make_unique<CMaskWindow>();

    SendMessage(m_tablePage, WM_TABLE_COMMAND, 0, TABLE_CMD_SET_TITLE);
    SetTimer(TIMER_USAGE_STATISTICS, 1000);
    m_itemPane->ShowCurrentBudgetName();
    WriteTitleCells();

    CreateAccount();
    m_strip = new ProgressStrip(this);

    if (!m_tablePage->m_hardwareChecked) m_tablePage->OnHardwareCheck(true);

    CIniFile ini(data.SettingsFilePath());
    if (ini.GetString(QStringLiteral("currentcfg"), QStringLiteral("ShowChoose")).left(260) !=
        QStringLiteral("1"))
        ini.SetString(QStringLiteral("currentcfg"), QStringLiteral("ShowChoose"), QStringLiteral("1"));

    // A screen smaller than the window's size gets the window maximized; the pages follow its size.
    CentreOnScreen(this, QSize(kWidth, kHeight));
    if (data.m_openChooseTemp == QStringLiteral("0")) SetTimer(TIMER_DEFERRED_CHOOSE_TEMPLATE, 600);

    // With no budget on screen yet, the window starts on the start page.
    ShowStartPage();
}

void CTarvelloDlg::CreateProjectFiles() {
    m_files = std::make_unique<ProjectFileCommands>(
        g_appData, ProjectFileCommands::Pages{m_tablePage, m_itemPane, m_startPage, m_listPage, this});
    ProjectFileCommands& files = *m_files;
    files.m_viewState = [this] { return m_viewState; };
    files.m_returnToBudgetTable = [this] { OnReturnToBudgetTable(); };
    files.m_showBudgetTable = [this] { OnShowBudgetTable(); };
    files.m_renewTitle = [this] { SendMessage(m_tablePage, WM_TABLE_COMMAND, 0, TABLE_CMD_SET_TITLE); };
    files.m_hideProgress = [this] {
        m_progressDialog->StopProgress();
        m_progressDialog->hide();
    };
    files.m_savePrompt = [this] { return RunPrompt(TIPS_SAVE_CHANGES, TIPS_BUTTONS_OK_NO_CANCEL); };
    files.m_aroundOpen = [this](const std::function<void()>& open) {
        RunWithProgressStrip(PENDING_OPEN_PROJECT, open);
    };
    if (m_commandLineRead) files.UseReadAhead(std::move(m_commandLineRead));
}

void CTarvelloDlg::CreateAccount() {
    m_accountEvents = std::make_unique<AccountEvents>(g_appData);
    m_accountEvents->onSignedIn = [this](const QString& account) {
        m_signedIn = true;
        ShowAccountName(account);
        RefreshLoginButton();
    };
    // Loads nothing before the first frame, and nothing at all without PortalHost.
    m_updateCheck = new UpdateCheck(this, *m_accountEvents);
}

void CTarvelloDlg::StartFromCommandLine(const QString& commandLine) {
    m_commandLine = commandLine;
    if (commandLine.isEmpty()) return;
    if (commandLine == QLatin1String(kCadCommandLine)) {
        g_appData.m_pendingOperation = PENDING_CAD_IMPORT;
        SetTimer(TIMER_CAD_IMPORT, 500);
    } else {
        g_appData.m_pendingOperation = PENDING_OPEN_PROJECT;
        // The first painted frame brings this forward (paintEvent); the timer only covers a window
        // that is never painted.
        SetTimer(TIMER_OPEN_COMMAND_LINE_PROJECT, 500);
        // Meanwhile the file is read and parsed; the open takes that reading if the file stays
        // the same.
        if (QFileInfo(commandLine).isFile())
            m_commandLineRead = std::make_unique<ProjectPrefetch>(commandLine, g_appData.m_defaultRoomNames);
    }
}

void CTarvelloDlg::RestoreSignIn() {
    if (!RememberedSignIn::Restore(g_appData)) return;
    m_signedIn = true;
    RefreshLoginButton();
    ShowAccountName(g_appData.m_account);
}

void CTarvelloDlg::CreateToolbar() {
    // The strip behind the toolbar carries the About entry in its context menu.
    m_toolbarStrip = new QWidget(this);
    m_toolbarStrip->setGeometry(0, 0, kWidth, kToolbarHeight);
    m_toolbarStrip->installEventFilter(this);
    m_toolbarStrip->setMouseTracking(true);
    for (const ToolbarButton& b : kToolbarButtons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setAutoDefault(false);
        button->setObjectName(QStringLiteral("mainButton%1").arg(b.id));
        const bool corner = b.y != 30;
        button->resize(corner ? kCornerButtonSize : kButtonSize);
        button->move(b.x, b.y);
        dsSkinWindow(button, SKIN_KIND_BUTTON, QString::fromLatin1(b.skin),
                     b.id == IDC_EDIT_TEMPLATE ? 1 : 0);
        m_buttons.insert(b.id, button);
    }
    for (const Separator& s : kSeparators) {
        auto* line = new QLabel(this);
        line->setGeometry(s.x, 40, 2, 40);
        dsSkinWindow(line, SKIN_KIND_STATIC, QStringLiteral("Menu_SeparatorLine"), 0);
    }
    m_signInLine = new QLabel(this);
    m_signInLine->resize(2, 20);
    dsSkinWindow(m_signInLine, SKIN_KIND_STATIC, QStringLiteral("HomeDlgLine"), 0);
    m_accountName = new QLabel(this);
    dsSkinWindow(m_accountName, SKIN_KIND_STATIC, QStringLiteral("loginname"), 0);
    m_accountName->hide();

    const std::pair<int, void (CTarvelloDlg::*)()> commands[] = {
        {IDC_NEW, &CTarvelloDlg::OnNewProject},
        {IDC_OPEN, &CTarvelloDlg::OnOpenProject},
        {IDC_SAVE, &CTarvelloDlg::OnSaveProject},
        {IDC_PRINT, &CTarvelloDlg::OnPrint},
        {IDC_CALCULATOR, &CTarvelloDlg::OnCalculator},
        {IDC_CAD, &CTarvelloDlg::OnCadCompanion},
        {IDC_HOME_PAGE, &CTarvelloDlg::OnHomePage},
        {IDC_SIGN_IN, &CTarvelloDlg::OnSignInOut},
        {IDC_EDIT_TEMPLATE, &CTarvelloDlg::OnEditTemplate},
        {IDC_SET_PROFIT, &CTarvelloDlg::OnSetProfit},
    };
    for (const auto& [id, handler] : commands)
        connect(m_buttons.value(id), &QPushButton::clicked, this,
                [this, h = handler] { RunCommand([this, h] { (this->*h)(); }); });
    for (int id : {IDC_FEEDBACK, IDC_CONTACT, IDC_MORE_PRODUCTS}) {
        connect(m_buttons.value(id), &QPushButton::clicked, this,
                [this, id] { RunCommand([this, id] { OnAccountLink(id); }); });
    }
}

void CTarvelloDlg::RunCommand(const std::function<void()>& command) {
    RunGuarded([&] {
        CommitOpenEdits();
        command();
    });
}

// Whatever the focus did meanwhile (another program, a menu, a button that takes no focus), an
// edit can still be open here; the commands and the close end it through this one place.
void CTarvelloDlg::CommitOpenEdits() {
    QList<QPointer<CGrid1>> grids;
    for (CGrid1* grid : findChildren<CGrid1*>()) {
        if (grid->window() == this) grids.append(grid);
    }
    // A commit's handler may rewrite the page; each grid is looked at once it is over.
    for (const QPointer<CGrid1>& grid : grids) {
        if (grid && grid->IsEditing()) grid->CommitEdit();
    }
}

bool CTarvelloDlg::RunTemplateEditor() {
    CommitOpenEdits();
    return RunTemplateItemEditor(this, g_appData, m_tablePage, [this] { m_itemPane->FillCategoryTree(); });
}

void CTarvelloDlg::WriteTitleCells() {
    CGrid1* table = m_tablePage->m_grid;
    if (table && table->GetRows() > 0 && table->GetCols() > 1)
        table->Cell(0, 1).SetText(g_appData.m_projectTitle);
    for (CGrid1* grid : {m_listPage->m_detailGrid, m_listPage->m_auxGrid, m_listPage->m_mainGrid}) {
        if (grid && grid->GetRows() > 1 && grid->GetCols() > 1) grid->Cell(1, 1).SetText(kNewProjectName);
    }
}

// ---- layout ---------------------------------------------------------------------------------------

void CTarvelloDlg::PlaceCornerControls() {
    const int w = width();
    const int h = height();
    if (m_toolbarStrip) m_toolbarStrip->setGeometry(0, 0, w, kToolbarHeight);
    m_buttons.value(IDC_HOME_PAGE)->move(w - 120, h - 24);
    m_buttons.value(IDC_SIGN_IN)->move(w - 155, 6);
    m_signInLine->move(w - 105, 6);
    m_accountName->adjustSize();
    m_accountName->move(w - m_accountName->width() - 191, 6);
    const int x[] = {w - 248, w - 158, w - 68};
    const int ids[] = {IDC_FEEDBACK, IDC_CONTACT, IDC_MORE_PRODUCTS};
    for (int i = 0; i < 3; ++i) {
        m_buttons.value(ids[i])->move(x[i], 51);
        m_buttons.value(ids[i])->show();
    }
}

void CTarvelloDlg::LayoutPages() {
    setUpdatesEnabled(false);
    PlaceCornerControls();
    if (m_viewState == VIEW_START_PAGE) {
        m_startPage->PlacePage(rect());
    } else {
        m_itemPane->LayoutPane(rect(), m_viewState);
        if (m_viewState == VIEW_BUDGET_TABLE) m_tablePage->ShowInMainWindow(0, 0, width(), height());
        if (m_viewState == VIEW_LIST_PAGE) m_listPage->ShowListPage();
    }
    setUpdatesEnabled(true);
}

void CTarvelloDlg::HideAllPagesBut(QWidget* shown) {
    for (QWidget* page : {static_cast<QWidget*>(m_startPage), static_cast<QWidget*>(m_tablePage),
                          static_cast<QWidget*>(m_listPage)}) {
        if (page != shown) page->hide();
    }
    m_itemPane->setVisible(shown != m_startPage);
}

void CTarvelloDlg::EnableDocumentCommands(bool enable) {
    m_buttons.value(IDC_SAVE)->setEnabled(enable);
    m_buttons.value(IDC_EDIT_TEMPLATE)->setEnabled(enable);
}

void CTarvelloDlg::ShowStartPage() {
    m_viewState = VIEW_START_PAGE;
    HideAllPagesBut(m_startPage);
    EnableDocumentCommands(false);
    EnablePrintButton(false);
    PlaceCornerControls();
    m_startPage->ShowStartPanel(rect());
    m_startPage->raise();
}

void CTarvelloDlg::ShowTableView() {
    EnableDocumentCommands(true);
    EnablePrintButton(false);
    m_viewState = VIEW_BUDGET_TABLE;
    HideAllPagesBut(m_tablePage);
    m_tablePage->ShowInMainWindow(0, 0, width(), height());
    m_itemPane->LayoutPane(rect(), m_viewState);
}

void CTarvelloDlg::OnShowBudgetTable() { ShowTableView(); }

void CTarvelloDlg::OnReturnToBudgetTable() { ShowTableView(); }

MsgResult CTarvelloDlg::OnShowListPage(MsgLParam code) {
    UnlockBillCells(*m_listPage->m_detailGrid, *m_listPage->m_auxGrid, *m_listPage->m_mainGrid);
    if (code == LIST_PAGE_CHOOSE_TEMPLATE) {
        RunTemplateChooser();
        return 0;
    }
    if (code < LIST_PAGE_DETAIL_BILL || code > LIST_PAGE_MAIN_MATERIALS) return 0;
    m_viewState = VIEW_LIST_PAGE;
    EnableDocumentCommands(true);
    HideAllPagesBut(m_listPage);
    m_listPage->m_viewMode = int(code) - LIST_PAGE_DETAIL_BILL;
    m_listPage->ShowListPage();
    m_itemPane->LayoutPane(rect(), m_viewState);
    return 0;
}

MsgResult CTarvelloDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    // A page switch hides the grid being typed in, which would drop its edit.
    if (msg == WM_SHOW_BUDGET_TABLE || msg == WM_SHOW_LIST_PAGE || msg == WM_RETURN_TO_TABLE)
        CommitOpenEdits();
    switch (msg) {
        case WM_SHOW_BUDGET_TABLE:
            if (lParam == 0) OnShowBudgetTable();
            return 0;
        case WM_SHOW_LIST_PAGE:
            return OnShowListPage(lParam);
        case WM_RETURN_TO_TABLE:
            OnReturnToBudgetTable();
            return 0;
        case WM_PROGRESS_NOTIFY:
            return OnProgressNotify(wParam, lParam);
        case WM_COMMAND_MSG:  // an entry of the more-products menu
            RunGuarded([wParam] { AccountLinks::OnMoreProduct(static_cast<int>(wParam)); });
            return 0;
        default:
            return CMessageTarget::OnMessage(msg, wParam, lParam);
    }
}

MsgResult CTarvelloDlg::OnProgressNotify(MsgWParam window, MsgLParam code) {
    if (code == PROGRESS_NOTIFY_STRIP_READY) {
        PlaceProgressStrip(window);
        if (g_appData.m_pendingOperation == PENDING_CAD_IMPORT)
            SetTimer(TIMER_CAD_IMPORT_AFTER_PROGRESS, 500);
        if (g_appData.m_pendingOperation == PENDING_OPEN_PROJECT) SetTimer(TIMER_OPEN_PENDING_PROJECT, 500);
    } else if (code == PROGRESS_NOTIFY_DONE) {
        setEnabled(true);
        if (m_pageHooks.closeProgressStrip)
            m_pageHooks.closeProgressStrip(m_progressWindow);
        else
            m_strip->Close();
        m_progressWindow = 0;
    }
    return 0;
}

// Lays the strip along the bottom edge right of the item pane; the window stays disabled until
// the strip is done.
void CTarvelloDlg::PlaceProgressStrip(MsgWParam window) {
    m_progressWindow = window;
    const QRect place(mapToGlobal(QPoint(211, height() - 29)), QSize(width() - 212, 10));
    if (m_pageHooks.placeProgressStrip)
        m_pageHooks.placeProgressStrip(window, place);
    else
        m_strip->Place(place);
    setEnabled(false);
}

// The strip announces itself on ProgressStrip's channel rather than by a posted code 30, so the
// operation runs as soon as it is up instead of on a timer. A strip already up (code 30 started
// this operation by timer 1006 or 1009) serves as it is. The end is code 31 either way.
void CTarvelloDlg::RunWithProgressStrip(int pending, const std::function<void()>& operation) {
    if (m_stripOperationRunning) {
        operation();
        return;
    }
    g_appData.m_pendingOperation = pending;
    m_stripOperationRunning = true;
    struct End {
        CTarvelloDlg* self;
        ~End() {
            self->m_stripOperationRunning = false;
            g_appData.m_pendingOperation = PENDING_NONE;
            self->OnProgressNotify(self->m_progressWindow, PROGRESS_NOTIFY_DONE);
        }
    } end{this};
    if (m_progressWindow == 0 && m_strip->Start()) PlaceProgressStrip(kChannelStrip);
    operation();
}

void CTarvelloDlg::EnablePrintButton(bool enable) { m_buttons.value(IDC_PRINT)->setEnabled(enable); }

// ---- project files, through their hooks -------------------------------------------------------------

void CTarvelloDlg::OpenProjectWithDialog(bool ask) {
    m_files->OpenProjectWithDialog(ask);
}

void CTarvelloDlg::OpenCurrentProject() {
    if (m_projectFiles.openCurrentProject)
        RunWithProgressStrip(PENDING_OPEN_PROJECT, m_projectFiles.openCurrentProject);
    else
        m_files->OpenCurrentProject();
}

bool CTarvelloDlg::LoadProjectFileTemplate(const QString& path) {
    return m_files->LoadProjectFileTemplate(path);
}

// ---- timers -----------------------------------------------------------------------------------------

void CTarvelloDlg::OnTimer(unsigned id) {
    KillTimer(id);  // each runs once
    RunGuarded([this, id] {
        switch (id) {
            case TIMER_OPEN_COMMAND_LINE_PROJECT:
                OnCommandLineTimer();
                break;
            case TIMER_OPEN_PENDING_PROJECT:
                OpenCurrentProject();
                break;
            case TIMER_USAGE_STATISTICS:
                OnStatisticsTimer();
                break;
            case TIMER_CAD_IMPORT:
                OnCadImportTimer();
                break;
            case TIMER_CAD_IMPORT_AFTER_PROGRESS:
                RunWithProgressStrip(PENDING_CAD_IMPORT, [this] { ImportRoomsFile(); });
                break;
            case TIMER_LOAD_FIRST_TEMPLATE:
                OnFirstTemplateTimer();
                break;
            case TIMER_DEFERRED_CHOOSE_TEMPLATE:
                if (g_appData.m_showChooserAtStart) RunTemplateChooser();
                break;
            default:
                break;
        }
    });
    // Whatever happened, an open or a room-list import is over.
    if (id == TIMER_OPEN_COMMAND_LINE_PROJECT || id == TIMER_OPEN_PENDING_PROJECT || id == TIMER_CAD_IMPORT ||
        id == TIMER_CAD_IMPORT_AFTER_PROGRESS)
        g_appData.m_pendingOperation = PENDING_NONE;
}

void CTarvelloDlg::OnCommandLineTimer() {
    // A strip launched at the first frame that no open took over is not left standing.
    struct EndOfLaunch {
        ProgressStrip& strip;
        ~EndOfLaunch() { strip.CancelLaunch(); }
    } endOfLaunch{*m_strip};
    // On this system the argument arrives without shell quotes: a quote is part of the name.
    const QFileInfo file(m_commandLine);
    if (!file.isFile()) return;
    g_appData.m_openedFilePath = m_commandLine;
    g_appData.m_showChooserAtStart = false;
    OpenCurrentProject();
}

void CTarvelloDlg::OnCadImportTimer() {
    RunWithProgressStrip(PENDING_CAD_IMPORT, [this] { ImportRoomsWithOverlay(); });
}

void CTarvelloDlg::ImportRoomsWithOverlay() {
    m_maskWindow->Show(this);
    m_progressDialog->m_progressKind = PROGRESS_KIND_GENERATE;
    m_progressDialog->StartProgress();
    m_progressDialog->repaint();
    struct EndOfImport {
        CTarvelloDlg* self;
        ~EndOfImport() {
            self->m_progressDialog->StopProgress();
            self->m_maskWindow->Hide();
        }
    } end{this};
    ImportRoomsFile();
}

void CTarvelloDlg::ImportRoomsFile() {
    if (m_pageHooks.importRoomsFile)
        m_pageHooks.importRoomsFile();
    else
        m_tablePage->ImportRoomsFile();
    // Rooms came in: the budget is what the user works on now.
    if (m_viewState != VIEW_BUDGET_TABLE && m_tablePage->RowCount() > 0) OnShowBudgetTable();
}

void CTarvelloDlg::OnFirstTemplateTimer() {
    CAppData& data = g_appData;
    // The settings have loaded the first template by now; anything else leaves the library alone.
    if (!data.m_templateLoaded || data.m_currentTemplate != 0 || data.m_templateCatalog.isEmpty()) return;
    const QString path =
        JoinPath(data.m_dataDir, data.m_templateCatalog.first().fileId + QStringLiteral(".xml"));
    if (!FileExists(path) || (!data.m_templateFiles.isEmpty() && data.m_templateFiles.first() == path))
        return;
    // A download replaces the file by renaming a complete copy over it: this reads one copy whole.
    if (!data.LoadTemplate(path)) return;
    if (data.m_templateFiles.isEmpty())
        data.m_templateFiles.append(path);
    else
        data.m_templateFiles.first() = path;
    data.m_currentTemplatePath = path;
    data.m_nextCustomItemNumber = 1;
    m_itemPane->FillCategoryTree();
    if (m_viewState == VIEW_START_PAGE) m_startPage->OnTemplateReplaced();
}

void CTarvelloDlg::OnStatisticsTimer() {
    if (m_account.sendStatistics) {
        m_account.sendStatistics();
        return;
    }
    UsageReports::StartStatistics(g_appData);
}

// ---- window events ----------------------------------------------------------------------------------

void CTarvelloDlg::keyPressEvent(QKeyEvent* event) {
    // Neither closes the window nor presses a button: pages handle the keys they use first.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTarvelloDlg::reject() {}  // Escape never closes the main window; the close goes through closeEvent

void CTarvelloDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (width() >= 500 && m_itemPane) LayoutPages();
}

void CTarvelloDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_particulars) m_particulars->hide();
    QDialog::mouseMoveEvent(event);
}

void CTarvelloDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_firstPaintReported) {
        m_firstPaintReported = true;
        // The window is up: the command-line project opens right after this frame.
        if (HasTimer(TIMER_OPEN_COMMAND_LINE_PROJECT)) {
            // Its strip comes up meanwhile rather than being waited for when the open begins.
            if (m_progressWindow == 0 && QFileInfo(m_commandLine).isFile()) m_strip->Launch();
            SetTimer(TIMER_OPEN_COMMAND_LINE_PROJECT, 0);
        }
        // After this paint has reached the screen.
        if (m_onFirstPaint) QTimer::singleShot(0, this, [this] { m_onFirstPaint(); });
    }
}
