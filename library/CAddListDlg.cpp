/*
 * Builds and drives the start page: trees of system, own and recent entries, and a preview of the
 * loaded template. A click on a template node goes through LoadTemplateEntry, which makes that
 * index current in the shared CAppData, loads the file and refreshes the preview. The chosen item
 * is written to its grid at once, while its materials follow when the posted WM_START_PAGE_REFRESH
 * comes back through OnMessage. Menu commands return the same way, so OnTreeContextMenu first
 * stores which entry they are for. The trees are copies of the lists in CAppData, so code that
 * changes a list must also refill its tree.
 */
#include "library/CAddListDlg.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/IMainWindow.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "grid/CGridRange.h"
#include "library/CItemDlg.h"
#include "library/LibraryTreeNodes.h"
#include "library/TemplateEntries.h"
#include "library/TemplateItemGrids.h"
#include "library/TemplateTrees.h"
#include "platform/Notice.h"
#include "prompts/CNoSkinGuard.h"
#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"
#include "table/BillHeaderCells.h"
#include "table/CTableDlg.h"

namespace {

constexpr int kPageWidth = 1172;
constexpr int kPageHeight = 683;
constexpr int kSystemTreeMaxHeight = 295;  // ends above the own-template tree at y 345
constexpr int kRecentShown = 5;
// Spaces appended to a recent name, so a node's text is not the bare name; commands take the path
// from EntryNodePath instead.
constexpr int kRecentPadding = 53;
// These ids travel as the menu action's data and come back as wParam of WM_COMMAND_MSG.
constexpr unsigned kCmdRemoveRecent = 1912;
constexpr unsigned kCmdDeleteTemplate = 1913;
// Holds the node's index into m_libraryItems.
constexpr int kPreviewItemRole = Qt::UserRole;
// The item grid over the material grid: the item grid grows for a long description and the
// material grid, which scrolls anyway, gives up the room.
constexpr int kItemGridTop = 90;
constexpr int kItemGridHeight = 160;
constexpr int kGridGap = 10;
// Level with the bottom of the preview tree: 90 + 476 = 566.
constexpr int kMaterialGridBottom = 566;

// The button belongs to the parent. Without a focus policy, a click on it leaves the keyboard
// focus where it was.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry, const char* skin) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    dsSkinWindow(button, SKIN_KIND_BUTTON, QString::fromLatin1(skin), 0);
    return button;
}

// Turns each catalog id into a file name, for example "12" into "12.xml", for the check in
// DeleteOwnTemplate.
QStringList CatalogFileNames(const CAppData& data) {
    QStringList names;
    for (const TemplateCatalogEntry& e : data.m_templateCatalog) names.append(e.fileId + QStringLiteral(".xml"));
    return names;
}

}  // namespace

// m_headerFields is a reference to the project's shared header, so the reset here overwrites the
// values in data, not a private copy. data must outlive the page.
CAddListDlg::CAddListDlg(QWidget* parent, CAppData& data)
    : QWidget(parent), m_headerFields(data.m_projectHeader), m_data(data) {
    ResetProjectHeaderLabels();
    CreateControls();
    hide();
}

CAddListDlg::~CAddListDlg() = default;

