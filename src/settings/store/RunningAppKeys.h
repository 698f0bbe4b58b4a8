/*
 * Declares the persisted settings for which running apps and windows are shown, how they are
 * ordered and which are left out. Each key is a function returning one process-wide object, and
 * its name doubles as the stored name, so a rename detaches it from values already stored.
 */
#pragma once

#include "settings/store/RunningAppSortOrder.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

// Running-app and window keys.
namespace quayline::SettingsKeys {

// Keys holding a std::set keep each string once and in sorted order, not in the order added;
// stashedWindowIDs is a vector, which keeps order and duplicates.
QUAYLINE_SETTINGS_KEY(bool, showRunningApps, true)
QUAYLINE_SETTINGS_KEY(std::set<QString>, runningAppsExcludedProfileIds, {})
QUAYLINE_SETTINGS_KEY(bool, showWindowlessRunningApps, true)
QUAYLINE_SETTINGS_KEY(bool, showAppLessMinimizedWindows, true)
QUAYLINE_SETTINGS_KEY(bool, surfaceAllMinimizedWindows, false)
QUAYLINE_SETTINGS_KEY(bool, showGroupedAppsWhenRunning, false)
QUAYLINE_SETTINGS_KEY(bool, sortOpenAppGroupMembersFirst, false)
QUAYLINE_SETTINGS_KEY(RunningAppSortOrder, runningAppSortOrder, RunningAppSortOrder::processStartTime)
QUAYLINE_SETTINGS_KEY(std::set<QString>, hiddenRunningApps, {})
QUAYLINE_SETTINGS_KEY(std::set<QString>, accessibilityExcludedApps, {})
// Window numbers left in the stash space; they outlive the process so the next start can bring them back.
QUAYLINE_SETTINGS_KEY(std::vector<std::int64_t>, stashedWindowIDs, {})
QUAYLINE_SETTINGS_KEY(std::set<QString>, ungroupedWindowApps, {})
QUAYLINE_SETTINGS_KEY(bool, ungroupedWindowTitleLabels, true)
QUAYLINE_SETTINGS_KEY(bool, showDockSeparators, true)
QUAYLINE_SETTINGS_KEY(bool, enableHandoff, true)
QUAYLINE_SETTINGS_KEY(bool, expandFolderContents, false)

} // namespace quayline::SettingsKeys
