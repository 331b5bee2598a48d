/*
 * Edits library items through a category tree, an item grid and a material grid, on a working list
 * that Open fills from the library and Accept writes back. Selecting a node first stores the item
 * held in the grids, then moves m_editIndex and fills the item grid; the material rows follow
 * through a posted refill. Until that refill has run, m_materialsStale marks the rows as belonging
 * to the former item, so code that reads them forces the refill first. m_shownMaterials runs
 * parallel to the material rows and keeps the exact values behind the rounded cells. Open must
 * come before the other calls.
 */
#include "library/TemplateItemEditor.h"

#include <algorithm>

#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "library/TemplateEditorGrid.h"
#include "library/TemplateItemGrids.h"
#include "library/TreeNodeIds.h"
#include "platform/Notice.h"
#include "platform/Numbers.h"
#include "prompts/CTipsDlg.h"

namespace {

const QString kAddTradeText = QStringLiteral("添加工程类");
const QString kPlaceholderText = QStringLiteral("添加定额");
// CustomItemNumber reads the digits that follow this prefix, so generated names must put their
// number directly behind it.
const QString kCustomPrefix = QStringLiteral("自定义");
const QString kMainClass = QStringLiteral("主材");
const QString kAuxClass = QStringLiteral("辅材");
const QString kNoClass = QStringLiteral("请选择");
const QString kNameRefused = QStringLiteral("该名称不可用，请重新命名。");
const QString kNoNetwork = QStringLiteral("网络异常，请检查网络");
const QString kGoodsPath =
    QStringLiteral("/ecshop2/Payadmin/index.php?g=api&m=Budget&a=change&goods_id=%1&goods_id_type=%2");

// Entry k of m_shownMaterials sits in row k + 2; rows above this one are not treated as materials.
constexpr int kFirstMaterialRow = 2;
constexpr int kMaterialMinRows = kMaterialGridLastRow + 1;

// Besides filling cells, this text is compared with a cell on storing to tell whether the user
// changed it, so both sides must use the same format.
QString Money(double value) { return FormatShown(value, 2); }
// A loss is stored as a fraction and shown as a percentage: 0.05 reads as 5 percent.
QString LossText(double loss) { return FormatShown(loss * 100, 2, {}, u"%"); }
// The rate is a fraction, so a price of 100 at 0.2 gives 120.
double WithProfit(double price, double rate) { return (1 + rate) * price; }

// The leading digits of a text as a number; 0 when it starts with none.
int LeadingDigits(QStringView text) {
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') break;
        // The cap after each digit keeps the next multiplication inside long long and the result
        // inside int, however many digits the text has.
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), 1'000'000'000);
    }
    return int(value);
}

// The exact value behind a cell when its text still reads as written from it.
double Kept(const QString& text, double exact, const QString& shown) {
    // Cells show two decimals, so parsing an untouched one would lose precision. A price of
    // 12.3456 keeps that value while its cell still holds the text made from it.
    return text == shown ? exact : ParseMoney(text);
}

// Any class other than empty and main reads as auxiliary, so more specific kinds in the data also
// appear as 辅材.
QString KindText(const QString& classify) {
    if (classify.isEmpty()) return kNoClass;
    return classify == kMainClass ? kMainClass : kAuxClass;
}

// Price and quantity are left out on purpose of the comparison: CarryPrice looks for the same
// material at a different price.
bool SameMaterial(const MaterialLine& a, const MaterialLine& b) {
    return a.name == b.name && a.classify == b.classify && a.model == b.model && a.brand == b.brand &&
           a.unit == b.unit;
}

// The bare prefix is refused, but a numbered name such as 自定义3 passes. The placeholder and
// add-category texts are refused because the tree uses them for its own nodes.
bool ReservedItemName(const QString& name) {
    return name.isEmpty() || name == kCustomPrefix || name == QStringLiteral("自定义项目") ||
           name == kPlaceholderText || name == kAddTradeText;
}

}  // namespace

TemplateItemEditor::TemplateItemEditor(CAppData& data, TemplateEditorGrid& itemGrid,
                                       TemplateEditorGrid& materialGrid)
    : m_data(data), m_itemGrid(itemGrid), m_materialGrid(materialGrid) {}

// ---- numbers ----

int TemplateItemEditor::CategoryNumber(const QStringList& names) {
    // The digits are read from the third character on, behind the two-character word: 种类2 and 种类5
    // lead to 6.
    int largest = 0;
    for (const QString& name : names) {
        if (name.contains(QStringLiteral("种类")))
            largest = std::max(largest, LeadingDigits(QStringView(name).mid(2)));
    }
    // When no number was found the count decides, so three plain names give 4.
    return largest > 0 ? largest + 1 : int(names.size()) + 1;
}

