/*
 * Joins the settings pages' search rows into one catalog and decides which of them can be offered
 * at the moment. isReachable() asks in stages: whether the desktop supports the row, then, for a
 * widget's option row, whether such a widget is placed, and otherwise whether the settings the row
 * waits for are on. Those settings are read from the store at each call, so answers follow the
 * user's changes while the joined rows stay fixed. setPlatform() must run before the platform
 * checks can say yes. Widget search terms and option rows are handed in separately and kept behind
 * a lock.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "BuildInfo.h"

#include "kit/LiquidGlass.h"
#include "model/ActionButtonKeys.h"
#include "model/ControlPanelSectionKeys.h"
#include "model/ProfileKeys.h"
#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"
#include "model/WidgetStackKeys.h"
#include "model/WindowAction.h"
#include "platform/Displays.h"
#include "platform/Platform.h"
#include "platform/SystemDock.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/ControlCenterSettingsPage.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "settingswindow/search/SettingsSearchRow.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace quayline {

namespace {

namespace Keys = SettingsKeys;
namespace Page = SettingsSearchPage;

// Not owned: whoever calls setPlatform() must keep the object alive while it is installed. It is
// null until then, and each reader below has an answer for null.
std::atomic<const platform::Platform*> installedPlatform{nullptr};
// The system Dock's presence as read on the main thread when the platform was handed over: the blocks are built
// on the thread pool.
std::atomic<bool> systemDockWhenInstalled{false};

// Guards both stored lists below, the search terms and the option rows. Their accessors return
// bare references and do not lock, so a caller has to hold this first.
QMutex widgetTermsLock;
QStringList& storedWidgetTerms() {
    static QStringList terms;
    return terms;
}

// Shares widgetTermsLock with the terms. Being a function-local static, it is built on first use
// and does not depend on the order in which other globals are set up.
SettingsSearchCatalog::Items& storedWidgetOptionRows() {
    static SettingsSearchCatalog::Items rows;
    return rows;
}

// Reads the store afresh on each call and keeps nothing, which lets the conditions below follow a
// setting as soon as it changes.
template <class T> T read(const SettingsKey<T>& key) {
    return SettingsStore::read(key);
}

bool hasNewerGlass() {
    return LiquidGlass::isPrivateGlassAvailable();
}

bool refractionSupported() {
    // Asked once and kept for the life of the process, unlike hasNewerGlass(), which asks each
    // time.
    static const bool supported = LiquidGlass::supportsRefraction();
    return supported;
}

// Counts only profiles that are switched on: with three stored and one of them disabled the result
// is 2, which still satisfies the rows that need two.
int enabledProfileCount() {
    const auto profiles = read(Keys::dockProfiles());
    return int(std::count_if(profiles.begin(), profiles.end(), [](const DockProfile& p) { return p.isEnabled; }));
}

bool shelfPageEnabled(FooterZonePageKind kind) {
    const auto kinds = enabledShelfPageKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Both are required: a page can remain enabled in the shelf's own list while the whole file tray
// is off, and its rows must not be offered then.
bool fileTrayShows(FooterZonePageKind kind) {
    return read(Keys::enableFileTray()) && shelfPageEnabled(kind);
}

// The style the panel really has. Its own setting counts only while the dock's style is limited to
// the dock; otherwise the panel follows the dock, and its stored value, perhaps left from earlier,
// is ignored.
DockBackgroundStyle panelBackgroundStyle() {
    return read(Keys::dockBackgroundStyleDockOnly()) ? read(Keys::panelBackgroundStyle())
                                                     : read(Keys::dockBackgroundStyle());
}

// True only when the panel has a style of its own. A panel that follows the dock gives false even
// if the styles match, so the conditions using this also test the dock's style.
bool panelStyleIs(DockBackgroundStyle style) {
    return read(Keys::dockBackgroundStyleDockOnly()) && read(Keys::panelBackgroundStyle()) == style;
}

bool glassDock() {
    return read(Keys::dockBackgroundStyle()) == DockBackgroundStyle::liquidGlass;
}

bool magnifying() {
    return read(Keys::enableMagnification());
}

bool bouncing() {
    return read(Keys::magnificationStyle()) == MagnificationStyle::bounce;
}

// Every style except the taskbar counts as floating, so a style added later would too unless it is
// excluded here.
bool floatingDock() {
    return read(Keys::dockStyle()) != DockStyle::taskbar;
}

bool cardIndicators() {
    return read(Keys::runningAppIndicatorStyle()) == RunningAppIndicatorStyle::card;
}

WidgetCardBackgroundFill widgetFill() {
    return read(Keys::widgetCardBackgroundFill());
}

// A path may stay stored after the user changes to another fill, so the path alone is not enough;
// and an image fill without a path has no picture to adjust.
bool widgetImageSet() {
    return widgetFill() == WidgetCardBackgroundFill::image && read(Keys::widgetCardBackgroundImagePath()).has_value();
}

bool inlineProfileButton() {
    return read(Keys::showProfileButton()) && read(Keys::profileButtonMode()) == ProfileButtonMode::inline_;
}

bool keyboardShortcuts() {
    return read(Keys::enableKeyboardShortcuts());
}

bool switcher() {
    return read(Keys::enableAltTabWindowSwitcher());
}

bool previews() {
    return read(Keys::enableWindowPreviews());
}

bool reride() {
    return read(Keys::enableReride());
}

// Takes a plain function pointer, so the test passed in must be a lambda without captures. No
// buttons at all gives false.
bool anyButtonAction(bool (*matches)(ActionButtonAction::Kind)) {
    const auto configuration = read(Keys::actionButtonConfiguration());
    return std::any_of(configuration.buttons.begin(), configuration.buttons.end(),
                       [matches](const ActionButtonItem& button) { return matches(button.action.kind); });
}

// Looks through every stack in the library, whichever profile or place uses it, and stops at the
// first match.
bool quickActionsWidgetPlaced() {
    const auto stacks = read(Keys::widgetStackLibrary());
    return std::any_of(stacks.begin(), stacks.end(), [](const WidgetStackConfig& stack) {
        return std::any_of(stack.widgetInstances.begin(), stack.widgetInstances.end(),
                           [](const WidgetInstance& widget) { return widget.typeId == u"controlPanelActions"; });
    });
}

// Without a platform the answer is one screen, which keeps all rows that need two or more displays
// out of the results.
int screens() {
    const platform::Platform* platform = installedPlatform.load();
    return platform ? int(platform->displays().displays().size()) : 1;
}

// Asks the installed platform each time. setPlatform() stores one such answer for hasSystemDock(),
// which may be called off the main thread.
bool systemDock() {
    const platform::Platform* platform = installedPlatform.load();
    return platform && platform->systemDock().isAvailable();
}

// Feedback hardware: X11 has none, so its rows could change nothing there.
bool haptics() {
    const platform::Platform* platform = installedPlatform.load();
    return platform && platform->hapticFeedback().isAvailable();
}

// Overlays of the desktop's own that a raised layer keeps the docks above: on X11 docks stay above every window.
bool systemOverlays() {
    const platform::Platform* platform = installedPlatform.load();
    return platform && platform->overlayLayer().hasSystemOverlays();
}

// A hidden space to park a window in: X11 has none, so the Hide Active Window shortcut could do nothing there.
bool windowStash() {
    const platform::Platform* platform = installedPlatform.load();
    return platform && platform->windowStash().isAvailable();
}

// Rows whose switch acts on the system Dock or on what comes with it (its overview, its app switcher, Handoff): a
// desktop without one (X11) has nothing for them to change.
const QSet<QString>& systemDockRows() {
    // These ids are tested in isOffered(), ahead of the settings. A row can be listed both here
    // and in conditions(), as "general.nativeDockPosition" is, and then has to pass both.
    static const QSet<QString> ids{
        QStringLiteral("general.hideNativeDock"),
        QStringLiteral("general.nativeDockPosition"),
        QStringLiteral("general.restoreNativeDockOnQuit"),
        QStringLiteral("general.hideNativeDockInMissionControl"),
        QStringLiteral("general.autoHideRevealInMissionControl"),
        QStringLiteral("dock.enableHandoff"),
        QStringLiteral("interactions.rerideCycleKey"),
    };
    return ids;
}

// Rows of the system's glass materials, which only some desktops draw.
const QSet<QString>& glassRows() {
    // isOffered() drops all of these when the newer glass is absent. Their entries in conditions()
    // add the style or fill that must also be chosen.
    static const QSet<QString> ids{
        QStringLiteral("appearance.glassFlavor"),      QStringLiteral("appearance.dockRefraction"),
        QStringLiteral("appearance.panelRefraction"),  QStringLiteral("appearance.glassBacking"),
        QStringLiteral("appearance.liquidCrest"),      QStringLiteral("appearance.widgetGlassFlavor"),
        QStringLiteral("appearance.widgetRefraction"),
    };
    return ids;
}

using Condition = bool (*)();

// One condition shared by several row ids. The list only refers to an array that lives as long as
// the initialised Rule, so a Rule must not be copied out of the block that creates it;
// conditions() copies the ids into strings before it returns.
struct Rule {
    std::initializer_list<const char*> ids;
    Condition condition;
};

// The settings a row waits for. Rows not named here are always offered.
const QHash<QString, Condition>& conditions() {
    // Only the table is built once. Its values are functions that read the settings when called,
    // so it never needs rebuilding after a change. Initialisation of a local static is also
    // guarded by the language if several threads arrive together.
    static const QHash<QString, Condition> table = [] {
        using Kind = ControlPanelSection::Kind;
        using Action = ActionButtonAction::Kind;
        // Each id should appear in one rule only, because a later rule replaces an earlier one for
        // the same id. A row with two requirements therefore needs both joined in a single
        // condition, as the rows for several displays show. The lambdas cannot capture anything,
        // since Condition is a plain function pointer.
        const Rule rules[] = {
            {{"general.autoHideMode", "general.autoHideRevealOnlyInDockArea", "general.autoHideRevealInMissionControl",
              "general.autoHideShowDelay", "general.autoHideAnimationSpeed"},
             [] { return read(Keys::enableAutoHide()); }},
            {{"general.nativeDockPosition", "general.restoreNativeDockOnQuit"},
             [] { return read(Keys::nativeDockDisabled()); }},
            {{"general.avoidDockOverlapFlush", "general.avoidDockOverlapExcludedApps"},
             [] { return read(Keys::avoidDockOverlap()); }},
            {{"general.hideInFullscreenMaximizedWindows"}, [] { return read(Keys::hideInFullscreen()); }},
            {{"general.displayMode", "general.displayEnabled", "general.displayPositions"},
             [] { return screens() >= 2; }},
            {{"general.displayProfile"}, [] { return screens() >= 2 && enabledProfileCount() >= 1; }},
            {{"general.displayPinOffset"},
             [] { return screens() >= 2 && floatingDock() && read(Keys::dockPinEnabled()); }},
            {{"dock.runningAppsExcludedProfiles", "dock.showWindowlessRunningApps", "dock.showGroupedAppsWhenRunning",
              "dock.showSeparators"},
             [] { return read(Keys::showRunningApps()); }},
            {{"dock.rovOzuviReturn"}, [] { return read(Keys::enableRovOzuvi()) && enabledProfileCount() >= 2; }},
            {{"dock.rovOzuviReturnProfile", "dock.rovOzuviReturnWaitForLinkedApps", "dock.rovOzuviReturnDelay"},
             [] {
                 // Three requirements: the feature, its return option, and a second enabled
                 // profile. The row that turns the return option on, in the rule above, leaves out
                 // the middle one; otherwise it could not be found while the option is off.
                 return read(Keys::enableRovOzuvi()) && read(Keys::enableRovOzuviReturn()) &&
                        enabledProfileCount() >= 2;
             }},
            {{"dock.surfaceAllMinimizedWindows"}, [] { return read(Keys::showAppLessMinimizedWindows()); }},
            {{"dock.singleWindowDot"}, [] { return read(Keys::enhancedRunningIndicators()); }},
            {{"dock.showSeparatorAfterLeadingWidgets", "dock.showSeparatorBeforeTrailingWidgets"},
             [] { return DockSettingsPage::showsEdgeZoneControls(); }},
            {{"interactions.hapticFeedback", "interactions.hoverHaptics"}, haptics},
            {{"general.preventSpaceSwitchFlicker"}, systemOverlays},
            // The scale slider shows with an item's custom picture, which the landing opens.
            {{"dock.customIconScale"},
             [] { return DockSettingsPage::customIconScaleItem(read(Keys::dockProfiles()), QString()).has_value(); }},
            {{"appearance.folderHoverPreview", "folders.clickShowsContents"},
             [] { return read(Keys::enableFolderFanOut()); }},
            {{"appearance.magnificationScale", "appearance.dockWidgets", "appearance.magnifyDockControls",
              "appearance.keepMagnificationWithPanels"},
             magnifying},
            {{"appearance.magnificationRange"}, [] { return magnifying() && !bouncing(); }},
            {{"appearance.bounceMotion"}, [] { return magnifying() && bouncing(); }},
            {{"appearance.compactProfileButton", "appearance.profileScrollMode", "appearance.settingsIconInDock",
              "appearance.dockControlsCard", "appearance.profileIconStyling"},
             [] { return read(Keys::showProfileButton()); }},
            {{"appearance.profilePageDots"}, inlineProfileButton},
            {{"appearance.shelfPageDots"}, [] { return inlineProfileButton() && read(Keys::enableFileTray()); }},
            {{"appearance.iconInset", "appearance.cardOpacity", "appearance.appColorTint", "appearance.cardStroke",
              "appearance.cardGlimmer"},
             cardIndicators},
            {{"appearance.focusedAppHandleBar"},
             [] { return read(Keys::runningAppIndicatorStyle()) == RunningAppIndicatorStyle::dot; }},
            {{"appearance.minimizedIconDimOpacity"}, [] { return read(Keys::dimMinimizedIcons()); }},
            {{"appearance.glassFlavor"}, [] { return hasNewerGlass() && glassDock(); }},
            {{"appearance.dockRefraction"}, [] { return hasNewerGlass() && refractionSupported() && glassDock(); }},
            {{"appearance.panelRefraction"},
             [] {
                 // Uses the panel's effective style. With the dock on liquid glass and the panel
                 // following it, the row is offered even if the panel's own stored style is
                 // something else.
                 return hasNewerGlass() && refractionSupported() &&
                        panelBackgroundStyle() == DockBackgroundStyle::liquidGlass;
             }},
            {{"appearance.glassBacking"},
             [] { return hasNewerGlass() && (glassDock() || panelStyleIs(DockBackgroundStyle::liquidGlass)); }},
            {{"appearance.liquidCrest"}, [] { return hasNewerGlass() && magnifying() && !bouncing() && glassDock(); }},
            {{"appearance.solidBackgroundColor"},
             [] {
                 // Either surface is enough: a frosted dock with a panel of its own in solid
                 // colour still offers the colour row. If the panel follows the dock, the first
                 // half alone decides.
                 return read(Keys::dockBackgroundStyle()) == DockBackgroundStyle::solidColor ||
                        panelStyleIs(DockBackgroundStyle::solidColor);
             }},
            {{"appearance.blurStyle"},
             [] { return read(Keys::dockBackgroundStyle()) == DockBackgroundStyle::frostedMaterial; }},
            {{"appearance.screenMargin"}, [] { return floatingDock() && !read(Keys::dockPinEnabled()); }},
            {{"appearance.anchorPosition"}, floatingDock},
            {{"appearance.anchoredEnd", "appearance.anchorOffset"},
             [] { return floatingDock() && read(Keys::dockPinEnabled()); }},
            {{"appearance.widgetGlassFlavor"},
             [] { return hasNewerGlass() && widgetFill() == WidgetCardBackgroundFill::standard; }},
            {{"appearance.widgetRefraction"},
             [] {
                 // Refraction needs everything the widget glass flavour above needs, plus support
                 // for refraction itself, so it can be missing where the flavour is offered.
                 return hasNewerGlass() && refractionSupported() && widgetFill() == WidgetCardBackgroundFill::standard;
             }},
            {{"appearance.widgetCardOpacity"}, [] { return widgetFill() == WidgetCardBackgroundFill::standard; }},
            {{"appearance.widgetCardColor"}, [] { return widgetFill() == WidgetCardBackgroundFill::solidColor; }},
            {{"appearance.widgetCardImage"}, [] { return widgetFill() == WidgetCardBackgroundFill::image; }},
            {{"appearance.widgetCardImageScale"}, widgetImageSet},
            {{"appearance.widgetCardCustomOpacity"},
             [] { return widgetFill() == WidgetCardBackgroundFill::solidColor || widgetImageSet(); }},
            {{"interactions.hoverDelay", "interactions.instantHoverWhenPanelOpen", "interactions.hoverActivateApps",
              "interactions.hoverActivateFolders", "interactions.hoverActivateTrash",
              "interactions.hoverActivateWidgets"},
             [] { return read(Keys::hoverToActivate()); }},
            {{"interactions.gesturePinchIn", "interactions.gesturePinchOut", "interactions.gestureSwipeToward"},
             [] { return read(Keys::enableIconGestures()); }},
            {{"interactions.previewNavigator", "interactions.windowActivation", "interactions.modifierKeySide",
              "interactions.cycleDockSet", "interactions.toggleDockHidden", "interactions.letterNavigation",
              "interactions.previewNavigatorActions", "interactions.windowCycleBackKey",
              "interactions.keyboardInitializer", "interactions.directProfileShortcuts",
              "interactions.openControlPanelDrawer"},
             keyboardShortcuts},
            {{"interactions.hideActiveWindow"}, [] { return keyboardShortcuts() && windowStash(); }},
            {{"interactions.altTabWindowSwitcherShortcut", "interactions.currentAppAltTabWindowSwitcherShortcut"},
             [] { return keyboardShortcuts() && switcher(); }},
            {{"interactions.windowSwitcherSearchTriggerKey"},
             [] { return keyboardShortcuts() && switcher() && read(Keys::windowSwitcherSearchEnabled()); }},
            {{"interactions.rerideCycleKey"}, [] { return keyboardShortcuts() && reride(); }},
            {{"interactions.singleWindowFallback"},
             [] { return read(Keys::dockClickAction()) == DockClickAction::cycleWindows; }},
            {{"interactions.quitAfterLastWindowClosesScope"}, [] { return read(Keys::quitAppWhenLastWindowClosed()); }},
            {{"interactions.quitAfterLastWindowClosesApps"},
             [] {
                 // A list of apps has a meaning only for a scope that picks some of them. With the
                 // scope at all apps the row disappears, while the scope row in the rule above
                 // stays.
                 return read(Keys::quitAppWhenLastWindowClosed()) &&
                        read(Keys::quitAppWhenLastWindowClosedScope()) != LastWindowQuitScope::allApps;
             }},
            {{"previews.windowSwitcherTiming",
              "previews.advancedAltTabSettings",
              "previews.windowSwitcherSort",
              "previews.windowSwitcherSortReversed",
              "previews.windowSwitcherPinnedApps",
              "previews.windowSwitcherCurrentSpace",
              "previews.windowSwitcherCurrentMonitor",
              "previews.windowSwitcherHiddenWindows",
              "previews.windowSwitcherWindowlessApps",
              "previews.windowSwitcherIgnoreSingleWindow",
              "previews.windowSwitcherFrontmostOnly",
              "previews.windowSwitcherStartOnSecond",
              "previews.windowSwitcherMouseHoverSelection",
              "previews.windowSwitcherPlacement",
              "previews.windowSwitcherOffset",
              "previews.windowSwitcherKeepOpenAfterAction",
              "previews.windowSwitcherCenterMouseInFocusedWindow",
              "previews.windowSwitcherSearchEnabled",
              "previews.windowSwitcherShowAppHeader",
              "previews.windowSwitcherScrollDirection",
              "previews.windowSwitcherMaxGridTracks",
              "previews.windowSwitcherIgnoreScreenLimit",
              "previews.switcherCompactThreshold"},
             switcher},
            {{"previews.windowSwitcherAppIconSize", "previews.windowSwitcherShowLastFocused"},
             [] { return switcher() && read(Keys::windowSwitcherShowAppHeader()); }},
            {{"previews.windowSwitcherSearchFuzziness", "previews.windowSwitcherFocusSearchOnOpen"},
             [] { return switcher() && read(Keys::windowSwitcherSearchEnabled()); }},
            {{"previews.windowSwitcherMinimizedHiddenLabels"},
             [] { return switcher() && read(Keys::windowSwitcherIncludeHiddenWindows()); }},
            {{"previews.windowSwitcherTitleVisibility", "previews.windowSwitcherTitlePosition",
              "previews.windowSwitcherTitlePillStyle"},
             [] { return read(Keys::windowSwitcherPreviewShowTitle()); }},
            {{"previews.windowSwitcherEnabledActions", "previews.windowSwitcherMonochromeButtons",
              "previews.windowSwitcherPillStyle", "previews.windowSwitcherButtonSize",
              "previews.windowSwitcherButtonPosition", "previews.windowSwitcherEmbedControls"},
             [] { return read(Keys::windowSwitcherPreviewButtonVisibility()) != PreviewElementVisibility::hidden; }},
            {{"previews.windowSwitcherCompactShowAppIcon", "previews.windowSwitcherCompactTitleFormat",
              "previews.windowSwitcherCompactItemSize", "previews.windowSwitcherCompactTitleTextSize",
              "previews.windowSwitcherCompactHideControls"},
             [] { return switcher() && read(Keys::windowSwitcherPreviewCompactThreshold()) > 0; }},
            {{"previews.windowSwitcherCompactIconSize"},
             [] {
                 // A threshold of 0 means the compact layout is off, so the icon size needs a
                 // positive threshold as the other compact rows do, and the compact app icon
                 // switched on as well. The switch for that icon sits in the rule above and does
                 // not depend on itself.
                 return switcher() && read(Keys::windowSwitcherPreviewCompactThreshold()) > 0 &&
                        read(Keys::windowSwitcherPreviewCompactShowAppIcon());
             }},
            {{"previews.advancedDockPreviewSettings", "previews.windowPreviewSort",
              "previews.windowPreviewSortReversed", "previews.windowPreviewKeepFocusedFirst",
              "previews.centerMouseInFocusedWindow", "previews.dockPreviewCurrentSpace",
              "previews.dockPreviewCurrentMonitor", "previews.dockPreviewHiddenWindows",
              "previews.dockPreviewIgnoreSingleWindow", "previews.dockPreviewGroupInstances",
              "previews.dockPreviewKeepOnTerminate", "previews.dockShowAppHeader", "previews.hoverAction",
              "previews.compactThreshold", "previews.scrollUpAction", "previews.scrollDownAction",
              "previews.dockPreviewMaxRows", "previews.dockPreviewHideOnIconClick"},
             previews},
            {{"previews.dockPreviewMinimizedHiddenLabels"},
             [] { return previews() && read(Keys::dockPreviewIncludeHiddenWindows()); }},
            {{"previews.hoverActionDelay", "previews.fullSizeDimPanel"},
             [] { return previews() && read(Keys::previewHoverAction()) != PreviewHoverAction::none; }},
            {{"previews.dockShowProcessStats"}, [] { return previews() && read(Keys::previewShowAppName()); }},
            {{"previews.titleVisibility", "previews.titlePosition", "previews.titlePillStyle"},
             [] { return read(Keys::previewShowTitle()); }},
            {{"previews.compactShowAppIcon", "previews.compactTitleFormat", "previews.compactItemSize",
              "previews.compactTitleTextSize", "previews.compactHideControls"},
             [] { return previews() && read(Keys::previewCompactThreshold()) > 0; }},
            {{"previews.compactIconSize"},
             [] {
                 // The same chain as for the switcher's compact icon size, but read from the dock
                 // preview keys: a threshold of 3 with the icon off offers the other compact rows
                 // and not this one.
                 return previews() && read(Keys::previewCompactThreshold()) > 0 &&
                        read(Keys::previewCompactShowAppIcon());
             }},
            {{"reride.ignoreSingleWindow", "reride.showAppHeader", "reride.currentSpaceOnly",
              "reride.currentMonitorOnly", "reride.includeHiddenWindows",
              "previews.windowSwitcherDynamicImageSizing.reride", "previews.switcherCompactThreshold.reride",
              "previews.windowSwitcherShowTitle.reride", "previews.windowSwitcherWindowControlsPreview.reride",
              "previews.windowSwitcherButtonVisibility.reride"},
             reride},
            {{"reride.appIconSize"}, [] { return reride() && read(Keys::rerideShowAppHeader()); }},
            {{"reride.minimizedHiddenLabels"}, [] { return reride() && read(Keys::rerideIncludeHiddenWindows()); }},
            {{"previews.windowSwitcherTitleVisibility.reride", "previews.windowSwitcherTitlePosition.reride",
              "previews.windowSwitcherTitlePillStyle.reride"},
             [] { return reride() && read(Keys::reridePreviewShowTitle()); }},
            {{"previews.windowSwitcherEnabledActions.reride", "previews.windowSwitcherMonochromeButtons.reride",
              "previews.windowSwitcherPillStyle.reride", "previews.windowSwitcherButtonSize.reride",
              "previews.windowSwitcherButtonPosition.reride", "previews.windowSwitcherEmbedControls.reride"},
             [] {
                 // Anything but hidden counts, so the button rows remain when the buttons show
                 // only part of the time. The ids ending in ".reride" read their own keys and are
                 // independent of the switcher's settings.
                 return reride() && read(Keys::reridePreviewButtonVisibility()) != PreviewElementVisibility::hidden;
             }},
            {{"previews.windowSwitcherCompactShowAppIcon.reride", "previews.windowSwitcherCompactTitleFormat.reride",
              "previews.windowSwitcherCompactItemSize.reride", "previews.windowSwitcherCompactTitleTextSize.reride",
              "previews.windowSwitcherCompactHideControls.reride"},
             [] { return reride() && read(Keys::reridePreviewCompactThreshold()) > 0; }},
            {{"previews.windowSwitcherCompactIconSize.reride"},
             [] {
                 // Keep the three compact icon size conditions in step: switcher, dock previews
                 // and this one test the same three things, each with its own feature switch and
                 // keys.
                 return reride() && read(Keys::reridePreviewCompactThreshold()) > 0 &&
                        read(Keys::reridePreviewCompactShowAppIcon());
             }},
            {{"fileTray.scrollToOpen", "fileTray.sectionBackgrounds", "fileTray.tapAction", "fileTray.confirmTrash",
              "fileTray.thumbnails", "fileTray.persistItems", "fileTray.pinnedFolders", "fileTray.airDropZone",
              "fileTray.shareTarget", "openApps.overview", "openApps.alignment", "openApps.hidePinnedApps",
              "shelfPages.fileTray", "shelfPages.openApps", "shelfPages.widgets"},
             [] { return read(Keys::enableFileTray()); }},
            // The zone size shows for the selected folder, and the page selects the first one.
            {{"fileTray.pinnedFolderZoneSize"},
             [] { return read(Keys::enableFileTray()) && !read(Keys::fileTrayPinnedFolders()).empty(); }},
            {{"fileTray.shelfPages"},
             [] { return read(Keys::enableFileTray()) && enabledShelfPageKinds().size() >= 2; }},
            {{"fileTray.shelfSymbol"}, [] { return fileTrayShows(FooterZonePageKind::fileTray); }},
            {{"openApps.shelfSymbol"}, [] { return fileTrayShows(FooterZonePageKind::runningApps); }},
            {{"shelfWidgets.shelfSymbol", "shelfWidgets.alignment", "shelfWidgets.stacks"},
             [] { return fileTrayShows(FooterZonePageKind::widgets); }},
            {{"controlCenter.pinnedStyle"},
             [] {
                 // Reads the stored sections on each call, so disabling the apps section in the
                 // control panel removes this row from the next search.
                 return ControlCenterSettingsPage::isSectionEnabled(read(Keys::controlPanelSections()), Kind::apps);
             }},
            {{"controlCenter.trailingWidth"},
             [] {
                 // Tied to the running section in the same way as the pinned style is tied to the
                 // apps section; the two rows come and go independently.
                 return ControlCenterSettingsPage::isSectionEnabled(read(Keys::controlPanelSections()), Kind::running);
             }},
            {{"controlCenter.layout"},
             [] {
                 // The list is kept in a local because begin() and end() must come from the same
                 // object; two separate reads would give iterators into two different copies.
                 const auto sections = read(Keys::controlPanelSections());
                 return std::count_if(sections.begin(), sections.end(), [](const ControlPanelSection& section) {
                            // The running section is left out of the count. With running and apps
                            // enabled the count is 1 and the row is off; one more enabled section
                            // makes it 2 and the row is offered.
                            return section.isEnabled && section.kind != Kind::running;
                        }) >= 2;
             }},
            {{"controlCenter.quickActionsPanelVisibility"},
             [] { return anyButtonAction([](Action kind) { return kind != Action::none; }); }},
            {{"controlCenter.quickActionsConfirmation"},
             [] {
                 // Only quitting and restarting an app bring up this row. A configuration with
                 // other actions still offers the panel visibility row above, which accepts any
                 // action except none.
                 return anyButtonAction(
                     [](Action kind) { return kind == Action::quitApp || kind == Action::restartApp; });
             }},
            {{"widgets.quickActionsCompact", "widgets.quickActionsBackgrounds", "widgets.quickActionsSpacing"},
             quickActionsWidgetPlaced},
            // The Legal link opens a page of the product's web site, which a build may leave out.
            {{"about.legal"}, [] { return *BuildInfo::productUrl != '\0'; }},
        };
        QHash<QString, Condition> byId;
        // Flattens the groups so that a look-up costs one hash access instead of a walk through
        // every rule. Inserting overwrites, which is why the last rule naming an id wins.
        for (const Rule& rule : rules)
            for (const char* id : rule.ids)
                byId.insert(QString::fromLatin1(id), rule.condition);
        return byId;
    }();
    return table;
}

} // namespace

void SettingsSearchCatalog::setPlatform(const platform::Platform* platform) {
    // The pointer has to be stored first, because systemDock() on the next line reads it. In the
    // other order the presence of the previous platform's Dock would be recorded. A null platform
    // records false.
    installedPlatform.store(platform);
    systemDockWhenInstalled.store(systemDock());
}

void SettingsSearchCatalog::setWidgetOptionRows(Items rows) {
    // Held for the whole replacement, so a reader on another thread gets either the old rows or
    // the new ones and never a half-moved list.
    QMutexLocker locked(&widgetTermsLock);
    storedWidgetOptionRows() = std::move(rows);
}

SettingsSearchCatalog::Items SettingsSearchCatalog::widgetOptionRows() {
    QMutexLocker locked(&widgetTermsLock);
    // Returns a copy, made while the lock is still held. Handing out the reference instead would
    // let a caller read the rows while setWidgetOptionRows() replaces them.
    return storedWidgetOptionRows();
}

// Only converts the registry's options into search rows and stores nothing; the result has to go
// through setWidgetOptionRows() before widgetOptionRows() returns it. All rows land on the stacks
// page, with the widget's name passed along.
SettingsSearchCatalog::Items SettingsSearchCatalog::widgetOptionRowsOf(const BuiltInWidgetRegistry& registry) {
    Items rows;
    for (const BuiltInWidgetRegistry::OptionSearchRow& option : registry.optionSearchRows())
        rows.push_back(settingsSearchRow(option.id, option.title, option.description, option.keywords, Page::stacks,
                                         option.widgetName));
    return rows;
}

// Gives the widget type that must be placed for an option row to be of use, or nothing for a row
// that is not a widget option. isReachable() relies on that empty result to go on to the settings
// table.
std::optional<QString> SettingsSearchCatalog::widgetTypeOfOptionRow(const QString& id) {
    // The closing dot belongs to each prefix: an id such as "widgets.clockwork.size" does not
    // match the clock.
    static const std::pair<QLatin1String, QLatin1String> views[] = {
        {QLatin1String("widgets.weather."), QLatin1String("weather")},
        {QLatin1String("widgets.clock."), QLatin1String("clock")},
        {QLatin1String("widgets.nowPlaying."), QLatin1String("nowPlaying")},
    };
    for (const auto& [prefix, type] : views)
        if (id.startsWith(prefix)) return QString(type);
    // "widgets.option.<module id>.<key>": module ids hold no dot.
    const QLatin1String modulePrefix("widgets.option.");
    if (!id.startsWith(modulePrefix)) return std::nullopt;
    // The search starts after the 15 characters of the prefix. For "widgets.option.notes.size" the
    // dot is at 20, so 5 characters from 15 give "notes".
    const qsizetype dot = id.indexOf(u'.', modulePrefix.size());
    // Covers two malformed ids at once: with no further dot the index is -1, and with an empty
    // module id the dot sits exactly at 15. Both give no type.
    if (dot <= modulePrefix.size()) return std::nullopt;
    return id.mid(modulePrefix.size(), dot - modulePrefix.size());
}

void SettingsSearchCatalog::setWidgetSearchTerms(QStringList terms) {
    // The same lock as for the option rows, so the two setters also wait for each other; neither
    // calls the other while holding it, which would block forever with this non-recursive mutex.
    QMutexLocker locked(&widgetTermsLock);
    storedWidgetTerms() = std::move(terms);
}

QStringList SettingsSearchCatalog::widgetSearchTerms() {
    QMutexLocker locked(&widgetTermsLock);
    // Copied under the lock, so the caller can keep and walk the list without holding anything.
    return storedWidgetTerms();
}

// Reads the value saved by setPlatform() and does not touch the platform, so it can be called from
// the thread pool. It stays as it was until setPlatform() is called again.
bool SettingsSearchCatalog::hasSystemDock() {
    return systemDockWhenInstalled.load();
}

SettingsSearchCatalog::Items SettingsSearchCatalog::joinedItems() {
    Items joined;
    // The order of the blocks here is the order of the joined rows, which items() passes on
    // unchanged. Pointers are listed so that the blocks themselves are copied only once, into the
    // result.
    for (const Items* block : {&generalItems(), &dockItems(), &widgetItems(), &controlCenterItems(), &fileTrayItems(),
                               &appearanceItems(), &interactionsItems(), &previewItems(), &aboutItems()})
        joined.insert(joined.end(), block->begin(), block->end());
    return joined;
}

const SettingsSearchCatalog::Items& SettingsSearchCatalog::items() {
    // Built on first use and then fixed: later calls return the same object, so references to its
    // rows stay valid. Anything the blocks depend on has to be in place before the first call.
    static const Items final = [] {
        Items rows = joinedItems();
        for (auto& row : rows) {
            // Cleared on the joined copy, so the page blocks keep their own icons and priorities,
            // and joinedItems() still returns them.
            row.icon.reset();
            row.priority = 0;
        }
        return rows;
    }();
    return final;
}

bool SettingsSearchCatalog::isAvailable(const tunewell::SettingsSearchItem& item) {
    return isReachable(item);
}

// Answers for the desktop alone and looks at no user setting for these rows. The tests run in
// order and the first that matches decides, so a reride row is judged by the system Dock and goes
// no further.
bool SettingsSearchCatalog::isOffered(const tunewell::SettingsSearchItem& item) {
    // Reride rides the system's own app switcher, which comes with its Dock.
    if (item.tab == Page::reride || item.id.endsWith(QLatin1String(".reride"))) return systemDock();
    // Uses the live systemDock() check and not the value saved for hasSystemDock().
    if (systemDockRows().contains(item.id)) return systemDock();
    if (glassRows().contains(item.id)) return hasNewerGlass();
    return true;
}

// The platform comes first: a setting left on from another desktop must not bring back a row that
// can do nothing here.
bool SettingsSearchCatalog::isReachable(const tunewell::SettingsSearchItem& item) {
    if (!isOffered(item)) return false;
    // An option row is decided here and never gets to the table. "widgets.clock.format", for
    // example, is reachable only while the stack library holds a clock widget, since there is
    // otherwise nothing to open.
    if (const std::optional<QString> type = widgetTypeOfOptionRow(item.id))
        return WidgetsSettingsSection::firstWidgetOfType(read(Keys::widgetStackLibrary()), *type).has_value();
    const auto condition = conditions().constFind(item.id);
    // The end test has to come before the call, as there is no function to call for an id without
    // a rule. Both uses of conditions() return the same static table, so the iterators can be
    // compared.
    return condition == conditions().constEnd() || (*condition)();
}

} // namespace quayline
