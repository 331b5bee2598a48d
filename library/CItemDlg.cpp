/*
 * Runs the side pane that switches pages, shows the library as a tree, searches it and applies
 * room defaults. A fill turns the library items into tree nodes and stores each node's handle in
 * its item; clicks, menus and search hits go back from handle to item, and from there to the table
 * page or the item editor, whose OK fills the tree again. View state 1 shows the tree, search and
 * room controls, other states the page buttons alone. An event filter on the child widgets catches
 * right clicks, double-clicks on rooms and a few keys.
 */
#include "library/CItemDlg.h"

#include <QChildEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "core/IMainWindow.h"
#include "core/WindowMessages.h"
#include "library/CEditTempItemDlg.h"
#include "library/LibrarySearch.h"
#include "library/LibraryTreeNodes.h"
#include "library/TreeNodeIds.h"
#include "prompts/CNoSkinGuard.h"
#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"
#include "table/CTableDlg.h"

namespace {

// The handle under this role ties a node to LibraryItem::treeItem and to the two node maps.
constexpr int kNodeIdRole = Qt::UserRole + 1;
constexpr int kPaneWidth = 210;
constexpr int kPageButtonHeight = 31;
constexpr int kRoomButtonHeight = 25;

// Room buttons from top to bottom by room type serial (ids 1005 to 1011).
constexpr int kRoomButtonOrder[kRoomTypeCount] = {1, 7, 2, 3, 4, 5, 6};
constexpr unsigned kCmdAddToAllRooms = 1579;
constexpr unsigned kCmdEdit = 1580;
// The room type serial is added to this base: serial 1 gives 1224 and serial 7 gives 1230.
constexpr int kRoomDefaultsBase = 1223;

QTreeWidget* MakeTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(true);
    tree->setTextElideMode(Qt::ElideNone);  // the padding blanks would turn every name into "…"
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return tree;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->resize(width, height);
    // A click on a button leaves the keyboard focus where it was, so the search field gets no
    // FocusOut from it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The node belongs to nobody yet; the caller has to put it into a tree, which then owns it.
QTreeWidgetItem* NewNode(const QString& text, TreeItemHandle id) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kNodeIdRole, QVariant::fromValue<qulonglong>(id));
    return node;
}

}  // namespace