// Returns one more than the largest custom number in the category, without filling gaps: 自定义1 and
// 自定义4 give 5. An index outside the list gives 1. The result is also left in
// m_nextCustomItemNumber.
int TemplateItemEditor::CustomItemNumber(int index) {
    const QList<LibraryItem>& items = Items();
    int largest = 0;
    if (index >= 0 && index < items.size()) {
        // The whole run of the placeholder's category, before and after it.
        const QString& category = items[index].projectName;
        // The index may lie in the middle of the category, so the scan first walks back to its
        // start. Only the adjoining run counts, which relies on the items of a category standing
        // together.
        int first = index;
        while (first > 0 && items[first - 1].projectName == category) --first;
        for (int i = first; i < items.size() && items[i].projectName == category; ++i) {
            if (items[i].name.startsWith(kCustomPrefix))
                largest =
                    std::max(largest, LeadingDigits(QStringView(items[i].name).mid(kCustomPrefix.size())));
        }
    }
    m_data.m_nextCustomItemNumber = largest + 1;
    return largest + 1;
}

// ---- opening and the tree ----

LibraryItem TemplateItemEditor::NewCategoryItem(const LibraryItem* source, const QString& category,
                                                const QString& name) const {
    // A copy brings along the source's materials, prices and rates; only the category, and the
    // name when one is given, are replaced.
    LibraryItem item = source ? *source : LibraryItem();
    item.projectName = category;
    item.kind = category;
    if (!name.isEmpty()) item.name = name;
    // Only an item made from nothing gets the default quantity here; a copy keeps its source's,
    // and AddCategory sets the custom one itself.
    if (!source) item.num = kCustomItemQuantity;
    // A copy is a new item for the library sync, and its node is made by the next tree fill.
    item.syncName.clear();
    item.treeItem = 0;
    return item;
}

// The result still carries the placeholder's treeItem. The caller must replace it, as
// AddCustomItem does with a new id and FillTree does for the whole list.
LibraryItem TemplateItemEditor::NewCustomItem(int placeholderIndex) {
    LibraryItem custom = Items()[placeholderIndex];
    custom.name = kCustomPrefix + QString::number(CustomItemNumber(placeholderIndex));
    custom.num = kCustomItemQuantity;
    custom.syncName.clear();  // made from no table row
    return custom;
}

void TemplateItemEditor::Open() {
    // Edits reported by the material grid are ignored until the first refill has matched rows and
    // entries.
    m_materialEditsArmed = false;
    m_data.m_reselectPending = true;
    m_data.m_reselectItemIndex = m_data.m_selectedLibraryItem;
    Items() = m_data.m_libraryItems;
    // The table rows of an item carry the name it had when they were made; the link must be
    // taken before a rename, or the renamed item no longer finds its rows.
    for (LibraryItem& item : Items()) {
        if (item.syncName.isEmpty()) item.syncName = item.name;
    }
    m_editIndex = m_data.m_selectedLibraryItem;
    // A selection outside the list becomes the index one past its end, which the next step takes
    // as a request for a new category.
    if (m_editIndex < 0 || m_editIndex > Items().size()) m_editIndex = int(Items().size());

    // The new item is appended at exactly m_editIndex, so the index is valid afterwards without
    // being changed.
    if (m_editIndex == Items().size()) {
        m_categoryNames = m_data.m_treeProjectNames;
        const QString category = QStringLiteral("种类%1").arg(CategoryNumber(m_categoryNames));
        if (Items().isEmpty())
            Items().append(NewCategoryItem(nullptr, category, kCustomPrefix + u'1'));
        else
            Items().append(NewCategoryItem(&Items().front(), category, {}));
    }
    // Passing true lets this fill follow the remembered item name; later fills keep the current
    // m_editIndex.
    if (!FromTable()) FillTree(true);
    if (HasEditedItem()) ShowEditedItem();
}

