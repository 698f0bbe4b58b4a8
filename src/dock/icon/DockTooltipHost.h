#pragma once

#include "dock/icon/TooltipGate.h"
#include "kit/TooltipData.h"

#include <optional>

namespace quayline {

class DockNode;
class TooltipOverlay;

// The dock window's tooltip host: picks the request of the hovered or focused icon or control of a bar (the first
// of the tree that publishes one) and hands it, through the gate, to the bar's name pill overlay. The overlay must
// share the root's coordinates (placed at the root's origin), since icons publish their anchors there.
class DockTooltipHost {
public:
    explicit DockTooltipHost(TooltipOverlay& overlay)
        : m_overlay(overlay) {}

    void setGate(TooltipGate gate) { m_gate = std::move(gate); }
    const TooltipGate& gate() const { return m_gate; }

    // Call when an icon's request changed (DockIcon::setOnTooltipRequestChanged), after a layout, and when a
    // condition of the gate changed.
    void refresh(DockNode& root);
    static std::optional<TooltipData> collect(DockNode& root);

private:
    TooltipOverlay& m_overlay;
    TooltipGate m_gate;
};

} // namespace quayline