CItemDlg::CItemDlg(QWidget* parent, CAppData& data) : QWidget(parent), m_data(data) {
    // The controls come first, since each later step uses them. The guards end with their block,
    // so that the trees can be given their own skin afterwards.
    CreateControls();
    {
        // The trees keep the platform look while the page is skinned.
        CNoSkinGuard categoryGuard(m_categoryTree);
        CNoSkinGuard searchGuard(m_searchTree);
        SkinControls();
    }
    dsSkinWindow(m_categoryTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
    dsSkinWindow(m_searchTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
    SetRoomCaptions();
    m_data.m_nextCustomItemNumber = 1;
    FillCategoryTree();
    // Installs the filter over the finished widget tree. Installing the same filter on a widget
    // again does not make it run twice.
    WatchChildren(this);
}

CItemDlg::~CItemDlg() = default;

void CItemDlg::CreateControls() {
    m_budgetButton = MakeButton(this, QStringLiteral("家装预算"), 208, kPageButtonHeight);
    m_projectListButton = MakeButton(this, QStringLiteral("工程清单"), 208, kPageButtonHeight);
    m_materialListButton = MakeButton(this, QStringLiteral("材料清单"), 208, kPageButtonHeight);
    m_mainMaterialButton = MakeButton(this, QStringLiteral("主材清单"), 208, kPageButtonHeight);
    m_newProjectButton = MakeButton(this, QStringLiteral("新建项目"), 208, 25);
    m_searchButton = MakeButton(this, QStringLiteral("搜索"), 20, 20);
    m_clearButton = MakeButton(this, QStringLiteral("清除"), 20, 20);
    m_newRoomButton = MakeButton(this, QStringLiteral("新建房间"), 206, kRoomButtonHeight);
    // Index s belongs to serial s + 1. The captions stay empty until SetRoomCaptions.
    for (int s = 0; s < kRoomTypeCount; ++s) m_roomButtons[s] = MakeButton(this, {}, 206, kRoomButtonHeight);
    m_searchEdit = new QLineEdit(this);
    m_categoryTree = MakeTree(this);
    m_searchTree = MakeTree(this);
    m_searchTree->hide();
    m_clearButton->hide();

    connect(m_budgetButton, &QPushButton::clicked, this, [this] {
        // Posted, so the page changes after this click is done; the list buttons below send their
        // message and go on when it has been handled.
        PostMessage(m_mainWindow, WM_SHOW_BUDGET_TABLE, 0, 0);
        HidePopups();
    });
    connect(m_projectListButton, &QPushButton::clicked, this, [this] {
        HidePopups();
        OnBnClickedProjectList();
    });
    connect(m_materialListButton, &QPushButton::clicked, this, [this] {
        SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_AUX_MATERIALS);
        // The page is switched first, so this button's highlight is the last one set.
        HighlightMaterialListButton();
    });
    connect(m_mainMaterialButton, &QPushButton::clicked, this, [this] {
        SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_MAIN_MATERIALS);
        HighlightMainMaterialButton();
    });
    // A single click on this button or on a room just closes the pop-ups; room defaults need a
    // double-click, which eventFilter picks up.
    connect(m_newProjectButton, &QPushButton::clicked, this, [this] { HidePopups(); });
    for (QPushButton* room : m_roomButtons)
        connect(room, &QPushButton::clicked, this, [this] { HidePopups(); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        HidePopups();
        // The focus brings a FocusIn, and eventFilter then swaps this button for the clear button.
        m_searchEdit->setFocus();
    });
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        HidePopups();
        // clear() raises textChanged only if there was text, so the buttons and trees are also set
        // here by hand. The field may already have been empty with the clear button showing
        // because of the focus.
        m_searchEdit->clear();
        m_clearButton->hide();
        m_searchButton->show();
        m_categoryTree->show();
        m_searchTree->hide();
    });
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this] { OnSearchTextChanged(); });
    connect(m_categoryTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        HidePopups();
        // Trimmed because node texts carry padding blanks. FillCategoryTree restores a selection
        // only while this name is not empty.
        m_data.m_reselectItemName = node ? node->text(0).trimmed() : QString();
    });
    connect(m_categoryTree, &QTreeWidget::itemDoubleClicked, this, [this] { OnCategoryDoubleClicked(); });
    connect(m_searchTree, &QTreeWidget::itemDoubleClicked, this, [this] { OnSearchResultDoubleClicked(); });
}

