#pragma once

namespace quayline {

// Where the icon row stands in its scroll view, along the dock's main axis (points).
struct DockScrollMetrics {
    // 0 at the leading end, contentExtent - viewportExtent at the trailing end; beyond while pulled past an end.
    double offset = 0;
    double viewportExtent = 0;
    double contentExtent = 0;
    // The visible part, in content coordinates.
    double visibleLeading = 0;
    double visibleTrailing = 0;

    bool operator==(const DockScrollMetrics&) const = default;

    // The metrics of a row resting at `offset`.
    static DockScrollMetrics at(double offset, double viewportExtent, double contentExtent);
    double maxOffset() const { return contentExtent - viewportExtent; }
    bool isScrollable() const { return maxOffset() > 0.5; }
    bool isAtLeadingEnd() const;
    bool isAtTrailingEnd() const;
    // The offset inside 0…maxOffset; 0 for a row that does not scroll.
    double effectiveOffset() const;
};

// Edges of the icon row that it can still scroll toward, with the hidden lengths left.
struct DockScrollEdges {
    bool canScrollLeading = false;
    bool canScrollTrailing = false;
    // Rounded (see roundedHiddenLength); 0 at an end that cannot scroll.
    double leadingRemaining = 0;
    double trailingRemaining = 0;
    // How far the row is pulled past each end, a multiple of 4 points.
    double leadingOverscroll = 0;
    double trailingOverscroll = 0;

    bool operator==(const DockScrollEdges&) const = default;

    // The edges of `metrics`; an end turns on past 2 points and off at 0.5 or less, so the published value
    // does not flicker while the row scrolls.
    static DockScrollEdges resolve(const DockScrollMetrics& metrics, const DockScrollEdges& previous);
    // Below 16 points unchanged, else up to a multiple of 32: observers redraw only when it crosses one.
    static double roundedHiddenLength(double length);
};

} // namespace quayline
