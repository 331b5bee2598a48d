// The main window's toolbar commands, the About entry and the close with its save prompt.

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "app/CTarvelloDlg.h"
#include "app/ProjectFileCommands.h"
#include "app/StartupWorker.h"
#include "app/account/AccountEvents.h"
#include "app/account/AccountLinks.h"
#include "app/account/RememberedSignIn.h"
#include "app/account/SignInWindow.h"
#include "app/print/PrintCurrentList.h"
#include "bills/CDetailListDlg.h"
#include "bills/CParticulars.h"
#include "core/GridRewrite.h"
#include "core/HttpClient.h"
#include "core/ServiceHosts.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/CAddListDlg.h"
#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "platform/Notice.h"
#include "platform/OperationAborted.h"
#include "platform/Paths.h"
#include "prompts/CTemp_Information.h"
#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"
#include "table/BillHeaderCells.h"
#include "table/CTableDlg.h"

namespace {

const QString kNewProjectName = QStringLiteral("新工程");
constexpr int kAboutCommand = 16;

// Calculators tried in this order; the first on the PATH is started.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"};

// Hands a link to the desktop only when it parses and its scheme is http or https; a file: or
// mailto: link returns false unopened. False also covers a desktop that could not open the link.
bool OpenWebUrl(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    return QDesktopServices::openUrl(parsed);
}

}  // namespace

int CTarvelloDlg::RunPrompt(int kind, int buttons) {
    if (m_pageHooks.prompt) return m_pageHooks.prompt(kind, buttons);
    CTipsDlg prompt(kind, buttons, this);
    if (kind == TIPS_SAVE_CHANGES) prompt.setWindowTitle(m_startPage->GetProjectHeaderValues().value(0));
    prompt.DoModal();
    return prompt.m_result;
}

// 是 saves first (nothing is reset before the save) and goes on only when the save cleared the
// modified flag; 否 goes on; 取消 and a closed prompt change nothing.
bool CTarvelloDlg::AskToSaveChanges() {
    if (!g_appData.m_modified) return true;
    const int answer = RunPrompt(TIPS_SAVE_CHANGES, TIPS_BUTTONS_OK_NO_CANCEL);
    if (answer == IDOK) {
        OnSaveProject();
        return !g_appData.m_modified;
    }
    return answer == IDNO;
}

// ---- new budget ----------------------------------------------------------------------------------

void CTarvelloDlg::OnNewProject() {
    // The switch back to the budget table comes before the save question, so after 取消 the budget
    // is untouched but the table view stays in front.
    if (m_viewState != VIEW_BUDGET_TABLE) OnReturnToBudgetTable();
    if (!AskToSaveChanges()) return;
    ClearBudgetForNew();
    RunTemplateChooser();
}

// Empties the budget and puts the name, paths, rates and flags back to those of a new one. It asks
// nothing itself: the caller must have run AskToSaveChanges first, since unsaved work is gone
// afterwards.
void CTarvelloDlg::ClearBudgetForNew() {
    CAppData& data = g_appData;
    GridRewrite rewrite(data);
    CGrid1& aux = *m_listPage->m_auxGrid;
    CGrid1& main = *m_listPage->m_mainGrid;
    CGrid1& detail = *m_listPage->m_detailGrid;
    // The old name would otherwise stay in the detailed bill, which exports carry.
    ResetBillTitleCells(aux, main, detail);
    for (CGrid1* grid : {&aux, &main, &detail}) {
        if (grid->GetRows() > 0 && grid->GetCols() > 1) grid->Cell(0, 1).SetText(kNewProjectName);
    }
    data.m_openedFilePath = JoinPath(DocumentsFolder(), QStringLiteral("新建.zov"));
    data.m_projectFilePath.clear();  // the next save proposes a new file

    m_tablePage->ResetBudget();
    data.m_projectName = kNewProjectName;
    data.m_houseSummary.clear();
    m_startPage->ResetProjectHeaderLabels();
    m_listPage->WriteProjectHeaderCells();
    m_tablePage->UpdateHouseSummary(0, false);

    // Cleared after the resets above, so a change mark left by one of them cannot make an
    // untouched new budget ask to be saved.
    data.m_modified = 0;
    data.m_unsavedNewProject = true;
    data.m_listsDirty = 1;
    data.m_profitRateSet = false;
    data.m_profitRate = QStringLiteral("0");
    data.m_lossRate = QStringLiteral("0");
    SendMessage(m_tablePage, WM_TABLE_COMMAND, 0, TABLE_CMD_SET_TITLE);
    m_itemPane->ShowCurrentBudgetName();
}