// Rebuilds the tree from the working list and gives every node a new id, so ids and node pointers
// taken before a fill must not be used after it.
void TemplateItemEditor::FillTree(bool opening) {
    m_treeNodes.clear();
    m_categoryNames.clear();
    m_selectedNode = 0;
    m_expandedNode = 0;
    ++m_treeRevision;
    QList<LibraryItem>& items = Items();
    // Without an edited item the tree consists of the add-category node alone, and Edited() must
    // not be called.
    if (!HasEditedItem()) {
        m_treeNodes.append({NewTreeNodeId(), 0, LibraryNodeKind::AddTrade, kAddTradeText});
        return;
    }
    m_data.m_selectedProjectName = Edited().projectName;
    // A placeholder is not edited itself: a custom item goes in behind it and becomes the edited
    // one. This has to happen before the layout is built, because itemNode is indexed by position
    // in the list.
    if (IsPlaceholderItem(Edited().name)) {
        items.insert(m_editIndex + 1, NewCustomItem(m_editIndex));
        ++m_editIndex;
    }

    const LibraryTreeLayout layout = BuildLibraryTree(items, LibraryTreeVariant::Pane);
    QList<TreeItemHandle> ids;
    ids.reserve(layout.nodes.size());
    m_treeNodes.reserve(layout.nodes.size());
    // A parent is given as a position in the layout. It has to come before its children, since ids
    // is read while it is still growing.
    for (const LibraryTreeNode& n : layout.nodes) {
        ids.append(NewTreeNodeId());
        m_treeNodes.append({ids.back(), n.parent >= 0 ? ids[n.parent] : 0, n.kind, n.text});
    }
    m_categoryNames = layout.tradeNames;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An item without a node gets 0, which NodePosition treats as no node.
        const int node = layout.itemNode[i];
        items[i].treeItem = node >= 0 ? ids[node] : 0;
    }

    // Among several items with the remembered name the last one wins.
    const QString& reselect = m_data.m_reselectItemName;
    if (opening && !reselect.isEmpty() && reselect != kPlaceholderText) {
        int last = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].name == reselect) last = int(i);
        }
        if (last > 0) {
            m_editIndex = last;
            m_data.m_reselectItemIndex = last;
        }
    }
    m_selectedNode = Edited().treeItem;
    if (const EditorTreeNode* node = FindNode(m_selectedNode)) m_expandedNode = node->parent;
}

// The pointer leads into m_treeNodes and is good only until a node is inserted or removed or the
// tree is refilled.
const EditorTreeNode* TemplateItemEditor::FindNode(TreeItemHandle id) const {
    const int at = NodePosition(id);
    return at >= 0 ? &m_treeNodes[at] : nullptr;
}

int TemplateItemEditor::NodePosition(TreeItemHandle id) const {
    if (id == 0) return -1;
    for (qsizetype i = 0; i < m_treeNodes.size(); ++i) {
        if (m_treeNodes[i].id == id) return int(i);
    }
    return -1;
}

// An unchanged text leaves m_treeRevision alone, so the revision moves only when the tree really
// differs.
void TemplateItemEditor::RenameNode(TreeItemHandle id, const QString& text) {
    const int at = NodePosition(id);
    if (at < 0 || m_treeNodes[at].text == text) return;
    m_treeNodes[at].text = text;
    ++m_treeRevision;
}

// Takes the node's direct children along, and clears the selection only when the node itself was
// selected.
void TemplateItemEditor::RemoveNode(TreeItemHandle id) {
    const int at = NodePosition(id);
    if (at < 0) return;
    m_treeNodes.removeAt(at);
    m_treeNodes.removeIf([id](const EditorTreeNode& n) { return n.parent == id; });
    if (m_selectedNode == id) m_selectedNode = 0;
    ++m_treeRevision;
}

void TemplateItemEditor::ClickNode(TreeItemHandle id) {
    // The item in the grids is stored before the selection moves. If a name is refused the click
    // is dropped, and the refill selects the item still being edited.
    if (HasEditedItem() && !StoreEditedItem()) {
        FillTree();
        return;
    }
    // Looked up only after the store, which may have removed this very node when the user
    // confirmed replacing a duplicate.
    const EditorTreeNode* node = FindNode(id);
    if (!node) return;
    if (node->kind == LibraryNodeKind::AddTrade) {
        // Adding a category rebuilds the whole tree, so it is posted instead of being done inside
        // the click when there is a window to post to.
        Post(1);
        return;
    }
    // Read before AddCustomItem inserts into m_treeNodes, after which the node pointer is no
    // longer valid.
    const bool placeholder = node->kind == LibraryNodeKind::Placeholder;
    QList<LibraryItem>& items = Items();
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const LibraryItem& i) { return i.treeItem == id; });
    if (found == items.end()) return;  // a category node
    const int index = int(found - items.begin());
    m_data.m_selectedProjectName = found->projectName;
    m_editIndex = index;
    if (placeholder) AddCustomItem(index);
    // For a placeholder, m_editIndex now points at the custom item just added, so that item's node
    // is selected and not the clicked one.
    m_selectedNode = Edited().treeItem;
    ShowEditedItem();
}

// Returns true when the node exists and is now selected, false when the store was refused or the
// node is gone. Nodes that are not items leave the edited item as it was.
bool TemplateItemEditor::RightClickNode(TreeItemHandle id) {
    if (HasEditedItem() && !StoreEditedItem()) {
        FillTree();
        return false;
    }
    const EditorTreeNode* node = FindNode(id);
    if (!node) return false;
    m_selectedNode = id;
    if (node->kind != LibraryNodeKind::Item)
        return true;  // categories, placeholders, add-trade: selected only
    QList<LibraryItem>& items = Items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].treeItem != id) continue;
        m_editIndex = int(i);
        ShowEditedItem();
        break;
    }
    return true;
}