void CAddListDlg::CreateControls() {
    dsSkinWindow(this, SKIN_KIND_PAGE, QStringLiteral("Addlistdialog"), 0);
    m_openMoreButton = MakeButton(this, QStringLiteral("打开更多文档"), QRect(25, 280, 150, 32), "AddDlgOpenMoreZov");
    m_nextButton = MakeButton(this, QStringLiteral("下一步"), QRect(379, 579, 120, 36), "AddDlgNext");
    m_pageDownButton = MakeButton(this, QStringLiteral("▼"), QRect(351, 322, 22, 20), "AddListMyTempDown");
    m_pageUpButton = MakeButton(this, QStringLiteral("▲"), QRect(321, 322, 22, 20), "AddListMyTempUp");

    m_previewTree = MakeListTree(this);
    m_previewTree->setRootIsDecorated(true);
    {
        // The inner block ends the guard before dsSkinWindow is called on the same tree.
        CNoSkinGuard guard(m_previewTree);
        m_previewTree->setGeometry(381, 90, 172, 476);
        m_previewTree->show();
    }
    dsSkinWindow(m_previewTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlAddListItem"), 0);
    m_ownTree = MakeListTree(this);
    m_recentTree = MakeListTree(this);
    m_systemTree = MakeListTree(this);
    for (QTreeWidget* tree : {m_ownTree, m_recentTree, m_systemTree}) {
        dsSkinWindow(tree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlMyTemp"), 0);
        // With this policy a right-click only emits customContextMenuRequested. The signal is
        // connected below for the own and recent trees, so the system tree opens no menu.
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Needs all three trees to exist already.
    PlaceTemplateTrees();

    m_caption = new QLabel(this);
    m_caption->setGeometry(381, 50, 780, 30);
    dsSkinWindow(m_caption, SKIN_KIND_STATIC, {}, 0);

    m_itemGrid = new CGrid1(this);
    m_itemGrid->setGeometry(560, kItemGridTop, 562, kItemGridHeight);
    SetUpItemGrid(*m_itemGrid);
    m_materialGrid = new CGrid1(this);
    // Starts at 90 + 160 + 10 = 260 and is 566 - 260 = 306 high. StackItemGrids shifts this split
    // later, when an item needs more room.
    m_materialGrid->setGeometry(560, kItemGridTop + kItemGridHeight + kGridGap, 605,
                                kMaterialGridBottom - (kItemGridTop + kItemGridHeight + kGridGap));
    SetUpMaterialGrid(*m_materialGrid);
    LoadMaterialGridImages(*m_materialGrid, m_data.m_programDir.isEmpty() ? ProgramFolder() : m_data.m_programDir);
    // Both previews are read-only. Code that writes to these ranges unlocks them first and locks
    // them again afterwards.
    m_itemGrid->Range(1, 1, 5, 5).SetLocked(true);
    m_materialGrid->Range(1, 1, kMaterialGridLastRow, kMaterialGridColumns - 1).SetLocked(true);

    connect(m_nextButton, &QPushButton::clicked, this, [this] { OnNextButton(); });
    connect(m_openMoreButton, &QPushButton::clicked, this, [this] {
        if (m_data.m_mainDlg) m_data.m_mainDlg->OpenProjectWithDialog(true);
    });
    connect(m_pageDownButton, &QPushButton::clicked, this, [this] { OnNextPage(); });
    connect(m_pageUpButton, &QPushButton::clicked, this, [this] { OnPreviousPage(); });
    connect(m_systemTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { OnSystemTemplateClicked(n); });
    connect(m_ownTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { OnOwnTemplateClicked(n); });
    connect(m_previewTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { OnPreviewNodeClicked(n); });
    connect(m_recentTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* n) { OnRecentDoubleClicked(n); });
    for (QTreeWidget* tree : {m_ownTree, m_recentTree}) {
        // itemAt gives null over empty space, which OnTreeContextMenu accepts. The position is
        // relative to the viewport, so the viewport does the mapping to the screen.
        connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
            OnTreeContextMenu(tree, tree->itemAt(pos), tree->viewport()->mapToGlobal(pos));
        });
    }
}

// ---- header strings ----

void CAddListDlg::ResetProjectHeaderLabels() { ResetProjectHeaderFields(m_headerFields); }

QStringList CAddListDlg::GetProjectHeaderValues() const { return ProjectHeaderValues(m_headerFields); }

// The grids stay with their owner and must outlive their use here. Each may be null;
// ResetBillHeaderLabels skips those.
void CAddListDlg::SetBillGrids(CGrid1* detailBill, CGrid1* auxList, CGrid1* mainList) {
    m_detailBill = detailBill;
    m_auxList = auxList;
    m_mainList = mainList;
}

void CAddListDlg::ResetBillHeaderLabels() {
    const std::pair<CGrid1*, BillKind> bills[] = {
        {m_detailBill, BillKind::DetailBill}, {m_auxList, BillKind::AuxList}, {m_mainList, BillKind::MainList}};
    for (const auto& [grid, kind] : bills) {
        if (grid) WriteBillHeaderLabels(*grid, kind);
    }
}

// ---- showing the page ----

