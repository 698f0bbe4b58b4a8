#pragma once

#include "settings/store/DockPinEnd.h"
#include "settings/store/DockPosition.h"

#include <QMarginsF>

namespace quayline {

// Insets the dock content at its two ends along the screen edge, by dock style and pinning.
struct LateralPaddingModifier {
    DockPosition dockPosition = DockPosition::bottom;
    bool isTaskbarMode = false;
    bool pinEnabled = false;
    DockPinEnd pinEnd = DockPinEnd::header;
    double pinOffset = 0;
    double screenMargin = 0;
    double edgePadding = 0;

    // Left to right: the near end is the left (bottom or top dock) or the top (side dock); no inset across.
    QMarginsF insets() const;
};

} // namespace quayline