void TemplateItemEditor::AddCustomItem(int index) {
    QList<LibraryItem>& items = Items();
    if (index < 0 || index >= items.size()) return;
    // The copy is complete before the list is changed, since inserting may move the placeholder it
    // is made from.
    LibraryItem custom = NewCustomItem(index);
    custom.treeItem = NewTreeNodeId();
    const int at = NodePosition(items[index].treeItem);
    // The new node goes directly behind the placeholder under the same parent. Adding one node in
    // place of a refill keeps the other ids valid.
    if (at >= 0) {
        m_treeNodes.insert(at + 1,
                           {custom.treeItem, m_treeNodes[at].parent, LibraryNodeKind::Item, custom.name});
        ++m_treeRevision;
    }
    items.insert(index + 1, custom);
    m_data.m_libraryChanged = 1;
    m_editIndex = index + 1;
}

void TemplateItemEditor::AddCategory() {
    QList<LibraryItem>& items = Items();
    // With an empty working list, the first item of the stored library serves as the pattern.
    const LibraryItem* source = !items.isEmpty()                   ? &items.front()
                                : !m_data.m_libraryItems.isEmpty() ? &m_data.m_libraryItems.front()
                                                                   : nullptr;
    const QString category = QStringLiteral("种类%1").arg(CategoryNumber(m_categoryNames));
    const QString customName = kCustomPrefix + u'1';
    // With a pattern the category gets two items, the copy under its old name and 自定义1; without
    // one it gets only the custom item. In both cases the last item is the custom one, which is
    // then edited.
    if (source) {
        const LibraryItem copy = NewCategoryItem(source, category, {});  // before the list may move
        LibraryItem custom = copy;
        custom.name = customName;
        custom.num = kCustomItemQuantity;
        items.append(copy);
        items.append(custom);
    } else {
        items.append(NewCategoryItem(nullptr, category, customName));
    }
    m_editIndex = int(items.size()) - 1;
    FillTree();
    ShowEditedItem();
}

// ShowEditedItem posts 0 and a click on the add-category node posts 1; other values do nothing.
void TemplateItemEditor::OnRefresh(int lParam) {
    if (lParam == 0)
        RefreshMaterials();
    else if (lParam == 1)
        AddCategory();
}

void TemplateItemEditor::Post(int lParam) {
    // Without a window to post to, the refresh runs at once.
    if (m_post)
        m_post(lParam);
    else
        OnRefresh(lParam);
}

// Without a prompt handler the answer is cancel, so a duplicate is not replaced unasked.
int TemplateItemEditor::Prompt(int kind, int buttons) {
    return m_prompt ? m_prompt(kind, buttons) : IDCANCEL;
}

// ---- the item grid ----

void TemplateItemEditor::ShowEditedItem() {
    // The fill must come first: it marks the material rows stale, and without a window Post
    // refills them at once and clears that mark.
    FillItemGrid();
    Post(0);
}

void TemplateItemEditor::FillItemGrid() {
    if (!HasEditedItem()) return;
    const LibraryItem& item = Edited();
    m_itemGrid.SetRedraw(false);
    m_itemGrid.SetText(1, 2, item.projectName);
    m_itemGrid.SetText(2, 2, item.name);
    m_itemGrid.SetText(3, 2, item.unit);
    m_itemGrid.SetText(4, 2, LossText(item.loss));
    m_itemGrid.SetText(5, 2, item.desc);
    WritePriceCells();
    m_itemGrid.SetRedraw(true);
    // The material rows belong to the item shown before until the posted refill has run.
    m_shownMaterials.clear();
    m_materialsStale = true;
}

// The budget's rate is a text in percent: 20 gives 0.2, so labour of 100 shows as 120 whatever the
// item's own rate is.
double TemplateItemEditor::ShownRate(double itemRate) const {
    // The budget prices every row with its own rate when one is set: the item's prices are shown,
    // and a typed price is taken, as the rows made from it show them.
    return m_data.m_profitRateSet ? ParseNumber(m_data.m_profitRate) / 100 : itemRate;
}

// Of these three prices only labour is read back on storing. The other two are sums that
// StoreEditedItem recomputes from the material rows.
void TemplateItemEditor::WritePriceCells() {
    const LibraryItem& item = Edited();
    m_itemGrid.SetText(1, 5, Money(WithProfit(item.main, ShownRate(item.profit))));
    m_itemGrid.SetText(2, 5, Money(WithProfit(item.auxiliary, ShownRate(item.auxprofit))));
    m_itemGrid.SetText(4, 5, Money(WithProfit(item.laborcost, ShownRate(item.laborprofit))));
}

void TemplateItemEditor::OnItemGridCellEdited(int row, int col) {
    if (col != 2 || !HasEditedItem()) return;
    if (row == 4) {
        // Only the cell is tidied here, so typing 250 shows 100 percent. The item's loss changes
        // when StoreEditedItem divides the shown figure by 100.
        const double loss = std::min(ParseMoney(m_itemGrid.Text(4, 2)), 100.0);
        m_itemGrid.SetText(4, 2, FormatShown(loss, 2, {}, u"%"));
    } else if (row == 1 || row == 2) {
        ValidateItemCell(row);
    }
}

