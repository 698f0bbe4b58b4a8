/*
 * Derives the reflection's fade depth from the icon size, leaving its other values at their
 * defaults.
 */
#include "dock/magnification/MagnificationLayerReflection.h"

#include <algorithm>
#include <cmath>

namespace quayline {

std::optional<MagnificationLayerReflection> dockIconReflection(bool reflectiveShelf, double iconSize) {
    if (!reflectiveShelf) return std::nullopt;
    MagnificationLayerReflection reflection;
    const double floor = std::round(0.35 * iconSize); // halves away from zero
    // Size 64 gives 22.4, so 22; NaN or infinity gives 6.
    reflection.floor = std::isfinite(floor) ? std::max(6.0, floor) : 6.0;
    return reflection;
}

} // namespace quayline
