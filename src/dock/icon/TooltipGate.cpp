/*
 * Combines the blocking conditions into one answer and passes it to the overlay as a filtered
 * request and a flag.
 */
#include "dock/icon/TooltipGate.h"

#include "dock/icon/TooltipOverlay.h"

namespace quayline {

bool TooltipGate::mayShow() const {
    if (!enableTooltips) return false;
    // A callback that is not set blocks nothing.
    if (hasOpenPopover && hasOpenPopover()) return false;
    if (isShelfOpen && isShelfOpen()) return false;
    if (navigationRequestsPanel && navigationRequestsPanel()) return false;
    return !shouldSlideOffscreen && !isContentFaded;
}

void TooltipGate::feed(TooltipOverlay& overlay, const std::optional<TooltipData>& request) const {
    // Read once, so the request and the flag agree.
    const bool shows = mayShow();
    overlay.setTooltip(shows ? request : std::nullopt);
    overlay.setDismissesWithoutGrace(!shows);
}

} // namespace quayline