void CAddListDlg::ShowStartPanel(const QRect& clientRect) {
    // This also makes template 0 the current one in CAppData, unless its file fails to load.
    PreviewFirstTemplate();
    // The page greets the project it starts, not the template previewed.
    ShowCaption(GetProjectDisplayName(m_data));
    if (m_itemPane) m_itemPane->HighlightBudgetButton();
    PlacePage(clientRect);
    show();
    raise();
    // Tree heights depend on list sizes, which may have changed since CreateControls.
    PlaceTemplateTrees();
    FillTemplateTrees();
}

// Centres the page, but keeps it at least 93 below the client top. A client of 1920 x 1001 gives x
// = 746 / 2 + 2 = 375 and y = 93 + 100 = 193; at height 768 the sum would be 77, so y stays 93. x
// has no lower limit and goes negative in a client narrower than about 1170.
void CAddListDlg::PlacePage(const QRect& clientRect) {
    const int x = (clientRect.width() - 1174) / 2 + 2;
    const int y = std::max(93, 93 + (clientRect.height() - 801) / 2);
    setGeometry(clientRect.left() + x, clientRect.top() + y, kPageWidth, kPageHeight);
}

void CAddListDlg::PlaceTemplateTrees() {
    // The first kSystemTemplateCount files are the system templates; the rest are the user's own.
    // A shorter list would give a negative count, hence the floor of 0.
    const qsizetype own = std::max<qsizetype>(0, m_data.m_templateFiles.size() - kSystemTemplateCount);
    m_ownTree->setGeometry(207, 345, 163, TemplateTreeHeight(own));
    m_recentTree->setGeometry(1, 50, 184, TemplateTreeHeight(m_data.m_recentProjects.size()));
    m_systemTree->setGeometry(207, 50, 163,
                              std::min(kSystemTreeMaxHeight, TemplateTreeHeight(m_data.m_templateCatalog.size())));
}

// The refresh draws from m_libraryItems and reads no file, so the new content must already be
// loaded when this is called.
void CAddListDlg::OnTemplateReplaced() {
    if (isVisible() && m_data.m_currentTemplate == 0) RefreshPreview();
}

// ---- templates and preview ----

bool CAddListDlg::LoadTemplateEntry(int index) {
    if (index < 0 || index >= m_data.m_templateFiles.size()) return false;
    // The index is switched before the load and put back when the load fails. Caption and preview
    // are touched only after success, so a failure leaves both as they were.
    const int previous = m_data.m_currentTemplate;
    m_data.m_currentTemplate = index;
    if (!m_data.LoadTemplate(m_data.m_templateFiles[index])) {
        m_data.m_currentTemplate = previous;
        return false;
    }
    SetCaption(index);
    RefreshPreview();
    return true;
}

void CAddListDlg::PreviewFirstTemplate() { LoadTemplateEntry(0); }

void CAddListDlg::SetCaption(int templateIndex) { ShowCaption(TemplateDisplayName(m_data, templateIndex)); }

void CAddListDlg::ShowCaption(const QString& name) {
    m_caption->setText(QStringLiteral("正在预览——") + name + QStringLiteral("（模板可在开始预算后编辑）"));
}

void CAddListDlg::RefreshPreview() {
    // Previews start at item 1, so a library of one entry or none has nothing to show and the tree
    // and grids are left alone.
    m_previewItem = 1;
    if (m_data.m_libraryItems.size() <= 1) return;
    FillPreviewItemTree();
    // lParam must be 0, or OnMessage ignores the message. FillPreviewMaterials reads m_previewItem
    // when the message is handled, so after several quick clicks the last choice is what stays.
    PostMessage(this, WM_START_PAGE_REFRESH, 0, 0);
    ShowPreviewItem();
}

void CAddListDlg::FillPreviewItemTree() {
    const QList<LibraryItem>& items = m_data.m_libraryItems;
    if (m_previewItem >= items.size()) return;
    // Painting is off while the nodes are replaced; a return added before the end of the method
    // must switch it on again.
    m_previewTree->setUpdatesEnabled(false);
    m_previewTree->clear();
    m_previewItem = 1;
    const LibraryTreeLayout layout = BuildLibraryTree(items, LibraryTreeVariant::Preview);
    const QList<QTreeWidgetItem*> nodes = AddLayoutNodes(m_previewTree, layout, [](const LibraryTreeNode& n) {
        auto* node = new QTreeWidgetItem(QStringList{PaddedNodeText(n)});
        node->setData(0, kPreviewItemRole, n.itemIndex);
        return node;
    });
    // -1 means the layout has no node for this item, and then nothing is selected. Otherwise the
    // parent is expanded so that the selected node can be seen.
    const int shown = layout.itemNode.value(m_previewItem, -1);
    if (shown >= 0) {
        QTreeWidgetItem* node = nodes[shown];
        if (node->parent()) node->parent()->setExpanded(true);
        m_previewTree->setCurrentItem(node);
    }
    m_previewTree->setUpdatesEnabled(true);
}

