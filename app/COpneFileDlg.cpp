/*
 * Builds the dialog that opens a budget and fills its tree from the shared recent-project list,
 * pruning that list on the way. The tree's current item drives m_selectedPath through a signal,
 * and both the button and a double click open from that path. The chosen file reaches the project
 * commands through CAppData fields set just before the call, because the call itself carries only
 * a flag. Clicks run inside RunGuarded.
 */
#include "app/COpneFileDlg.h"

#include <QPushButton>
#include <QTreeWidget>

#include "app/ProjectFileCommands.h"
#include "core/CAppData.h"
#include "platform/Notice.h"
#include "platform/OperationAborted.h"
#include "platform/Paths.h"
#include "skin/Skin.h"

namespace {
// The tree's items are as wide as the tree: the path is followed by blanks.
const QString kItemPadding(133, u' ');
constexpr int kWidth = 646;
constexpr int kHeight = 515;
// The controls' places leave a band this high above the tree for a picture that the skin here
// does not draw; the dialog goes without it rather than show it empty.
constexpr int kEmptyBand = 100;
}  // namespace

COpneFileDlg::COpneFileDlg(QWidget* parent, CAppData& data, ProjectFileCommands* commands)
    : QDialog(parent),
      m_data(data),
      m_commands(commands),
      m_tree(new QTreeWidget(this)),
      m_openSelected(new QPushButton(QStringLiteral("下一步"), this)),
      m_openLocal(new QPushButton(QStringLiteral("打开本地"), this)),
      m_openBudget(new QPushButton(QStringLiteral("打开预算"), this)) {
    setWindowTitle(QStringLiteral("打开预算"));
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("OpenFileAzjdialog"), 1);
    // With the band taken out the height is 515 - 100 = 415; every y below drops by the same 100,
    // so the tree starts at 21 and ends at 276, above the buttons at 295 and 355.
    setFixedSize(kWidth, kHeight - kEmptyBand);
    dsSkinWindow(m_tree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlOpenFile"), 1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setGeometry(21, 121 - kEmptyBand, 603, 255);
    m_openSelected->move(35, 455 - kEmptyBand);
    dsSkinWindow(m_openSelected, SKIN_KIND_BUTTON, QStringLiteral("OpenFileDlgStartBudget"), 1);
    m_openLocal->setGeometry(252, 395 - kEmptyBand, 140, 34);
    dsSkinWindow(m_openLocal, SKIN_KIND_BUTTON, QStringLiteral("OpenFileDlgOpenLocalZov"), 1);
    dsSkinWindow(m_openBudget, SKIN_KIND_BUTTON, QStringLiteral("ChooseTempDlgGo"), 1);
    m_openBudget->hide();
    // Enter opens the selected budget, as "下一步" does.
    m_openSelected->setDefault(true);

    // Whatever the mouse or the keys select is what "下一步" opens.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_selectedPath = item ? item->data(0, kPathRole).toString() : QString();
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { RunGuarded([&] { OnDblclkRecentTree(item); }); });
    connect(m_openSelected, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OnBnClickedOpenSelected(); }); });
    connect(m_openLocal, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OnBnClickedOpenLocal(); }); });

    m_data.m_projectTemplateSource.clear();
    // Must follow the connections above: selecting the first entry emits currentItemChanged, which
    // is what gives m_selectedPath its initial value.
    FillRecentTree();
}

COpneFileDlg::~COpneFileDlg() = default;

void COpneFileDlg::FillRecentTree() {
    m_tree->clear();
    QTreeWidgetItem* first = nullptr;
    // Walks from the end because the newest project is last. Removing entry i shifts only entries
    // already visited: with 3 entries and number 1 gone, it lists 2, removes 1, then lists 0.
    for (qsizetype i = m_data.m_recentProjects.size() - 1; i >= 0; --i) {
        const QString path = m_data.m_recentProjects[i];
        if (path.isEmpty() || !FileExists(path)) {
            m_data.m_recentProjects.removeAt(i);
            continue;
        }
        auto* item = new QTreeWidgetItem(m_tree, QStringList{path + kItemPadding});
        // The clean path is kept apart from the padded text, which would not work as a file name.
        item->setData(0, kPathRole, path);
        if (!first) first = item;
    }
    if (first) m_tree->setCurrentItem(first);
}

void COpneFileDlg::OnDblclkRecentTree(QTreeWidgetItem* item) {
    if (!item) return;
    // Updates m_selectedPath through the signal, so the shared open path below acts on this entry.
    m_tree->setCurrentItem(item);
    if (item->text(0).isEmpty()) return;
    OnBnClickedOpenSelected();
}

void COpneFileDlg::OnBnClickedOpenSelected() {
    if (m_commands) m_commands->WriteTableTitle();
    if (m_selectedPath.isEmpty()) {
        ShowNotice(QStringLiteral("请选择一个预算"));
        return;
    }
    // Checked again because the file can vanish after the tree was filled.
    if (!FileExists(m_selectedPath)) {
        ShowNotice(QStringLiteral("文件不存在，可能路径位置发生改变，请选择其他预算"));
        return;
    }
    m_data.m_openedFilePath = m_selectedPath;
    m_data.m_projectTemplateSource = m_selectedPath;
    if (m_commands) m_commands->OpenProjectWithDialog(false);
    m_data.m_projectTemplateSource.clear();
    ShowBudgetTable();
}

void COpneFileDlg::OnBnClickedOpenLocal() {
    // Cleared first so that a true left by an earlier open is not taken for this one; if it is
    // still false afterwards, the view stays as it is.
    m_data.m_projectOpened = false;
    if (m_commands) m_commands->OpenProjectWithDialog(true);
    if (m_data.m_projectOpened) ShowBudgetTable();
}

void COpneFileDlg::ShowBudgetTable() {
    // Both the commands pointer and its callback may be unset; then no view is switched.
    if (m_commands && m_commands->m_showBudgetTable) m_commands->m_showBudgetTable();
}