void CItemDlg::SkinControls() {
    dsSkinWindow(this, SKIN_KIND_PAGE, QStringLiteral("Itemdialog"), 1);
    dsSkinWindow(m_categoryTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
    dsSkinWindow(m_searchTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlCategory"), 1);
    const std::pair<QWidget*, const char*> flagged[] = {{m_budgetButton, "ListHalf"},
                                                        {m_projectListButton, "ListReport"},
                                                        {m_materialListButton, "PrincipalList"},
                                                        {m_mainMaterialButton, "MainList"}};
    for (const auto& [w, element] : flagged)
        dsSkinWindow(w, SKIN_KIND_BUTTON, QString::fromLatin1(element), 1);
    dsSkinWindow(m_newProjectButton, SKIN_KIND_BUTTON, QStringLiteral("AddItem"), 0);
    dsSkinWindow(m_newRoomButton, SKIN_KIND_BUTTON, QStringLiteral("AddItemRoom"), 0);
    for (QPushButton* room : m_roomButtons)
        dsSkinWindow(room, SKIN_KIND_BUTTON, QStringLiteral("btn_AddItemRoomName"), 0);
    dsSkinWindow(m_searchEdit, SKIN_KIND_EDIT, QStringLiteral("SearchEdit"), 0);
    dsSkinWindow(m_searchButton, SKIN_KIND_BUTTON, QStringLiteral("AddItemSearch"), 0);
    dsSkinWindow(m_clearButton, SKIN_KIND_BUTTON, QStringLiteral("AddItemClear"), 0);
    // Two characters do not fit a 20-pixel button: it shows its picture, the caption is its tip.
    for (QPushButton* small : {m_searchButton, m_clearButton}) {
        // Tip and accessible name have to be copied before the caption is cleared, as they are
        // taken from it.
        small->setToolTip(small->text());
        small->setAccessibleName(small->text());
        small->setText(QString());
    }
}

void CItemDlg::SetRoomCaptions() {
    // A short name list leaves the remaining buttons blank: with five names, serials 6 and 7 have
    // no caption.
    for (int s = 0; s < kRoomTypeCount; ++s)
        m_roomButtons[s]->setText(s < m_data.m_roomNames.size() ? m_data.m_roomNames[s] : QString());
}

QPushButton* CItemDlg::PageButton(int id) const {
    switch (id) {
        case 1002:
            return m_budgetButton;
        case 1003:
            return m_projectListButton;
        case 1041:
            return m_materialListButton;
        case 1155:
            return m_mainMaterialButton;
        default:
            return nullptr;
    }
}

QPushButton* CItemDlg::RoomButton(int serial) const {
    // Serials start at 1 and the array at 0; 0 or anything above kRoomTypeCount gives null.
    return serial >= 1 && serial <= kRoomTypeCount ? m_roomButtons[serial - 1] : nullptr;
}

int CItemDlg::ViewState() const {
    // The main window's state counts when there is one. The value from the last LayoutPane serves
    // a pane that runs without it.
    return m_data.m_mainDlg ? m_data.m_mainDlg->CurrentViewState() : m_viewState;
}

// ---- layout ----

void CItemDlg::LayoutPane(const QRect& clientRect, int viewState) {
    // Stored before anything else, because ViewState falls back on it.
    m_viewState = viewState;
    const int h = clientRect.height();
    const int top = clientRect.top();
    // For a client height of 800 the pane is 681 high. In view 1 the tree then runs from 80 to
    // 374, the rooms start at 400 in steps of 26, and the last page button sits at 650 and ends at
    // 681, the lower edge.
    setGeometry(clientRect.left() + 1, top + 93, kPaneWidth, std::max(0, h - 119));
    show();

    QPushButton* pageButtons[] = {m_budgetButton, m_projectListButton, m_mainMaterialButton,
                                  m_materialListButton};
    QWidget* tableControls[] = {m_newProjectButton, m_searchEdit, m_searchButton, m_clearButton,
                                m_categoryTree,     m_searchTree, m_newRoomButton};
    if (viewState != 1) {
        for (QWidget* w : tableControls) w->hide();
        for (QPushButton* room : m_roomButtons) room->hide();
        // Without the table controls the four buttons close up at the top, at 0, 33, 66 and 99, in
        // the same order from top to bottom as in the table view.
        for (int i = 0; i < 4; ++i) pageButtons[i]->move(1, 33 * i);
        return;
    }
    m_budgetButton->move(1, 0);
    m_newProjectButton->move(1, 33);
    m_searchEdit->setGeometry(1, 60, 186, 20);
    m_searchButton->setGeometry(186, 60, 20, 20);
    m_clearButton->setGeometry(186, 60, 20, 20);
    // Below a client height of 506 nothing is left for the trees; the clamp keeps the height from
    // turning negative. Both trees get the same rectangle, as one is shown at a time.
    const int treeHeight = std::max(0, h - 506);
    m_categoryTree->setGeometry(1, 80, 206, treeHeight);
    m_searchTree->setGeometry(1, 80, 206, treeHeight);
    m_newRoomButton->move(1, std::max(0, h - 426));
    for (int i = 0; i < kRoomTypeCount; ++i)
        RoomButton(kRoomButtonOrder[i])->move(1, std::max(0, h - 426 + 26 * (i + 1)));
    m_projectListButton->move(1, std::max(0, h - 216));
    m_mainMaterialButton->move(1, std::max(0, h - 183));
    m_materialListButton->move(1, std::max(0, h - 150));

    // The search and clear buttons and the two trees are left out, since which of each pair
    // appears depends on the search text.
    for (QWidget* w : {static_cast<QWidget*>(m_newProjectButton), static_cast<QWidget*>(m_searchEdit),
                       static_cast<QWidget*>(m_newRoomButton)})
        w->show();
    for (QPushButton* room : m_roomButtons) room->show();
    ShowSearchState();
}

void CItemDlg::ShowSearchState() {
    // A field with nothing but blanks counts as no search.
    const bool searching = !m_searchEdit->text().trimmed().isEmpty();
    m_searchButton->setVisible(!searching);
    m_clearButton->setVisible(searching);
    m_searchTree->setVisible(searching);
    m_categoryTree->setVisible(!searching);
}

// ---- trees ----

void CItemDlg::FillCategoryTree() {
    // Shown even during a search; the search repeated at the end of the fill hides it again.
    if (ViewState() == 1) m_categoryTree->show();
    // Posted to this pane itself, so the captions are renewed in OnMessage after the fill.
    PostMessage(this, WM_ITEM_PANE_COMMAND, 0, ITEM_PANE_ROOM_CAPTIONS);

    m_categoryTree->setUpdatesEnabled(false);
    m_categoryTree->clear();
    // clear() has deleted the nodes, so the map has to be emptied with them or it would hand out
    // dead pointers.
    m_categoryNodes.clear();
    m_data.m_treeProjectNames.clear();

    QList<LibraryItem>& items = m_data.m_libraryItems;
    const LibraryTreeLayout layout = BuildLibraryTree(items, LibraryTreeVariant::Pane);
    const QList<QTreeWidgetItem*> nodes = AddLayoutNodes(m_categoryTree, layout, [this](const LibraryTreeNode& n) {
        // Each fill gives out new handles, so a handle kept from before a fill no longer finds a
        // node.
        const TreeItemHandle id = NewTreeNodeId();
        QTreeWidgetItem* node = NewNode(PaddedNodeText(n), id);
        m_categoryNodes.insert(id, node);
        if (n.kind == LibraryNodeKind::AddTrade) m_addTradeNode = id;
        return node;
    });
    m_data.m_treeProjectNames = layout.tradeNames;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int node = layout.itemNode[i];
        // An item without a node of its own gets 0, which replaces its handle from the previous
        // fill.
        items[i].treeItem = node >= 0 ? NodeId(nodes[node]) : 0;
    }

    // A selection is restored once: the pending flag and the name are cleared even if the item
    // turns out to have no node. With an index out of range both stay as they are.
    const int reselect = m_data.m_reselectItemIndex;
    if (!m_data.m_reselectItemName.isEmpty() && m_data.m_reselectPending && reselect >= 0 &&
        reselect < items.size()) {
        if (QTreeWidgetItem* node = CategoryNode(items[reselect].treeItem)) {
            if (node->parent()) node->parent()->setExpanded(true);
            m_categoryTree->setCurrentItem(node);
        }
        m_data.m_reselectPending = false;
        m_data.m_reselectItemName.clear();
    }
    // Comes after the restored selection and so overrides it: a fill during the making of a new
    // category keeps the highlight on the add node.
    if (m_data.m_itemEditorOpen) m_categoryTree->setCurrentItem(CategoryNode(m_addTradeNode));
    m_categoryTree->setUpdatesEnabled(true);

    // Hits of the old fill would name nodes that are gone.
    if (!m_searchEdit->text().trimmed().isEmpty()) OnSearchTextChanged();
}

void CItemDlg::OnSearchTextChanged() {
    const QString text = m_searchEdit->text().trimmed();
    // Outside the table view the trees stay hidden; LayoutPane shows the right one on return.
    const bool tableView = ViewState() == 1;
    if (tableView) {
        m_searchTree->setVisible(!text.isEmpty());
        m_categoryTree->setVisible(text.isEmpty());
    }
    // The old hits may stay, as their tree is hidden in the table view and the next search clears
    // them.
    if (text.isEmpty()) return;
    m_searchTree->setUpdatesEnabled(false);
    m_searchTree->clear();
    m_resultNodes.clear();
    m_searchHits.clear();

    const QList<LibraryItem>& items = m_data.m_libraryItems;
    const QList<int> hits = SearchLibrary(items, text);
    // A later placeholder of a run names the run's placeholder node, not the item before it.
    QHash<TreeItemHandle, TreeItemHandle> placeholderNodeOf;
    // The same variant as in FillCategoryTree, so the node numbers here match the handles that
    // fill stored in the items.
    const LibraryTreeLayout layout = BuildLibraryTree(items, LibraryTreeVariant::Pane);
    QList<QTreeWidgetItem*> roots;
    roots.reserve(hits.size());
    for (const int i : hits) {
        const int hitNode = layout.hitNode[i];
        const int ownNode = layout.itemNode[i];
        TreeItemHandle libraryNode = items[i].treeItem;
        // Say items 4 and 5 are placeholders of one run: the shared node has itemIndex 4, so the
        // hit for item 5 takes the handle of item 4.
        if (hitNode != ownNode && hitNode >= 0) {
            // The run's placeholder node is the node of the first item mapped to it.
            const int first = layout.nodes[hitNode].itemIndex;
            libraryNode = items[first].treeItem;
        }
        const TreeItemHandle id = NewTreeNodeId();
        QTreeWidgetItem* node = NewNode(items[i].name + QString(kItemNodePadding, u' '), id);
        roots.append(node);
        m_resultNodes.insert(id, node);
        // Pairs the node in the result list with the one in the category tree; double-clicks and
        // the menu look up the second by the first.
        m_searchHits.push_back({libraryNode, id});
    }
    if (roots.isEmpty()) {
        const TreeItemHandle id = NewTreeNodeId();
        QTreeWidgetItem* node = NewNode(QStringLiteral("无搜索结果..."), id);
        roots.append(node);
        m_resultNodes.insert(id, node);
        // The "no result" line has library handle 0, which leads to no item, so a double-click on
        // it does nothing.
        m_searchHits.push_back({0, id});
    }
    m_searchTree->addTopLevelItems(roots);
    // Left out for the "no result" line, which is no item. The list repeats one icon for as many
    // nodes as there are.
    if (!hits.isEmpty())
        SetNodeIcons(m_searchTree, roots, QStringList(roots.size(), QStringLiteral("tree2.downloaded")));
    m_searchTree->setUpdatesEnabled(true);
}

bool CItemDlg::MatchWildcard(const QString& pattern, const QString& text) {
    // The leading :: picks the free function; without it the method would call itself.
    return ::MatchWildcard(pattern, text);
}

QTreeWidgetItem* CItemDlg::CategoryNode(TreeItemHandle node) const {
    return node ? m_categoryNodes.value(node) : nullptr;
}

TreeItemHandle CItemDlg::NodeId(const QTreeWidgetItem* node) {
    return node ? TreeItemHandle(node->data(0, kNodeIdRole).toULongLong()) : 0;
}

int CItemDlg::ItemIndexOfNode(TreeItemHandle node) const {
    // Items without a node hold 0 as well, so without this test "no node" would find the first of
    // them.
    if (node == 0) return -1;
    const QList<LibraryItem>& items = m_data.m_libraryItems;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].treeItem == node) return int(i);
    }
    return -1;
}

