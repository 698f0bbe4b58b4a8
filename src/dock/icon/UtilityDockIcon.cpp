/*
 * Builds a dock tile on DockIcon by passing the caller's inputs through one filter, which
 * overrides the pinning, running-app, window, badge and bounce settings whatever the caller set
 * and leaves the rest alone.
 */
#include "dock/icon/UtilityDockIcon.h"

namespace quayline {

DockIcon::Inputs UtilityDockIcon::iconInputs(Inputs in) {
    in.iconContentID = std::nullopt;
    in.pinnedIndex = std::nullopt;
    in.keyboardIndex = std::nullopt;
    in.navController = nullptr;
    in.flexAxis = false;
    in.onMiddleClick = {};
    // Without a coordinator nothing magnifies the tile, so it is not drawn for magnification either.
    if (!in.enableMagnification) in.magnificationScale = 1.0;
    // Must follow the scale check, which reads the caller's own flag: magnification requested with
    // a null coordinator keeps its magnificationScale but ends with the flag off.
    in.enableMagnification = in.enableMagnification && in.magnificationCoordinator != nullptr;
    in.focusedAppHandleBar = true;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    in.showNotificationBadge = false;
    in.notificationCount = std::nullopt;
    in.windowCount = 0;
    in.allMinimized = false;
    in.runningApp = std::nullopt;
    in.enableHoverHaptic = false;
    in.enableBounceAnimation = false;
    in.cardBackgroundOpacity = 1;
    return in;
}

// iconInputs runs before the base exists, so it must not touch this object's state.
UtilityDockIcon::UtilityDockIcon(platform::Platform& platform, const Inputs& inputs, Environment environment)
    : DockIcon(platform, iconInputs(inputs), std::move(environment)) {}

UtilityDockIcon::UtilityDockIcon(platform::Platform& platform, const Inputs& inputs)
    : DockIcon(platform, iconInputs(inputs)) {}

} // namespace quayline
