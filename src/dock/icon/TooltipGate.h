#pragma once

#include <functional>
#include <optional>

namespace quayline {

class TooltipOverlay;
struct TooltipData;

// Whether the name pill of the hovered dock item may show. The conditions are read in order and a later one
// only when the earlier ones hold, so the gate observes no more than it needs.
struct TooltipGate {
    bool enableTooltips = false;
    std::function<bool()> hasOpenPopover;          // a panel of this dock is open or closing
    std::function<bool()> isShelfOpen;             // the shelf is super-expanded
    std::function<bool()> navigationRequestsPanel; // keyboard navigation names an item to preview
    bool shouldSlideOffscreen = false;
    bool isContentFaded = false;

    bool mayShow() const;
    // The overlay drops a pill it may not show at once, without its grace time.
    bool dismissesWithoutGrace() const { return !mayShow(); }

    // What the pill overlay is given: the hovered item's pill when it may show, else none.
    template <class Tooltip> std::optional<Tooltip> gated(const std::optional<Tooltip>& tooltip) const {
        return mayShow() ? tooltip : std::nullopt;
    }

    // Hands the hovered or focused item's request to the overlay: the gated request first, then the flag, so
    // that a pill the dock may no longer show goes without its grace time.
    void feed(TooltipOverlay& overlay, const std::optional<TooltipData>& request) const;
};

} // namespace quayline
