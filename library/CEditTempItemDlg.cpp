/*
 * Puts a TemplateItemEditor on the screen: a tree and two grids show its state, and what the user
 * does is passed on to it. A click or a finished cell edit goes to the editor by handle or by row
 * and column; the editor writes cells back through the ViewGrid adapters, and SyncTree brings the
 * tree in line with its node list and selection. Work that the editor puts off returns as a posted
 * message and ends in SyncTree too. Controls and editor must exist before skinning, because the
 * layout depends on FromTable.
 */
#include "library/CEditTempItemDlg.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/LibraryTreeNodes.h"
#include "library/TemplateEditorGrid.h"
#include "library/TemplateItemGrids.h"
#include "platform/OperationAborted.h"
#include "prompts/CTipsDlg.h"
#include "skin/Skin.h"

namespace {

constexpr int kNodeIdRole = Qt::UserRole + 1;
// The item grid over the material grid, which ends above the buttons.
constexpr int kItemGridTop = 57;
constexpr int kItemGridHeight = 154;
// The bottom edge, not a height: at the start the material grid spans 57 + 154 = 211 to 439, so it
// is 228 high.
constexpr int kMaterialGridBottom = 439;

// The editor's cells over a grid on the screen.
class ViewGrid : public TemplateEditorGrid {
public:
    ViewGrid(CGrid1& grid, bool material) : m_grid(grid), m_material(material) {}
    int Rows() const override { return m_grid.GetRows(); }
    QString Text(int row, int col) const override {
        // A cell outside the grid reads as empty text, so the editor may probe rows that do not
        // exist.
        return Valid(row, col) ? m_grid.Cell(row, col).GetText() : QString();
    }
    void SetText(int row, int col, const QString& text) override {
        if (!Valid(row, col)) return;
        m_grid.Cell(row, col).SetText(text);
        // Only the item grid reports its text changes, because a changed text there can move the
        // material grid. Material rows are fitted one by one in RowWritten.
        if (!m_material && m_itemTextChanged) m_itemTextChanged();
    }
    QString Image(int row, int col) const override {
        return Valid(row, col) ? m_grid.Cell(row, col).GetImage() : QString();
    }
    void SetImage(int row, int col, const QString& key) override {
        if (Valid(row, col)) m_grid.Cell(row, col).SetImage(key);
    }
    void RemoveRow(int row) override {
        if (row >= 0 && row < Rows()) m_grid.RemoveRow(row);
    }
    void AppendRow() override {
        m_grid.AddRow();
        // The new row is the last one and starts without locks; those set in OnInitDialog cover
        // just the rows present at that time.
        if (m_material) LockMaterialRow(m_grid, Rows() - 1);
    }
    void RowWritten(int row) override { FitMaterialGridRow(m_grid, row); }
    void SetRedraw(bool on) override {
        // While redraw is off the writes stay unseen; switching it on paints the result once.
        m_grid.SetAutoRedraw(on);
        if (on) m_grid.Refresh();
    }