// An item node puts the new one right behind it, so a sibling at place 2 gives place 3. A
// top-level node takes it as its first child. The library item is not touched: the returned handle
// has to be stored in its treeItem by the caller. An unknown sibling gives 0.
TreeItemHandle CItemDlg::InsertItemNodeAfter(TreeItemHandle sibling, const QString& itemName) {
    QTreeWidgetItem* after = CategoryNode(sibling);
    if (!after) return 0;
    const TreeItemHandle id = NewTreeNodeId();
    QTreeWidgetItem* node = NewNode(itemName + QString(kItemNodePadding, u' '), id);
    if (QTreeWidgetItem* trade = after->parent())
        trade->insertChild(trade->indexOfChild(after) + 1, node);
    else
        after->insertChild(0, node);
    dsSetDrawItemValueEx(m_categoryTree, node, 0, QStringLiteral("treeitemicon"),
                         QStringLiteral("tree2.downloaded"), 1);
    m_categoryNodes.insert(id, node);
    return id;
}

bool CItemDlg::RemoveNode(TreeItemHandle id) {
    QTreeWidgetItem* node = CategoryNode(id);
    if (!node) return false;
    // Deleting a node deletes its children too, so the handles of the whole branch leave the map
    // first.
    std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
        m_categoryNodes.remove(NodeId(n));
        for (int c = 0; c < n->childCount(); ++c) forget(n->child(c));
    };
    forget(node);
    delete node;
    return true;
}

