#pragma once

#include "dock/WidgetStackSettings.h"
#include "model/CodableColor.h"
#include "settings/store/BounceMotion.h"
#include "settings/store/DockAutoHideMode.h"
#include "settings/store/DockBackgroundMaterial.h"
#include "settings/store/DockBackgroundStyle.h"
#include "settings/store/DockClickAction.h"
#include "settings/store/DockExternalDropBehavior.h"
#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/DockPinEnd.h"
#include "settings/store/DockPosition.h"
#include "settings/store/DockScreenMode.h"
#include "settings/store/DockStyle.h"
#include "settings/store/DockWidgetMagnificationScope.h"
#include "settings/store/FolderViewStyle.h"
#include "settings/store/IconGestureAction.h"
#include "settings/store/MagnificationStyle.h"
#include "settings/store/ProfileButtonMode.h"
#include "settings/store/RunningAppIndicatorStyle.h"
#include "settings/store/RunningAppSortOrder.h"
#include "settings/store/SingleWindowFallback.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Displays;
struct DisplayInfo;
} // namespace platform

namespace quayline {

class AnySettingsKey;
struct DockBackgroundConfiguration;

// Every setting the dock bar and its icons depend on, read in one pass. An immutable value: the dock
// of a display loads a fresh one after a change of an observed key and uses it only when it differs
// from the one it holds. A stored top position never reaches it: docks do not stand at the top.
struct DockSettings {
    DockPosition dockPosition{};
    std::map<QString, DockPosition> displayDockPositionMapping{};
    double iconSize{};
    bool forceIdealIconSize{};
    double adornmentTextSize{};
    bool enableAutoHide{};
    DockAutoHideMode autoHideMode{};
    bool autoHideRevealOnlyInDockArea{};
    bool autoHideRevealInMissionControl{};
    DockStyle dockStyle{};
    bool reflectiveShelf{};
    bool enableMagnification{};
    double magnificationScale{};
    bool showProfileButton{};
    bool showWidgets{};
    bool showDockEndTrash{};
    bool showSeparatorAfterLeadingWidgets{};
    bool showSeparatorBeforeTrailingWidgets{};
    double autoHideShowDelay{};
    double autoHideAnimationDuration{};
    bool hideInFullscreen{};
    bool hideInFullscreenMaximizedWindows{};
    double screenMargin{};
    double edgePadding{};
    bool pinEnabled{};
    bool nativeDockDisabled{};
    DockPinEnd pinEnd{};
    double pinOffset{};
    std::map<QString, double> displayDockPinOffsetMapping{};
    bool enableKeyboardShortcuts{};
    double magnificationDistance{};
    MagnificationStyle magnificationStyle{};
    BounceMotion magnificationBounceMotion{};
    DockWidgetMagnificationScope dockWidgetMagnificationScope{};
    bool magnifyDockControls{};
    bool enableWindowPreviews{};
    bool dockPreviewHideOnIconClick{};
    bool showDockSeparators{};
    bool enableHandoff{};
    bool showRunningApps{};
    std::set<QString> runningAppsExcludedProfileIds{};
    bool showWindowlessRunningApps{};
    bool showAppLessMinimizedWindows{};
    bool surfaceAllMinimizedWindows{};
    bool showGroupedAppsWhenRunning{};
    bool sortOpenAppGroupMembersFirst{};
    RunningAppSortOrder runningAppSortOrder{};
    std::set<QString> hiddenRunningApps{};
    std::set<QString> ungroupedWindowApps{};
    bool ungroupedWindowTitleLabels{};
    double iconInsetPadding{};
    std::map<QString, double> customIconScales{};
    bool hoverToActivate{};
    std::set<QString> hoverActivateExcludedCategories{};
    double hoverActivateDelay{};
    bool instantHoverWhenPanelOpen{};
    bool keepMagnificationWithPanels{};
    double longPressDelay{};
    IconGestureAction middleClickAction{};
    RunningAppIndicatorStyle indicatorStyle{};
    bool enhancedRunningIndicators{};
    bool showSingleWindowDot{};
    bool focusedAppHandleBar{};
    bool dimMinimizedIcons{};
    double minimizedIconDimOpacity{};
    bool enableNotificationBadges{};
    DockClickAction dockClickAction{};
    SingleWindowFallback singleWindowFallback{};
    bool expandFolderContents{};
    bool enableFolderFanOut{};
    bool folderClickShowsContents{};
    std::set<QString> folderBadgeEnabledPaths{};
    bool enableBounceAnimation{};
    double cardBackgroundOpacity{};
    bool showCardGlimmer{};
    bool showCardStroke{};
    bool showFileTrayBackgrounds{};
    bool showDockControlsCardBackground{};
    bool tintIconCardsWithAppColors{};
    bool enableHoverHaptic{};
    bool enableIconGestures{};
    bool enableTooltips{};
    DockExternalDropBehavior externalDropBehavior{};
    bool enableFileTray{};
    bool enableScrollToOpenFileTray{};
    double iconSpacing{};
    double iconRowOuterPadding{};
    double widgetGap{};
    double dockBackgroundRadius{};
    bool dockBackgroundStyleDockOnly{};
    DockBackgroundStyle panelBackgroundStyle{};
    double dockBackgroundBorderOpacity{};
    double dockBackgroundBorderWidth{};
    double panelBackgroundBorderOpacity{};
    double panelBackgroundBorderWidth{};
    double dockBackgroundLightOverlay{};
    DockBackgroundMaterial dockBackgroundMaterial{};
    DockBackgroundStyle dockBackgroundStyle{};
    DockLiquidGlassFlavor dockLiquidGlassFlavor{};
    bool dockLiquidCrestEnabled{};
    double glassBackingOpacity{};
    bool dockGlassRefraction{};
    bool panelGlassRefraction{};
    CodableColor solidBackgroundColor{};
    bool sizeBarsInsideDockContainer{};
    WidgetStackSettings widgetStackSettings;
    double cardCornerRadiusExtra{};
    bool showSettingsIcon{};
    ProfileButtonMode profileButtonMode{};
    bool compactProfileButton{};
    bool profileButtonIconStyling{};
    bool showProfileButtonIndicator{};
    bool hasLeadingFixedContent{};
    bool hasTrailingFixedContent{}; // always false
    std::map<QString, QString> displayProfileMapping{};

