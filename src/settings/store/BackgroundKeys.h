#pragma once

#include "settings/store/AppColorSchemeOverride.h"
#include "settings/store/SettingsKey.h"

// Background, border, glass and colour keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(AppColorSchemeOverride, appColorScheme, AppColorSchemeOverride::system)

} // namespace quayline::SettingsKeys
