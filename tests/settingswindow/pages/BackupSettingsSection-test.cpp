/*
 * Runs the export, import and reset actions of a BackupSettingsSection against a real preferences
 * file in a temporary folder, with the file panel, the alerts and the relaunch replaced by
 * callbacks that record what they are asked and answer from fixture members. A test sets m_chosen
 * and m_answer first, calls one action, then reads the recorded alerts, the counters, the files on
 * disk and the stored dockIconSize. That size starts at 64, so a later 64, 48 or 40 tells whether
 * it was kept, reset or imported. The failure suites take their cases from tables, where a
 * function prepares the file system and a text fragment names the expected reason. The last test
 * needs no fixture and checks the wording of relative times.
 */
#include "settingswindow/pages/BackupSettingsSection.h"

#include "model/DockProfileManager.h"
#include "platform/PropertyListCoding.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/TransferFile.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using platform::PlistValue;

// A fixed UTC instant from which the tests count ages, so that no result depends on the clock or
// time zone of the machine.
const QDateTime backupNow(QDate(2026, 5, 4), QTime(10, 0, 0), QTimeZone::utc());

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// real content check for emptiness themselves.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so a file already at this path is replaced. A short write
// counts as a failure.
bool putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the alert callback keeps of a message box, copied out because the box itself does not
// outlive the call that shows it.
struct ShownAlert {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// The section over a saved preferences file, with alerts and file panels answered by the test and the safety
// backups counted in a folder of their own.
class BackupSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before the objects that may read it are built.
        m_desktop.scheduler().time().setWallNow(backupNow);
        // The fixture owns the domain and the store gets only a raw pointer, which is why TearDown
        // takes it out of the store before destroying it.
        m_domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.test"), m_folder.filePath(QStringLiteral("preferences.plist")),
            m_desktop.platform().scheduler());
        SettingsStore::install(m_domain.get());
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        // Written under the raw key that SettingsKeys::dockIconSize() reads back later. 64 is
        // chosen to differ from 48, the value read once the setting is gone.
        m_domain->setValue(QStringLiteral("dockIconSize"), PlistValue(64.0));
        // Puts the preferences file on disk before the test starts. The export test counts it as
        // one of the two files it expects in the folder.
        ASSERT_TRUE(m_domain->flush());
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        DockProfileManager::setShared(m_profiles.get());
        tunewell::SettingsKit::install(
            {.scheduler = &m_desktop.platform().scheduler(),
             .alertRunner =
                 [this](QMessageBox& alert) {
                     // The title kept here is the box's main text and the text is its informative
                     // text; the window title is not recorded.
                     m_alerts.push_back({alert.icon(), alert.text(), alert.informativeText()});
                     // The answer is given by clicking the button with that label, since the
                     // return value is 0 whatever was chosen. An answer that matches no label
                     // clicks nothing.
                     for (QAbstractButton* button : alert.buttons())
                         if (button->text() == m_answer) button->click();
                     return 0;
                 },
             .relaunch = [this] { ++m_relaunches; }});
        // The panel is replaced for the whole class, not for one section, and the callback
        // captures this fixture, so TearDown has to clear it. It answers before it returns, which
        // lets tests check results straight after an action.
        BackupSettingsSection::setFilePanel([this](const BackupSettingsSection::FileRequest& request, auto chosen) {
            m_requests.push_back(request);
            chosen(m_chosen);
        });
        m_section = std::make_unique<BackupSettingsSection>(BackupSettingsSection::Services{
            .backupHooks = {.writeBackup =
                                [this](const QByteArray& data) {
                                    // The counter is part of the name, giving safety-0, then
                                    // safety-1, so a second backup cannot overwrite the first and
                                    // the counter equals the number of calls.
                                    ASSERT_TRUE(putFile(
                                        m_folder.filePath(QStringLiteral("safety-%1").arg(m_safetyBackups++)), data));
                                }},
            .backupsFolder = m_folder.filePath(QStringLiteral("Backups")),
            .now = [this] { return m_desktop.platform().clock().wallNow(); }});
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the section goes while the kit, manager and store it works with
        // are still installed, and each shared pointer is cleared before the object behind it is
        // destroyed.
        m_section.reset();
        BackupSettingsSection::setFilePanel({});
        tunewell::SettingsKit::uninstall();
        DockProfileManager::setShared(nullptr);
        m_profiles.reset();
        SettingsStore::install(nullptr);
        m_domain.reset();
    }

    QString preferencesPath() const { return m_folder.filePath(QStringLiteral("preferences.plist")); }
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // The import as the user runs it: "Import" in the confirmation, then `file` in the open panel.
    void importChoosing(const QString& file) {
        // Both answers must be in place before the call, because the confirmation and the open
        // panel are answered inside it.
        m_answer = QStringLiteral("Import");
        m_chosen = file;
        m_section->importSettings();
    }
    const ShownAlert& lastAlert() const {
        static const ShownAlert none{QMessageBox::NoIcon, {}, {}};
        return m_alerts.empty() ? none : m_alerts.back();
    }

    // Declared first and so destroyed last: the folder is still there while the other members are
    // torn down.
    QTemporaryDir m_folder;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<platform::PropertyListPreferencesDomain> m_domain;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<BackupSettingsSection> m_section;
    std::vector<ShownAlert> m_alerts;
    std::vector<BackupSettingsSection::FileRequest> m_requests;
    // No value means that the user cancelled the panel; otherwise it is the path the panel
    // returns, for saving and for opening alike.
    std::optional<QString> m_chosen;
    QString m_answer;
    int m_safetyBackups = 0;
    int m_relaunches = 0;
};

