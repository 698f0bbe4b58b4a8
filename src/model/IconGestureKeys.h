#pragma once

#include "model/IconGestureBindings.h"
#include "settings/store/SettingsKey.h"

namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(IconGestureBindings, iconGestureBindings, IconGestureBindings{})

} // namespace quayline::SettingsKeys
