#include "dock/icon/UtilityDockIcon.h"

namespace quayline {

DockIcon::Inputs UtilityDockIcon::iconInputs(const Inputs& u) {
    DockIcon::Inputs in;
    in.id = u.id;
    in.name = u.name;
    in.state = u.state;
    in.iconContentID = std::nullopt;
    in.pinnedIndex = std::nullopt;
    in.keyboardIndex = std::nullopt;
    in.navController = nullptr;
    in.insetIcon = u.insetIcon;
    in.clipIcon = u.clipIcon;
    in.flexAxis = false;
    in.indicatorLabel = u.indicatorLabel;
    in.onTap = u.onTap;
    in.onLongPress = u.onLongPress;
    in.onMiddleClick = {};
    in.onHoverActivated = u.onHoverActivated;
    in.onHoverDeactivated = u.onHoverDeactivated;
    in.icon = u.icon;
    in.overlay = u.overlay;
    in.iconSize = u.iconSize;
    in.adornmentTextSize = u.adornmentTextSize;
    in.dockPosition = u.dockPosition;
    in.indicatorStyle = u.indicatorStyle;
    // Without a coordinator nothing magnifies the tile, so it is not drawn for magnification either.
    in.enableMagnification = u.enableMagnification && u.magnificationCoordinator != nullptr;
    in.magnificationScale = u.enableMagnification ? u.magnificationScale : 1.0;
    in.magnificationCoordinator = u.magnificationCoordinator;
    in.magnificationRegion = u.magnificationRegion;
    in.hoverIntentCoordinator = u.hoverIntentCoordinator;
    in.iconInsetPadding = u.iconInsetPadding;
    in.iconScale = u.iconScale;
    in.hoverToActivate = u.hoverToActivate;
    in.hoverCommitDelay = u.hoverCommitDelay;
    in.hoverActivateDelay = u.hoverActivateDelay;
    in.instantHoverWhenPanelOpen = u.instantHoverWhenPanelOpen;
    in.longPressDelay = u.longPressDelay;
    in.enhancedRunningIndicators = u.enhancedRunningIndicators;
    in.showSingleWindowDot = u.showSingleWindowDot;
    in.focusedAppHandleBar = true;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    in.isSubdued = u.isSubdued;
    in.isDraggable = u.isDraggable;
    in.showNotificationBadge = false;
    in.notificationCount = std::nullopt;
    in.windowCount = 0;
    in.allMinimized = false;
    in.runningApp = std::nullopt;
    in.mediaInfo = u.mediaInfo;
    in.showsTooltip = u.showsTooltip;
    in.tooltipAnimationStyle = u.tooltipAnimationStyle;
    in.enableHoverHaptic = false;
    in.enableBounceAnimation = false;
    in.cardBackgroundOpacity = 1;
    in.cardTintColors = u.cardTintColors;
    in.collapseLabelWhenMagnified = u.collapseLabelWhenMagnified;
    return in;
}

UtilityDockIcon::UtilityDockIcon(platform::Platform& platform, const Inputs& inputs, Environment environment)
    : DockIcon(platform, iconInputs(inputs), std::move(environment)) {}

UtilityDockIcon::UtilityDockIcon(platform::Platform& platform, const Inputs& inputs)
    : DockIcon(platform, iconInputs(inputs)) {}

} // namespace quayline