// ---- double-clicks ----

void CItemDlg::OnCategoryDoubleClicked() {
    QTreeWidgetItem* node = m_categoryTree->currentItem();
    if (!node) return;
    const TreeItemHandle id = NodeId(node);
    if (id == m_addTradeNode) {
        if (!m_data.m_templateEditable) return ShowNoRightPrompt();
        // The flag is up just while the editor runs, so that a fill from its OK selects the add
        // node. The index one past the last item stands for a new category.
        m_data.m_itemEditorOpen = true;
        m_data.m_selectedLibraryItem = int(m_data.m_libraryItems.size());
        RunItemEditor();
        m_data.m_itemEditorOpen = false;
        return;
    }
    AddOrEditItemOfNode(id);
}

void CItemDlg::OnSearchResultDoubleClicked() {
    const TreeItemHandle selected = NodeId(m_searchTree->currentItem());
    for (const SearchHit& hit : m_searchHits) {
        // From here a hit is treated exactly like its node in the category tree.
        if (hit.resultNode == selected) return AddOrEditItemOfNode(hit.libraryNode);
    }
}

void CItemDlg::AddOrEditItemOfNode(TreeItemHandle node) {
    const int index = ItemIndexOfNode(node);
    // Nodes that stand for no item, such as a trade's heading, end here.
    if (index < 0) return;
    if (!IsPlaceholderItem(m_data.m_libraryItems[index].name)) {
        // The handle is passed and not the index, and the post lets the double-click finish before
        // the table acts on it.
        PostMessage(m_tablePage, WM_TABLE_COMMAND, node, TABLE_CMD_SUBSTITUTE_FLOORING);
        return;
    }
    // A placeholder makes a new custom item of its trade in the editor.
    if (!m_data.m_templateEditable) return ShowNoRightPrompt();
    m_data.m_selectedLibraryItem = index;
    RunItemEditor();
}

