/*
 * Finds the nearest ScrollableDockIconsRow above a node.
 */
#include "dock/bar/KeyboardNavScrollProxy.h"

#include "dock/bar/ScrollableDockIconsRow.h"

namespace quayline {

DockScrollProxy* keyboardNavScrollProxy(const DockNode& node) {
    // The nearest row decides alone: if it disallows scrolling, no outer row is tried.
    for (const DockNode* ancestor = node.parent(); ancestor; ancestor = ancestor->parent())
        if (const auto* row = dynamic_cast<const ScrollableDockIconsRow*>(ancestor))
            return row->inputs().allowsScroll ? const_cast<ScrollableDockIconsRow*>(row) : nullptr;
    return nullptr;
}

} // namespace quayline
