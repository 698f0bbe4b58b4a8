/*
 * Works out lengths for a shelf strip from its configuration values alone, keeping no state
 * between calls.
 */
#include "panels/shelf/FooterZoneScrollConfiguration.h"

namespace quayline {

std::optional<double> FooterZoneScrollConfiguration::viewportLength() const {
    if (!visibleSlotCount || *visibleSlotCount <= 0) return std::nullopt;
    const int n = *visibleSlotCount;
    // Spacing counts only between slots: three slots of 48 with spacing 2 and padding 4 give 144 +
    // 4 + 8 = 156.
    return n * slotExtent() + (n - 1) * itemSpacing + 2 * contentPadding;
}

double FooterZoneScrollConfiguration::slackFraction(FooterRunningAppsAlignment alignment) {
    switch (alignment) {
    case FooterRunningAppsAlignment::leading:
        return 0;
    case FooterRunningAppsAlignment::center:
        return 0.5;
    case FooterRunningAppsAlignment::trailing:
        return 1;
    }
    return 0;
}

} // namespace quayline
