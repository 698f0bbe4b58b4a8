/*
 * Gathers the dock's stored settings into one DockSettings value and answers questions derived
 * from them. load() reads the store key by key and the result is a snapshot: later changes do not
 * reach it, so its holder has to load again, and observedKeys() names the keys whose change calls
 * for that. effectiveDockPosition() and backgroundConfiguration() work from a snapshot alone.
 * isDockEnabledOnScreen() gets its mode and mapping from the caller, while
 * effectiveFolderViewStyle() goes to the store on each call.
 */
#include "dock/DockSettings.h"

#include "kit/DockBackgroundConfiguration.h"

#include "core/ScreenIdentity.h"
#include "model/ActionButtonKeys.h"
#include "model/ProfileKeys.h"
#include "platform/Displays.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settings/store/WindowSwitcherKeys.h"

namespace quayline {

namespace {

// A stored top becomes bottom and other positions pass unchanged. Both load() and
// resolvedDockPosition() go through here, so code that uses their results does not have to handle
// top.
DockPosition withoutTop(DockPosition position) {
    return position == DockPosition::top ? DockPosition::bottom : position;
}

} // namespace

// Builds a fresh snapshot from one store read after another. Values are kept as the store returns
// them, with no range checks here; the exceptions are the positions, which lose top, and a few
// fields near the end that are combined from several keys or fixed. A new setting needs its field
// filled here and its key in observedKeys(): with only the first, whoever watches that list would
// not learn of a change.
DockSettings DockSettings::load() {
    namespace K = SettingsKeys;
    DockSettings s;
    // Converted here as well as in resolvedDockPosition(), because code may read the field
    // directly and would otherwise still meet top.
    s.dockPosition = withoutTop(SettingsStore::read(K::dockPosition()));
    // Entries for single displays are converted the same way: {A: top, B: left} becomes {A:
    // bottom, B: left}. A display without an entry stays out of the map, which is what lets it
    // follow dockPosition.
    for (const auto& [display, position] : SettingsStore::read(K::displayDockPositionMapping()))
        s.displayDockPositionMapping.emplace(display, withoutTop(position));
    s.iconSize = SettingsStore::read(K::dockIconSize());
    s.forceIdealIconSize = SettingsStore::read(K::forceIdealIconSize());
    s.adornmentTextSize = SettingsStore::read(K::dockAdornmentTextSize());
    s.enableAutoHide = SettingsStore::read(K::enableAutoHide());
    s.autoHideMode = SettingsStore::read(K::dockAutoHideMode());
    s.autoHideRevealOnlyInDockArea = SettingsStore::read(K::autoHideRevealOnlyInDockArea());
    s.autoHideRevealInMissionControl = SettingsStore::read(K::autoHideRevealInMissionControl());
    s.dockStyle = SettingsStore::read(K::dockStyle());
    s.reflectiveShelf = SettingsStore::read(K::dockReflectiveShelf());
    s.enableMagnification = SettingsStore::read(K::enableMagnification());
    // Loaded even when magnification is off: the switch is not folded into the value, so a reader
    // has to check enableMagnification as well. The auto-hide timings and the opacity of minimized
    // icons are loaded in the same way, beside their switches.
    s.magnificationScale = SettingsStore::read(K::magnificationScale());
    s.showProfileButton = SettingsStore::read(K::showProfileButton());
    s.showWidgets = SettingsStore::read(K::showWidgets());
    s.showDockEndTrash = SettingsStore::read(K::showDockEndTrash());
    s.showSeparatorAfterLeadingWidgets = SettingsStore::read(K::showSeparatorAfterLeadingWidgets());
    s.showSeparatorBeforeTrailingWidgets = SettingsStore::read(K::showSeparatorBeforeTrailingWidgets());
    s.autoHideShowDelay = SettingsStore::read(K::autoHideShowDelay());
    s.autoHideAnimationDuration = SettingsStore::read(K::autoHideAnimationDuration());
    s.hideInFullscreen = SettingsStore::read(K::hideInFullscreen());
    s.hideInFullscreenMaximizedWindows = SettingsStore::read(K::hideInFullscreenMaximizedWindows());
    s.screenMargin = SettingsStore::read(K::dockScreenMargin());
    s.edgePadding = SettingsStore::read(K::dockEdgePadding());
    s.pinEnabled = SettingsStore::read(K::dockPinEnabled());
    s.nativeDockDisabled = SettingsStore::read(K::nativeDockDisabled());
    s.pinEnd = SettingsStore::read(K::dockPinEnd());
    s.pinOffset = SettingsStore::read(K::dockPinOffset());
    // Carried beside the general pinOffset and not merged with it, so the choice between the two
    // is left to the reader of the snapshot.
    s.displayDockPinOffsetMapping = SettingsStore::read(K::displayDockPinOffsetMapping());
    s.enableKeyboardShortcuts = SettingsStore::read(K::enableKeyboardShortcuts());
    s.magnificationDistance = SettingsStore::read(K::magnificationDistance());
    s.magnificationStyle = SettingsStore::read(K::magnificationStyle());
    s.magnificationBounceMotion = SettingsStore::read(K::magnificationBounceMotion());
    // Field and key names differ here, as they do for indicatorStyle, showCardGlimmer,
    // showCardStroke and showProfileButtonIndicator, among others. A search for the uses of a
    // setting has to try both names.
    s.dockWidgetMagnificationScope = SettingsStore::read(K::widgetMagnificationScope());
    s.magnifyDockControls = SettingsStore::read(K::magnifyDockControls());
    s.enableWindowPreviews = SettingsStore::read(K::enableWindowPreviews());
    s.dockPreviewHideOnIconClick = SettingsStore::read(K::dockPreviewHideOnIconClick());
    s.showDockSeparators = SettingsStore::read(K::showDockSeparators());
    s.enableHandoff = SettingsStore::read(K::enableHandoff());
    s.showRunningApps = SettingsStore::read(K::showRunningApps());
    s.runningAppsExcludedProfileIds = SettingsStore::read(K::runningAppsExcludedProfileIds());
    s.showWindowlessRunningApps = SettingsStore::read(K::showWindowlessRunningApps());
    s.showAppLessMinimizedWindows = SettingsStore::read(K::showAppLessMinimizedWindows());
    s.surfaceAllMinimizedWindows = SettingsStore::read(K::surfaceAllMinimizedWindows());
    s.showGroupedAppsWhenRunning = SettingsStore::read(K::showGroupedAppsWhenRunning());
    s.sortOpenAppGroupMembersFirst = SettingsStore::read(K::sortOpenAppGroupMembersFirst());
    s.runningAppSortOrder = SettingsStore::read(K::runningAppSortOrder());
    s.hiddenRunningApps = SettingsStore::read(K::hiddenRunningApps());
    s.ungroupedWindowApps = SettingsStore::read(K::ungroupedWindowApps());
    s.ungroupedWindowTitleLabels = SettingsStore::read(K::ungroupedWindowTitleLabels());
    s.iconInsetPadding = SettingsStore::read(K::iconInsetPadding());
    s.customIconScales = SettingsStore::read(K::customIconScales());
    s.hoverToActivate = SettingsStore::read(K::hoverToActivate());
    s.hoverActivateExcludedCategories = SettingsStore::read(K::hoverActivateExcludedCategories());
    s.hoverActivateDelay = SettingsStore::read(K::hoverActivateDelay());
    s.instantHoverWhenPanelOpen = SettingsStore::read(K::instantHoverWhenPanelOpen());
    s.keepMagnificationWithPanels = SettingsStore::read(K::keepMagnificationWithPanels());
    s.longPressDelay = SettingsStore::read(K::longPressDelay());
    s.middleClickAction = SettingsStore::read(K::middleClickAction());
    s.indicatorStyle = SettingsStore::read(K::runningAppIndicatorStyle());
    s.enhancedRunningIndicators = SettingsStore::read(K::enhancedRunningIndicators());
    s.showSingleWindowDot = SettingsStore::read(K::showSingleWindowDot());
    s.focusedAppHandleBar = SettingsStore::read(K::focusedAppHandleBar());
    s.dimMinimizedIcons = SettingsStore::read(K::dimMinimizedIcons());
    s.minimizedIconDimOpacity = SettingsStore::read(K::minimizedIconDimOpacity());
    s.enableNotificationBadges = SettingsStore::read(K::enableNotificationBadges());
    s.dockClickAction = SettingsStore::read(K::dockClickAction());
    s.singleWindowFallback = SettingsStore::read(K::singleWindowFallback());
    s.expandFolderContents = SettingsStore::read(K::expandFolderContents());
    s.enableFolderFanOut = SettingsStore::read(K::enableFolderFanOut());
    s.folderClickShowsContents = SettingsStore::read(K::folderClickShowsContents());
    s.folderBadgeEnabledPaths = SettingsStore::read(K::folderBadgeEnabledPaths());
    s.enableBounceAnimation = SettingsStore::read(K::enableBounceAnimation());
    s.cardBackgroundOpacity = SettingsStore::read(K::cardBackgroundOpacity());
    s.showCardGlimmer = SettingsStore::read(K::cardGlimmerEnabled());
    s.showCardStroke = SettingsStore::read(K::cardStrokeEnabled());
    s.showFileTrayBackgrounds = SettingsStore::read(K::fileTrayShowBackgrounds());
    s.showDockControlsCardBackground = SettingsStore::read(K::dockControlsCardBackground());
    s.tintIconCardsWithAppColors = SettingsStore::read(K::tintIconCardsWithAppColors());
    s.enableHoverHaptic = SettingsStore::read(K::enableHoverHaptic());
    s.enableIconGestures = SettingsStore::read(K::enableIconGestures());
    s.enableTooltips = SettingsStore::read(K::enableTooltips());
    s.externalDropBehavior = SettingsStore::read(K::dockExternalDropBehavior());
    s.enableFileTray = SettingsStore::read(K::enableFileTray());
    s.enableScrollToOpenFileTray = SettingsStore::read(K::enableScrollToOpenFileTray());
    s.iconSpacing = SettingsStore::read(K::iconSpacing());
    s.iconRowOuterPadding = SettingsStore::read(K::iconRowOuterPadding());
    s.widgetGap = SettingsStore::read(K::widgetGap());
    s.dockBackgroundRadius = SettingsStore::read(K::dockBackgroundRadius());
    // The fields from here to solidBackgroundColor are the ones backgroundConfiguration() hands
    // on, together with reflectiveShelf, which is read further up.
    s.dockBackgroundStyleDockOnly = SettingsStore::read(K::dockBackgroundStyleDockOnly());
    s.panelBackgroundStyle = SettingsStore::read(K::panelBackgroundStyle());
    s.dockBackgroundBorderOpacity = SettingsStore::read(K::dockBackgroundBorderOpacity());
    s.dockBackgroundBorderWidth = SettingsStore::read(K::dockBackgroundBorderWidth());
    s.panelBackgroundBorderOpacity = SettingsStore::read(K::panelBackgroundBorderOpacity());
    s.panelBackgroundBorderWidth = SettingsStore::read(K::panelBackgroundBorderWidth());
    s.dockBackgroundLightOverlay = SettingsStore::read(K::dockBackgroundLightOverlay());
    s.dockBackgroundMaterial = SettingsStore::read(K::dockBackgroundMaterial());
    s.dockBackgroundStyle = SettingsStore::read(K::dockBackgroundStyle());
    s.dockLiquidGlassFlavor = SettingsStore::read(K::dockLiquidGlassFlavor());
    s.dockLiquidCrestEnabled = SettingsStore::read(K::dockLiquidCrestEnabled());
    s.glassBackingOpacity = SettingsStore::read(K::glassBackingOpacity());
    s.dockGlassRefraction = SettingsStore::read(K::dockGlassRefraction());
    s.panelGlassRefraction = SettingsStore::read(K::panelGlassRefraction());
    s.solidBackgroundColor = SettingsStore::read(K::solidBackgroundColor());
    s.sizeBarsInsideDockContainer = SettingsStore::read(K::sizeBarsInsideDockContainer());
    // Widget stacks have a loader of their own; calling it here makes their values part of the
    // same snapshot.
    s.widgetStackSettings = WidgetStackSettings::load();
    s.cardCornerRadiusExtra = SettingsStore::read(K::cardCornerRadiusExtra());
    // The icon needs both settings: with showSettingsIconInDock on and settingsWindowVisible off
    // it is not shown. A change to either key can therefore alter this field, and both are in
    // observedKeys().
    s.showSettingsIcon =
        SettingsStore::read(K::showSettingsIconInDock()) && SettingsStore::read(K::settingsWindowVisible());
    s.profileButtonMode = SettingsStore::read(K::profileButtonMode());
    s.compactProfileButton = SettingsStore::read(K::compactProfileButton());
    s.profileButtonIconStyling = SettingsStore::read(K::profileButtonIconStyling());
    s.showProfileButtonIndicator = SettingsStore::read(K::showProfileButtonDots());
    // True when the profile button or the settings icon is shown, with the same two-key test as
    // showSettingsIcon. Profile button off, icon on and settingsWindowVisible off gives false ||
    // (true && false), which is false. A change to the icon's rule has to be made in both places,
    // or the two fields disagree.
    s.hasLeadingFixedContent =
        SettingsStore::read(K::showProfileButton()) ||
        (SettingsStore::read(K::showSettingsIconInDock()) && SettingsStore::read(K::settingsWindowVisible()));
    // No setting feeds this field: a loaded snapshot reports no trailing fixed content, even with
    // showDockEndTrash on.
    s.hasTrailingFixedContent = false;
    s.displayProfileMapping = SettingsStore::read(K::displayProfileMapping());
    return s;
}

// Lets a caller that may have no snapshot go on without a null check. The result is a reference,
// not a copy: for a real snapshot it is valid only as long as that snapshot lives, while the
// fallback stays until the program ends.
const DockSettings& DockSettings::orFallback(const DockSettings* snapshot) {
    // Default-constructed, not loaded: it carries the struct's initial values and knows nothing of
    // what the user has stored. Calling load() here instead would freeze the settings of the first
    // call.
    static const DockSettings fallback;
    return snapshot ? *snapshot : fallback;
}

// Names the keys whose change can make a snapshot stale. Besides the keys that load() reads by
// name it holds some that load() does not read itself, such as actionButtonSpacing,
// trashClickShowsMenu and marketplaceWidgetGeneration, so an entry without a matching line in
// load() is no leftover to delete on that ground alone.
const std::vector<const AnySettingsKey*>& DockSettings::observedKeys() {
    namespace K = SettingsKeys;
    // Built on the first call and shared afterwards. The list stores addresses, so each key
    // function has to return a reference to an object that lives as long as the list. The entries
    // run alphabetically, which makes it easy to check whether a key is there.
    static const std::vector<const AnySettingsKey*> keys{
        &K::actionButtonConfiguration(),
        &K::actionButtonSpacing(),
        &K::autoHideAnimationDuration(),
        &K::autoHideRevealInMissionControl(),
        &K::autoHideRevealOnlyInDockArea(),
        &K::autoHideShowDelay(),
        &K::cardBackgroundOpacity(),
        &K::cardCornerRadiusExtra(),
        &K::cardGlimmerEnabled(),
        &K::cardStrokeEnabled(),
        &K::compactProfileButton(),
        &K::controlPanelHoverToActivate(),
        &K::customIconScales(),
        &K::dimMinimizedIcons(),
        &K::displayDockPinOffsetMapping(),
        &K::displayDockPositionMapping(),
        &K::displayProfileMapping(),
        &K::dockAdornmentTextSize(),
        &K::dockAutoHideMode(),
        &K::dockBackgroundBorderOpacity(),
        &K::dockBackgroundBorderWidth(),
        &K::dockBackgroundLightOverlay(),
        &K::dockBackgroundMaterial(),
        &K::dockBackgroundRadius(),
        &K::dockBackgroundStyle(),
        &K::dockBackgroundStyleDockOnly(),
        &K::dockClickAction(),
        &K::dockControlsCardBackground(),
        &K::dockEdgePadding(),
        &K::dockExternalDropBehavior(),
        &K::dockGlassRefraction(),
        &K::dockIconSize(),
        &K::dockLiquidCrestEnabled(),
        &K::dockLiquidGlassFlavor(),
        &K::dockPinEnabled(),
        &K::dockPinEnd(),
        &K::dockPinOffset(),
        &K::dockPosition(),
        &K::dockPreviewHideOnIconClick(),
        &K::dockReflectiveShelf(),
        &K::dockScreenMargin(),
        &K::dockStyle(),
        &K::enableAutoHide(),
        &K::enableBounceAnimation(),
        &K::enableFileTray(),
        &K::enableFolderFanOut(),
        &K::enableHandoff(),
        &K::enableHoverHaptic(),
        &K::enableIconGestures(),
        &K::enableKeyboardShortcuts(),
        &K::enableMagnification(),
        &K::enableNotificationBadges(),
        &K::enableScrollToOpenFileTray(),
        &K::enableTooltips(),
        &K::enableWindowPreviews(),
        &K::enhancedRunningIndicators(),
        &K::expandFolderContents(),
        &K::fileTrayShowBackgrounds(),
        &K::focusedAppHandleBar(),
        &K::folderBadgeEnabledPaths(),
        &K::folderClickShowsContents(),
        &K::forceIdealIconSize(),
        &K::glassBackingOpacity(),
        &K::hiddenRunningApps(),
        &K::hideInFullscreen(),
        &K::hideInFullscreenMaximizedWindows(),
        &K::hoverActivateDelay(),
        &K::hoverActivateExcludedCategories(),
        &K::hoverToActivate(),
        &K::iconInsetPadding(),
        &K::iconRowOuterPadding(),
        &K::iconSpacing(),
        &K::instantHoverWhenPanelOpen(),
        &K::keepMagnificationWithPanels(),
        &K::longPressDelay(),
        &K::magnificationBounceMotion(),
        &K::magnificationDistance(),
        &K::magnificationScale(),
        &K::magnificationStyle(),
        &K::magnifyDockControls(),
        &K::marketplaceWidgetGeneration(),
        &K::marketplaceWidgetIdsWithUpdates(),
        &K::middleClickAction(),
        &K::minimizedIconDimOpacity(),
        &K::nativeDockDisabled(),
        &K::panelBackgroundBorderOpacity(),
        &K::panelBackgroundBorderWidth(),
        &K::panelBackgroundStyle(),
        &K::panelGlassRefraction(),
        &K::profileButtonIconStyling(),
        &K::profileButtonMode(),
        &K::runningAppIndicatorStyle(),
        &K::runningAppSortOrder(),
        &K::runningAppsExcludedProfileIds(),
        &K::settingsWindowVisible(),
        &K::showActionButtonBackgrounds(),
        &K::showAppLessMinimizedWindows(),
        &K::showDockEndTrash(),
        &K::showDockSeparators(),
        &K::showGroupedAppsWhenRunning(),
        &K::showProfileButton(),
        &K::showProfileButtonDots(),
        &K::showRunningApps(),
        &K::showSeparatorAfterLeadingWidgets(),
        &K::showSeparatorBeforeTrailingWidgets(),
        &K::showSettingsIconInDock(),
        &K::showSingleWindowDot(),
        &K::showWidgets(),
        &K::showWindowlessRunningApps(),
        &K::singleWindowFallback(),
        &K::sizeBarsInsideDockContainer(),
        &K::solidBackgroundColor(),
        &K::sortOpenAppGroupMembersFirst(),
        &K::surfaceAllMinimizedWindows(),
        &K::tintIconCardsWithAppColors(),
        &K::trashClickShowsMenu(),
        &K::ungroupedWindowApps(),
        &K::ungroupedWindowTitleLabels(),
        &K::widgetAutoReturnDelay(),
        &K::widgetCardBackgroundColor(),
        &K::widgetCardBackgroundFill(),
        &K::widgetCardBackgroundImagePath(),
        &K::widgetCardBackgroundImageScale(),
        &K::widgetCardBackgroundOpacity(),
        &K::widgetCardCustomBackgroundOpacity(),
        &K::widgetCardGlimmerEnabled(),
        &K::widgetCardStrokeEnabled(),
        &K::widgetGap(),
        &K::widgetGlassRefraction(),
        &K::widgetLiquidGlassFlavor(),
        &K::widgetMagnificationScope(),
        &K::widgetStackStyle(),
    };
    return keys;
}

// Answers from this snapshot's own map and general position without reading the store again, so
// the result fits the other fields of the same load.
DockPosition DockSettings::effectiveDockPosition(const QString& displayKey) const {
    return resolvedDockPosition(displayKey, displayDockPositionMapping, dockPosition);
}

// A display's own entry wins, and the fallback counts only without one. With {A: left} and
// fallback right, A gives left and B gives right; with fallback top, B gives bottom. The
// conversion is repeated here because the mapping and the fallback can come from a caller that did
// not get them through load().
DockPosition resolvedDockPosition(const QString& displayKey, const std::map<QString, DockPosition>& mapping,
                                  DockPosition fallback) {
    const auto found = mapping.find(displayKey);
    return withoutTop(found != mapping.end() ? found->second : fallback);
}

// In allScreens mode the mapping decides and the primary display plays no part. In mainScreen mode
// it is the other way round: enabledMapping is ignored, so a display switched off there still has
// its dock when it is the primary one.
bool isDockEnabledOnScreen(const platform::Displays& displays, const platform::DisplayInfo& screen, DockScreenMode mode,
                           const std::map<QString, bool>& enabledMapping) {
    switch (mode) {
    case DockScreenMode::allScreens: {
        // Entries are looked up by the stable identifier, so whoever fills the mapping has to use
        // the same identifier or the entry is not found.
        const auto found = enabledMapping.find(ScreenIdentity::stableIdentifier(displays, screen));
        // Enabled unless an entry says false: a display that has no entry yet gets a dock, and
        // with an empty mapping all displays do.
        return found == enabledMapping.end() || found->second;
    }
    case DockScreenMode::mainScreen: {
        const auto primary = ScreenIdentity::primaryScreen(displays);
        // With no primary display known, no screen counts as the main one and this mode shows no
        // dock.
        if (!primary) return false;
        // Without a display number (no RandR output) the screen's name tells displays apart.
        return primary->displayID != 0 ? primary->displayID == screen.displayID : primary->name == screen.name;
    }
    }
    // Reached when the mode matches neither case above; the answer is then no dock.
    return false;
}

// The folder's own override comes before the general style, and without a path the overrides are
// not read at all. Both come from the store at the time of the call, so a change shows on the next
// call without a new DockSettings.
FolderViewStyle effectiveFolderViewStyle(const std::optional<QString>& path) {
    if (path) {
        const auto overrides = SettingsStore::read(SettingsKeys::folderViewStyleOverrides());
        // The path is compared as plain text: an override saved for "/data/music" is not found for
        // "/data/music/", which then gets the general style.
        const auto found = overrides.find(*path);
        if (found != overrides.end()) return found->second;
    }
    return SettingsStore::read(SettingsKeys::folderViewStyle());
}

// Copies the background fields of a snapshot one by one, without touching the store. A field left
// out keeps the default of DockBackgroundConfiguration and nothing reports it, so a new background
// setting needs a line here besides those in load() and observedKeys(). The corner radius is not
// handed over here.
DockBackgroundConfiguration backgroundConfiguration(const DockSettings& s) {
    DockBackgroundConfiguration c;
    c.dockOnly = s.dockBackgroundStyleDockOnly;
    c.panelStyle = s.panelBackgroundStyle;
    // The pair without a prefix is the dock's, the other the panels'. Opacities of 0.2 for the
    // dock and 0.5 for panels arrive as borderOpacity 0.2 and panelBorderOpacity 0.5; neither
    // replaces the other here, whatever dockOnly says.
    c.borderOpacity = s.dockBackgroundBorderOpacity;
    c.borderWidth = s.dockBackgroundBorderWidth;
    c.panelBorderOpacity = s.panelBackgroundBorderOpacity;
    c.panelBorderWidth = s.panelBackgroundBorderWidth;
    c.lightOverlayOpacity = s.dockBackgroundLightOverlay;
    c.material = s.dockBackgroundMaterial;
    c.backgroundStyle = s.dockBackgroundStyle;
    c.liquidGlassFlavor = s.dockLiquidGlassFlavor;
    c.liquidCrestEnabled = s.dockLiquidCrestEnabled;
    c.glassBackingOpacity = s.glassBackingOpacity;
    c.solidColor = s.solidBackgroundColor;
    c.reflectiveShelf = s.reflectiveShelf;
    c.dockGlassRefraction = s.dockGlassRefraction;
    c.panelGlassRefraction = s.panelGlassRefraction;
    return c;
}

} // namespace quayline
