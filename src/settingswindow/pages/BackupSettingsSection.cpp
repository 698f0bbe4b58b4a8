/*
 * Export, import and reset each hand their work to SettingsBackupManager inside failureOf, which
 * turns the expected errors into a text for an alert. Export and import choose their file through
 * chooseBackupFile, whose answer may come after the method that asked has returned, so the work
 * goes on in writeExport and importFile. Import ends by rebuilding the docks, reset by relaunching
 * the application. showState is the one path by which stored settings reach the switch and the
 * folder row: it runs at the end of construction, when a watched key changes and when the section
 * is shown.
 */
#include "settingswindow/pages/BackupSettingsSection.h"

#include "core/DebugLogger.h"
#include "dock/windows/ScreenCoordinator.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/TransferFile.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/TransferFileDialog.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quayline {

namespace {

// The comment is part of the lookup as its disambiguation, so equal English texts can be
// translated apart: "Import" is both a row's button and the confirm button of the import alert.
// Changing either argument at a call can lose its existing translation.
QString backupText(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

// One panel for the whole process, made empty at the first call. It is returned by reference so
// that setFilePanel can replace it and chooseBackupFile can test whether one is installed.
BackupSettingsSection::FilePanel& installedBackupFilePanel() {
    static BackupSettingsSection::FilePanel panel;
    return panel;
}

// The standard panel, run without a loop of its own over the settings window.
void openBackupFileDialog(const BackupSettingsSection::FileRequest& request,
                          std::function<void(const std::optional<QString>&)> chosen) {
    openTransferFileDialog({.parent = request.parent,
                            .save = request.save,
                            .title = request.title,
                            //: File panel filter of settings backups
                            .nameFilter = backupText("Quayline Pro Backup (*.quaylinebackup)", "Backup file type"),
                            .defaultSuffix = QLatin1String(BackupSettingsSection::fileExtension),
                            .suggestedName = QLatin1String(BackupSettingsSection::suggestedFileName)},
                           std::move(chosen));
}

// Calls `chosen` only with a non-empty path and only while `context` still exists. A cancelled
// panel therefore ends the operation silently, with neither an alert nor a log entry.
void chooseBackupFile(const BackupSettingsSection::FileRequest& request, const QObject* context,
                      std::function<void(const QString&)> chosen) {
    // The panel does not block, so the section can be destroyed while it is open. The callers'
    // callbacks capture a bare `this`; the guarded pointer becomes null with the section and keeps
    // them from running on a dead object.
    auto answer = [guard = QPointer<const QObject>(context),
                   chosen = std::move(chosen)](const std::optional<QString>& path) {
        if (guard && path && !path->isEmpty()) chosen(*path);
    };
    // An installed panel takes the place of the standard one entirely and receives the same
    // wrapped answer, so the checks above hold for both.
    if (const auto& panel = installedBackupFilePanel())
        panel(request, std::move(answer));
    else
        openBackupFileDialog(request, std::move(answer));
}

// The localized description of whatever the backup manager threw.
template <class Work> std::optional<QString> failureOf(Work&& work) {
    // None means the work ran to its end. Four error types become text here; an exception of
    // another type passes through to the caller, so a new error type thrown by the backup manager
    // needs its own handler to reach an alert.
    try {
        work();
        return std::nullopt;
    } catch (const SettingsBackupError& error) {
        return error.localizedDescription();
    } catch (const PropertyListReadError& error) {
        return error.localizedDescription();
    } catch (const PropertyListWriteError& error) {
        return error.localizedDescription;
    } catch (const SettingsSaveError& error) {
        return error.localizedDescription();
    }
}

} // namespace

// Affects each section in the process, including those already built, because the panel is looked
// up when a file is requested. An empty function restores the standard panel.
void BackupSettingsSection::setFilePanel(FilePanel panel) {
    installedBackupFilePanel() = std::move(panel);
}

// Rows appear in the order they are added. The buttons' callbacks capture `this` and read
// m_services when clicked, so the services must stay usable for as long as the section lives.
BackupSettingsSection::BackupSettingsSection(Services services, QWidget* parent)
    //: Settings section title
    : tunewell::SettingsSection(backupText("Backup & Restore", "Settings section title"), parent)
    , m_services(std::move(services)) {
    addRow(new tunewell::SettingsNote(
        backupText("Export every Quayline Pro setting to a file you can restore later or move to another computer.",
                   "Settings control description"),
        QStringLiteral("externaldrive"), tunewell::SettingsNote::NoteStyle::info));

    addRow(new tunewell::SettingsRow(
        backupText("Export All Settings", "Settings control title"),
        backupText("Save a backup of every preference and profile", "Settings control description"),
        new tunewell::SettingsSecondaryButton(backupText("Export", "Settings control title"),
                                              [this] { exportSettings(); })));
    addRow(new tunewell::SettingsRow(
        backupText("Import All Settings", "Settings control title"),
        backupText("Restore from a backup file (replaces current settings)", "Settings control description"),
        new tunewell::SettingsSecondaryButton(backupText("Import", "Settings control title"),
                                              [this] { importSettings(); })));

    m_automatic = new tunewell::SettingsToggle(
        backupText("Automatic Backups", "Settings control title"),
        backupText("Back up all settings once a day, keeping the most recent copies", "Settings control description"));
    tunewell::settingsSearchTarget(m_automatic, QStringLiteral("about.automaticBackups"));
    tunewell::settingsNewBadge(m_automatic, QStringLiteral("about.automaticBackups"));
    // The switch only stores the flag; nothing here starts or stops a backup.
    connect(m_automatic, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(SettingsKeys::automaticBackupsEnabled(), on); });
    addRow(m_automatic);

