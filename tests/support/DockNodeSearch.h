#pragma once

#include "dock/bar/DockNode.h"

#include <vector>

namespace quayline::test {

// The first node of type T in the subtree, depth first; none without one.
template <class T> T* findNode(const DockNode& node) {
    if (auto* found = dynamic_cast<const T*>(&node)) return const_cast<T*>(found);
    for (const auto& child : node.children())
        if (T* found = findNode<T>(*child)) return found;
    return nullptr;
}

// Every node of type T in the subtree, depth first.
template <class T> void collectNodes(const DockNode& node, std::vector<T*>& found) {
    if (auto* match = dynamic_cast<const T*>(&node)) found.push_back(const_cast<T*>(match));
    for (const auto& child : node.children())
        collectNodes<T>(*child, found);
}

} // namespace quayline::test
