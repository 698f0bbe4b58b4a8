#pragma once

#include "panelhost/PanelCoordinator.h"

#include <functional>

namespace quayline {

class MagnificationCoordinator;

// Where a panel that a dock item opens stands: at the item's frame on the dock's edge of its screen, over the
// dock's shelf and magnification. The panel goes once the pointer has left it and the item.
struct DockItemPanelAnchor {
    QString id;
    DockPosition dockPosition = DockPosition::bottom;
    platform::DisplayInfo screen;
    QRectF anchorRect; // screen coordinates, bottom-left origin
    DockExpansionController* expansionController = nullptr;
    MagnificationCoordinator* magnificationCoordinator = nullptr;
    bool keepsMagnificationLive = false;
    std::function<bool()> isAnchorHovered;
};

// The dismissal container request of such a panel; the caller adds what its panel needs beyond the anchor.
PanelCoordinator::DismissalContainerRequest dockItemPanelRequest(DockItemPanelAnchor anchor);

} // namespace quayline