void CAddListDlg::OnPreviewNodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    const int c = node->data(0, kPreviewItemRole).toInt();
    // An index outside the current library leaves the preview unchanged.
    if (c < 0 || c >= m_data.m_libraryItems.size()) return;
    m_previewItem = c;
    PostMessage(this, WM_START_PAGE_REFRESH, 0, 0);
    ShowPreviewItem();
}

void CAddListDlg::ShowPreviewItem() {
    if (m_previewItem < 0 || m_previewItem >= m_data.m_libraryItems.size()) return;
    // Redraw stays off until the cells are written and the grids stacked, so the grid is painted
    // once by Refresh. The cells are unlocked only for the write.
    m_itemGrid->SetAutoRedraw(false);
    m_itemGrid->Range(1, 1, 5, 5).SetLocked(false);
    WriteItemGrid(*m_itemGrid, m_data.m_libraryItems[m_previewItem]);
    StackItemGrids(*m_itemGrid, *m_materialGrid, kItemGridHeight, kGridGap, kMaterialGridBottom);
    m_itemGrid->Range(1, 1, 5, 5).SetLocked(true);
    m_itemGrid->SetAutoRedraw(true);
    m_itemGrid->Refresh();
}

void CAddListDlg::FillPreviewMaterials() {
    m_materialGrid->SetAutoRedraw(false);
    CGridRange all = m_materialGrid->Range(1, 1, kMaterialGridLastRow, kMaterialGridColumns - 1);
    all.SetLocked(false);
    // Rows are filled from 2, auxiliary materials first, then main ones; row 1 is not touched.
    // With 3 auxiliary and 2 main lines, rows 2 to 6 are written and the rest cleared, which
    // removes what a longer item left behind. Lines past the last row are dropped: the break
    // leaves only the inner loop, but the second list then stops at its first line.
    int row = 2;
    if (m_previewItem >= 0 && m_previewItem < m_data.m_libraryItems.size()) {
        const LibraryItem& item = m_data.m_libraryItems[m_previewItem];
        for (const QList<MaterialLine>* lines : {&item.auxiliaryMaterials, &item.mainMaterials}) {
            for (const MaterialLine& line : *lines) {
                if (row > kMaterialGridLastRow) break;
                WriteMaterialGridRow(*m_materialGrid, row++, line);
            }
        }
    }
    for (; row <= kMaterialGridLastRow; ++row) ClearMaterialGridRow(*m_materialGrid, row);
    all.SetLocked(true);
    m_materialGrid->SetAutoRedraw(true);
    m_materialGrid->Refresh();
}

// ---- template and recent trees ----

void CAddListDlg::FillTemplateTrees() {
    FillRecentTree();
    m_systemTree->clear();
    // When this fails the tree stays empty, as it was cleared above.
    if (m_data.m_templateFiles.size() >= 4 && !m_data.m_templateCatalog.isEmpty())
        FillSystemTemplateTree(m_systemTree, m_data);
    UpdatePaging();
}

void CAddListDlg::FillRecentTree() {
    m_recentTree->clear();
    const QStringList& recent = m_data.m_recentProjects;
    // Walks from the end of the list, so the last entry is shown first: with 8 entries i runs from
    // 7 down to 3. The node keeps i, its place in the whole list. An entry without a name is
    // skipped but still counts as one of the five.
    for (qsizetype i = recent.size() - 1; i >= 0 && i >= recent.size() - kRecentShown; --i) {
        const QString name = RecentEntryName(recent[i]);
        if (!name.isEmpty()) AddEntryNode(m_recentTree, name + QString(kRecentPadding, u' '), int(i), recent[i]);
    }
}

