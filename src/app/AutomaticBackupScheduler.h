#pragma once

#include "platform/Scheduler.h"
#include "settings/store/SettingsUpdates.h"
#include "settingswindow/SettingsBackupManager.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// A backup file or its folder that could not be written or read.
struct BackupFileError {
    QString localizedDescription;
};

// The daily settings backup while `automaticBackupsEnabled` is on: a copy of the settings export in a
// dated file of the backups folder, skipped when nothing changed since the newest one, keeping at most
// `keptBackupCount` files. Owned by the application delegate; started as the last step of initializing
// the application. Main thread.
class AutomaticBackupScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds backupInterval{86400};
    static constexpr std::chrono::seconds shortestDelay{60};
    static constexpr int keptBackupCount = 14;
    static constexpr const char* backupExtension = "quaylinebackup";

    explicit AutomaticBackupScheduler(platform::Platform& platform);
    ~AutomaticBackupScheduler() override;

    // Begins following `automaticBackupsEnabled`; nothing when already started.
    void start();
    bool isStarted() const { return m_observation != nullptr; }
    // When the pending due check runs; nothing while none is pending.
    std::optional<QDateTime> nextCheckDate() const { return m_timer ? std::optional(m_nextCheck) : std::nullopt; }

    // The backups folder ("VovudidaZov/Backups" under Application Support).
    static QString backupsFolderURL(platform::Platform& platform);
    // Creates the folder as needed and writes the bytes, atomically and readable by the user only, to
    // "VovudidaZov-yyyy-MM-dd-HHmmss.quaylinebackup" (local time of writing), or, when a backup of that
    // second exists, to the next free "…-HHmmss-2.quaylinebackup": it never replaces one. A failure
    // leaves no file behind. Throws BackupFileError.
    static void writeBackup(platform::Platform& platform, const QByteArray& data);
    // writeBackup and the system Dock's restore, for the settings backup's import and reset.
    static SettingsBackupHooks settingsBackupHooks(platform::Platform& platform);
    // The existing backup files, oldest first (a counted name after its bare one); empty when the
    // folder does not exist. Throws
    // BackupFileError when the folder cannot be read.
    static QStringList listBackups(platform::Platform& platform);
    // Creates the folder (errors ignored) and shows it in the file manager.
    static void revealBackupsFolder(platform::Platform& platform);

private:
    void onEnabled(bool enabled);
    void runIfDue();
    void scheduleNext();
    void runBackup();
    void cancelTimer();

    platform::Platform& m_platform;
    std::unique_ptr<SettingsUpdates<bool>> m_observation;
    std::optional<platform::Scheduler::Token> m_timer;
    QDateTime m_nextCheck;
};

} // namespace quayline