void CItemDlg::OnRoomButtonDoubleClicked(int serial) {
    if (serial < 1 || serial > kRoomTypeCount) return;
    HidePopups();
    // Set before the call, so the room type is in place when the defaults are applied; it is kept
    // even if neither a hook nor a table is connected.
    m_data.m_currentRoomType = serial;
    if (m_applyRoomDefaults)
        m_applyRoomDefaults(kRoomDefaultsBase + serial);
    else if (m_table)
        m_table->OnApplyRoomDefaults(kRoomDefaultsBase + serial);
}

// ---- context menus ----

void CItemDlg::OnRightButton(const QPoint& globalPos) {
    if (ViewState() != 1) return;
    auto inside = [&](QWidget* w) {
        // Visibility has to be asked, because both trees cover the same rectangle and the hidden
        // one would otherwise answer for the other.
        return w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPos));
    };
    if (inside(m_categoryTree)) return CategoryMenu(globalPos);
    if (inside(m_searchTree)) return SearchResultMenu(globalPos);
    for (int s = 1; s <= kRoomTypeCount; ++s) {
        if (inside(RoomButton(s))) {
            // A right click on a room opens no menu; it just makes that room type the current one.
            m_data.m_currentRoomType = s;
            return;
        }
    }
}

void CItemDlg::CategoryMenu(const QPoint& globalPos) {
    HidePopups();
    QTreeWidgetItem* node = m_categoryTree->itemAt(m_categoryTree->viewport()->mapFromGlobal(globalPos));
    if (!node) return;
    // OnMenuCommand works on the current node of this tree, so the node under the mouse has to
    // become current before the menu opens.
    m_categoryTree->setCurrentItem(node);
    const TreeItemHandle id = NodeId(node);
    if (id == m_addTradeNode) return;
    const int index = ItemIndexOfNode(id);
    if (index < 0) return;
    // Stored before the menu, because the edit command opens the editor on this index.
    m_data.m_selectedLibraryItem = index;
    if (IsPlaceholderItem(m_data.m_libraryItems[index].name)) return;
    QMenu menu;
    menu.addAction(QStringLiteral("添加到所有房间"))->setData(kCmdAddToAllRooms);
    menu.addAction(QStringLiteral("编辑     "))->setData(kCmdEdit);
    dsTrackPopupMenu(&menu, 2, globalPos.x(), globalPos.y() + 6, this, QStringLiteral("accuracyMenu"));
}