// Stores back the page start that OwnTemplatePaging returns, then refills the tree from it. After
// the number of templates changes, call this rather than FillOwnTemplateTree alone, so that start,
// buttons and tree agree.
void CAddListDlg::UpdatePaging() {
    const qsizetype length = m_data.m_templateFiles.size();
    const OwnTemplatePage page = OwnTemplatePaging(m_firstOwnTemplate, length);
    m_firstOwnTemplate = page.first;
    m_pageDownButton->setVisible(page.buttonsShown);
    m_pageUpButton->setVisible(page.buttonsShown);
    m_pageDownButton->setEnabled(page.nextEnabled);
    m_pageUpButton->setEnabled(page.previousEnabled);
    FillOwnTemplateTree();
}

void CAddListDlg::FillOwnTemplateTree() {
    m_ownTree->clear();
    const OwnTemplatePage page = OwnTemplatePaging(m_firstOwnTemplate, m_data.m_templateFiles.size());
    for (int i = page.first; i < page.end; ++i) {
        // The node gets the full path beside its shortened name, so a later click can tell whether
        // index i still means the same file.
        const QString& path = m_data.m_templateFiles[i];
        AddEntryNode(m_ownTree, CutNodeName(TemplateEntryName(path)), i, path);
    }
}

void CAddListDlg::OnNextPage() {
    m_firstOwnTemplate = NextOwnTemplatePage(m_firstOwnTemplate, m_data.m_templateFiles.size());
    UpdatePaging();
}

void CAddListDlg::OnPreviousPage() {
    m_firstOwnTemplate = PreviousOwnTemplatePage(m_firstOwnTemplate, m_data.m_templateFiles.size());
    UpdatePaging();
}

void CAddListDlg::OnSystemTemplateClicked(QTreeWidgetItem* node) {
    // Done before the null check, so a selection never remains in both template trees, even when
    // the click hits no usable node.
    m_ownTree->clearSelection();
    if (!node || node->text(0).isEmpty()) return;
    m_systemTree->setCurrentItem(node);
    LoadTemplateEntry(EntryNodeIndex(node));
}

void CAddListDlg::OnOwnTemplateClicked(QTreeWidgetItem* node) {
    m_systemTree->clearSelection();
    if (!node || node->text(0).isEmpty()) return;
    m_ownTree->setCurrentItem(node);
    const int index = EntryNodeIndex(node);
    // value() gives an empty string for an index out of range, so a shortened list is caught here
    // too.
    if (m_data.m_templateFiles.value(index) != EntryNodePath(node)) return;  // no longer listed there
    LoadTemplateEntry(index);
}

void CAddListDlg::OnRecentDoubleClicked(QTreeWidgetItem* node) {
    if (!node || node->text(0).isEmpty()) return;
    m_recentTree->setCurrentItem(node);
    const QString path = EntryNodePath(node);
    // Looked up by path, not index, because positions shift when entries are removed.
    if (!m_data.m_recentProjects.contains(path)) return;
    SendMessage(m_mainWindow, WM_SHOW_BUDGET_TABLE, 0, 0);
    // OpenCurrentProject takes no path, so this has to be set before the call.
    m_data.m_openedFilePath = path;
    if (m_data.m_mainDlg) m_data.m_mainDlg->OpenCurrentProject();
}

// Loads nothing: the previewed template is already the loaded one. Only the title cell and the
// item pane are brought up to date before the view changes.
void CAddListDlg::OnNextButton() {
    if (m_table && m_table->m_grid) m_table->m_grid->Cell(0, 1).SetText(m_data.m_projectTitle);
    if (m_itemPane) {
        m_itemPane->ShowCurrentBudgetName();
        m_itemPane->FillCategoryTree();
    }
    SendMessage(m_mainWindow, WM_SHOW_BUDGET_TABLE, 0, 0);
}

// ---- menus ----

void CAddListDlg::OnTreeContextMenu(QTreeWidget* tree, QTreeWidgetItem* node, const QPoint& globalPos) {
    if (tree == m_ownTree) m_systemTree->clearSelection();
    if (!node || (tree != m_ownTree && tree != m_recentTree)) return;
    tree->setCurrentItem(node);
    // The command carries only its id, so the entry is remembered here. Deleting a template uses
    // index and path together; removing a recent project uses the path alone.
    m_menuEntry = EntryNodeIndex(node);
    m_menuPath = EntryNodePath(node);
    QMenu menu;
    menu.addAction(QStringLiteral("删除"))->setData(tree == m_ownTree ? kCmdDeleteTemplate : kCmdRemoveRecent);
    dsTrackPopupMenu(&menu, 2, globalPos.x(), globalPos.y() + 6, this, QStringLiteral("AddListMenu"));
}

