#pragma once

#include <optional>

namespace quayline {

// Spacing of the dock's panels and item action menus.
struct PanelSpacingMetrics {
    double spacing = 8.0;
    bool isNativeMenu = true; // right-click menus in the native style
    bool reservesIconColumn = false;
    std::optional<double> menuMaxWidth; // widest width an item action menu needs, in points

    static PanelSpacingMetrics current();
    // The width the menu of a dock item needs for its two longest titles, rounded up to a whole point.
    // Needs a GUI application for the font.
    static double measureMenuMaxWidth(bool isNativeMenu, double textScale, double spacing);
    // Reads `panelCornerRadius` and `panelSpacing` at each call.
    double rowCornerRadius() const;

    bool operator==(const PanelSpacingMetrics&) const = default;
};

} // namespace quayline