// Returns false in every case so that a check can restore the cell and report the refusal in one
// statement.
bool TemplateItemEditor::RefuseName(int row, const QString& oldText) {
    m_itemGrid.SetText(row, 2, oldText);
    return false;
}

// True means the cell may be stored. An accepted name has by then already been carried into the
// tree, and a category also into its items.
bool TemplateItemEditor::ValidateItemCell(int row) {
    if ((row != 1 && row != 2) || !HasEditedItem()) return true;
    const QString typed = m_itemGrid.Text(row, 2).trimmed();
    const QString old = row == 1 ? Edited().projectName : Edited().name;
    // An unchanged name skips the checks, so an item that already bears a reserved name can still
    // be stored.
    if (typed == old) return true;
    const bool reserved = row == 1 ? typed.isEmpty() || typed == kAddTradeText : ReservedItemName(typed);
    if (reserved) {
        ShowNotice(kNameRefused);
        return RefuseName(row, old);
    }
    const bool accepted = row == 1 ? ValidateCategory(typed) : ValidateItemName(typed);
    return accepted || RefuseName(row, row == 1 ? Edited().projectName : Edited().name);
}

bool TemplateItemEditor::ValidateCategory(const QString& name) {
    QList<LibraryItem>& items = Items();
    // A copy is needed: the rename loop below overwrites the very string it compares with, and a
    // reference would end the run too early.
    const QString category = Edited().projectName;
    // The edited item cannot match, because an unchanged name was let through before. A match
    // therefore means another category, and merging two categories is not offered.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].projectName == name) {
            Prompt(TIPS_PROJECT_KIND_EXISTS, TIPS_BUTTONS_OK);
            return false;
        }
    }
    // The run that holds the edited item, and the root that stands for it.
    int first = m_editIndex;
    while (first > 0 && items[first - 1].projectName == category) --first;
    // Counting the category changes up to the run's start gives its place in m_categoryNames. For
    // categories A A B B C with first at 4, the changes at 2 and 4 give 2, the place of C.
    int run = 0;
    for (int i = 1; i <= first; ++i) {
        if (items[i].projectName != items[i - 1].projectName) ++run;
    }
    if (const EditorTreeNode* node = FindNode(Edited().treeItem)) RenameNode(node->parent, name);
    for (int i = first; i < items.size() && items[i].projectName == category; ++i)
        items[i].projectName = name;
    if (run < m_categoryNames.size()) m_categoryNames[run] = name;
    m_data.m_selectedProjectName = name;
    return true;
}

// A name must be unique only within its category. When it is taken, the user may confirm, and the
// other item is then removed in favour of the edited one.
bool TemplateItemEditor::ValidateItemName(const QString& name) {
    QList<LibraryItem>& items = Items();
    const QString category = Edited().projectName;
    for (int i = 0; i < items.size(); ++i) {
        if (i == m_editIndex || items[i].projectName != category || items[i].name != name) continue;
        if (Prompt(TIPS_PROJECT_EXISTS, TIPS_BUTTONS_OK_CANCEL) != IDOK) return false;
        const TreeItemHandle node = items[i].treeItem;
        // Several items can stand behind one node, so the node goes only when no other item points
        // to it.
        const bool shared = std::any_of(items.begin(), items.end(), [&](const LibraryItem& other) {
            return &other != &items[i] && other.treeItem == node;
        });
        if (!shared) RemoveNode(node);
        items.removeAt(i);
        // Removing an earlier item shifts the edited one: with item 5 edited, removing item 2
        // leaves it at 4.
        if (i < m_editIndex) --m_editIndex;
        break;
    }
    RenameNode(Edited().treeItem, name);
    return true;
}

// ---- the material grid ----

void TemplateItemEditor::SetMaterialRowCount(int rows) {
    while (m_materialGrid.Rows() > rows) m_materialGrid.RemoveRow(m_materialGrid.Rows() - 1);
    while (m_materialGrid.Rows() < rows) m_materialGrid.AppendRow();
}

void TemplateItemEditor::WriteMaterialRow(int row, const MaterialLine& line) {
    // While this is off, OnMaterialGridCellEdited returns at once, so these writes cannot be taken
    // for typing or store a half-written row.
    m_materialEditsArmed = false;
    TemplateEditorGrid& g = m_materialGrid;
    g.SetImage(row, 1, line.bSelect != 0 ? QStringLiteral("Choose") : QStringLiteral("Choose_No"));
    g.SetText(row, 2, line.name);
    g.SetText(row, 3, KindText(line.classify));
    g.SetText(row, 4, line.brand);
    g.SetText(row, 5, line.model);
    g.SetText(row, 6, line.unit);
    // Material prices are shown without profit; the rate is applied only to the totals in the item
    // grid.
    g.SetText(row, 7, Money(line.price));
    g.SetText(row, 8, Money(line.num));
    g.SetImage(row, 9, QStringLiteral("car"));
    g.SetText(row, 10, line.desc);
    g.SetImage(row, 11, QStringLiteral("del"));
    g.RowWritten(row);
    m_materialEditsArmed = true;
}