TEST_F(BackupSectionTest, exports_a_backup_readable_by_the_user_only_that_imports_back) {
    m_chosen = path("Mine.quaylinebackup");
    m_section->exportSettings();
    // Stops here if the panel was not asked exactly once, since the next line indexes the first
    // request.
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(lastAlert().title, QStringLiteral("Export Successful"));
    EXPECT_EQ(lastAlert().text, QStringLiteral("Settings backed up to Mine.quaylinebackup."));
    EXPECT_EQ(lastAlert().icon, QMessageBox::Information);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(*m_chosen).constData(), &status), 0);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    // Comparing for equality means that group and others have no access at all.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Moves the live value away from the exported one. The backup holds 64, the store now holds
    // 30, and reading 64 after the import shows that the value came from the file.
    m_domain->setValue(QStringLiteral("dockIconSize"), PlistValue(30.0));
    importChoosing(*m_chosen);
    EXPECT_EQ(lastAlert().title, QStringLiteral("Import Complete"));
    EXPECT_EQ(lastAlert().icon, QMessageBox::Information);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockIconSize()), 64.0);
    // The import makes one safety backup of the settings it replaces; the export before it made
    // none.
    EXPECT_EQ(m_safetyBackups, 1);
}

TEST_F(BackupSectionTest, cancelled_panels_and_a_cancelled_confirmation_show_nothing) {
    // An empty answer from the save panel ends the export without an alert, neither success nor
    // failure.
    m_chosen.reset();
    m_section->exportSettings();
    EXPECT_TRUE(m_alerts.empty());
    // The confirmation comes before the open panel, so cancelling it means the panel is not asked.
    // The path set next would be returned if it were, and the request count at the end would then
    // be 2.
    m_answer = QStringLiteral("Cancel");
    m_chosen = path("never");
    m_section->importSettings();
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_EQ(m_alerts[0].title, QStringLiteral("Replace All Settings?"));
    // The import keeps a safety backup: the confirmation says where, and does not call the import final.
    EXPECT_TRUE(m_alerts[0].text.contains(m_folder.filePath(QStringLiteral("Backups"))))
        << m_alerts[0].text.toStdString();
    EXPECT_FALSE(m_alerts[0].text.contains(QStringLiteral("cannot be undone"))) << m_alerts[0].text.toStdString();
    EXPECT_EQ(m_requests.size(), 1u); // the export's panel only
}

