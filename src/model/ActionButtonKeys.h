#pragma once

#include "model/ActionButtonConfiguration.h"
#include "settings/store/SettingsKey.h"

namespace quayline::SettingsKeys {

// The default gets new button ids in every process until the user stores a configuration.
QUAYLINE_SETTINGS_KEY(ActionButtonConfiguration, actionButtonConfiguration,
                      ActionButtonConfiguration::defaultConfiguration())

} // namespace quayline::SettingsKeys
