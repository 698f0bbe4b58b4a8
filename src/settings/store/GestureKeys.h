#pragma once

#include "settings/store/FolderSortOrder.h"
#include "settings/store/FolderViewStyle.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <map>
#include <set>

// Gesture, folder, animation, tooltip and scroll keys. The per-folder dictionaries are keyed by the folder's path.
namespace quayline::SettingsKeys {

using FolderViewStyles = std::map<QString, FolderViewStyle>;
using FolderSortOrders = std::map<QString, FolderSortOrder>;
using FolderFlags = std::map<QString, bool>;

QUAYLINE_SETTINGS_KEY(bool, enableIconGestures, false)
QUAYLINE_SETTINGS_KEY(bool, enableFolderHoverPreview, false)
QUAYLINE_SETTINGS_KEY(bool, enableFolderFanOut, true)
QUAYLINE_SETTINGS_KEY(FolderViewStyle, folderViewStyle, FolderViewStyle::list)
QUAYLINE_SETTINGS_KEY(bool, folderClickShowsContents, false)
// A folder without an entry uses `folderViewStyle`.
QUAYLINE_SETTINGS_KEY(FolderViewStyles, folderViewStyleOverrides, {})
QUAYLINE_SETTINGS_RANGED_KEY(double, fanOutIconSize, 40, 24, 64)
// A folder without an entry is sorted by date modified.
QUAYLINE_SETTINGS_KEY(FolderSortOrders, folderSortOrders, {})
QUAYLINE_SETTINGS_KEY(FolderFlags, folderSortReversed, {})
// True wins over the folder's order and direction.
QUAYLINE_SETTINGS_KEY(FolderFlags, folderSortDisabled, {})
QUAYLINE_SETTINGS_KEY(std::set<QString>, folderBadgeEnabledPaths, {})
QUAYLINE_SETTINGS_KEY(bool, enableBounceAnimation, true)
// Animations run this many times faster; 3.99 or more turns them off.
QUAYLINE_SETTINGS_KEY(double, globalAnimationSpeed, 1)
QUAYLINE_SETTINGS_KEY(bool, enableTooltips, true)
QUAYLINE_SETTINGS_KEY(double, volumeScrollSensitivity, 1)

} // namespace quayline::SettingsKeys
