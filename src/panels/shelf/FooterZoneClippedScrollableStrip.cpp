/*
 * Decides from the item count and the configured sizes alone whether a strip of equal slots has to
 * scroll.
 */
#include "panels/shelf/FooterZoneClippedScrollableStrip.h"

namespace quayline {

FooterZoneClippedScrollableStrip::FooterZoneClippedScrollableStrip(FooterZoneScrollConfiguration configuration,
                                                                   QWidget* parent)
    : FooterZoneScrollableStrip(Clipped{}, configuration, parent) {}

double FooterZoneClippedScrollableStrip::contentLength(const FooterZoneScrollConfiguration& configuration,
                                                       int itemCount) {
    const double padding = 2 * configuration.contentPadding;
    if (itemCount <= 0) return padding;
    // Gaps lie only between slots: three slots of 50 with spacing 4 and padding 2 give 4 + 150 + 8
    // = 162.
    return padding + itemCount * configuration.slotExtent() + (itemCount - 1) * configuration.itemSpacing;
}

bool FooterZoneClippedScrollableStrip::isScrollable() const {
    const std::optional<double> viewport = configuration().viewportLength();
    if (!viewport) return false;
    // The half-unit margin keeps rounding from making a strip that just fits scroll.
    return contentLength(configuration(), itemCount()) - *viewport > 0.5;
}

} // namespace quayline