void CItemDlg::SearchResultMenu(const QPoint& globalPos) {
    // The right is asked before the menu here, while CategoryMenu shows its menu without it and
    // leaves the test to the edit command.
    if (!m_data.m_templateEditable) return;
    QTreeWidgetItem* node = m_searchTree->itemAt(m_searchTree->viewport()->mapFromGlobal(globalPos));
    if (!node) return;
    m_searchTree->setCurrentItem(node);
    const TreeItemHandle selected = NodeId(node);
    TreeItemHandle libraryNode = 0;
    for (const SearchHit& hit : m_searchHits) {
        if (hit.resultNode == selected) libraryNode = hit.libraryNode;
    }
    QTreeWidgetItem* categoryNode = CategoryNode(libraryNode);
    if (!categoryNode) return;
    // The category tree may be hidden behind the results, but OnMenuCommand reads its current
    // node, so the selection is moved there.
    m_categoryTree->setCurrentItem(categoryNode);
    const int index = ItemIndexOfNode(libraryNode);
    if (index < 0) return;
    m_data.m_selectedLibraryItem = index;
    QMenu menu;
    // A placeholder is only ever edited into a new custom item.
    if (!IsPlaceholderItem(m_data.m_libraryItems[index].name))
        menu.addAction(QStringLiteral("添加到所有房间"))->setData(kCmdAddToAllRooms);
    menu.addAction(QStringLiteral("编辑"))->setData(kCmdEdit);
    dsTrackPopupMenu(&menu, 2, globalPos.x(), globalPos.y() + 5, this);
}

void CItemDlg::OnMenuCommand(unsigned commandId) {
    if (commandId == kCmdAddToAllRooms) {
        // The command carries no item; both menus have made the right node current in the category
        // tree by now.
        const TreeItemHandle selected = NodeId(m_categoryTree->currentItem());
        if (selected) SendMessage(m_tablePage, WM_TABLE_COMMAND, selected, TABLE_CMD_ADD_LIBRARY_ITEM);
    } else if (commandId == kCmdEdit) {
        if (m_data.m_templateEditable)
            RunItemEditor();
        else
            ShowNoRightPrompt();
    }
}

// ---- prompts, editor, pop-ups ----

void CItemDlg::RunItemEditor() {
    if (m_itemEditor) return m_itemEditor();
    // With a main window the editor is modal over that window, otherwise over the pane.
    QWidget* parent = m_data.m_mainDlg ? m_data.m_mainDlg->MainWidget() : this;
    RunTemplateItemEditor(parent, m_data, m_tablePage, [this] { FillCategoryTree(); });
}

int CItemDlg::RunPrompt(int kind, int buttons) {
    if (m_promptRunner) return m_promptRunner(kind, buttons);
    CTipsDlg tips(kind, buttons, m_data.m_mainDlg ? m_data.m_mainDlg->MainWidget() : this);
    tips.DoModal();
    return tips.m_result;
}

void CItemDlg::ShowNoRightPrompt() { RunPrompt(TIPS_NO_TEMPLATE_RIGHT, TIPS_BUTTONS_OK); }

void CItemDlg::HidePopups() {
    if (m_hidePopups) m_hidePopups();
}

// ---- page buttons ----

void CItemDlg::ShowCurrentBudgetName() {
    // The name is kept in m_budgetName and the caption is built from it, so this has to run again
    // after the project's name changes.
    m_budgetName = GetProjectDisplayName(m_data);
    m_budgetButton->setText(QStringLiteral("当前预算：") + m_budgetName);
}

