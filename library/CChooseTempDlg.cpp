/*
 * Runs the modal template chooser, with system templates on the left and recent projects on the
 * right. DoModal first resets the shared project state and loads template 0, so a budget is ready
 * before anything is clicked. Clicks then act at once: a system node loads its template and a
 * recent node hands its file to the main window, each also bringing up the budget table. Of the
 * handlers here, only OnNextButton ends the dialog itself.
 */
#include "library/CChooseTempDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/IMainWindow.h"
#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "library/CItemDlg.h"
#include "library/TemplateTrees.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "prompts/PromptResult.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"

namespace {
constexpr int kRecentPadding = 133;
constexpr int kWidth = 646;
constexpr int kHeight = 515;
// The controls' places leave a band this high above the trees for a picture that the skin here
// does not draw; the dialog goes without it rather than show it empty.
constexpr int kEmptyBand = 100;
}  // namespace

CChooseTempDlg::CChooseTempDlg(QWidget* parent, CAppData& data) : QDialog(parent), m_data(data) {
    setWindowTitle(QStringLiteral("选择模板"));
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("ChooseTempdialog"), 0);
    // The fixed height is 515 - 100 = 415. Every control's y has the same band taken off, so the
    // trees start at 20.
    setFixedSize(kWidth, kHeight - kEmptyBand);
    m_systemTree = MakeListTree(this);
    m_systemTree->setGeometry(22, 120 - kEmptyBand, 153, 295);
    dsSkinWindow(m_systemTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlChooseTempSys"), 0);
    m_recentTree = MakeListTree(this);
    m_recentTree->setGeometry(176, 120 - kEmptyBand, 445, 295);
    dsSkinWindow(m_recentTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlChooseTempPersonal"), 0);
    m_nextButton = new QPushButton(QStringLiteral("下一步"), this);
    m_nextButton->setGeometry(35, 430 - kEmptyBand, 140, 40);
    dsSkinWindow(m_nextButton, SKIN_KIND_BUTTON, QStringLiteral("ChooseTempDlgStartBudget"), 0);
    m_dontAskCheck = new QCheckBox(QStringLiteral("打开软件不再提示"), this);
    m_dontAskCheck->setGeometry(22, 482 - kEmptyBand, 125, 20);
    dsSkinWindow(m_dontAskCheck, SKIN_KIND_CHECK, QStringLiteral("ChooseTempDlgCheckOpenButton"), 0);
    m_tipsText = new QLabel(QStringLiteral("继续以前的预算？前往"), this);
    m_tipsText->setGeometry(400, 482 - kEmptyBand, 150, 20);
    dsSkinWindow(m_tipsText, SKIN_KIND_STATIC, QStringLiteral("chooseTempdlgTips"), 0);
    m_goButton = new QPushButton(QStringLiteral("打开预算"), this);
    m_goButton->setGeometry(560, 482 - kEmptyBand, 70, 22);
    dsSkinWindow(m_goButton, SKIN_KIND_BUTTON, QStringLiteral("ChooseTempDlgGo"), 0);
    m_tipsText->hide();
    m_goButton->hide();

    connect(m_systemTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { OnSystemTemplateClicked(n); });
    connect(m_recentTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { OnRecentClicked(n); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { OnNextButton(); });
    connect(m_dontAskCheck, &QCheckBox::toggled, this, [this](bool on) { OnCheckToggled(on); });
}

CChooseTempDlg::~CChooseTempDlg() = default;

int CChooseTempDlg::DoModal() {
    // Runs before the hook, so a hook finds the trees filled and template 0 loaded. Its return
    // value stands in for that of exec().
    OnInitDialog();
    if (m_modalHook) return m_modalHook(*this);
    return exec();
}

void CChooseTempDlg::OnInitDialog() {
    m_data.m_currentTemplate = 0;
    m_data.m_projectFilePath.clear();  // the project is unsaved
    if (m_itemPane) m_itemPane->ShowCurrentBudgetName();
    {
        // Without the blocker, setChecked could fire toggled, and OnCheckToggled would rewrite a
        // setting the user has not touched. It ends with the block, so real clicks still count.
        const QSignalBlocker quiet(m_dontAskCheck);
        m_dontAskCheck->setChecked(ParseInt(m_data.m_openChooseTemp) == 1);
    }
    FillSystemTemplateTree(m_systemTree, m_data);
    FillRecentTree();
    ResetToDefaultTemplate(0);
}

void CChooseTempDlg::FillRecentTree() {
    m_recentTree->clear();
    QStringList& recent = m_data.m_recentProjects;
    // Drops empty and missing files from the shared list itself, not just from this view. Going
    // backwards keeps the remaining indexes right: removing entry 3 does not move 0 to 2.
    for (qsizetype i = recent.size() - 1; i >= 0; --i) {
        if (recent[i].isEmpty() || !FileExists(recent[i])) recent.removeAt(i);
    }
    // A second pass, because the index stored in each node must be the one after all removals.
    // Later entries come first, and the whole list is shown.
    for (qsizetype i = recent.size() - 1; i >= 0; --i)
        AddEntryNode(m_recentTree, recent[i] + QString(kRecentPadding, u' '), int(i), recent[i]);
}

void CChooseTempDlg::ResetToDefaultTemplate(int templateIndex) {
    m_data.m_projectTitle = QStringLiteral("新工程");
    // An index out of range skips the load, but title, budget name and category tree are still
    // refreshed.
    if (templateIndex >= 0 && templateIndex < m_data.m_templateFiles.size())
        m_data.LoadTemplate(m_data.m_templateFiles[templateIndex]);
    if (m_table && m_table->m_grid) m_table->m_grid->Cell(0, 1).SetText(m_data.m_projectTitle);
    if (m_itemPane) {
        m_itemPane->ShowCurrentBudgetName();
        m_itemPane->FillCategoryTree();
    }
}

void CChooseTempDlg::ShowBudgetTable() {
    if (m_data.m_mainDlg) m_data.m_mainDlg->OnShowBudgetTable();
}

void CChooseTempDlg::OnSystemTemplateClicked(QTreeWidgetItem* node) {
    m_recentTree->clearSelection();
    if (!node || node->text(0).isEmpty()) return;
    m_systemTree->setCurrentItem(node);
    m_data.m_currentTemplate = EntryNodeIndex(node);
    // Must come before ShowBudgetTable, so the table comes up with the template already loaded.
    ResetToDefaultTemplate(m_data.m_currentTemplate);
    ShowBudgetTable();
}

void CChooseTempDlg::OnRecentClicked(QTreeWidgetItem* node) {
    m_systemTree->clearSelection();
    if (!node || node->text(0).isEmpty()) return;
    m_recentTree->setCurrentItem(node);
    const QString path = EntryNodePath(node);
    // The list may have changed since the tree was filled; a path no longer in it is ignored.
    if (!m_data.m_recentProjects.contains(path)) return;
    ShowBudgetTable();
    // Both fields are set before the load, so they already name this file while the main window
    // reads it.
    m_data.m_openedFilePath = path;
    m_data.m_projectTemplateSource = path;
    if (m_data.m_mainDlg) m_data.m_mainDlg->LoadProjectFileTemplate(path);
}

void CChooseTempDlg::OnNextButton() {
    if (m_table && m_table->m_grid) m_table->m_grid->Cell(0, 1).SetText(m_data.m_projectTitle);
    // done() hides the dialog and sets the result but returns here, so the table is shown before
    // exec() hands IDOK to the caller of DoModal.
    done(IDOK);
    ShowBudgetTable();
}

// "1" means the box is ticked, that is, do not ask at start. This changes only the value in
// memory.
void CChooseTempDlg::OnCheckToggled(bool checked) {
    m_data.m_openChooseTemp = checked ? QStringLiteral("1") : QStringLiteral("0");
}
