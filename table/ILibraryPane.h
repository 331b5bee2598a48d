#pragma once

// What the budget table needs of the item pane's category tree when it saves a row into a library
// category: a node for the new item and the removal of the nodes of the items it replaces. Nodes
// are named by their ids (LibraryItem::treeItem); an id that names no node does nothing.

#include <QString>

#include "core/Records.h"

class ILibraryPane {
public:
    virtual ~ILibraryPane() = default;
    // Inserts an item node after `sibling` under the same category; its id, 0 when none was made.
    virtual TreeItemHandle InsertItemNodeAfter(TreeItemHandle sibling, const QString& itemName) = 0;
    // Removes a node; false when the id names none.
    virtual bool RemoveNode(TreeItemHandle node) = 0;
};
