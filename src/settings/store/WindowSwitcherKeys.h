#pragma once

#include "settings/store/PreviewPanelPlacementStrategy.h"
#include "settings/store/PreviewPanelScrollDirection.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/WindowCaptureQuality.h"
#include "settings/store/WindowPanelSortOrder.h"
#include "settings/store/WindowSwitcherPreviewTiming.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

// Keyboard, window switcher and preview filter keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, enableKeyboardShortcuts, true)
QUAYLINE_SETTINGS_KEY(bool, enableAltTabWindowSwitcher, false)
QUAYLINE_SETTINGS_KEY(WindowSwitcherPreviewTiming, windowSwitcherPreviewTiming, WindowSwitcherPreviewTiming::fastTap)
QUAYLINE_SETTINGS_KEY(WindowPanelSortOrder, windowPreviewSortOrder, WindowPanelSortOrder::recentlyUsed)
QUAYLINE_SETTINGS_KEY(bool, windowPreviewSortReversed, false)
QUAYLINE_SETTINGS_KEY(bool, windowPreviewKeepFocusedFirst, false)
QUAYLINE_SETTINGS_KEY(bool, centerMouseInFocusedWindow, false)
QUAYLINE_SETTINGS_KEY(WindowPanelSortOrder, windowSwitcherSortOrder, WindowPanelSortOrder::recentlyUsed)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherSortReversed, false)
QUAYLINE_SETTINGS_KEY(std::vector<QString>, windowSwitcherPinnedBundleIds, {})
QUAYLINE_SETTINGS_KEY(bool, dockPreviewCurrentSpaceOnly, false)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewCurrentMonitorOnly, false)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewIncludeHiddenWindows, true)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewShowMinimizedHiddenLabels, true)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewIgnoreSingleWindowApps, false)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewGroupAppInstances, true)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewKeepOnAppTerminate, false)
QUAYLINE_SETTINGS_KEY(bool, dockPreviewHideOnIconClick, true)
// Seconds a window thumbnail stays cached.
QUAYLINE_SETTINGS_RANGED_KEY(double, windowPreviewCacheDuration, 30.0, 0, 120)
QUAYLINE_SETTINGS_KEY(WindowCaptureQuality, windowImageCaptureQuality, WindowCaptureQuality::nominal)
// Divisor of the captured thumbnail resolution.
QUAYLINE_SETTINGS_RANGED_KEY(double, windowPreviewImageScale, 1.0, 1, 4)
QUAYLINE_SETTINGS_KEY(std::set<QString>, previewExcludedApps, {})
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherCurrentSpaceOnly, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherCurrentMonitorOnly, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherIncludeHiddenWindows, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherShowMinimizedHiddenLabels, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherShowWindowlessApps, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherShowLastFocused, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherIgnoreSingleWindowApps, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherLimitToFrontmostApp, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherStartOnSecondWindow, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherEnableMouseHoverSelection, true)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherKeepOpenAfterWindowAction, false)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherSearchEnabled, false)
// From 1 (exact text) to 5 (most lenient).
QUAYLINE_SETTINGS_KEY(int, windowSwitcherSearchFuzziness, 3)
// Virtual key code; 44 is the slash key.
QUAYLINE_SETTINGS_KEY(std::uint16_t, windowSwitcherSearchTriggerKey, 44)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherFocusSearchOnOpen, false)
QUAYLINE_SETTINGS_KEY(PreviewPanelPlacementStrategy, windowSwitcherPlacementStrategy,
                      PreviewPanelPlacementStrategy::screenWithMouse)
// Stable identifier of the display chosen for pinnedToScreen; empty until one is chosen.
QUAYLINE_SETTINGS_KEY(QString, windowSwitcherPinnedScreenIdentifier, QString())
// Percent of the display's visible width and height.
QUAYLINE_SETTINGS_KEY(double, windowSwitcherHorizontalOffsetPercent, 0.0)
QUAYLINE_SETTINGS_KEY(double, windowSwitcherVerticalOffsetPercent, 0.0)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherAnchorToTop, false)
QUAYLINE_SETTINGS_KEY(PreviewPanelScrollDirection, windowSwitcherScrollDirection, PreviewPanelScrollDirection::vertical)
QUAYLINE_SETTINGS_KEY(int, windowSwitcherMaxGridTracks, 8)
QUAYLINE_SETTINGS_KEY(bool, windowSwitcherIgnoreScreenLimit, false)

} // namespace quayline::SettingsKeys
