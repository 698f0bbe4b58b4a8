#pragma once

#include "dock/icon/DockIcon.h"

namespace quayline {

// The icon of the dock's own controls and widget tiles: a DockIcon with the app-only inputs fixed, so these
// tiles get the hover, gestures, label, tooltip, card and magnification of app icons, and no badge, window
// dots, dimming, launch bounce, middle click, hover haptic or keyboard index.
class UtilityDockIcon : public DockIcon {
public:
    struct Inputs {
        QString id;
        QString name;
        Kind state = Kind::idle;
        bool insetIcon = false;
        bool clipIcon = false;
        std::optional<QString> indicatorLabel;
        bool isSubdued = false;
        bool isDraggable = false;
        bool hoverToActivate = false;
        std::optional<MediaTooltipInfo> mediaInfo;
        bool showsTooltip = true;
        TooltipAnimationStyle tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
        double iconSize = 48;
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        RunningAppIndicatorStyle indicatorStyle = RunningAppIndicatorStyle::dot;
        bool enableMagnification = false;
        double magnificationScale = 1;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        double iconInsetPadding = 0;
        double iconScale = 1;
        double hoverActivateDelay = 0.5;
        double hoverCommitDelay = 0;
        bool instantHoverWhenPanelOpen = false;
        double longPressDelay = 0.5;
        bool enhancedRunningIndicators = false;
        bool showSingleWindowDot = false;
        bool collapseLabelWhenMagnified = false;
        QList<QColor> cardTintColors;
        std::function<void()> onTap;
        std::function<void()> onLongPress;
        std::function<void()> onHoverActivated;
        std::function<void()> onHoverDeactivated;
        DockIconContent icon;
        Painter overlay;
    };

    // The DockIcon these inputs build.
    static DockIcon::Inputs iconInputs(const Inputs& inputs);

    UtilityDockIcon(platform::Platform& platform, const Inputs& inputs, Environment environment);
    UtilityDockIcon(platform::Platform& platform, const Inputs& inputs);

    void setUtilityInputs(const Inputs& inputs) { setInputs(iconInputs(inputs)); }
};

} // namespace quayline
