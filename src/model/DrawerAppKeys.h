#pragma once

#include "model/DockItem.h"
#include "settings/store/SettingsKey.h"

#include <vector>

namespace quayline::SettingsKeys {

// The apps, folders and files of the Control Center's pinned grid.
QUAYLINE_SETTINGS_KEY(std::vector<DockItem>, drawerApps, {})

} // namespace quayline::SettingsKeys
