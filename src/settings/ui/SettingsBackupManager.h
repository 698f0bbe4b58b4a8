#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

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

// Turns the application's stored settings into the bytes of a settings backup file. Type-level, main
// thread.
class SettingsBackupManager {
public:
    SettingsBackupManager() = delete;

    // A binary property list {"formatVersion": 1, "appVersion", "exportedAt", "defaults": every stored
    // setting that backups cover}. Throws SettingsBackupError (missingBundleIdentifier, also when no
    // preferences domain is installed) or PropertyListWriteError.
    static QByteArray exportData(const QDateTime& exportedAt);

    // Whether a preferences key belongs to backups: every key but the run-time, machine and
    // diagnostics state listed in the implementation.
    static bool includesKey(const QString& key);
};

} // namespace quayline
