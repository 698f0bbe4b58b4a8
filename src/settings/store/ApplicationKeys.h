/*
 * Declares typed keys with defaults for onboarding, icon visibility, the settings window, backups,
 * updates and the file manager. The enumerated keys take their value types from the option headers
 * included here.
 */
#pragma once

#include "settings/store/AppIconSelection.h"
#include "settings/store/PreferredFileManager.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/UpdateChannel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <set>

// Application and settings-window keys.
namespace quayline::SettingsKeys {

// The arguments are value type, key name and default. Both set keys start empty, and
// lastAutomaticBackupDate is optional so that having no backup yet needs no special date to stand
// for it.
QUAYLINE_SETTINGS_KEY(bool, hasCompletedOnboarding, false)
QUAYLINE_SETTINGS_KEY(int, setupIntroStep, 0)
QUAYLINE_SETTINGS_KEY(bool, showMenuBarIcon, true)
QUAYLINE_SETTINGS_KEY(bool, showSettingsIconInDock, true)
QUAYLINE_SETTINGS_KEY(bool, settingsWindowVisible, false)
QUAYLINE_SETTINGS_KEY(std::set<QString>, knownSettingsSearchIDs, {})
QUAYLINE_SETTINGS_KEY(std::set<QString>, seenNewSettingIDs, {})
QUAYLINE_SETTINGS_KEY(AppIconSelection, appIconSelection, AppIconSelection::current)
QUAYLINE_SETTINGS_KEY(PreferredFileManager, preferredFileManager, PreferredFileManager::systemDefault)
QUAYLINE_SETTINGS_KEY(bool, automaticBackupsEnabled, true)
QUAYLINE_SETTINGS_KEY(UpdateChannel, updateChannel, UpdateChannel::stable)
// No entry until the first automatic backup, which makes one due.
QUAYLINE_SETTINGS_KEY(std::optional<QDateTime>, lastAutomaticBackupDate, std::nullopt)
QUAYLINE_SETTINGS_KEY(QString, customFileManagerBundleId, QString())

QUAYLINE_SETTINGS_KEY(bool, debugModeEnabled, false)

} // namespace quayline::SettingsKeys