    // Cannot fail: every key falls back to its default.
    static DockSettings load();
    // The snapshot, or for a cell built without one (a test, a tile shown on its own) the one shared snapshot
    // with every field at its zero value.
    static const DockSettings& orFallback(const DockSettings* snapshot);
    // The keys load() reads, built once per process; their order carries no meaning.
    static const std::vector<const AnySettingsKey*>& observedKeys();

    // The display's own position when the mapping has one, else the global one; never top.
    DockPosition effectiveDockPosition(const QString& displayKey) const;

    // Field by field in declaration order; a NaN never equals anything.
    bool operator==(const DockSettings&) const = default;
};

// For callers without a snapshot at hand: the mapping's entry for the display, else the fallback;
// never top.
DockPosition resolvedDockPosition(const QString& displayKey, const std::map<QString, DockPosition>& mapping,
                                  DockPosition fallback);

// "allScreens": the screen's entry in the mapping, true without one; "mainScreen": whether the screen is
// the primary one.
bool isDockEnabledOnScreen(const platform::Displays& displays, const platform::DisplayInfo& screen, DockScreenMode mode,
                           const std::map<QString, bool>& enabledMapping);

// The folder's own style when one is set for its path, else the global style.
FolderViewStyle effectiveFolderViewStyle(const std::optional<QString>& path);

// The shared background configuration as the dock's snapshot holds it.
DockBackgroundConfiguration backgroundConfiguration(const DockSettings& settings);

} // namespace quayline