    // The picture columns answer clicks only, and the kind is chosen from its menu.
    static void LockMaterialRow(CGrid1& grid, int row) {
        for (const int c : {1, 3, 9, 11}) grid.Cell(row, c).SetLocked(true);
        grid.Range(row, 1, row, kMaterialGridColumns - 1).SetAlignment(GridAlign::kCentreMiddle);
    }

private:
    bool Valid(int row, int col) const {
        return row >= 0 && row < m_grid.GetRows() && col >= 0 && col < m_grid.GetCols();
    }
    CGrid1& m_grid;
    bool m_material;

public:
    std::function<void()> m_itemTextChanged;  // the item grid's rows are to be fitted again
};

// Zero stands for "no node": it comes from a null pointer and from a node without a stored handle.
TreeItemHandle NodeId(const QTreeWidgetItem* node) {
    return node ? TreeItemHandle(node->data(0, kNodeIdRole).toULongLong()) : 0;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// CreateControls comes first, since OnInitDialog skins the controls and asks the editor for its
// state.
CEditTempItemDlg::CEditTempItemDlg(QWidget* parent, CAppData& data, CMessageTarget* tablePage,
                                   std::function<void()> refillPane)
    : QDialog(parent), m_data(data), m_tablePage(tablePage), m_refillPane(std::move(refillPane)) {
    CreateControls();
    OnInitDialog();
}

// Defined here because the header just forward-declares TemplateEditorGrid, and unique_ptr needs
// the full type to delete it. Members die in reverse order, so the editor goes before the cells it
// refers to.
CEditTempItemDlg::~CEditTempItemDlg() = default;

void CEditTempItemDlg::CreateControls() {
    m_title = new QLabel(this);
    m_tempNameButton = MakeButton(this, {});
    m_infoButton = MakeButton(this, {});
    m_itemTree = new QTreeWidget(this);
    m_itemTree->setHeaderHidden(true);
    m_itemTree->header()->setStretchLastSection(true);
    m_itemTree->setTextElideMode(Qt::ElideNone);  // the padding blanks would turn every name into "…"
    m_itemTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_itemTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_itemGrid = new CGrid1(this);
    m_materialGrid = new CGrid1(this);
    m_okButton = MakeButton(this, QStringLiteral("保存"));
    m_cancelButton = MakeButton(this, QStringLiteral("取消"));

    // Kept as a ViewGrid until the callback is set: m_itemTextChanged is not part of
    // TemplateEditorGrid, so it is out of reach once the pointer has moved into m_itemCells.
    auto itemCells = std::make_unique<ViewGrid>(*m_itemGrid, false);
    itemCells->m_itemTextChanged = [this] { FitItemGrid(); };
    m_itemCells = std::move(itemCells);
    m_materialCells = std::make_unique<ViewGrid>(*m_materialGrid, true);
    m_editor = std::make_unique<TemplateItemEditor>(m_data, *m_itemCells, *m_materialCells);
    // Posted, so the refresh runs through OnMessage after the current handler has returned, not in
    // the middle of it.
    m_editor->m_post = [this](int lParam) { PostMessage(this, WM_TEMPLATE_EDITOR_REFRESH, 0, lParam); };
    m_editor->m_prompt = [this](int kind, int buttons) { return RunPrompt(kind, buttons); };
    m_editor->m_syncTable = [this] {
        SendMessage(m_tablePage, WM_TABLE_SYNC_LIBRARY, 0, TABLE_SYNC_FROM_EDITOR);
    };
    m_editor->m_refillPane = [this] {
        // The callback is optional, and calling an empty std::function would throw.
        if (m_refillPane) m_refillPane();
    };

    connect(m_itemTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { RunGuarded([&] { OnNMClickItemTree(node); }); });
    connect(m_itemTree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { RunGuarded([&] { OnNMRClickItemTree(m_itemTree->itemAt(pos)); }); });
    connect(m_itemGrid, &CGrid1::CellEdited, this, [this](int row, int col) {
        // A user's edit goes straight into the grid and not through ViewGrid::SetText, so the rows
        // have to be fitted here as well.
        FitItemGrid();
        RunGuarded([&] { OnItemGridCellEdited(row, col); });
    });
    connect(m_materialGrid, &CGrid1::CellEdited, this,
            [this](int row, int col) { RunGuarded([&] { OnMaterialGridCellEdited(row, col); }); });
    connect(m_materialGrid, &CGrid1::Click, this, [this] { RunGuarded([&] { OnMaterialGridClick(); }); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { RunGuarded([&] { OnBnClickedOk(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CEditTempItemDlg::SkinControls() {
    // The info button and the name button share the rectangle 32, 56, 173, 33, so each branch
    // shows one and hides the other.
    const bool fromTable = m_editor->FromTable();
    if (fromTable) {
        dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("EditItemRoomDlgNew"), 1);
        dsSkinWindow(m_infoButton, SKIN_KIND_BUTTON, QStringLiteral("BTN_Info_edit"), 0);
        m_infoButton->setGeometry(32, 56, 173, 33);
        m_infoButton->show();
        m_title->hide();
        m_tempNameButton->hide();
    } else {
        dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("EditItemDlg"), 1);
        m_infoButton->hide();
        dsSkinWindow(m_title, SKIN_KIND_STATIC, QStringLiteral("Titlename_EditTemp"), 0);
        m_title->setGeometry(40, 6, 500, 22);
        m_title->setText(QStringLiteral("编辑模板"));
        m_title->show();
        dsSkinWindow(m_tempNameButton, SKIN_KIND_BUTTON, QStringLiteral("EditTemp_TempName"), 1);
        m_tempNameButton->setGeometry(32, 56, 173, 33);
        m_tempNameButton->setText({});
        m_tempNameButton->show();
    }
    setWindowTitle(QStringLiteral("编辑模板"));
    setFixedSize(kWidth, kHeight);
    m_itemTree->setGeometry(32, 89, 172, 350);
    dsSkinWindow(m_itemTree, SKIN_KIND_TREE, QStringLiteral("TreeCtrlTempItem"), 1);
    // The item grid ends where the material grid begins: rows grown by a long description push
    // the material grid down instead of hiding beneath it.
    m_itemGrid->setGeometry(207, kItemGridTop, 562, kItemGridHeight);
    m_materialGrid->setGeometry(207, kItemGridTop + kItemGridHeight, 562,
                                kMaterialGridBottom - kItemGridTop - kItemGridHeight);
    m_okButton->setGeometry(685, 464, 85, 30);
    dsSkinWindow(m_okButton, SKIN_KIND_BUTTON, QStringLiteral("EditItem_Save"), 1);
    m_okButton->show();
    m_cancelButton->setGeometry(565, 464, 85, 30);
    dsSkinWindow(m_cancelButton, SKIN_KIND_BUTTON, QStringLiteral("RoomDefault_Cancel"), 0);
}

void CEditTempItemDlg::OnInitDialog() {
    SkinControls();
    SetUpItemGrid(*m_itemGrid);
    // The main and auxiliary prices follow the selected materials.
    m_itemGrid->Cell(1, 5).SetLocked(true);
    m_itemGrid->Cell(2, 5).SetLocked(true);
    SetUpMaterialGrid(*m_materialGrid);
    // Rows 2 to kMaterialGridLastRow exist after SetUpMaterialGrid; rows added later are locked by
    // AppendRow.
    for (int r = 2; r <= kMaterialGridLastRow; ++r) ViewGrid::LockMaterialRow(*m_materialGrid, r);
    LoadMaterialGridImages(*m_materialGrid, m_data.m_programDir);
    // Open comes after the set-up of both grids, as the editor writes into their cells; the tree
    // is filled from the editor's nodes afterwards.
    m_editor->Open();
    SyncTree();
}

void CEditTempItemDlg::FitItemGrid() {
    // Row heights first, then the stacking, which places the material grid under the item grid as
    // it has grown.
    FitItemGridRows(*m_itemGrid);
    StackItemGrids(*m_itemGrid, *m_materialGrid, kItemGridHeight, 0, kMaterialGridBottom);
}

// Closing the window or pressing Escape rejects a QDialog, so both count as IDCANCEL.
int CEditTempItemDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

QTreeWidgetItem* CEditTempItemDlg::TreeNode(TreeItemHandle id) const {
    // Without this test a handle of 0 would match a node that carries no handle.
    if (id == 0) return nullptr;
    for (QTreeWidgetItemIterator it(m_itemTree); *it; ++it) {
        if (NodeId(*it) == id) return *it;
    }
    return nullptr;
}

// The tree follows the model's node list: rebuilt when the list changed (the categories that
// were open stay open), then the model's selection is shown.
void CEditTempItemDlg::SyncTree() {
    if (m_shownTreeRevision != m_editor->TreeRevision()) {
        m_shownTreeRevision = m_editor->TreeRevision();
        // Handles are kept instead of pointers, because clear() deletes the nodes. Just the top
        // level is asked, as that is where the categories are.
        QSet<TreeItemHandle> open;
        for (int i = 0; i < m_itemTree->topLevelItemCount(); ++i) {
            if (m_itemTree->topLevelItem(i)->isExpanded()) open.insert(NodeId(m_itemTree->topLevelItem(i)));
        }
        m_itemTree->setUpdatesEnabled(false);
        m_itemTree->clear();
        QHash<TreeItemHandle, QTreeWidgetItem*> made;
        QList<QTreeWidgetItem*> nodes;
        QStringList icons;
        for (const EditorTreeNode& n : m_editor->TreeNodes()) {
            auto* node = new QTreeWidgetItem(QStringList{PaddedNodeText({n.kind, n.text, -1, -1})});
            node->setData(0, kNodeIdRole, QVariant::fromValue<qulonglong>(n.id));
            // A parent has to come before its children in the list; a node whose parent is not yet
            // in `made` lands on the top level.
            if (QTreeWidgetItem* parent = made.value(n.parent))
                parent->addChild(node);
            else
                m_itemTree->addTopLevelItem(node);
            made.insert(n.id, node);
            nodes.append(node);
            icons.append(NodeIconValue(n.kind));
        }
        // The two lists run in parallel, one icon for each node, and the nodes are already in the
        // tree at this point.
        SetNodeIcons(m_itemTree, nodes, icons);
        for (const TreeItemHandle id : open) {
            // A category that has gone from the list has no entry in `made` and is skipped.
            if (QTreeWidgetItem* node = made.value(id)) node->setExpanded(true);
        }
        if (QTreeWidgetItem* node = made.value(m_editor->ExpandedNode())) node->setExpanded(true);
        m_itemTree->setUpdatesEnabled(true);
    }
    // Done even without a rebuild, so the highlight follows the editor and not the mouse.
    // setCurrentItem does not raise itemClicked, so this cannot lead back into OnNMClickItemTree.
    if (QTreeWidgetItem* node = TreeNode(m_editor->SelectedNode())) {
        if (node->parent()) node->parent()->setExpanded(true);
        m_itemTree->setCurrentItem(node);
    }
}

void CEditTempItemDlg::OnNMClickItemTree(QTreeWidgetItem* node) {
    // If the editor keeps its old node, SyncTree moves the highlight back to it.
    m_editor->ClickNode(NodeId(node));
    SyncTree();
}

void CEditTempItemDlg::OnNMRClickItemTree(QTreeWidgetItem* node) {
    if (!m_editor->RightClickNode(NodeId(node))) {
        SyncTree();
        return;
    }
    SyncTree();
    if (node && !node->parent() && node->childCount() > 0) node->setExpanded(false);
}

void CEditTempItemDlg::OnItemGridCellEdited(int row, int col) {
    m_editor->OnItemGridCellEdited(row, col);
    SyncTree();
}

void CEditTempItemDlg::OnMaterialGridCellEdited(int row, int col) {
    m_editor->OnMaterialGridCellEdited(row, col);
    SyncTree();
}

void CEditTempItemDlg::OnMaterialGridClick() {
    // The editor decides from the current cell what the click means; what needs a window, the menu
    // or the browser, is done here.
    const MaterialClickResult result =
        m_editor->OnMaterialGridClick(m_materialGrid->CurrentRow(), m_materialGrid->CurrentCol());
    if (result.action == MaterialClickResult::KindMenu) {
        ShowKindMenu(result.checkedCommand);
    } else if (result.action == MaterialClickResult::GoodsPage) {
        const QUrl url(result.url);
        // Plain http alone gets through: https, a file path or an empty address ends the click
        // here. QUrl lower-cases the scheme, so "HTTP" passes too.
        if (url.scheme() != QStringLiteral("http")) return;
        if (m_openUrl)
            m_openUrl(url);
        else
            QDesktopServices::openUrl(url);
    }
    SyncTree();
}

void CEditTempItemDlg::ShowKindMenu(unsigned checkedCommand) {
    QMenu menu;
    for (const auto& [command, text] :
         {std::pair{TemplateItemEditor::kCmdAuxiliaryKind, QStringLiteral("辅材")},
          std::pair{TemplateItemEditor::kCmdMainKind, QStringLiteral("主材")}}) {
        QAction* action = menu.addAction(text);
        action->setData(command);
        action->setCheckable(true);
        // The tick marks the present kind; a command that fits neither entry leaves both unticked.
        action->setChecked(command == checkedCommand);
    }
    // The menu opens at the lower left corner of the kind cell: with the cell's top at 60 and a
    // row height of 25, y is 85 before the mapping to the screen.
    const QRect cell = m_materialGrid->CellRect(m_editor->m_kindMenuRow, 2);
    const QPoint at = m_materialGrid->mapToGlobal(
        QPoint(cell.left(), cell.top() + m_materialGrid->GetRowHeight(m_editor->m_kindMenuRow)));
    dsTrackPopupMenu(&menu, 2, at.x(), at.y(), this);
}

void CEditTempItemDlg::OnBnClickedOk() {
    // A refusal keeps the dialog open, and the tree is synced because the editor may have moved
    // its selection.
    if (!m_editor->Accept()) {
        SyncTree();
        return;
    }
    accept();
}

MsgResult CEditTempItemDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    if (msg == WM_TEMPLATE_EDITOR_REFRESH) {
        m_editor->OnRefresh(int(lParam));
        SyncTree();
    } else if (msg == WM_COMMAND_MSG) {
        m_editor->OnMaterialMenuCommand(unsigned(wParam));
        SyncTree();
    }
    return 0;
}

int CEditTempItemDlg::RunPrompt(int kind, int buttons) {
    // With a runner set no window opens, and its answer is taken as the user's.
    if (m_promptRunner) return m_promptRunner(kind, buttons);
    CTipsDlg tips(kind, buttons, this);
    tips.DoModal();
    return tips.m_result;
}

bool RunTemplateItemEditor(QWidget* parent, CAppData& data, CMessageTarget* tablePage,
                           std::function<void()> refillPane) {
    // The dialog lives on the stack for this one run, so its handlers and the refill callback must
    // not be kept beyond it.
    CEditTempItemDlg dialog(parent, data, tablePage, std::move(refillPane));
    return dialog.DoModal() == IDOK;
}
