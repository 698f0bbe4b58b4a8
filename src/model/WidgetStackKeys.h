#pragma once

#include "model/WidgetStackConfig.h"
#include "settings/store/SettingsKey.h"

#include <vector>

namespace quayline::SettingsKeys {

// Every widget stack; widget-stack reference items of the profiles name them by id.
QUAYLINE_SETTINGS_KEY(std::vector<WidgetStackConfig>, widgetStackLibrary, WidgetStackConfig::defaultStacks())

} // namespace quayline::SettingsKeys
