/*
 * Grows a text style by multiplying its tabulated size, then picks the tabulated style nearest the
 * result, so callers get a named style instead of a free size.
 */
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

// Sizes to scale by, not to draw at (widgetFont draws the desktop's sizes): headline and footnote are not in it.
constexpr std::array<std::pair<WidgetTextStyle, double>, 9> scalingTable{{
    {WidgetTextStyle::caption2, 10},
    {WidgetTextStyle::caption, 11},
    {WidgetTextStyle::subheadline, 12},
    {WidgetTextStyle::callout, 13},
    {WidgetTextStyle::body, 14},
    {WidgetTextStyle::title3, 16},
    {WidgetTextStyle::title2, 18},
    {WidgetTextStyle::title, 23},
    {WidgetTextStyle::largeTitle, 27},
}};

constexpr double referenceSlot = 42;
// A style missing from the table starts here, so headline at 42 points comes back as callout, the
// entry of size 13.
constexpr double sizeOutsideTable = 13;

} // namespace

WidgetTextStyle scaledWidgetTextStyle(WidgetTextStyle style, double length) {
    double base = sizeOutsideTable;
    for (const auto& [entry, size] : scalingTable)
        if (entry == style) base = size;
    // NaN is caught first because std::max would pass it on, and every distance comparison below
    // would then fail.
    const double factor = std::isnan(length) ? 1.0 : std::max(length / referenceSlot, 1.0);
    const double target = base * factor;
    WidgetTextStyle best = scalingTable.front().first;
    double bestDistance = std::abs(scalingTable.front().second - target);
    for (const auto& [entry, size] : scalingTable) {
        const double distance = std::abs(size - target);
        // The table ascends, so the strict comparison keeps the smaller of two equally near:
        // caption2 at 63 points targets 15 and yields body (14), not title3 (16).
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace quayline
