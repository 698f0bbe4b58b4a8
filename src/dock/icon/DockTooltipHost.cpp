/*
 * Searches a bar's node tree for a tooltip request and feeds the result to the overlay through the
 * gate, starting afresh on each refresh.
 */
#include "dock/icon/DockTooltipHost.h"

#include "dock/bar/DockNode.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/TooltipOverlay.h"
#include "kit/TooltipAnchorKey.h"

namespace quayline {

namespace {

// Depth first, a node before its children: once a request is found the rest is skipped, and a
// hidden node hides its whole subtree.
void gather(const DockNode& node, std::optional<TooltipData>& combined) {
    if (combined || node.isHidden()) return;
    if (const auto* source = dynamic_cast<const DockTooltipSource*>(&node))
        TooltipAnchorPref::reduce(combined, source->tooltipRequest());
    for (const std::unique_ptr<DockNode>& child : node.children())
        gather(*child, combined);
}

} // namespace

std::optional<TooltipData> DockTooltipHost::collect(DockNode& root) {
    std::optional<TooltipData> combined = TooltipAnchorPref::defaultValue();
    gather(root, combined);
    return combined;
}

void DockTooltipHost::refresh(DockNode& root) {
    // An empty result is fed as well, so the gate also learns that no node publishes a request any
    // more.
    m_gate.feed(m_overlay, collect(root));
}

} // namespace quayline
