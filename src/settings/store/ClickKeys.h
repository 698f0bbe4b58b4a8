/*
 * Declares the keys for what clicks, hovers and long presses do, for haptics and badges, and for
 * quitting an app with its last window. Several features pair an on/off key with others that hold
 * their details, such as a delay, a scope or a set of ids.
 */
#pragma once

#include "settings/store/DockClickAction.h"
#include "settings/store/HapticIntensity.h"
#include "settings/store/IconGestureAction.h"
#include "settings/store/LastWindowQuitScope.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/SingleWindowFallback.h"

#include <QString>

#include <set>

// Click, hover, haptic, badge, minimize and quit keys.
namespace quayline::SettingsKeys {

// Details have defaults even where their switch is off: the quit scope is allApps while quitting
// itself is false. hoverActivateDelay and longPressDelay both default to 0.3, but only the first
// has a range that reaches 0; the other begins at 0.1. Listed and excluded bundle ids are kept in
// two sets, both empty at first.
QUAYLINE_SETTINGS_KEY(DockClickAction, dockClickAction, DockClickAction::cycleWindows)
QUAYLINE_SETTINGS_KEY(SingleWindowFallback, singleWindowFallback, SingleWindowFallback::doNothing)
QUAYLINE_SETTINGS_KEY(bool, enableWindowPreviews, false)
QUAYLINE_SETTINGS_KEY(bool, hoverToActivate, false)
QUAYLINE_SETTINGS_KEY(bool, controlPanelHoverToActivate, true)
// Members: "apps", "folders", "trash" and "widgets".
QUAYLINE_SETTINGS_KEY(std::set<QString>, hoverActivateExcludedCategories, {})
QUAYLINE_SETTINGS_RANGED_KEY(double, hoverActivateDelay, 0.3, 0, 1)
QUAYLINE_SETTINGS_KEY(bool, instantHoverWhenPanelOpen, false)
QUAYLINE_SETTINGS_RANGED_KEY(double, longPressDelay, 0.3, 0.1, 1)
QUAYLINE_SETTINGS_KEY(HapticIntensity, hapticIntensity, HapticIntensity::full)
QUAYLINE_SETTINGS_KEY(bool, enableHoverHaptic, false)
QUAYLINE_SETTINGS_KEY(bool, enableNotificationBadges, false)
QUAYLINE_SETTINGS_RANGED_KEY(double, notificationBadgeRefreshInterval, 5, 1, 30)
QUAYLINE_SETTINGS_KEY(IconGestureAction, middleClickAction, IconGestureAction::quit)
QUAYLINE_SETTINGS_KEY(bool, minimizeWindowsIntoDock, false)
QUAYLINE_SETTINGS_KEY(bool, quitAppWhenLastWindowClosed, false)
QUAYLINE_SETTINGS_KEY(LastWindowQuitScope, quitAppWhenLastWindowClosedScope, LastWindowQuitScope::allApps)
QUAYLINE_SETTINGS_KEY(std::set<QString>, quitAppWhenLastWindowClosedBundleIds, {})
QUAYLINE_SETTINGS_KEY(std::set<QString>, quitAppWhenLastWindowClosedExcludedBundleIds, {})

} // namespace quayline::SettingsKeys
