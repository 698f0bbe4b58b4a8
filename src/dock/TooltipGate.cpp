/*
 * Lets a tooltip show only while every blocking condition is clear; an unset callback counts as
 * not blocking.
 */
#include "dock/TooltipGate.h"

namespace quayline {

bool TooltipGate::mayShow() const {
    if (!enableTooltips) return false;
    if (hasOpenPopover && hasOpenPopover()) return false;
    if (isShelfOpen && isShelfOpen()) return false;
    if (navigationRequestsPanel && navigationRequestsPanel()) return false;
    return !shouldSlideOffscreen && !isContentFaded;
}

} // namespace quayline
