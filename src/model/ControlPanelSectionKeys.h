#pragma once

#include "model/ControlPanelSection.h"
#include "settings/store/SettingsKey.h"

#include <vector>

namespace quayline::SettingsKeys {

// Merged with the built-in sections at every launch.
QUAYLINE_SETTINGS_KEY(std::vector<ControlPanelSection>, controlPanelSections, ControlPanelSection::defaultSections())

} // namespace quayline::SettingsKeys
