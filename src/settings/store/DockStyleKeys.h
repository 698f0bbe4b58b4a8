#pragma once

#include "settings/store/DockPinEnd.h"
#include "settings/store/DockStyle.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <map>

// Dock style, size, placement and spacing keys.
namespace quayline::SettingsKeys {

using DisplayDockPinOffsets = std::map<QString, double>;
using CustomIconScales = std::map<QString, double>;

QUAYLINE_SETTINGS_KEY(DockStyle, dockStyle, DockStyle::floating)
QUAYLINE_SETTINGS_KEY(bool, dockReflectiveShelf, false)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockIconSize, 48, 24, 128)
QUAYLINE_SETTINGS_KEY(bool, forceIdealIconSize, false)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockAdornmentTextSize, 11, 9, 18)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockScreenMargin, 0, 0, 500)
QUAYLINE_SETTINGS_RANGED_KEY(double, dockEdgePadding, 4, -4, 64)
QUAYLINE_SETTINGS_KEY(bool, dockPinEnabled, false)
QUAYLINE_SETTINGS_KEY(DockPinEnd, dockPinEnd, DockPinEnd::header)
// The anchor offset's control ends at the screen's length; no screen is longer than 16384.
QUAYLINE_SETTINGS_RANGED_KEY(double, dockPinOffset, 100, 0, 16384)
// Keyed by the stable screen identifier; a display without an entry uses `dockPinOffset`.
QUAYLINE_SETTINGS_RANGED_KEY(DisplayDockPinOffsets, displayDockPinOffsetMapping, {}, 0, 16384)
QUAYLINE_SETTINGS_RANGED_KEY(double, iconInsetPadding, 4, -4, 20)
// Keyed by the custom icon file's path; only scales other than 1 have an entry.
QUAYLINE_SETTINGS_RANGED_KEY(CustomIconScales, customIconScales, {}, 0.5, 1.5)
QUAYLINE_SETTINGS_RANGED_KEY(double, iconSpacing, 4, 0, 12)
QUAYLINE_SETTINGS_RANGED_KEY(double, iconRowOuterPadding, 0, 0, 48)
QUAYLINE_SETTINGS_RANGED_KEY(double, widgetGap, 4, 0, 16)
QUAYLINE_SETTINGS_RANGED_KEY(double, panelSpacing, 8, 3, 14)

} // namespace quayline::SettingsKeys
