/*
 * Declares the keys for hiding and revealing the dock, for how panels appear, for avoiding overlap
 * and for handling the system Dock. Some hold a user's choice, while nativeDockWasAutohidden keeps
 * earlier system state for a later restore.
 */
#pragma once

#include "settings/store/DockAutoHideMode.h"
#include "settings/store/NativeDockPosition.h"
#include "settings/store/PanelPresentationStyle.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <set>

// Auto-hide, presence and native-Dock keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, enableAutoHide, false)
QUAYLINE_SETTINGS_KEY(DockAutoHideMode, dockAutoHideMode, DockAutoHideMode::always)
QUAYLINE_SETTINGS_KEY(bool, autoHideRevealOnlyInDockArea, true)
QUAYLINE_SETTINGS_KEY(bool, autoHideRevealInMissionControl, false)
QUAYLINE_SETTINGS_RANGED_KEY(double, autoHideShowDelay, 0.2, 0, 1)
QUAYLINE_SETTINGS_RANGED_KEY(double, autoHideAnimationDuration, 0.25, 0, 1)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelPresentationSpeed, 0.26, 0.05, 0.5)
QUAYLINE_SETTINGS_KEY(PanelPresentationStyle, panelPresentationStyle, PanelPresentationStyle::scale)
QUAYLINE_SETTINGS_KEY(bool, hideInFullscreen, true)
QUAYLINE_SETTINGS_KEY(bool, hideInFullscreenMaximizedWindows, false)
QUAYLINE_SETTINGS_KEY(bool, preventSpaceSwitchFlicker, false)
QUAYLINE_SETTINGS_KEY(bool, avoidDockOverlap, false)
QUAYLINE_SETTINGS_KEY(bool, avoidDockOverlapFlush, false)
QUAYLINE_SETTINGS_KEY(std::set<QString>, overlapAvoidanceExcludedApps, {})
QUAYLINE_SETTINGS_KEY(bool, nativeDockDisabled, false)
QUAYLINE_SETTINGS_KEY(bool, hideNativeDockInMissionControl, false)
QUAYLINE_SETTINGS_KEY(NativeDockPosition, nativeDockPosition, NativeDockPosition::bottom)
QUAYLINE_SETTINGS_KEY(bool, restoreNativeDockOnQuit, false)
// The system Dock's own auto-hide choice from before it was hidden, put back when it is restored.
QUAYLINE_SETTINGS_KEY(bool, nativeDockWasAutohidden, false)

} // namespace quayline::SettingsKeys
