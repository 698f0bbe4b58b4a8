#pragma once

#include "settings/store/DockPosition.h"
#include "settings/store/DockScreenMode.h"
#include "settings/store/SettingsKey.h"

#include <QString>

#include <map>

// Dock placement and profile keys. The per-display dictionaries are keyed by the stable screen identifier.
namespace quayline::SettingsKeys {

using DisplayProfiles = std::map<QString, QString>;
using DisplayDockEnabled = std::map<QString, bool>;
using DisplayDockPositions = std::map<QString, DockPosition>;

QUAYLINE_SETTINGS_KEY(DockScreenMode, dockScreenMode, DockScreenMode::allScreens)
QUAYLINE_SETTINGS_KEY(DockPosition, dockPosition, DockPosition::bottom)
QUAYLINE_SETTINGS_KEY(QString, activeProfileId, QStringLiteral("default"))
QUAYLINE_SETTINGS_KEY(DisplayProfiles, displayProfileMapping, {})
QUAYLINE_SETTINGS_KEY(DisplayDockPositions, displayDockPositionMapping, {})
QUAYLINE_SETTINGS_KEY(DisplayDockEnabled, displayDockEnabledMapping, {})

} // namespace quayline::SettingsKeys
