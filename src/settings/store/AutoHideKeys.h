#pragma once

#include "settings/store/SettingsKey.h"

// Auto-hide, presence and native-Dock keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, nativeDockDisabled, false)
QUAYLINE_SETTINGS_KEY(bool, restoreNativeDockOnQuit, false)

} // namespace quayline::SettingsKeys