    // Asked once, at construction, so a title that changes later is not picked up. Without the
    // function, or when it returns an empty title, the button falls back to the general text.
    const QString revealTitle = m_services.revealTitle ? m_services.revealTitle() : QString();
    m_revealButton = new tunewell::SettingsSecondaryButton(
        revealTitle.isEmpty() ? backupText("Show in Files", "Settings control title") : revealTitle, [this] {
            // Without a configured folder the click does nothing, which also keeps mkpath from
            // being given an empty path.
            if (m_services.backupsFolder.isEmpty()) return;
            // A folder that cannot be made is shown as far as it exists.
            QDir().mkpath(m_services.backupsFolder);
            // The folder is created even when no reveal function was supplied; then nothing more
            // happens.
            if (m_services.reveal) m_services.reveal(m_services.backupsFolder);
        });
    m_folderRow =
        new tunewell::SettingsRow(backupText("Backup Folder", "Settings control title"), QString(), m_revealButton);
    addRow(m_folderRow);

    //: Reset settings button
    m_reset = new tunewell::SettingsDangerButton(
        QStringLiteral("arrow.counterclockwise"), backupText("Reset", "Reset settings button"),
        backupText("Reset all settings?", "Reset settings confirmation title"),
        backupText("This erases all preferences, pinned items, and dock profiles, then restarts Quayline Pro. A backup "
                   "is saved to the Backup Folder first, so you can bring everything back with Import All Settings.",
                   "Reset settings confirmation message"),
        [this] { resetSettings(); });
    // The question texts are given to the danger button, not to resetSettings, so code that calls
    // resetSettings directly gets no confirmation.
    auto* resetRow = new tunewell::SettingsRow(
        backupText("Reset Defaults", "Settings control title"),
        backupText("Reset all settings to factory defaults", "Settings control description"), m_reset);
    tunewell::settingsSearchTarget(resetRow, QStringLiteral("about.resetDefaults"));
    tunewell::settingsNewBadge(resetRow, QStringLiteral("about.resetDefaults"));
    addRow(resetRow);

