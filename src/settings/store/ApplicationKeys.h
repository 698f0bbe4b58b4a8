#pragma once

#include "settings/store/AppIconSelection.h"
#include "settings/store/SettingsKey.h"

// Keys of the application core.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, hasCompletedOnboarding, false)
QUAYLINE_SETTINGS_KEY(bool, showMenuBarIcon, true)
QUAYLINE_SETTINGS_KEY(bool, settingsWindowVisible, false)
QUAYLINE_SETTINGS_KEY(AppIconSelection, appIconSelection, AppIconSelection::current)

QUAYLINE_SETTINGS_KEY(bool, debugModeEnabled, false)

} // namespace quayline::SettingsKeys