// Lets the user pick a template for the budget that ClearBudgetForNew has just emptied. Pane and
// table are set before DoModal, because that call returns only once the chooser is closed. Its
// result is not looked at: the new budget stands whichever way the chooser ends.
void CTarvelloDlg::RunTemplateChooser() {
    if (m_pageHooks.runTemplateChooser) {
        m_pageHooks.runTemplateChooser();
        return;
    }
    CChooseTempDlg chooser(this, g_appData);
    chooser.m_itemPane = m_itemPane;
    chooser.m_table = m_tablePage;
    chooser.DoModal();
}

// ---- files and printing ---------------------------------------------------------------------------

void CTarvelloDlg::OnOpenProject() {
    m_files->OnOpenProject();
}

// Returns nothing, so AskToSaveChanges judges the save by g_appData.m_modified. A saveProject hook
// must therefore clear that flag on success and leave it set on failure, or a close would either
// lose changes or never get through.
void CTarvelloDlg::OnSaveProject() {
    if (m_projectFiles.saveProject)
        m_projectFiles.saveProject();
    else
        m_files->SaveProjectAs();
}

void CTarvelloDlg::OnPrint() {
    if (m_pageHooks.print) {
        m_pageHooks.print();
        return;
    }
    // The switch to the project list is passed as a callback, so PrintCurrentList decides whether
    // and when to run it.
    PrintCurrentList(
        *m_listPage, m_viewState, [this] { m_itemPane->OnBnClickedProjectList(); },
        m_startPage->m_headerFields[0], this);
}

// ---- programs and links ------------------------------------------------------------------------------

void CTarvelloDlg::OnCalculator() {
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        QProcess::startDetached(program, {});
        return;
    }
}

void CTarvelloDlg::OnCadCompanion() {
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("Vendrake"));
    // A missing companion is not reported.
    QProcess::startDetached(program, {});
}

void CTarvelloDlg::OnHomePage() {
    const QString host = ServiceHost(ServiceEndpoint::PortalHost);
    if (host.isEmpty()) {
        ShowNotice(QStringLiteral("网络异常，请检查网络"));
        return;
    }
    const QString url = QStringLiteral("http://") + host + QLatin1Char('/');
    OpenWebUrl(url);
}

void CTarvelloDlg::OnAbout() {
    QMessageBox::about(this, QStringLiteral("关于 Tarvello"), QStringLiteral("家装造价 Tarvello"));
}

// Offers the About entry for a right-click in the toolbar band, that is for y below kToolbarHeight
// in dialog coordinates; lower down the event goes to QDialog.
void CTarvelloDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (event->pos().y() >= kToolbarHeight) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("关于 Tarvello(&A)..."));
    about->setData(kAboutCommand);
    if (menu.exec(event->globalPos()) == about) RunCommand([this] { OnAbout(); });
}

bool CTarvelloDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_toolbarStrip && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The strip reports positions in its own coordinates, while contextMenuEvent compares y
        // with the dialog's toolbar height. With the strip 10 pixels down, a click at its y of 5
        // becomes 15.
        QContextMenuEvent mapped(menuEvent->reason(), m_toolbarStrip->mapTo(this, menuEvent->pos()),
                                 menuEvent->globalPos());
        contextMenuEvent(&mapped);
        return true;
    }
    if (watched == m_toolbarStrip && event->type() == QEvent::MouseMove && m_particulars)
        m_particulars->hide();
    return QDialog::eventFilter(watched, event);
}

// ---- account ------------------------------------------------------------------------------------

void CTarvelloDlg::OnAccountLink(int command) {
    if (m_account.openLink) {
        m_account.openLink(command);
        return;
    }
    if (command == IDC_FEEDBACK) AccountLinks::OnFeedback();
    if (command == IDC_CONTACT) AccountLinks::OnContactPage();
    if (command == IDC_MORE_PRODUCTS) AccountLinks::ShowMoreProducts(this, this);
}

// Signs out when signed in, otherwise runs the sign-in, then compares the account before and
// after. A sign-in that leaves the account as it was ends there, without reloading the template.
void CTarvelloDlg::OnSignInOut() {
    CAppData& data = g_appData;
    const QString before = data.m_account;
    if (m_signedIn) {
        m_signedIn = false;
        RememberedSignIn::SignOut(data);
        RefreshLoginButton();
        m_accountName->hide();
    } else if (m_account.signIn) {
        m_account.signIn();
    } else {
        SignInWindow::Run(this, *m_accountEvents);
    }
    if (data.m_account == before) return;
    // An account-bound template lists what the account may see.
    const QString current = data.m_templateFiles.value(data.m_currentTemplate);
    // An index outside the list gives an empty name, so the contains test also rules out a missing
    // template. The tree is refilled only after a successful load.
    if (current.contains(QStringLiteral("oml")) && data.LoadTemplate(current)) m_itemPane->FillCategoryTree();
}