    // The backup date is watched along with the flag, so the folder row follows a backup that
    // finishes while the page is open. The watcher belongs to the section and goes away with it.
    m_changes = SettingsStore::changes(
        {&SettingsKeys::automaticBackupsEnabled(), &SettingsKeys::lastAutomaticBackupDate()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &BackupSettingsSection::showState);
    // Runs last because it uses m_automatic and m_folderRow, which are null until the rows above
    // are built.
    showState();
}

// Defined here, where SettingsChanges is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
BackupSettingsSection::~BackupSettingsSection() = default;

// The single source of time for the status line and for the exports, imports and resets, so a
// supplied clock governs them together.
QDateTime BackupSettingsSection::now() const {
    return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
}

// The status line is relative to the present and goes stale without a change of settings: "5
// minutes ago" would still be there an hour later. Showing the section works it out again.
void BackupSettingsSection::showEvent(QShowEvent* event) {
    tunewell::SettingsSection::showEvent(event);
    showState();
}

void BackupSettingsSection::showState() {
    m_automatic->setChecked(SettingsStore::read(SettingsKeys::automaticBackupsEnabled()));
    m_folderRow->setDescription(statusLine(SettingsStore::read(SettingsKeys::lastAutomaticBackupDate()), now()));
}

// Takes the first unit, from years down to seconds, that fits into the distance and drops the
// remainder. 9000 seconds are too short for a day, and 9000 / 3600 gives 2, so the text is "2
// hours ago". Nothing is rounded up: 119 seconds are "1 minute ago".
QString BackupSettingsSection::relativeTime(const QDateTime& then, const QDateTime& now) {
    // Positive when `then` lies in the past, negative when it lies in the future. The sign later
    // picks the wording, while the distance picks the unit.
    const qint64 seconds = then.secsTo(now);
    const qint64 distance = seconds < 0 ? -seconds : seconds;
    if (distance < 1) return backupText("now", "Relative time");
    // One text for one of a unit and one for more: the English texts are the keys, without a plural table of their own.
    struct Unit {
        qint64 seconds;
        const char* pastOne;
        const char* pastMore;
        const char* futureOne;
        const char* futureMore;
    };
    // The order matters: the loop stops at the first unit that fits, so larger units must come
    // first. Months count as 30 days and years as 365, so 364 days read as "12 months ago" and 365
    // as "1 year ago". The macro only marks the texts for translation; they are looked up when one
    // is shown.
    static const Unit units[] = {
        {365 * 86400, QT_TRANSLATE_NOOP("Quayline", "1 year ago"), QT_TRANSLATE_NOOP("Quayline", "%1 years ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 year"), QT_TRANSLATE_NOOP("Quayline", "in %1 years")},
        {30 * 86400, QT_TRANSLATE_NOOP("Quayline", "1 month ago"), QT_TRANSLATE_NOOP("Quayline", "%1 months ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 month"), QT_TRANSLATE_NOOP("Quayline", "in %1 months")},
        {7 * 86400, QT_TRANSLATE_NOOP("Quayline", "1 week ago"), QT_TRANSLATE_NOOP("Quayline", "%1 weeks ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 week"), QT_TRANSLATE_NOOP("Quayline", "in %1 weeks")},
        {86400, QT_TRANSLATE_NOOP("Quayline", "1 day ago"), QT_TRANSLATE_NOOP("Quayline", "%1 days ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 day"), QT_TRANSLATE_NOOP("Quayline", "in %1 days")},
        {3600, QT_TRANSLATE_NOOP("Quayline", "1 hour ago"), QT_TRANSLATE_NOOP("Quayline", "%1 hours ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 hour"), QT_TRANSLATE_NOOP("Quayline", "in %1 hours")},
        {60, QT_TRANSLATE_NOOP("Quayline", "1 minute ago"), QT_TRANSLATE_NOOP("Quayline", "%1 minutes ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 minute"), QT_TRANSLATE_NOOP("Quayline", "in %1 minutes")},
        {1, QT_TRANSLATE_NOOP("Quayline", "1 second ago"), QT_TRANSLATE_NOOP("Quayline", "%1 seconds ago"),
         QT_TRANSLATE_NOOP("Quayline", "in 1 second"), QT_TRANSLATE_NOOP("Quayline", "in %1 seconds")},
    };
    for (const Unit& unit : units) {
        if (distance < unit.seconds) continue;
        const qint64 count = distance / unit.seconds;
        const char* english =
            seconds < 0 ? (count == 1 ? unit.futureOne : unit.futureMore) : (count == 1 ? unit.pastOne : unit.pastMore);
        const QString shown = backupText(english, "Relative time");
        // The texts for one contain no %1, so only the others are given the count.
        return count == 1 ? shown : shown.arg(count);
    }
    // Not reached in practice: the distance is at least 1 here, and the last unit is one second.
    return {};
}

// A date that is stored but invalid counts as no backup, so relativeTime is not asked to measure
// from it.
QString BackupSettingsSection::statusLine(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    if (!lastBackup || !lastBackup->isValid())
        return backupText("No automatic backup yet", "Automatic backup fallback status");
    //: %1 is a relative time ("3 hours ago")
    return backupText("Last backup %1", "Automatic backup status").arg(relativeTime(*lastBackup, now));
}

void BackupSettingsSection::exportSettings() {
    // The data is built first so that a failure says so before any panel; it is built again once a file is chosen,
    // from the settings as they are then.
    if (const std::optional<QString> failure = failureOf([&] { SettingsBackupManager::exportData(now()); })) {
        showTransferAlert(QMessageBox::Warning, backupText("Export Failed", "Settings backup export error alert title"),
                          *failure);
        return;
    }
    // Returns without waiting for the choice; writeExport runs later if a path comes back.
    chooseBackupFile({.parent = this, .save = true, .title = backupText("Export Settings", "Save panel title")}, this,
                     [this](const QString& path) { writeExport(path); });
}

// Building the data and writing it share one failure text, so both kinds of failure end in the
// same log entry and alert. The write is tried only when the data was built.
void BackupSettingsSection::writeExport(const QString& path) {
    QByteArray data;
    std::optional<QString> failure = failureOf([&] { data = SettingsBackupManager::exportData(now()); });
    // Written beside the chosen file and renamed over it: a failure leaves the file there as it was.
    if (!failure)
        if (const std::optional<QString> reason =
                TransferFile::write(path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            //: Backup export error; %1 is the file's name, %2 the reason
            failure = backupText("“%1” could not be written: %2.", "Settings backup export error")
                          .arg(QFileInfo(path).fileName(), *reason);
    // The file's name alone appears in the alert, while the log gets the same text as the user
    // sees.
    if (failure) {
        DebugLogger::log(QStringLiteral("[Backup] export failed"), *failure);
        showTransferAlert(QMessageBox::Warning, backupText("Export Failed", "Settings backup export error alert title"),
                          *failure);
        return;
    }
    showTransferAlert(QMessageBox::Information,
                      backupText("Export Successful", "Settings backup export success alert title"),
                      //: %1 is the file's name
                      backupText("Settings backed up to %1.", "Settings backup export success alert message")
                          .arg(QFileInfo(path).fileName()));
}

// Asks before the file panel opens. Nothing is replaced until importFile has read the chosen file,
// so cancelling either step leaves the settings as they are.
void BackupSettingsSection::importSettings() {
    QMessageBox confirmation(QMessageBox::Warning,
                             backupText("Replace All Settings?", "Settings backup import confirmation title"),
                             QString(), QMessageBox::NoButton, window());
    // The box was made without a text, so the title is repeated as its main line and stays
    // readable where the platform shows no title on alerts.
    confirmation.setText(confirmation.windowTitle());
    // The import saves the current settings first, so the message says where they go.
    confirmation.setInformativeText(
        //: %1 is the backup folder's path
        backupText("Importing a backup will replace all current Quayline Pro settings and profiles. The current "
                   "settings are saved to the Backup Folder first (%1), so you can bring them back with another "
                   "import.",
                   "Settings backup import confirmation message")
            .arg(QDir::toNativeSeparators(m_services.backupsFolder)));
    confirmation.setTextFormat(Qt::PlainText);
    QPushButton* accept =
        confirmation.addButton(backupText("Import", "Settings backup import confirm button"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        confirmation.addButton(backupText("Cancel", "Default cancel alert button"), QMessageBox::RejectRole);
    // Return accepts the import and Escape cancels it.
    confirmation.setDefaultButton(accept);
    confirmation.setEscapeButton(cancel);
    tunewell::SettingsKit::runAlert(confirmation);
    // Compares with the accept button rather than with cancel, so an alert closed in another way
    // also counts as a refusal.
    if (confirmation.clickedButton() != accept) return;
    chooseBackupFile({.parent = this,
                      .save = false,
                      .title = backupText("Import Settings", "Settings backup import open panel title")},
                     this, [this](const QString& path) { importFile(path); });
}

// Three stages, each needing the one before: read the file, import its data, then rebuild the
// docks and report. A failure in the first two shows its reason and returns before the docks are
// touched.
void BackupSettingsSection::importFile(const QString& path) {
    const QString failedTitle = backupText("Import Failed", "Settings backup import error alert title");
    // The size is checked before anything is read: the whole file is held in memory.
    std::variant<QByteArray, QString> read = TransferFile::read(path);
    // The variant holds either the file's bytes or the reason it could not be read. Returning here
    // is what makes the std::get of the bytes below valid.
    if (const QString* reason = std::get_if<QString>(&read)) {
        showTransferAlert(QMessageBox::Warning, failedTitle, *reason);
        return;
    }
    // Filled inside the guarded call and used only after it succeeded; on a failure it keeps its
    // initial values and is not shown.
    SettingsBackupManager::ImportResult result;
    if (const std::optional<QString> failure = failureOf([&] {
            result = SettingsBackupManager::importBackup(std::get<QByteArray>(read), m_services.backupHooks, now());
        })) {
        showTransferAlert(QMessageBox::Warning, failedTitle, *failure);
        return;
    }
    // The docks are built again from the imported settings before the report.
    if (m_services.appActions)
        if (ScreenCoordinator* coordinator = m_services.appActions->windowsManager()) {
            DebugLogger::log(QStringLiteral("[Screen] rebuildWindows"), QStringLiteral("triggered by settings change"));
            coordinator->setupWindows();
        }
    //: %1 is the number of settings, %2 of profiles
    QString report = backupText("Restored %1 settings and %2 profile(s).", "Settings backup import success message")
                         .arg(result.keyCount)
                         .arg(result.profileCount);
    if (result.versionMismatch && result.exportedAppVersion)
        //: %1 is the version the file was exported from
        report += QLatin1Char('\n') + backupText("This file was exported from v%1 and may contain incomplete data.",
                                                 "Settings backup import version warning")
                                          .arg(*result.exportedAppVersion);
    // A version mismatch turns the report into a warning even when the file names no version to
    // mention. With 120 settings and 3 profiles the first line reads "Restored 120 settings and 3
    // profile(s).".
    showTransferAlert(result.versionMismatch ? QMessageBox::Warning : QMessageBox::Information,
                      backupText("Import Complete", "Settings backup import success alert title"), report);
}

// Acts at once, without a question of its own. A failure returns before the relaunch, so the
// application keeps running and the user can read the reason.
void BackupSettingsSection::resetSettings() {
    if (const std::optional<QString> failure =
            failureOf([&] { SettingsBackupManager::resetAllSettings(m_services.backupHooks, now()); })) {
        showTransferAlert(QMessageBox::Warning, backupText("Reset Failed", "Settings reset error alert title"),
                          *failure);
        return;
    }
    // The application's own relaunch takes precedence and the settings kit's is the fallback. With
    // neither, the settings are reset but nothing restarts.
    if (m_services.appActions)
        m_services.appActions->relaunchApplication();
    else if (const auto& relaunch = tunewell::SettingsKit::services().relaunch)
        relaunch();
}

} // namespace quayline
