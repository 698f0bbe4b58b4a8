#pragma once

#include "settings/store/SettingsKey.h"

// How the action buttons of the Control Center and the quick-actions tile are drawn.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, showActionButtonBackgrounds, true)
// Points between buttons.
QUAYLINE_SETTINGS_RANGED_KEY(double, actionButtonSpacing, 2.0, 0, 12)

} // namespace quayline::SettingsKeys