// An export that cannot be finished keeps the file that was there and says why.
struct FailedExport {
    const char* name;
    // Makes the export to `target` fail; restored by the returned step.
    std::function<QString(const QTemporaryDir& folder, std::function<void()>& restore)> arrange;
    // A fragment of the alert text, here the system's own wording for the error, so the rest of
    // the message can change without touching the case.
    const char* reason;
};

class ExportFailure : public BackupSectionTest, public ::testing::WithParamInterface<FailedExport> {};

TEST_P(ExportFailure, keeps_the_old_file_and_says_why) {
    // Starts as a step that does nothing, so a case with nothing to undo can leave it alone.
    std::function<void()> restore = [] {};
    const QString target = GetParam().arrange(m_folder, restore);
    // Read after the arrangement, which may create the old file. Where the target cannot exist,
    // this is empty and so is the later read.
    const QByteArray before = contentsOf(target);
    m_chosen = target;
    m_section->exportSettings();
    // Undone before the first check, because a lowered file size limit holds for the whole process
    // and would also hit the test program's own output and the tests that follow.
    restore();
    EXPECT_EQ(lastAlert().title, QStringLiteral("Export Failed"));
    EXPECT_EQ(lastAlert().icon, QMessageBox::Warning);
    EXPECT_TRUE(lastAlert().text.contains(QLatin1String(GetParam().reason))) << lastAlert().text.toStdString();
    EXPECT_EQ(contentsOf(target), before);
    // No temporary file is left where the export was going.
    const QFileInfo file(target);
    // In the FolderIsAFile case the parent is a plain file, so there is no folder to list.
    // Otherwise a leftover is a name that starts with the target's name and a dot, such as
    // "Old.quaylinebackup." with a suffix; the old file has no final dot and does not match.
    if (file.absoluteDir().exists())
        for (const QString& name : file.absoluteDir().entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(file.fileName() + QLatin1Char('.'))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportFailure,
    ::testing::Values(FailedExport{"FolderIsAFile",
                                   [](const QTemporaryDir& folder, std::function<void()>&) {
                                       // A plain file takes the name that the path uses as a
                                       // folder, so the system refuses to go through it.
                                       putFile(folder.filePath(QStringLiteral("folder")), "a plain file");
                                       return folder.filePath(QStringLiteral("folder/Backup.quaylinebackup"));
                                   },
                                   "Not a directory"},
                      // The file system takes the first bytes, then refuses the rest.
                      FailedExport{"FileSizeLimit",
                                   [](const QTemporaryDir& folder, std::function<void()>& restore) {
                                       const QString target = folder.filePath(QStringLiteral("Old.quaylinebackup"));
                                       // Written while the old limit still holds, since 4096 bytes
                                       // are more than the 100 allowed below. An export that
                                       // truncated the file in place would change these bytes.
                                       putFile(target, QByteArray(4096, 'o'));
                                       rlimit old{};
                                       ::getrlimit(RLIMIT_FSIZE, &old);
                                       // Going over the limit raises SIGXFSZ, whose default action
                                       // ends the process. With the signal ignored the write fails
                                       // with an error instead, which is what the export has to
                                       // report.
                                       const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                                       rlimit small = old;
                                       // Only the soft limit is lowered. A process may raise it
                                       // again up to the hard limit without privileges, so the
                                       // restore step works for an ordinary user.
                                       small.rlim_cur = 100;
                                       ::setrlimit(RLIMIT_FSIZE, &small);
                                       // Captures by value, because it runs after this function
                                       // has returned and its locals are gone.
                                       restore = [old, oldHandler] {
                                           ::setrlimit(RLIMIT_FSIZE, &old);
                                           std::signal(SIGXFSZ, oldHandler);
                                       };
                                       return target;
                                   },
                                   "File too large"}),
    [](const ::testing::TestParamInfo<FailedExport>& info) { return std::string(info.param.name); });

// A refused import says why in warning style and changes nothing, the preferences file byte for byte.
struct RefusedFile {
    const char* name;
    // Prepares one entry in the folder and returns the path that the open panel will answer with.
    // The path need not exist.
    std::function<QString(const QTemporaryDir& folder)> make;
    const char* reason;
};

class RefusedBackupFile : public BackupSectionTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedBackupFile, fails_with_its_reason_and_writes_nothing) {
    const QString file = GetParam().make(m_folder);
    // Anything still pending is written before the snapshot, so that a late write from SetUp
    // cannot look like a change made by the import.
    ASSERT_TRUE(m_domain->flush());
    const QByteArray preferences = contentsOf(preferencesPath());
    // Rules out an unreadable file, for which two empty reads would compare equal and prove
    // nothing.
    ASSERT_FALSE(preferences.isEmpty());
    importChoosing(file);
    EXPECT_EQ(lastAlert().title, QStringLiteral("Import Failed"));
    EXPECT_EQ(lastAlert().icon, QMessageBox::Warning);
    EXPECT_TRUE(lastAlert().text.contains(QLatin1String(GetParam().reason))) << lastAlert().text.toStdString();
    // Flushed again, so that a value the import had changed only in memory would reach the file
    // and show up in the comparison.
    ASSERT_TRUE(m_domain->flush());
    EXPECT_EQ(contentsOf(preferencesPath()), preferences);
    // The refusal comes before the safety backup is made, so a bad file leaves no backup behind
    // either.
    EXPECT_EQ(m_safetyBackups, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Imports, RefusedBackupFile,
    ::testing::Values(RefusedFile{"Missing",
                                  [](const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("gone")); },
                                  "does not exist"},
                      RefusedFile{"AFolder",
                                  [](const QTemporaryDir& folder) {
                                      QDir(folder.path()).mkdir(QStringLiteral("x.quaylinebackup"));
                                      return folder.filePath(QStringLiteral("x.quaylinebackup"));
                                  },
                                  "not a regular file"},
                      // A pipe with no writer would hold the window for ever.
                      RefusedFile{"AFifo",
                                  [](const QTemporaryDir& folder) {
                                      // A FIFO has a name and can be opened like a file, so only a
                                      // check of its type keeps the import from waiting on it.
                                      const QString fifo = folder.filePath(QStringLiteral("pipe.quaylinebackup"));
                                      ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
                                      return fifo;
                                  },
                                  "not a regular file"},
                      // Sparse: the size is refused before a byte is read.
                      RefusedFile{"OverTheLimit",
                                  [](const QTemporaryDir& folder) {
                                      QFile big(folder.filePath(QStringLiteral("big.quaylinebackup")));
                                      big.open(QIODevice::WriteOnly);
                                      // One byte over the limit is the smallest size that must be
                                      // refused. Growing the file this way needs no 64 MB of data
                                      // to be written.
                                      big.resize(TransferFile::sizeLimit + 1);
                                      return big.fileName();
                                  },
                                  "larger than 64 MB"},
                      RefusedFile{"NotABackup",
                                  [](const QTemporaryDir& folder) {
                                      const QString file = folder.filePath(QStringLiteral("text.quaylinebackup"));
                                      // A regular file of small size, so it passes the checks of
                                      // the cases above and fails only when its content is
                                      // decoded.
                                      putFile(file, "formatVersion = 1");
                                      return file;
                                  },
                                  "could not be read"}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

TEST_F(BackupSectionTest, a_backup_without_its_format_version_imports_in_warning_style) {
    QString reason;
    // Encodes a backup with an app version and one setting but no formatVersion key, which is the
    // only thing this test is about.
    const auto bytes = platform::PropertyListCoding::encodeBinary(
        PlistValue(PlistValue::Dictionary{
            {QStringLiteral("appVersion"), PlistValue(QStringLiteral("0.9"))},
            {QStringLiteral("defaults"),
             PlistValue(PlistValue::Dictionary{{QStringLiteral("dockIconSize"), PlistValue(40.0)}})}}),
        &reason);
    ASSERT_TRUE(bytes) << reason.toStdString();
    ASSERT_TRUE(putFile(path("old.quaylinebackup"), *bytes));
    importChoosing(path("old.quaylinebackup"));
    EXPECT_EQ(lastAlert().title, QStringLiteral("Import Complete"));
    // The import still counts as complete and the value 40 is applied; only the icon and the last
    // sentence of the text tell the user that data may be missing.
    EXPECT_EQ(lastAlert().icon, QMessageBox::Warning);
    EXPECT_TRUE(lastAlert().text.endsWith(
        QStringLiteral("\nThis file was exported from v0.9 and may contain incomplete data.")));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockIconSize()), 40.0);
}

