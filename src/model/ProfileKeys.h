/*
 * Declares the stored settings for the dock profiles and four colours. The profile list starts
 * with the built-in profile alone, while the accent and panel text colours have no value by
 * default.
 */
#pragma once

#include "model/CodableColor.h"
#include "model/DockProfile.h"
#include "settings/store/SettingsKey.h"

#include <optional>
#include <vector>

namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(std::vector<DockProfile>, dockProfiles, {DockProfile::builtInDefault()})
QUAYLINE_SETTINGS_KEY(CodableColor, solidBackgroundColor, CodableColor{0.12, 0.12, 0.13})
QUAYLINE_SETTINGS_KEY(CodableColor, widgetCardBackgroundColor, CodableColor{0.12, 0.12, 0.13})
QUAYLINE_SETTINGS_KEY(std::optional<CodableColor>, customAccentColor, std::nullopt)
QUAYLINE_SETTINGS_KEY(std::optional<CodableColor>, panelTextColor, std::nullopt)

} // namespace quayline::SettingsKeys
