#pragma once

#include "settings/store/DockPosition.h"
#include "settings/store/FooterRunningAppsAlignment.h"

#include <QSizeF>

#include <optional>

namespace quayline {

// How a shelf strip lays out and feathers its items along the dock's axis: a row on a bottom or top dock, a
// column on a left or right dock.
struct FooterZoneScrollConfiguration {
    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 48; // the default slot length and the unit of the feather
    double itemSpacing = 2;
    double contentPadding = 4; // on every side of the items
    double featherScale = 1.2; // feather depth in icon sizes
    bool showsBackground = false;
    // Fixes the thickness across the axis to iconSize + 2 × contentPadding.
    bool fixesCrossAxis = true;
    // Share of the free length put before the items of a strip that does not scroll (0 or less: none).
    double leadingSlackFraction = 0;
    // The clipped strip's slots: how many it shows and the length of one (iconSize when absent).
    std::optional<int> visibleSlotCount;
    std::optional<double> slotExtentOverride;

    bool operator==(const FooterZoneScrollConfiguration&) const = default;

    bool isVertical() const { return dockPosition == DockPosition::left || dockPosition == DockPosition::right; }
    double axisLength(const QSizeF& size) const { return isVertical() ? size.height() : size.width(); }
    double crossLength(const QSizeF& size) const { return isVertical() ? size.width() : size.height(); }
    double slotExtent() const { return slotExtentOverride.value_or(iconSize); }
    double featherDepth() const { return iconSize * featherScale; }
    double fixedCrossLength() const { return iconSize + 2 * contentPadding; }
    // The clipped strip's length for its visible slots; none without a positive slot count.
    std::optional<double> viewportLength() const;
    // The slack fraction of a page alignment: leading 0, center 0.5, trailing 1.
    static double slackFraction(FooterRunningAppsAlignment alignment);
};

} // namespace quayline
