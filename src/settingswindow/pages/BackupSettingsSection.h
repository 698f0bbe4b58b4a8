#pragma once

#include "settingswindow/SettingsBackupManager.h"
#include "tunewell/SettingsSection.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tunewell {
class SettingsDangerButton;
class SettingsRow;
class SettingsSecondaryButton;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class SettingsChanges;

// "Backup & Restore" of the About page: every setting exported to one backup file and imported back over the
// current ones (the docks rebuilt), the daily automatic backups switched and their folder shown, and the reset to
// factory settings, which restarts the application. Alerts are modal; the file panels are not. Main thread.
class BackupSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    struct Services {
        AppActionsProtocol* appActions = nullptr;
        // The safety backup before an import or reset, and the system Dock's return after a reset.
        SettingsBackupHooks backupHooks;
        // The automatic backups' folder, created when shown.
        QString backupsFolder;
        std::function<QString()> revealTitle;
        std::function<void(const QString& path)> reveal;
        // The present time; none: the system clock.
        std::function<QDateTime()> now;
    };

    static constexpr const char* fileExtension = "quaylinebackup";
    static constexpr const char* suggestedFileName = "VovudidaZov-Backup";

    // A save or open panel's request; `chosen` hears the path, or none when the user cancelled.
    struct FileRequest {
        QWidget* parent = nullptr;
        bool save = false;
        QString title;
    };
    using FilePanel = std::function<void(const FileRequest&, std::function<void(const std::optional<QString>&)>)>;
    // Tests put their own panel in place; none puts the standard one back.
    static void setFilePanel(FilePanel panel);

    explicit BackupSettingsSection(Services services, QWidget* parent = nullptr);
    ~BackupSettingsSection() override;

    // "No automatic backup yet", or "Last backup" with the time relative to `now`.
    static QString statusLine(const std::optional<QDateTime>& lastBackup, const QDateTime& now);
    // "3 hours ago", "in 2 minutes", "now": the largest whole unit between the two times.
    static QString relativeTime(const QDateTime& then, const QDateTime& now);

    void exportSettings();
    void importSettings();
    void resetSettings();

    tunewell::SettingsToggle* automaticBackupsToggle() const { return m_automatic; }
    tunewell::SettingsRow* backupFolderRow() const { return m_folderRow; }
    tunewell::SettingsDangerButton* resetButton() const { return m_reset; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDateTime now() const;
    void showState();
    void writeExport(const QString& path);
    void importFile(const QString& path);

    Services m_services;
    tunewell::SettingsToggle* m_automatic = nullptr;
    tunewell::SettingsRow* m_folderRow = nullptr;
    tunewell::SettingsSecondaryButton* m_revealButton = nullptr;
    tunewell::SettingsDangerButton* m_reset = nullptr;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
