#include "dock/bar/DockScrollEdges.h"

#include <algorithm>
#include <cmath>

namespace quayline {

DockScrollMetrics DockScrollMetrics::at(double offset, double viewportExtent, double contentExtent) {
    return {offset, viewportExtent, contentExtent, offset, offset + viewportExtent};
}

bool DockScrollMetrics::isAtLeadingEnd() const {
    return isScrollable() && (offset <= 0 || std::min(maxOffset(), offset) <= 0.5);
}

bool DockScrollMetrics::isAtTrailingEnd() const {
    return isScrollable() && !isAtLeadingEnd() && maxOffset() - std::min(maxOffset(), offset) <= 0.5;
}

double DockScrollMetrics::effectiveOffset() const {
    return isScrollable() && offset > 0 ? std::min(maxOffset(), offset) : 0;
}

double DockScrollEdges::roundedHiddenLength(double length) {
    if (length < 16) return length;
    return std::ceil(length / 32) * 32;
}

DockScrollEdges DockScrollEdges::resolve(const DockScrollMetrics& metrics, const DockScrollEdges& previous) {
    if (!metrics.isScrollable()) return {};
    const double extent = std::max(metrics.contentExtent, 0.0);
    const double hiddenLeading = std::clamp(metrics.visibleLeading, 0.0, extent);
    const double hiddenTrailing = extent - std::clamp(metrics.visibleTrailing, 0.0, extent);
    DockScrollEdges edges;
    edges.canScrollLeading = hiddenLeading > (previous.canScrollLeading ? 0.5 : 2);
    edges.canScrollTrailing = hiddenTrailing > (previous.canScrollTrailing ? 0.5 : 2);
    edges.leadingRemaining = edges.canScrollLeading ? roundedHiddenLength(hiddenLeading) : 0;
    edges.trailingRemaining = edges.canScrollTrailing ? roundedHiddenLength(hiddenTrailing) : 0;
    if (metrics.offset <= -1) edges.leadingOverscroll = std::ceil(-metrics.offset / 4) * 4;
    const double excess = metrics.offset - metrics.maxOffset();
    if (excess >= 1) edges.trailingOverscroll = std::ceil(excess / 4) * 4;
    return edges;
}

} // namespace quayline
