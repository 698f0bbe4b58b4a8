#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace quayline {

// The typed error of settings backups.
struct SettingsBackupError {
    enum class Case { malformedFile, missingBundleIdentifier };

    Case kind;
    QString localizedDescription() const;
    bool operator==(const SettingsBackupError&) const = default;
};

// A property list that could not be written, with the writer's reason.
struct PropertyListWriteError {
    QString localizedDescription;
};

// A backup file that the property-list reader refused; `reason` is a fragment ("nested too deeply").
struct PropertyListReadError {
    QString reason;
    QString localizedDescription() const;
};

// A change of the settings that was not made because a save failed: the safety backup before an import or
// reset, or the preferences file after it. The settings are as they were, on disk and in memory.
struct SettingsSaveError {
    enum class Case { safetyBackupNotWritten, preferencesNotSaved };

    Case kind;
    // The file error, when one is known ("Cannot create the folder …").
    QString reason;
    QString localizedDescription() const;
};

// What backups need of the application above this folder, filled by the application.
struct SettingsBackupHooks {
    // Writes one dated file to the backups folder, never replacing one; throws SettingsSaveError
    // (safetyBackupNotWritten) with the file error. Any other error it throws stops the operation as
    // that error without a reason.
    std::function<void(const QByteArray&)> writeBackup;
    // Gives the system Dock back after the application hid it.
    std::function<void()> restoreNativeDock;
};

// Turns the application's stored settings into the bytes of a settings backup file. Type-level, main
// thread.
class SettingsBackupManager {
public:
    SettingsBackupManager() = delete;

    // A binary property list {"formatVersion": 1, "appVersion", "exportedAt", "defaults": every stored
    // setting that backups cover}. Throws SettingsBackupError (missingBundleIdentifier, also when no
    // preferences domain is installed) or PropertyListWriteError.
    static QByteArray exportData(const QDateTime& exportedAt);

    struct ImportResult {
        std::int64_t keyCount = 0;
        std::int64_t profileCount = 0;
        bool versionMismatch = true;
        std::optional<QString> exportedAppVersion;
        bool operator==(const ImportResult&) const = default;
    };

    // A backup file's content, checked whole before anything is written.
    struct Contents {
        platform::PlistValue::Dictionary defaults;
        bool versionMismatch = true;
        std::optional<QString> exportedAppVersion;
    };
    // Throws PropertyListReadError for bytes the reader refuses or values no preferences file can
    // hold, SettingsBackupError::malformedFile for a property list that is not a backup.
    static Contents readBackup(const QByteArray& bytes);

    // Replaces the backed-up settings with the file's: after a safety backup of the current ones
    // through `hooks.writeBackup`, every backed-up key the file lacks is removed and its entries are
    // written, in one save of the preferences file; then the dock profiles are reloaded. A refused
    // file, a safety backup that was not written (or no writer for it) or a failed save changes
    // nothing. Throws what readBackup and exportData throw, and SettingsSaveError.
    static ImportResult importBackup(const QByteArray& bytes, const SettingsBackupHooks& hooks, const QDateTime& now);

    // Writes a safety backup, removes every backed-up setting in one save and then gives the system
    // Dock back when it was hidden. Without the safety backup, or when the save fails, nothing changes.
    // Throws what exportData throws, and SettingsSaveError.
    static void resetAllSettings(const SettingsBackupHooks& hooks, const QDateTime& now);

    // Whether a preferences key belongs to backups: every key but the run-time, machine and
    // diagnostics state listed in the implementation, and the saved window, toolbar, split-view and
    // status-item layouts (excludedKeyPrefixes).
    static bool includesKey(const QString& key);
    static const QStringList& excludedKeyPrefixes();
};

} // namespace quayline