void CItemDlg::SetPageButtons(QPushButton* current) {
    // The current page's button is the disabled one, which also keeps it from being clicked again.
    // With null all four are enabled.
    for (QPushButton* b : {m_budgetButton, m_projectListButton, m_materialListButton, m_mainMaterialButton})
        b->setEnabled(b != current);
}

void CItemDlg::HighlightBudgetButton() {
    SetPageButtons(m_budgetButton);
    // Printing is off on the budget page and on for the three list pages.
    if (m_data.m_mainDlg) m_data.m_mainDlg->EnablePrintButton(false);
}

void CItemDlg::HighlightProjectListButton() {
    SetPageButtons(m_projectListButton);
    if (m_data.m_mainDlg) m_data.m_mainDlg->EnablePrintButton(true);
}

void CItemDlg::HighlightMaterialListButton() {
    SetPageButtons(m_materialListButton);
    if (m_data.m_mainDlg) m_data.m_mainDlg->EnablePrintButton(true);
}

void CItemDlg::HighlightMainMaterialButton() {
    SetPageButtons(m_mainMaterialButton);
    if (m_data.m_mainDlg) m_data.m_mainDlg->EnablePrintButton(true);
    for (QPushButton* b : {m_budgetButton, m_projectListButton, m_materialListButton, m_mainMaterialButton})
        b->repaint();
}

void CItemDlg::ClearPageButtons() { SetPageButtons(nullptr); }

void CItemDlg::OnBnClickedProjectList() {
    SendMessage(m_mainWindow, WM_SHOW_LIST_PAGE, 0, LIST_PAGE_DETAIL_BILL);
}

// ---- messages and events ----

MsgResult CItemDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    // A pane command with a wParam other than 0 is ignored.
    if (msg == WM_ITEM_PANE_COMMAND && wParam == 0) {
        if (lParam == ITEM_PANE_EDIT_ITEM) {
            m_data.m_selectedLibraryItem = 1;
            RunItemEditor();
        } else if (lParam == ITEM_PANE_ROOM_CAPTIONS) {
            SetRoomCaptions();
        }
    } else if (msg == WM_COMMAND_MSG) {
        OnMenuCommand(unsigned(wParam));
    }
    return 0;
}

// Qt gives a mouse event to the innermost widget first, for a tree its viewport, so the filter has
// to sit on the nested widgets too.
void CItemDlg::WatchChildren(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) WatchChildren(child);
    }
}

void CItemDlg::childEvent(QChildEvent* event) {
    // Catches widgets put directly into the pane after construction, along with what they already
    // contain.
    if (event->added() && event->child()->isWidgetType()) WatchChildren(event->child());
    QWidget::childEvent(event);
}

bool CItemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu opens on the press. The second press of a double-click is swallowed without
            // another menu, and neither reaches the widget.
            if (event->type() == QEvent::MouseButtonPress) OnRightButton(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            for (int s = 1; s <= kRoomTypeCount; ++s) {
                if (watched == RoomButton(s)) {
                    OnRoomButtonDoubleClicked(s);
                    // The button does not see the double-click, so it is not taken as a second
                    // press.
                    return true;
                }
            }
        }
    } else if (watched == m_searchEdit && event->type() == QEvent::FocusIn) {
        HidePopups();
        m_searchButton->hide();
        // The clear button appears with the focus, before anything is typed. The event goes on to
        // the field, which needs it for its cursor.
        m_clearButton->show();
    } else if (watched == m_searchEdit && event->type() == QEvent::FocusOut) {
        // With text in the field the clear button stays, so a search can still be ended after the
        // focus has gone.
        if (m_searchEdit->text().trimmed().isEmpty()) {
            m_searchButton->show();
            m_clearButton->hide();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape and Enter stop here, in the search field as well, so they cannot reach a parent
        // window; other keys pass.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CItemDlg::mousePressEvent(QMouseEvent* event) {
    // Reached by left clicks on the bare parts of the pane; the buttons close the pop-ups in their
    // own handlers.
    if (event->button() == Qt::LeftButton) HidePopups();
    QWidget::mousePressEvent(event);
}

// Accepting the key keeps Qt from offering it to the parent widget.
void CItemDlg::keyPressEvent(QKeyEvent* event) { event->accept(); }
