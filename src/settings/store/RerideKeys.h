#pragma once

#include "settings/store/SettingsKey.h"

// Reride keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, enableReride, false)

} // namespace quayline::SettingsKeys