void TemplateItemEditor::ClearMaterialRow(int row) {
    for (int c = 1; c < kMaterialGridColumns; ++c) {
        m_materialGrid.SetText(row, c, {});
        m_materialGrid.SetImage(row, c, {});
    }
    // These are the picture columns, which show the inactive picture in an empty row. Column 0 is
    // left untouched.
    for (const int c : {1, 9, 11}) m_materialGrid.SetImage(row, c, QStringLiteral("carNo"));
}

void TemplateItemEditor::RefreshMaterials() {
    m_shownMaterials.clear();
    m_materialsStale = false;
    if (!HasEditedItem()) return;
    const LibraryItem& item = Edited();
    m_shownMaterials.reserve(item.auxiliaryMaterials.size() + item.mainMaterials.size());
    // Auxiliary lines come first, then main ones. Storing splits them again by classify and not by
    // position, so a line whose kind was changed moves to its group at the next refill.
    m_shownMaterials << item.auxiliaryMaterials << item.mainMaterials;
    m_materialGrid.SetRedraw(false);
    SetMaterialRowCount(std::max<int>(kMaterialMinRows, int(m_shownMaterials.size()) + kFirstMaterialRow));
    for (int k = 0; k < m_shownMaterials.size(); ++k)
        WriteMaterialRow(k + kFirstMaterialRow, m_shownMaterials[k]);
    for (int r = int(m_shownMaterials.size()) + kFirstMaterialRow; r < m_materialGrid.Rows(); ++r)
        ClearMaterialRow(r);
    // Also an item without materials takes new ones.
    m_materialEditsArmed = true;
    m_materialGrid.SetRedraw(true);
}

void TemplateItemEditor::EnsureMaterialsShown() {
    if (m_materialsStale) RefreshMaterials();
}

void TemplateItemEditor::OnMaterialGridCellEdited(int row, int col) {
    if (!m_materialEditsArmed || !HasEditedItem() || row < kFirstMaterialRow || row >= m_materialGrid.Rows())
        return;
    EnsureMaterialsShown();
    const int entries = int(m_shownMaterials.size());
    const int entryRow = row - kFirstMaterialRow;
    if (col == 2) {
        const QString name = m_materialGrid.Text(row, 2);
        if (entryRow < entries) {
            m_materialGrid.SetImage(row, 1,
                                    m_shownMaterials[entryRow].bSelect != 0 ? QStringLiteral("Choose")
                                                                            : QStringLiteral("Choose_No"));
        } else {
            if (name.trimmed().isEmpty()) return;
            // A new material lands in the first row without one, so rows and entries stay in step.
            const int target = entries + kFirstMaterialRow;
            // Three entries fill rows 2 to 4, so a name typed in row 8 moves to row 5, together
            // with the other cells of its row.
            if (target != row) {
                for (int c = 2; c < kMaterialGridColumns; ++c) {
                    m_materialGrid.SetText(target, c, m_materialGrid.Text(row, c));
                    m_materialGrid.SetText(row, c, {});
                }
                ClearMaterialRow(row);
            }
            m_materialGrid.SetImage(target, 1, QStringLiteral("Choose_No"));
            m_materialGrid.SetText(target, 3, kNoClass);
            MaterialLine line;
            line.name = name;
            // A new material starts unticked and therefore counts in no total until it is chosen.
            line.bSelect = 0;
            m_shownMaterials.append(line);
            row = target;
        }
        m_materialGrid.SetImage(row, 9, QStringLiteral("car"));
        m_materialGrid.SetImage(row, 11, QStringLiteral("del"));
    } else if (col == 1 || col == 3 || col == 7 || col == 8) {
        // The kind changes only through its menu: a typed kind shows the entry's again.
        if (col == 3 && entryRow < entries)
            m_materialGrid.SetText(row, 3, KindText(m_shownMaterials[entryRow].classify));
        // Tick, kind, price and quantity bear on the totals, so they are stored at once. Edits in
        // the other columns reach the item with the next store.
        StoreEditedItem();
    }
}

