#pragma once

#include "settings/store/SettingsKey.h"

// How the action buttons of the Control Center and the quick-actions tile are drawn.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, showActionButtonBackgrounds, true)
// Points between buttons.
QUAYLINE_SETTINGS_KEY(double, actionButtonSpacing, 2.0)

} // namespace quayline::SettingsKeys
