#pragma once

#include "settings/store/MagnificationStyle.h"

namespace quayline {

// The magnification values that the container hands to the pieces that follow the magnified icons.
struct DockMagnificationConfig {
    double iconSize = 48;
    double magnificationScale = 1.6;
    bool isEnabled = true;
    MagnificationStyle style = MagnificationStyle::scale;

    bool operator==(const DockMagnificationConfig&) const = default;
};

} // namespace quayline
