#pragma once

// Ids of library tree nodes. Every tree that stands for library items (the item pane, the start
// page's preview, the template item editor) takes its node ids from this one counter, so an id
// names at most one node for the whole run and is never reused: a message that carries an id of
// an emptied tree finds no node and no item and does nothing. 0 is never handed out.

#include "core/Records.h"

TreeItemHandle NewTreeNodeId();