void CAddListDlg::OnTreeMenuCommand(unsigned commandId) {
    if (commandId == kCmdRemoveRecent)
        RemoveRecentEntry();
    else if (commandId == kCmdDeleteTemplate)
        DeleteOwnTemplate();
}

void CAddListDlg::RemoveRecentEntry() {
    // If a path is listed twice, only the later entry goes.
    const qsizetype k = m_data.m_recentProjects.lastIndexOf(m_menuPath);
    if (m_menuPath.isEmpty() || k < 0) return;
    m_data.m_recentProjects.removeAt(k);  // the project file itself stays
    PlaceTemplateTrees();
    // PlaceTemplateTrees has just set the width to 184, so this must come after it; the height it
    // worked out is kept.
    m_recentTree->resize(175, m_recentTree->height());
    FillRecentTree();
    SaveSettings();
}

void CAddListDlg::DeleteOwnTemplate() {
    QStringList& files = m_data.m_templateFiles;
    const int k = m_menuEntry;
    // An index out of range reads as an empty string, which would equal an empty m_menuPath; the
    // second test rules that out. Past this line files[k] is valid.
    if (files.value(k) != m_menuPath || m_menuPath.isEmpty()) return;
    const TemplateDeleteAction action = CheckTemplateDelete(files, k, m_data.m_dataDir.isEmpty() ? DataFolder() : m_data.m_dataDir,
                                                            CatalogFileNames(m_data));
    if (action == TemplateDeleteAction::Nothing) return;
    if (action == TemplateDeleteAction::Refused) {
        ShowNotice(QStringLiteral("该模板不能删除"));
        return;
    }
    if (RunPrompt(TIPS_DELETE_ITEM, TIPS_BUTTONS_OK_CANCEL) != IDOK) return;
    // Any other action that gets this far leaves the file on disk and drops only the list entry.
    // If the file can't be removed, the list stays whole.
    if (action == TemplateDeleteAction::DeleteFile && !QFile::remove(files[k])) {
        ShowNotice(QStringLiteral("模板删除失败"));
        return;
    }
    files.removeAt(k);
    const int current = m_data.m_currentTemplate;
    // Keeps the current index on the same file after the shift: with k = 12, a current 15 becomes
    // 14 and a current 5 stays. A current 12 now names the following file, or the last one if 12
    // was the end.
    m_data.m_currentTemplate = current > k ? current - 1 : std::min<int>(current, int(files.size()) - 1);
    // Previews the entry that moved into the gap, or the one before it when the last was deleted:
    // of 15 files, deleting 14 loads 13. Success makes that entry current, so the index set above
    // lasts only if this load fails.
    LoadTemplateEntry(k < files.size() ? k : k - 1);
    PlaceTemplateTrees();
    // Also corrects the page start when the deletion changes which pages exist.
    UpdatePaging();
    SaveSettings();
}

void CAddListDlg::SaveSettings() {
    const int showLaborAndRates = m_data.m_showLr;
    // A connected table's own flag takes precedence over the one in CAppData.
    const int showLoss = m_table ? int(m_table->m_showLoss) : int(m_data.m_showLoss);
    m_data.SaveSettings(showLaborAndRates, showLoss);
}

int CAddListDlg::RunPrompt(int kind, int buttons) {
    // A set runner replaces the dialog entirely, so it must return the same codes;
    // DeleteOwnTemplate goes on only with IDOK.
    if (m_promptRunner) return m_promptRunner(kind, buttons);
    CTipsDlg tips(kind, buttons, m_data.m_mainDlg ? m_data.m_mainDlg->MainWidget() : this);
    tips.DoModal();
    return tips.m_result;
}

// ---- messages and keys ----

MsgResult CAddListDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    if (msg == WM_START_PAGE_REFRESH && lParam == 0)
        FillPreviewMaterials();
    else if (msg == WM_COMMAND_MSG)
        OnTreeMenuCommand(unsigned(wParam));
    return 0;
}

void CAddListDlg::keyPressEvent(QKeyEvent* event) {
    // Accepting these keys without acting on them keeps them from passing on to the parent widget.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
