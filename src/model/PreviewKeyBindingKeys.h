#pragma once

#include "model/PreviewKeyboardActionBinding.h"
#include "settings/store/SettingsKey.h"

#include <vector>

namespace quayline::SettingsKeys {

// Merged with the built-in bindings whenever a preview surface takes the keyboard.
QUAYLINE_SETTINGS_KEY(std::vector<PreviewKeyboardActionBinding>, previewKeyboardActionBindings,
                      PreviewKeyboardActionBinding::defaultBindings())

} // namespace quayline::SettingsKeys