void CTarvelloDlg::RefreshLoginButton() {
    QPushButton* button = m_buttons.value(IDC_SIGN_IN);
    button->setEnabled(false);
    dsSkinWindow(button, SKIN_KIND_BUTTON,
                 m_signedIn ? QStringLiteral("HomeLogin") : QStringLiteral("HomeUnLogin"), 0);
    button->setEnabled(true);
}

// Shows the name without its leading blanks and stores it as the account. A blank name hides the
// label but leaves g_appData.m_account as it was, so this is not a way to clear the account.
void CTarvelloDlg::ShowAccountName(const QString& name) {
    QString shown = name;
    while (!shown.isEmpty() && shown.front().isSpace()) shown.remove(0, 1);
    m_accountName->setText(shown);
    if (shown.isEmpty()) {
        m_accountName->hide();
        return;
    }
    g_appData.m_account = shown;
    m_accountName->adjustSize();
    // Needs the new width from adjustSize. The label's right edge stays 191 pixels from the
    // window's: in a window 1000 wide, a label 80 wide starts at 1000 - 80 - 191 = 729.
    m_accountName->move(width() - m_accountName->width() - 191, 5);
    m_accountName->show();
}

// ---- template and profit ------------------------------------------------------------------------------

void CTarvelloDlg::OnEditTemplate() {
    if (!g_appData.m_templateEditable) {
        RunPrompt(TIPS_NO_TEMPLATE_RIGHT, TIPS_BUTTONS_OK);
        return;
    }
    PostMessage(m_itemPane, WM_ITEM_PANE_COMMAND, 0, ITEM_PANE_EDIT_ITEM);
    if (m_viewState != VIEW_BUDGET_TABLE) OnReturnToBudgetTable();
}

void CTarvelloDlg::OnSetProfit() {
    CTemp_Information entry(TEMP_INFO_PROFIT_ENTRY, this);
    ProfitRateHooks hooks;
    hooks.tablePage = m_tablePage;
    // The lambda reads m_showLoss when it is called, not here, so a choice changed while the
    // dialog is open is what gets saved.
    hooks.saveSettings = [this] {
        g_appData.SaveSettings(g_appData.m_showLr, m_tablePage->m_showLoss ? 1 : 0);
    };
    entry.SetProfitRateHooks(std::move(hooks));
    entry.DoModal();
}

// ---- close -------------------------------------------------------------------------------------------

void CTarvelloDlg::closeEvent(QCloseEvent* event) {
    // Stays false unless the guarded steps run to their end, so a commit or save that breaks off
    // keeps the window open.
    bool closing = false;
    RunGuarded([&] {
        // The close changes no focus: a value still being typed would go unasked and unsaved.
        CommitOpenEdits();
        closing = AskToSaveChanges();
    });
    if (!closing) {
        event->ignore();
        return;
    }
    // The time limit starts before the cleanup, so the steps share it: if those before Stop take
    // 300 ms, the worker gets kExitWaitMs less 300, and 0 once the limit has passed.
    m_exitDeadline = QDeadlineTimer(StartupWorker::kExitWaitMs);
    DeleteLabelPictures();
    g_appData.m_writeDefaultTemplate = true;
    g_appData.SaveSettings(g_appData.m_showLr, m_tablePage->m_showLoss ? 1 : 0);
    // Stopped before the requests are cancelled, so that the timer cannot start a new one
    // afterwards.
    KillTimer(TIMER_USAGE_STATISTICS);
    // Requests under way end now; the worker then stops within the shared bound.
    CancelRunningHttpRequests();
    m_worker->Stop(int(m_exitDeadline.remainingTime()));
    m_closedForGood = true;
    event->accept();
    done(QDialog::Rejected);
}

// Label pictures that earlier versions wrote: regular *.bmp files directly in the rc folder.
void CTarvelloDlg::DeleteLabelPictures() {
    const QString folder = g_appData.m_resDir;
    // An empty path must stop here: QDir takes it as the current directory, where the loop below
    // would delete every *.bmp.
    if (folder.isEmpty() || !QDir(folder).exists()) return;
    QDirIterator it(folder, {QStringLiteral("*.bmp")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    while (it.hasNext()) QFile::remove(it.next());
}
