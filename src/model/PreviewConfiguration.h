#pragma once

#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewCompactItemSize.h"
#include "settings/store/PreviewCompactTextSize.h"
#include "settings/store/PreviewCompactTitleFormat.h"
#include "settings/store/PreviewContext.h"
#include "settings/store/PreviewElementPosition.h"
#include "settings/store/PreviewElementVisibility.h"
#include "settings/store/PreviewHoverAction.h"
#include "settings/store/PreviewPanelScrollDirection.h"
#include "settings/store/PreviewScrollAction.h"

#include <vector>

namespace quayline {

class AnySettingsKey;

// The resolved preview settings of one surface (the dock's preview panel, the window switcher or
// Reride), read in one pass. A snapshot: build a new one to follow later settings changes.
struct PreviewConfiguration {
    PreviewContext context = PreviewContext::dockPreview;
    double cardWidth = 0;
    double selectionOpacity = 0;
    PreviewHoverAction hoverAction = PreviewHoverAction::none;
    double hoverActionDelay = 0;
    // The two fields a holder may change.
    PreviewScrollAction scrollUpAction = PreviewScrollAction::none;
    PreviewScrollAction scrollDownAction = PreviewScrollAction::none;
    bool fullSizeDimsPanel = false;
    PreviewElementVisibility buttonVisibility = PreviewElementVisibility::always;
    std::vector<PreviewAction> enabledActionOrder;
    bool monochromeButtons = false;
    bool buttonPillStyle = false;
    double buttonSize = 0;
    bool showTitle = false;
    bool titlePillStyle = false;
    PreviewElementVisibility titleVisibility = PreviewElementVisibility::always;
    PreviewElementPosition buttonPosition = PreviewElementPosition::topLeading;
    PreviewElementPosition titlePosition = PreviewElementPosition::topLeading;
    bool embedControls = false;
    bool dynamicImageSizing = false;
    bool animationsEnabled = false;
    int compactThreshold = 0;
    bool compactShowsAppIcon = false;
    PreviewCompactTitleFormat compactTitleFormat = PreviewCompactTitleFormat::titleOnly;
    PreviewCompactItemSize compactItemSize = PreviewCompactItemSize::medium;
    double compactIconSize = 0;
    PreviewCompactTextSize compactTitleTextSize = PreviewCompactTextSize::automatic;
    bool compactHidesControls = false;
    bool showsAppHeader = false;
    bool showsProcessStats = false;
    bool showsLastFocusedTime = false;
    double appHeaderIconSize = 0;
    PreviewPanelScrollDirection gridScrollDirection = PreviewPanelScrollDirection::horizontal;
    int maxGridTracks = 0;
    bool ignoresScreenLimit = false;
    bool keepsOpenAfterWindowAction = false;
    bool showsMinimizedHiddenLabels = false;

    // The dock's panel has a fixed header icon size.
    static constexpr double dockPreviewAppHeaderIconSize = 22.0;

    static PreviewConfiguration current(PreviewContext context);
    // The settings that current(context) reads, for views that follow them.
    static const std::vector<const AnySettingsKey*>& observedKeys(PreviewContext context);

    bool operator==(const PreviewConfiguration&) const = default;
};

} // namespace quayline