TEST_F(BackupSectionTest, reset_removes_the_settings_after_a_safety_backup_and_restarts) {
    // Called directly, this asks for no confirmation and shows no alert on success; the relaunch
    // is the visible result.
    m_section->resetSettings();
    EXPECT_EQ(m_safetyBackups, 1);
    EXPECT_EQ(m_relaunches, 1);
    // 64 was stored, so 48 can only be the default that is read once the key has been removed.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockIconSize()), 48.0);
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(BackupSectionTest, reset_without_its_safety_backup_fails_and_keeps_everything) {
    // A second section that gets a clock but neither a hook for writing the backup nor a folder to
    // put it in, so the safety backup cannot be made.
    BackupSettingsSection refusing({.now = [] { return backupNow; }});
    refusing.resetSettings();
    EXPECT_EQ(lastAlert().title, QStringLiteral("Reset Failed"));
    // Neither the relaunch nor the removal may happen once the backup has failed, otherwise the
    // settings would be lost without a copy.
    EXPECT_EQ(m_relaunches, 0);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockIconSize()), 64.0);
}

TEST_F(BackupSectionTest, the_status_follows_the_last_automatic_backup) {
    EXPECT_EQ(m_section->backupFolderRow()->description(), QStringLiteral("No automatic backup yet"));
    // Three hours are 10800 seconds before the simulated now, and the row rounds to the unit of
    // hours.
    SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), backupNow.addSecs(-3 * 3600));
    // Lets the simulated desktop finish its pending work, so that the row has followed the store
    // before it is read.
    m_desktop.settle();
    EXPECT_EQ(m_section->backupFolderRow()->description(), QStringLiteral("Last backup 3 hours ago"));
    // Nothing has written this setting yet, so the toggle shows that automatic backups are on by
    // default.
    EXPECT_TRUE(m_section->automaticBackupsToggle()->isChecked());
    SettingsStore::write(SettingsKeys::automaticBackupsEnabled(), false);
    m_desktop.settle();
    EXPECT_FALSE(m_section->automaticBackupsToggle()->isChecked());
}

// The largest unit that fits at least once is named and its count is cut, not rounded: 2 h 59 min
// stays "2 hours ago", and 13 days are one whole week because 13 / 7 is 1.
TEST(BackupRelativeTime, names_the_largest_whole_unit) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "now"},
                 {1, "1 second ago"},
                 {59, "59 seconds ago"},
                 {60, "1 minute ago"},
                 {2 * 3600 + 59 * 60, "2 hours ago"},
                 {86400, "1 day ago"},
                 {13 * 86400, "1 week ago"},
                 {400 * 86400, "1 year ago"},
                 {-120, "in 2 minutes"}};
    // The seconds are an age and are subtracted from now. The entry of -120 therefore lies two
    // minutes ahead and reads "in 2 minutes".
    for (const auto& example : cases)
        EXPECT_EQ(BackupSettingsSection::relativeTime(backupNow.addSecs(-example.seconds), backupNow),
                  QLatin1String(example.text))
            << example.seconds;
}

} // namespace
} // namespace quayline