// Ticks and removals are carried out here; for a goods page or a kind menu the result only tells
// the caller what to open.
MaterialClickResult TemplateItemEditor::OnMaterialGridClick(int row, int col) {
    MaterialClickResult result;
    if (!HasEditedItem() || row < kFirstMaterialRow || row >= m_materialGrid.Rows()) return result;
    EnsureMaterialsShown();
    const QString name = m_materialGrid.Text(row, 2);
    const int entryRow = row - kFirstMaterialRow;
    const bool hasEntry = entryRow < m_shownMaterials.size();
    if (col == 9 && !name.isEmpty()) {
        QString goodsId, goodsType;
        for (const MaterialLine& line : std::as_const(m_shownMaterials)) {
            if (line.name != name) continue;
            goodsId = line.goods_id;
            goodsType = line.goods_id_type;
            break;
        }
        const QString host = m_dataHost ? m_dataHost() : ServiceHost(ServiceEndpoint::DataHost);
        if (host.isEmpty()) {
            ShowNotice(kNoNetwork);
            result.action = MaterialClickResult::NoNetwork;
            return result;
        }
        result.action = MaterialClickResult::GoodsPage;
        result.url = QStringLiteral("http://") + host +
                     kGoodsPath.arg(QString::fromLatin1(PercentEncoded(goodsId)),
                                    QString::fromLatin1(PercentEncoded(goodsType)));
    } else if (col == 1 && hasEntry) {
        MaterialLine& line = m_shownMaterials[entryRow];
        line.bSelect = line.bSelect != 0 ? 0 : 1;
        m_materialGrid.SetImage(row, 1,
                                line.bSelect ? QStringLiteral("Choose") : QStringLiteral("Choose_No"));
        StoreEditedItem();
    } else if (col == 3 && !name.isEmpty()) {
        // The menu's answer arrives later through OnMaterialMenuCommand, which knows its row only
        // from this.
        m_kindMenuRow = row;
        const QString kind = m_materialGrid.Text(row, 3);
        static const QStringList auxiliaryKinds = {kAuxClass, QStringLiteral("电工"), QStringLiteral("泥工"),
                                                   QStringLiteral("木工"), QStringLiteral("油工")};
        // The command to check follows from the cell: a kind of auxiliary work checks the
        // auxiliary command, and 请选择 checks neither.
        result.action = MaterialClickResult::KindMenu;
        result.checkedCommand = auxiliaryKinds.contains(kind) ? kCmdAuxiliaryKind
                                : kind == kMainClass          ? kCmdMainKind
                                                              : 0;
    } else if (col == 11 && (!name.isEmpty() || !m_materialGrid.Text(row, 4).isEmpty())) {
        // Row and entry have to go together, or each row below would be stored with its
        // neighbour's entry. The item's own lists and totals follow with the next store.
        m_materialGrid.RemoveRow(row);
        if (hasEntry) m_shownMaterials.removeAt(entryRow);
        // The grid keeps its rows: an empty one takes the place of the removed one at the end.
        m_materialGrid.AppendRow();
        ClearMaterialRow(m_materialGrid.Rows() - 1);
        if (m_kindMenuRow == row) m_kindMenuRow = -1;
    }
    return result;
}

void TemplateItemEditor::OnMaterialMenuCommand(unsigned command) {
    if (command != kCmdAuxiliaryKind && command != kCmdMainKind) return;
    // A value of -1, left when the row was deleted, fails the range check below and the command is
    // ignored.
    const int row = m_kindMenuRow;
    if (!HasEditedItem() || row < kFirstMaterialRow || row >= m_materialGrid.Rows()) return;
    const QString kind = command == kCmdMainKind ? kMainClass : kAuxClass;
    m_materialGrid.SetText(row, 3, kind);
    // StoreEditedItem takes the class from the entry and not from the cell, so changing the cell
    // alone would have no effect.
    if (row - kFirstMaterialRow < m_shownMaterials.size())
        m_shownMaterials[row - kFirstMaterialRow].classify = kind;
    StoreEditedItem();
}

// ---- storing ----

void TemplateItemEditor::CarryPrice(const MaterialLine& line, bool main) {
    // Brings the new price of a chosen material to the other items, in every category, looking
    // only in the list of the same kind.
    QList<LibraryItem>& items = Items();
    for (int i = 0; i < items.size(); ++i) {
        if (i == m_editIndex) continue;  // its sums are recomputed from its rows
        LibraryItem& other = items[i];
        QList<MaterialLine>& lines = main ? other.mainMaterials : other.auxiliaryMaterials;
        double& price = main ? other.main : other.auxiliary;
        for (MaterialLine& m : lines) {
            // Unticked lines are not part of the total, so they keep their price.
            if (m.bSelect == 0 || m.price == line.price || !SameMaterial(m, line)) continue;
            // The total moves by the difference: 4 pieces going from 10 to 12 add 8. This needs
            // the old price, so the line is updated afterwards.
            price = RoundToSixDecimals(price + m.num * (line.price - m.price));
            m.price = line.price;
        }
    }
}

