#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The screen edge of a dock bar. Docks never stand at the top: wherever the effective edge is worked out,
// `top` is taken as `bottom`.
enum class DockPosition { bottom, top, left, right };

//: Dock position
QUAYLINE_OPTION_ENUMERATION(DockPosition, json, {DockPosition::bottom, "bottom", "Bottom"},
                            {DockPosition::top, "top", "Top"}, {DockPosition::left, "left", "Left"},
                            {DockPosition::right, "right", "Right"});

constexpr bool isVertical(DockPosition position) {
    return position == DockPosition::left || position == DockPosition::right;
}

constexpr bool isHorizontal(DockPosition position) {
    return !isVertical(position);
}

} // namespace quayline
