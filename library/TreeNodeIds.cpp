/*
 * Hands out increasing node ids from one process-wide atomic counter.
 */
#include "library/TreeNodeIds.h"

#include <atomic>

TreeItemHandle NewTreeNodeId() {
    static std::atomic<TreeItemHandle> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