// Reads both grids back into the edited item and recomputes its totals. False means that a name
// was refused; the item's texts, materials and totals are then not read back.
bool TemplateItemEditor::StoreEditedItem() {
    if (!HasEditedItem()) return true;
    EnsureMaterialsShown();
    if (!ValidateItemCell(1) || !ValidateItemCell(2)) return false;
    // Taken only after both name checks, because replacing a duplicate removes an item and shifts
    // m_editIndex.
    LibraryItem& item = Edited();
    const TemplateEditorGrid& g = m_itemGrid;
    item.projectName = g.Text(1, 2).trimmed();
    item.name = g.Text(2, 2).trimmed();
    item.unit = g.Text(3, 2);
    const QString lossText = g.Text(4, 2);
    if (lossText != LossText(item.loss)) item.loss = ParseMoney(lossText) / 100;
    item.desc = g.Text(5, 2);
    const QString laborText = g.Text(4, 5);
    const double laborRate = ShownRate(item.laborprofit);
    if (laborText != Money(WithProfit(item.laborcost, laborRate))) {
        const double typed = ParseMoney(laborText);
        // Undoes the profit in the shown price: 120 typed at a rate of 0.2 is stored as 100. With
        // a rate of -1 or less there is nothing to divide by, and the typed value is kept.
        item.laborcost = 1 + laborRate > 0 ? RoundToSixDecimals(typed / (1 + laborRate)) : typed;
    }

    item.mainMaterials.clear();
    item.auxiliaryMaterials.clear();
    double mainSum = 0;
    double auxSum = 0;
    // Collected here and carried to the other items after the loop; the bool is true for main
    // material and picks the list to search.
    QList<std::pair<MaterialLine, bool>> changedPrices;
    for (int row = kFirstMaterialRow; row < m_materialGrid.Rows(); ++row) {
        const QString name = m_materialGrid.Text(row, 2);
        // A row whose name was blanked drops out of the item, but its entry stays in
        // m_shownMaterials so that the rows below keep theirs.
        if (name.trimmed().isEmpty()) continue;
        const int entryRow = row - kFirstMaterialRow;
        const bool hasEntry = entryRow < m_shownMaterials.size();
        // Starting from the entry keeps what no cell holds exactly, such as the goods ids, the
        // class and the tick.
        MaterialLine line = hasEntry ? m_shownMaterials[entryRow] : MaterialLine();
        if (!hasEntry) line.bSelect = 0;
        const double oldPrice = line.price;
        line.name = name;
        line.brand = m_materialGrid.Text(row, 4);
        line.model = m_materialGrid.Text(row, 5);
        line.unit = m_materialGrid.Text(row, 6);
        line.price = Kept(m_materialGrid.Text(row, 7), line.price, Money(line.price));
        line.num = Kept(m_materialGrid.Text(row, 8), line.num, Money(line.num));
        line.desc = m_materialGrid.Text(row, 10);
        // A material without a class yet is stored among the auxiliary ones.
        const bool main = line.classify == kMainClass;
        line.kind = main ? QStringLiteral("1") : QStringLiteral("0");
        if (line.bSelect != 0) {
            (main ? mainSum : auxSum) += line.num * line.price;
            if (line.price != oldPrice) changedPrices.append({line, main});
        }
        (main ? item.mainMaterials : item.auxiliaryMaterials).append(line);
        // The entry takes the new price as well, so the next store sees no change and does not
        // carry it again.
        if (hasEntry) m_shownMaterials[entryRow] = line;
    }
    item.main = RoundToSixDecimals(mainSum);
    item.auxiliary = RoundToSixDecimals(auxSum);
    for (const auto& [line, main] : std::as_const(changedPrices)) CarryPrice(line, main);

    // Shows the names as stored, without the surrounding blanks that may have been typed.
    m_itemGrid.SetText(1, 2, Edited().projectName);
    m_itemGrid.SetText(2, 2, Edited().name);
    WritePriceCells();
    return true;
}

bool TemplateItemEditor::Accept() {
    if (!StoreEditedItem()) {
        // A refused name keeps the editor's changes out of the library list; the refill brings the
        // tree back in line with the item still being edited.
        if (!FromTable()) FillTree();
        return false;
    }
    if (!FromTable()) m_data.m_treeProjectNames = m_categoryNames;
    // Runs while m_libraryItems still holds the former list and the working items carry their
    // syncName links.
    if (m_syncTable) m_syncTable();
    // An index equal to the former list's size stands for an item that was newly added, so this
    // must be tested before the list is replaced.
    if (m_data.m_reselectItemIndex == m_data.m_libraryItems.size()) m_data.m_reselectPending = false;
    m_data.m_libraryItems = Items();
    // The lower bound of 0 keeps the clamp's limits in order when the list is empty.
    const int last = std::max(0, int(m_data.m_libraryItems.size()) - 1);
    m_data.m_reselectItemIndex = std::clamp(m_data.m_reselectItemIndex, 0, last);
    m_data.m_modified = 1;
    // Comes last so that the pane is refilled from the new list and the corrected index.
    if (m_refillPane) m_refillPane();
    return true;
}
