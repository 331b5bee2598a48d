#pragma once

// The nodes of a library tree, worked out without a window: one trade node per run of items of
// one trade (two runs of one trade name give two trade nodes), one node per item, and for the
// placeholder items ("自定义", "自定义项目", which stand for a new custom item of their trade) one
// node for the first placeholder of a run only. The item pane ends the list with the add-trade
// root; the start page's preview has none and names its placeholder node differently.
//
// Each item is mapped to the node that stands for it: its own node; for the first placeholder of
// a run the placeholder node; for a later placeholder the node inserted last before it. Search
// hits use their own mapping, in which every placeholder names its run's placeholder node.

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

#include "core/Records.h"

enum class LibraryTreeVariant {
    Pane,     // item pane: "添加定额" placeholder nodes and the "添加工程类" root
    Preview,  // start page: "补充新工艺" placeholder nodes, no add-trade root
};

enum class LibraryNodeKind { Trade, Item, Placeholder, AddTrade };

struct LibraryTreeNode {
    LibraryNodeKind kind = LibraryNodeKind::Item;
    QString text;        // the text without the padding blanks
    int parent = -1;     // index of the trade node; -1 for a root
    int itemIndex = -1;  // the item it was made for; -1 for the add-trade root
};

struct LibraryTreeLayout {
    QList<LibraryTreeNode> nodes;  // in insertion order; a parent comes before its children
    QList<int> itemNode;           // per library item: the node that stands for it (-1: none)
    QList<int> hitNode;            // per library item: the node a search hit of it names
    QStringList tradeNames;        // one per trade node, in order
};

LibraryTreeLayout BuildLibraryTree(const QList<LibraryItem>& items, LibraryTreeVariant variant);

// Blanks appended to a node's text so that the skinned row is drawn wide.
constexpr int kTradeNodePadding = 52;
constexpr int kItemNodePadding = 50;
// Node text as shown: the text and its padding.
QString PaddedNodeText(const LibraryTreeNode& node);
// Icon value of a node for dsSetDrawItemValueEx.
QString NodeIconValue(LibraryNodeKind kind);

class QTreeWidget;
class QTreeWidgetItem;
// Sets the "treeitemicon" drawing item of each node to its value (dsSetDrawItemValueEx), drawing
// each distinct icon once and sharing it among the nodes that show it.
void SetNodeIcons(QTreeWidget* tree, const QList<QTreeWidgetItem*>& nodes, const QStringList& values);
// Fills `tree` with the nodes of `layout`: `make` makes the widget node of each layout node, each
// is hung under its trade node, the roots are added to the tree and the icons set. Returns the
// widget nodes in layout order.
QList<QTreeWidgetItem*> AddLayoutNodes(QTreeWidget* tree, const LibraryTreeLayout& layout,
                                       const std::function<QTreeWidgetItem*(const LibraryTreeNode&)>& make);
