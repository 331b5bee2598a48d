/*
 * Turns a flat item list into a tree in two stages: first a layout of plain nodes that point to
 * their parents by index, then widget rows made from that layout. Trades are found by comparing
 * neighbouring items, so the order of the list decides which roots appear. Rows and icon values
 * are collected in layout order, which lets one index serve the layout, the rows and the icons
 * alike.
 */
#include "library/LibraryTreeNodes.h"

#include <QHash>
#include <QTreeWidget>

#include "skin/Skin.h"

LibraryTreeLayout BuildLibraryTree(const QList<LibraryItem>& items, LibraryTreeVariant variant) {
    LibraryTreeLayout layout;
    layout.nodes.reserve(items.size() + 64);
    layout.itemNode.resize(items.size(), -1);
    layout.hitNode.resize(items.size(), -1);
    const QString placeholderText =
        variant == LibraryTreeVariant::Pane ? QStringLiteral("添加定额") : QStringLiteral("补充新工艺");

    int trade = -1;
    int placeholderNode = -1;  // the run's placeholder node, once inserted
    int lastInserted = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LibraryItem& item = items[i];
        if (i == 0 || item.projectName != items[i - 1].projectName) {
            layout.nodes.append({LibraryNodeKind::Trade, item.projectName, -1, int(i)});
            layout.tradeNames.append(item.projectName);
            trade = lastInserted = int(layout.nodes.size() - 1);
            // A new run must forget the previous placeholder node, or its own placeholders would
            // be mapped into another trade.
            placeholderNode = -1;
        }
        if (!IsPlaceholderItem(item.name)) {
            layout.nodes.append({LibraryNodeKind::Item, item.name, trade, int(i)});
            lastInserted = int(layout.nodes.size() - 1);
            layout.itemNode[i] = layout.hitNode[i] = lastInserted;
        } else if (placeholderNode < 0) {
            layout.nodes.append({LibraryNodeKind::Placeholder, placeholderText, trade, int(i)});
            placeholderNode = lastInserted = int(layout.nodes.size() - 1);
            layout.itemNode[i] = layout.hitNode[i] = placeholderNode;
        } else {
            // For a run of A, placeholder, B, placeholder the nodes are 0 trade, 1 A, 2
            // placeholder, 3 B. The last item adds no node: its itemNode is 3 and its hitNode is
            // 2.
            layout.itemNode[i] = lastInserted;
            layout.hitNode[i] = placeholderNode;
        }
    }
    // Added after the loop, this root is the last node, and an empty library still gives it. It
    // has no entry in tradeNames.
    if (variant == LibraryTreeVariant::Pane)
        layout.nodes.append({LibraryNodeKind::AddTrade, QStringLiteral("添加工程类"), -1, -1});
    return layout;
}

QString PaddedNodeText(const LibraryTreeNode& node) {
    // The add-trade node has no parent either, so it gets the wider trade padding.
    const bool root = node.parent < 0;
    return node.text + QString(root ? kTradeNodePadding : kItemNodePadding, u' ');
}

QString NodeIconValue(LibraryNodeKind kind) {
    switch (kind) {
    case LibraryNodeKind::Trade: return QStringLiteral("tree2.alltask");
    case LibraryNodeKind::Item: return QStringLiteral("tree2.downloaded");
    case LibraryNodeKind::Placeholder:
    case LibraryNodeKind::AddTrade: return QStringLiteral("tree2.additem");
    }
    return {};
}

void SetNodeIcons(QTreeWidget* tree, const QList<QTreeWidgetItem*>& nodes, const QStringList& values) {
    QHash<QString, QTreeWidgetItem*> drawn;
    for (qsizetype i = 0; i < nodes.size() && i < values.size(); ++i) {
        QTreeWidgetItem* node = nodes[i];
        // A value not yet in the hash gives a null pointer, so the first node with that value is
        // drawn and the later ones copy its role data and icon.
        if (QTreeWidgetItem* model = drawn.value(values[i])) {
            node->setData(0, SkinDrawItemRole, model->data(0, SkinDrawItemRole));
            node->setIcon(0, model->icon(0));
            continue;
        }
        dsSetDrawItemValueEx(tree, node, 0, QStringLiteral("treeitemicon"), values[i], 0);
        drawn.insert(values[i], node);
    }
    if (tree) tree->viewport()->update();
}

QList<QTreeWidgetItem*> AddLayoutNodes(QTreeWidget* tree, const LibraryTreeLayout& layout,
                                       const std::function<QTreeWidgetItem*(const LibraryTreeNode&)>& make) {
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(layout.nodes.size());
    QList<QTreeWidgetItem*> roots;
    QStringList icons;
    icons.reserve(layout.nodes.size());
    // The lookup of nodes[n.parent] relies on each parent standing before its children in the
    // layout.
    for (const LibraryTreeNode& n : layout.nodes) {
        QTreeWidgetItem* node = make(n);
        nodes.append(node);
        if (n.parent < 0)
            roots.append(node);
        else
            nodes[n.parent]->addChild(node);
        icons.append(NodeIconValue(n.kind));
    }
    // The roots go in together with their children already attached. From here the tree owns the
    // rows, so the returned pointers last only as long as its items do.
    tree->addTopLevelItems(roots);
    SetNodeIcons(tree, nodes, icons);
    return nodes;
}
