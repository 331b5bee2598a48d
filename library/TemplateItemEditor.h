#pragma once

// What the template item editor does, without a window. It edits a working copy of the library
// (CAppData::m_editLibraryItems): one item at a time is shown in the item grid and the material
// grid, read back from their cells when it is stored, and the copy replaces the library only when
// the user confirms. The dialog turns clicks, cell edits and menu commands into the calls below
// and mirrors the node list into its tree; tests drive the same calls over two GridModels.
//
// What a reader may rely on:
// - Nothing changes by being shown: a number cell whose text still reads as it was written keeps
//   the exact value behind it, so visiting and storing an item leaves it as it was.
// - Entry k of m_shownMaterials belongs to material row k + 2, and every row after the entries
//   has an empty name; the material grid has at least 31 rows and as many as the item needs.
// - The price cells show the prices with their profit: the budget's project-wide rate when one
//   is set (the rate the rows made from the item carry), else the item's own. A typed labour
//   price V stores V / (1 + that rate), so that the rows show V. Main and auxiliary prices are
//   the sums of the selected materials.
// - m_editIndex is either a valid index of the working list or its size (nothing shown).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/CAppData.h"
#include "core/Records.h"
#include "library/LibraryTreeNodes.h"

class TemplateEditorGrid;

// One node of the editor's tree, in insertion order (a parent before its children).
struct EditorTreeNode {
    TreeItemHandle id = 0;
    TreeItemHandle parent = 0;  // 0 for a root
    LibraryNodeKind kind = LibraryNodeKind::Item;
    QString text;  // without the padding blanks
};

// What a click on the material grid asks of the window.
struct MaterialClickResult {
    enum Action { None, KindMenu, GoodsPage, NoNetwork } action = None;
    unsigned checkedCommand = 0;  // KindMenu: 1912, 1917 or 0 for none
    QString url;                  // GoodsPage
};

class TemplateItemEditor {
public:
    static constexpr unsigned kCmdAuxiliaryKind = 1912;
    static constexpr unsigned kCmdMainKind = 1917;
    static constexpr double kCustomItemQuantity = 28;

    TemplateItemEditor(CAppData& data, TemplateEditorGrid& itemGrid, TemplateEditorGrid& materialGrid);

    // ---- connections; unset hooks do nothing (a prompt answers Cancel) ----
    std::function<void(int lParam)> m_post;              // posts WM_TEMPLATE_EDITOR_REFRESH to the dialog
    std::function<int(int kind, int buttons)> m_prompt;  // CTipsDlg; returns IDOK, IDNO or IDCANCEL
    std::function<void()> m_syncTable;                   // sends WM_TABLE_SYNC_LIBRARY 1 and waits
    std::function<void()> m_refillPane;                  // CItemDlg::FillCategoryTree
    std::function<QString()> m_dataHost;                 // the DataHost setting; unset: ServiceHost

    // ---- numbers ----
    // "种类N" for a new category over these names.
    static int CategoryNumber(const QStringList& names);
    // "自定义N" for the placeholder at `index` (sets CAppData::m_nextCustomItemNumber).
    int CustomItemNumber(int index);

    // ---- opening, tree ----
    void Open();
    // Rebuilds the node list; `opening` honours CAppData::m_reselectItemName.
    void FillTree(bool opening = false);
    void ClickNode(TreeItemHandle node);
    // Returns false when nothing was selected (no such node).
    bool RightClickNode(TreeItemHandle node);
    // A new "自定义N" item at `placeholderIndex` + 1, with its node after the placeholder's.
    void AddCustomItem(int placeholderIndex);
    void AddCategory();
    // WM_TEMPLATE_EDITOR_REFRESH: 0 refills the material grid, 1 adds a category.
    void OnRefresh(int lParam);

    // ---- grids ----
    void FillItemGrid();
    void RefreshMaterials();
    void OnItemGridCellEdited(int row, int col);
    bool ValidateItemCell(int row);
    void OnMaterialGridCellEdited(int row, int col);
    MaterialClickResult OnMaterialGridClick(int row, int col);
    void OnMaterialMenuCommand(unsigned command);
    bool StoreEditedItem();
    // OK: store, sync the table, write the list back. False when a name is refused (stay open).
    bool Accept();

    // ---- state ----
    bool FromTable() const { return m_data.m_editorFromTable != 0; }
    bool HasEditedItem() const { return m_editIndex >= 0 && m_editIndex < m_data.m_editLibraryItems.size(); }
    const QList<EditorTreeNode>& TreeNodes() const { return m_treeNodes; }
    const EditorTreeNode* FindNode(TreeItemHandle id) const;
    int TreeRevision() const { return m_treeRevision; }  // changes whenever the node list does
    TreeItemHandle SelectedNode() const { return m_selectedNode; }
    TreeItemHandle ExpandedNode() const { return m_expandedNode; }  // the category to open
    bool MaterialsStale() const { return m_materialsStale; }

    int m_editIndex = 0;
    QList<MaterialLine> m_shownMaterials;
    QStringList m_categoryNames;
    int m_kindMenuRow = -1;
    bool m_materialEditsArmed = false;

private:
    QList<LibraryItem>& Items() { return m_data.m_editLibraryItems; }
    LibraryItem& Edited() { return m_data.m_editLibraryItems[m_editIndex]; }
    // The custom item a placeholder makes, whichever way it was chosen (not yet in the list).
    LibraryItem NewCustomItem(int placeholderIndex);
    void ShowEditedItem();
    void EnsureMaterialsShown();
    void Post(int lParam);
    int Prompt(int kind, int buttons);
    LibraryItem NewCategoryItem(const LibraryItem* source, const QString& category,
                                const QString& name) const;
    void WriteMaterialRow(int row, const MaterialLine& line);
    void ClearMaterialRow(int row);
    void SetMaterialRowCount(int rows);
    void WritePriceCells();
    double ShownRate(double itemRate) const;
    bool RefuseName(int row, const QString& oldText);
    bool ValidateCategory(const QString& name);
    bool ValidateItemName(const QString& name);
    void RenameNode(TreeItemHandle id, const QString& text);
    void RemoveNode(TreeItemHandle id);
    int NodePosition(TreeItemHandle id) const;
    void CarryPrice(const MaterialLine& line, bool main);

    CAppData& m_data;
    TemplateEditorGrid& m_itemGrid;
    TemplateEditorGrid& m_materialGrid;
    QList<EditorTreeNode> m_treeNodes;
    TreeItemHandle m_selectedNode = 0;
    TreeItemHandle m_expandedNode = 0;
    int m_treeRevision = 0;
    bool m_materialsStale = false;
};
