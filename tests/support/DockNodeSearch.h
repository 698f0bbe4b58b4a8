#pragma once

#include "dock/bar/DockNode.h"

namespace quayline::test {

// The first node of type T in the subtree, depth first; none without one.
template <class T> T* findNode(const DockNode& node) {
    if (auto* found = dynamic_cast<const T*>(&node)) return const_cast<T*>(found);
    for (const auto& child : node.children())
        if (T* found = findNode<T>(*child)) return found;
    return nullptr;
}

} // namespace quayline::test
