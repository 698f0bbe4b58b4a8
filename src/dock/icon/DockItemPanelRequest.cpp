/*
 * Turns a panel anchor into the dismissal container request that the panel coordinator takes,
 * field by field. The anchor comes by value, so its id, screen and hover check can be moved out.
 */
#include "dock/icon/DockItemPanelRequest.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/magnification/MagnificationCoordinator.h"

namespace quayline {

PanelCoordinator::DismissalContainerRequest dockItemPanelRequest(DockItemPanelAnchor anchor) {
    PanelCoordinator::DismissalContainerRequest request;
    request.id = std::move(anchor.id);
    request.anchorPosition = anchor.dockPosition;
    request.screen = std::move(anchor.screen);
    request.anchorRect = anchor.anchorRect;
    request.expansionController = anchor.expansionController;
    request.magnificationCoordinator = anchor.magnificationCoordinator;
    request.keepsMagnificationLive = anchor.keepsMagnificationLive;
    request.isAnchorHovered = std::move(anchor.isAnchorHovered);
    // Dismissal does nothing unless the returned request is given another handler.
    request.onDismiss = [] {};
    return request;
}

} // namespace quayline
