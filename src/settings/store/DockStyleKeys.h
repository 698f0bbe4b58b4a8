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
QUAYLINE_SETTINGS_KEY(double, dockIconSize, 48)
QUAYLINE_SETTINGS_KEY(bool, forceIdealIconSize, false)
QUAYLINE_SETTINGS_KEY(double, dockAdornmentTextSize, 11)
QUAYLINE_SETTINGS_KEY(double, dockScreenMargin, 0)
QUAYLINE_SETTINGS_KEY(double, dockEdgePadding, 4)
QUAYLINE_SETTINGS_KEY(bool, dockPinEnabled, false)
QUAYLINE_SETTINGS_KEY(DockPinEnd, dockPinEnd, DockPinEnd::header)
QUAYLINE_SETTINGS_KEY(double, dockPinOffset, 100)
// Keyed by the stable screen identifier; a display without an entry uses `dockPinOffset`.
QUAYLINE_SETTINGS_KEY(DisplayDockPinOffsets, displayDockPinOffsetMapping, {})
QUAYLINE_SETTINGS_KEY(double, iconInsetPadding, 4)
// Keyed by the custom icon file's path; only scales other than 1 have an entry.
QUAYLINE_SETTINGS_KEY(CustomIconScales, customIconScales, {})
QUAYLINE_SETTINGS_KEY(double, iconSpacing, 4)
QUAYLINE_SETTINGS_KEY(double, iconRowOuterPadding, 0)
QUAYLINE_SETTINGS_KEY(double, widgetGap, 4)
QUAYLINE_SETTINGS_KEY(double, panelSpacing, 8)

} // namespace quayline::SettingsKeys
