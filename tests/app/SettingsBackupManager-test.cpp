/*
 * Drives export, import and reset of the settings, together with the safety backups they leave,
 * and checks both memory and the files on disk after success and after failure. One fixture puts
 * the settings store on a real property list file in a temporary folder and uses Python's plistlib
 * as a second opinion on the format; the other uses a simulated domain whose saves can be made to
 * fail. Both install a global settings store and a shared profile manager, which have to be
 * cleared again before the objects behind them go. A single fixed time is used for the operations,
 * so that safety backups written in one test compete for the same file name.
 */
#include "app/AutomaticBackupScheduler.h"
#include "model/DockProfileManager.h"
#include "model/WidgetStackKeys.h"
#include "platform/PropertyListCoding.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPreferencesDomain.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/SettingsBackupManager.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quayline;
using platform::PlistValue;
using platform::PropertyListCoding;

// Also set as the wall clock of the simulated desktop. Two safety backups taken at this instant
// can differ in name only by their counter, which the tests on backups of one second depend on.
const QDateTime start(QDate(2026, 3, 3), QTime(14, 5, 9), QTimeZone::utc());

// Runs a Python snippet with plistlib imported and `path` bound to the first argument; its output.
QByteArray runPython(const QString& code, const QString& path) {
    // The path travels as an argument of its own, so it needs no quoting inside the snippet. With
    // -c Python puts "-c" in sys.argv[0], which makes the path sys.argv[1].
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QStringLiteral("import json, plistlib, sys\npath = sys.argv[1]\n") + code, path});
    // Covers a Python that could not start, one that ran past 30 seconds and one that exited with
    // an error, such as a failed assert in a snippet. The failure is recorded but the caller goes
    // on with empty output.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// A file that cannot be opened reads the same as an empty one. A test that compares two reads
// therefore has to make sure that the first was not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion leaves only this function; the calling test continues with the failure
// recorded. The bytes are flushed when the QFile is destroyed, so other readers, Python included,
// find them once this returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A folder in which nothing can be created, renamed or removed, even by root, while this lives; not set where the
// file system or the process cannot make it so.
class ImmutableFolder {
public:
    // The folder itself is opened, since the inode flags are read and set through a descriptor.
    // Every early way out leaves m_set false, which the test asks about through isSet() before it
    // relies on the refusal.
    explicit ImmutableFolder(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0) return;
        // The flags as found are kept before the immutable bit is added, so that the destructor
        // puts back exactly what was there.
        m_flags = flags;
        flags |= FS_IMMUTABLE_FL;
        // Linux grants this bit only to a process with the CAP_LINUX_IMMUTABLE capability, so an
        // ordinary user's run usually ends here with m_set false.
        m_set = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder() {
        // Has to come before the descriptor is closed. If the bit stayed, the temporary folder
        // could not be emptied and removed after the test.
        if (m_set) ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice and lift the immutable bit while the first
    // object still counts on it.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool isSet() const { return m_set; }

private:
    int m_fd;
    int m_flags = 0;
    bool m_set = false;
};

// A saved preferences file, the settings store on it, and the shared profile manager over it.
class SettingsBackupTest : public ::testing::Test {
protected:
    // The order matters: the store is installed before the first write through it, and the profile
    // manager is built once the settings are in place. Of the four values, "replaced" and
    // "storedOnlyNow" belong in a backup, while the onboarding flag and the window frame are
    // excluded from it and have to survive every import and reset.
    void SetUp() override {
        m_desktop.scheduler().time().setWallNow(start);
        m_domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.test"), preferencesPath(), m_desktop.platform().scheduler());
        SettingsStore::install(m_domain.get());
        m_domain->setValue(QStringLiteral("replaced"), PlistValue(QStringLiteral("before")));
        m_domain->setValue(QStringLiteral("storedOnlyNow"), PlistValue(7));
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        m_domain->setValue(QStringLiteral("NSWindow Frame settings"), PlistValue(QStringLiteral("0 0 10 10")));
        m_manager = std::make_unique<DockProfileManager>(m_desktop.platform());
        DockProfileManager::setShared(m_manager.get());
        // Puts the values on disk now, because the tests compare the file itself and the domain
        // would otherwise save them later.
        ASSERT_TRUE(m_domain->flush());
    }
    void TearDown() override {
        // The shared manager and the installed store are set from plain pointers, so each is
        // cleared before the object it points to is destroyed.
        DockProfileManager::setShared(nullptr);
        m_manager.reset();
        SettingsStore::install(nullptr);
        m_domain.reset();
    }

    QString preferencesPath() const { return m_folder.filePath(QStringLiteral("preferences.plist")); }
    QString scratchPath() const { return m_folder.filePath(QStringLiteral("scratch")); }
    // Made anew for each call, so a test can swap one hook in its own copy and leave the others as
    // the scheduler supplies them.
    SettingsBackupHooks hooks() { return AutomaticBackupScheduler::settingsBackupHooks(m_desktop.platform()); }
    QStringList backups() { return AutomaticBackupScheduler::listBackups(m_desktop.platform()); }
    SettingsBackupManager::ImportResult import(const QByteArray& bytes) {
        return SettingsBackupManager::importBackup(bytes, hooks(), start);
    }
    // A backup file written by plistlib from a Python expression for its root.
    QByteArray pythonBackup(const QString& root) {
        // The root is pasted into the snippet as source text, so it has to be a Python literal:
        // True rather than true, and single quotes for strings.
        runPython(QStringLiteral("open(path, 'wb').write(plistlib.dumps(%1, fmt=plistlib.FMT_BINARY))").arg(root),
                  scratchPath());
        return readFile(scratchPath());
    }
    // The settings of a backup or preferences file as plistlib reads them.
    QByteArray pythonSettings(const QByteArray& file, bool ofBackup) {
        // Sorted keys make equal settings give equal bytes, so results can be compared directly.
        // Values that JSON has no form for, such as dates, are turned into text by default=str.
        // This overwrites the scratch file that pythonBackup also uses.
        writeFile(scratchPath(), file);
        return runPython(QStringLiteral("d = plistlib.load(open(path, 'rb'))\n"
                                        "print(json.dumps(d['defaults'] if %1 else d, default=str, sort_keys=True))")
                             .arg(ofBackup ? QStringLiteral("True") : QStringLiteral("False")),
                         scratchPath());
    }

    // Declared before the domain, whose file lies in it, and members are destroyed in reverse
    // order, so the folder outlasts the domain even without TearDown.
    QTemporaryDir m_folder;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<platform::PropertyListPreferencesDomain> m_domain;
    std::unique_ptr<DockProfileManager> m_manager;
};

struct RefusedCase {
    const char* name;
    const char* writer; // Python statements writing the file at `path`
    const char* description;
};

// Takes the parameter through WithParamInterface because SettingsBackupTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class RefusedImport : public SettingsBackupTest, public ::testing::WithParamInterface<RefusedCase> {};

// The bytes come from Python, so the refusal is tested on files this program's own encoder would
// not write. State is taken before the import and compared three ways afterwards: the file's
// bytes, the domain's values and the list of backups.
TEST_P(RefusedImport, is_refused_with_its_reason_and_writes_nothing) {
    runPython(QString::fromUtf8(GetParam().writer), scratchPath());
    const QByteArray bytes = readFile(scratchPath());
    const QByteArray preferences = readFile(preferencesPath());
    // Without this an unreadable preferences file would give empty bytes both times, and the
    // comparison below would pass without showing anything.
    ASSERT_FALSE(preferences.isEmpty());
    const PlistValue::Dictionary settings = m_domain->persistentSnapshot();

    QString description;
    try {
        import(bytes);
        ADD_FAILURE() << "imported";
    } catch (const PropertyListReadError& error) {
        // Both error types lead to the same check, since a row states just the text the user sees.
        // An exception of another type is not caught here and fails the test.
        description = error.localizedDescription();
    } catch (const SettingsBackupError& error) {
        description = error.localizedDescription();
    }
    EXPECT_EQ(description, QString::fromUtf8(GetParam().description));
    // Forces out any change still waiting for the delayed save; without it a setting altered by
    // the refused import could be missed in the file.
    ASSERT_TRUE(m_domain->flush());
    EXPECT_EQ(readFile(preferencesPath()), preferences);
    EXPECT_EQ(m_domain->persistentSnapshot(), settings);
    EXPECT_TRUE(backups().isEmpty()); // not even the safety backup
}

// Shared by the rows whose file is a readable property list of the wrong shape: a root that is no
// dictionary, or "defaults" that is missing or no dictionary.
constexpr const char* malformed = "The selected file is not a valid Quayline Pro backup.";

// TruncatedBinary drops the last 12 bytes, which cuts into the 32-byte trailer where a binary
// property list keeps the place of its offset table. TenMillionValues stays below 200 bytes on
// disk, so a limit on file size would not stop it; the values have to be counted as they expand.
// NulInAnXmlKey fails earlier than its binary counterpart, because XML itself forbids the
// character. The last argument turns row names into test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImport,
    ::testing::Values(
        RefusedCase{"NotAPlist", "open(path, 'wb').write(b'formatVersion = 1, not a property list')",
                    "The selected file could not be read: it is not a valid property list."},
        RefusedCase{"Empty", "open(path, 'wb').write(b'')", "The selected file could not be read: it is empty."},
        RefusedCase{"TruncatedBinary",
                    "open(path, 'wb').write(plistlib.dumps({'defaults': {'a': 1}}, fmt=plistlib.FMT_BINARY)[:-12])",
                    "The selected file could not be read: its binary layout is not readable."},
        RefusedCase{"RootArray", "open(path, 'wb').write(plistlib.dumps([{'defaults': {}}], fmt=plistlib.FMT_BINARY))",
                    malformed},
        RefusedCase{"DefaultsMissing",
                    "open(path, 'wb').write(plistlib.dumps({'formatVersion': 1}, fmt=plistlib.FMT_BINARY))", malformed},
        RefusedCase{"DefaultsAnArray",
                    "open(path, 'wb').write(plistlib.dumps({'defaults': [1]}, fmt=plistlib.FMT_BINARY))", malformed},
        // plistlib writes one list object once and refers to it ten times a level: 10^7 values.
        RefusedCase{"TenMillionValues",
                    "v = [0] * 10\n"
                    "for _ in range(6): v = [v] * 10\n"
                    "data = plistlib.dumps({'defaults': {'k': v}}, fmt=plistlib.FMT_BINARY)\n"
                    "assert len(data) < 200, len(data)\n"
                    "open(path, 'wb').write(data)",
                    "The selected file could not be read: it would expand to more than 262144 values."},
        RefusedCase{"ThreeHundredLevels",
                    "v = 1\n"
                    "for _ in range(300): v = [v]\n"
                    "open(path, 'wb').write(plistlib.dumps({'defaults': {'k': v}}, fmt=plistlib.FMT_BINARY))",
                    "The selected file could not be read: nested too deeply."},
        RefusedCase{"NulInAKey",
                    "open(path, 'wb').write(plistlib.dumps({'defaults': {'a\\0b': 1}}, fmt=plistlib.FMT_BINARY))",
                    "The selected file could not be read: a key holds a NUL character."},
        RefusedCase{
            "NulInAnXmlKey",
            "open(path, 'wb').write(plistlib.dumps({'defaults': {'a': 1}}).replace(b'<key>a<', b'<key>a&#0;<'))",
            "The selected file could not be read: it is not a valid property list."},
        RefusedCase{"AsciiList", "open(path, 'wb').write(b'{ formatVersion = 1; defaults = { replaced = after; }; }')",
                    "The selected file could not be read: it is not a valid property list."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsBackupTest, a_good_file_replaces_exactly_the_backed_up_settings_behind_a_safety_backup) {
    const PlistValue::Dictionary before = m_domain->persistentSnapshot();
    // The file also carries new values for both excluded keys, to show that an import skips them.
    // "NSWindowless" begins like the excluded window frame key but is an ordinary setting and has
    // to be taken.
    const QByteArray bytes = pythonBackup(QStringLiteral(
        "{'formatVersion': 1, 'appVersion': '9.9', 'defaults': {'replaced': 'after', 'unknownToUs': [1, 2.5],"
        " 'NSWindowless': True, 'hasCompletedOnboarding': False, 'NSWindow Frame settings': 'x'}}"));

    const SettingsBackupManager::ImportResult result = import(bytes);
    // Five keys are in the file and two of them are excluded, which leaves a key count of 3. The 1
    // is the number of profiles after the reload.
    EXPECT_EQ(result, (SettingsBackupManager::ImportResult{3, 1, false, QStringLiteral("9.9")}));
    // "storedOnlyNow" is absent although it was stored before: an import replaces the backed-up
    // settings as a set, so a key the file lacks is removed.
    const PlistValue::Dictionary expected{
        {QStringLiteral("replaced"), PlistValue(QStringLiteral("after"))},
        {QStringLiteral("unknownToUs"), PlistValue(PlistValue::Array{PlistValue(1), PlistValue(2.5)})},
        {QStringLiteral("NSWindowless"), PlistValue(true)},
        // Excluded: untouched.
        {QStringLiteral("hasCompletedOnboarding"), PlistValue(true)},
        {QStringLiteral("NSWindow Frame settings"), PlistValue(QStringLiteral("0 0 10 10"))},
    };
    EXPECT_EQ(m_domain->persistentSnapshot(), expected);
    // Saved at once, without waiting for the domain's delayed save.
    EXPECT_EQ(PropertyListCoding::decode(readFile(preferencesPath())), PlistValue(expected));

    // The safety backup holds the backed-up settings as they were.
    const QStringList written = backups();
    ASSERT_EQ(written.size(), 1);
    // Built from the snapshot taken before the import, so equality also proves the order of steps:
    // a backup written after the change would hold "after" and lack "storedOnlyNow".
    PlistValue::Dictionary backedUp = before;
    backedUp.erase(QStringLiteral("hasCompletedOnboarding"));
    backedUp.erase(QStringLiteral("NSWindow Frame settings"));
    EXPECT_EQ(SettingsBackupManager::readBackup(readFile(written[0])).defaults, backedUp);
}

TEST_F(SettingsBackupTest, export_change_import_gives_back_the_export) {
    const QByteArray exported = SettingsBackupManager::exportData(start);
    // One change of each kind is made: a value altered, a key removed and a key added. The import
    // has to undo all three, the last by removing "addedLater".
    m_domain->setValue(QStringLiteral("replaced"), PlistValue(QStringLiteral("changed")));
    m_domain->removeValue(QStringLiteral("storedOnlyNow"));
    m_domain->setValue(QStringLiteral("addedLater"), PlistValue(false));
    import(exported);
    // Made for a time five seconds later, so the two files are not compared as a whole; only their
    // "defaults" parts have to agree.
    const QByteArray again = SettingsBackupManager::exportData(start.addSecs(5));
    const QByteArray read = pythonSettings(exported, true);
    // Two failed Python runs would both give empty output and compare equal, so the first result
    // is checked by itself.
    EXPECT_NE(read, QByteArray());
    EXPECT_EQ(pythonSettings(again, true), read);
    EXPECT_TRUE(read.contains("\"storedOnlyNow\": 7")) << read.toStdString();
}

// An empty formatVersion or appVersion leaves that key out of the file altogether, which is a
// different case from a key of the wrong type.
struct VersionCase {
    const char* name;
    std::optional<PlistValue> formatVersion;
    std::optional<PlistValue> appVersion;
    bool mismatch;
    std::optional<QString> exportedAppVersion;
};

class ImportVersion : public SettingsBackupTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ImportVersion, only_the_integer_one_matches_and_only_a_string_is_an_app_version) {
    PlistValue::Dictionary root{{QStringLiteral("defaults"), PlistValue(PlistValue::Dictionary{})}};
    if (GetParam().formatVersion) root.emplace(QStringLiteral("formatVersion"), *GetParam().formatVersion);
    if (GetParam().appVersion) root.emplace(QStringLiteral("appVersion"), *GetParam().appVersion);
    const SettingsBackupManager::ImportResult result = import(*PropertyListCoding::encodeBinary(PlistValue(root)));
    // A mismatch is reported in the result and does not stop the import: the checks below hold for
    // every row, whether the version matched or not.
    EXPECT_EQ(result.versionMismatch, GetParam().mismatch);
    EXPECT_EQ(result.exportedAppVersion, GetParam().exportedAppVersion);
    // Nothing backed up in the file: every backed-up setting goes, the profiles are reloaded.
    EXPECT_EQ(result.keyCount, 0);
    EXPECT_EQ(result.profileCount, 1);
    EXPECT_FALSE(m_domain->persistentValue(QStringLiteral("replaced")));
}

// "Two" gives the app version as the integer 3, which is read as no version at all. "StringOne"
// shows that the text "1" does not pass for the integer 1.
INSTANTIATE_TEST_SUITE_P(Versions, ImportVersion,
                         ::testing::Values(VersionCase{"One", PlistValue(1), PlistValue(QStringLiteral("2.0")), false,
                                                       QStringLiteral("2.0")},
                                           VersionCase{"Missing", std::nullopt, std::nullopt, true, std::nullopt},
                                           VersionCase{"Two", PlistValue(2), PlistValue(3), true, std::nullopt},
                                           VersionCase{"StringOne", PlistValue(QStringLiteral("1")), std::nullopt, true,
                                                       std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsBackupTest, a_stack_edit_after_an_import_keeps_the_imported_library) {
    // Reads the ids from the settings store, not from the manager, so the test sees what was
    // stored and not just what the manager holds in memory.
    const auto storedIds = [] {
        QStringList ids;
        for (const WidgetStackConfig& stack : SettingsStore::read(SettingsKeys::widgetStackLibrary()))
            ids << stack.id;
        return ids;
    };
    m_manager->createWidgetStack();
    const QStringList exportedIds = storedIds();
    const QByteArray exported = SettingsBackupManager::exportData(start);
    // Made after the export, so the import has to drop this stack again. If the manager kept its
    // old library, the next edit would write the dropped stack back to the store.
    m_manager->createWidgetStack();
    import(exported);
    EXPECT_EQ(m_manager->widgetStackLibrary(), SettingsStore::read(SettingsKeys::widgetStackLibrary()));
    const WidgetStackConfig added = m_manager->createWidgetStack();
    // The stored list must be the exported ids followed by the one new id, in that order, with no
    // trace of the stack created between export and import.
    EXPECT_EQ(storedIds(), exportedIds + QStringList{added.id});
}

TEST_F(SettingsBackupTest, a_widget_state_shown_now_takes_the_imported_value) {
    // The same object is held through both imports, as a widget on show would hold it. The new
    // value has to reach this object, not just a state looked up afterwards.
    const auto count =
        WidgetStateStore<int>::store(QStringLiteral("backup-import-instance"), QStringLiteral("count"), 0);
    count->setValue(5);
    const QByteArray exported = SettingsBackupManager::exportData(start);
    count->setValue(9);
    int announced = 0;
    // Connected after the value was set to 9, so the counter sees just what the import does: 9
    // becomes 5 with a single announcement.
    QObject::connect(count.get(), &WidgetStateStoreBase::valueChanged, [&] { ++announced; });
    import(exported);
    EXPECT_EQ(count->value(), 5);
    EXPECT_EQ(announced, 1);
    // A state the file lacks goes back to its default.
    import(*PropertyListCoding::encodeBinary(PlistValue(PlistValue::Dictionary{
        { QStringLiteral("defaults"),
          PlistValue(PlistValue::Dictionary{}) }})));
    EXPECT_EQ(count->value(), 0);
}

TEST_F(SettingsBackupTest, an_import_and_a_reset_in_one_second_leave_two_safety_backups) {
    import(SettingsBackupManager::exportData(start));
    SettingsBackupManager::resetAllSettings(hooks(), start);
    const QStringList written = backups();
    // Both operations were given the same instant. The second backup finds the plain name taken
    // and must go beside the first, or the list would hold one file.
    ASSERT_EQ(written.size(), 2);
    for (const QString& backup : written) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &status), 0);
        // The mask 07777 takes in the setuid, setgid and sticky bits too, so the mode must be
        // exactly read and write for the owner.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
    }
}

TEST_F(SettingsBackupTest, two_resets_in_one_second_leave_two_safety_backups_oldest_first) {
    int restores = 0;
    SettingsBackupHooks counting = hooks();
    // Replaces just the Dock hook with a counter; the backup writer stays the scheduler's, so real
    // files are written.
    counting.restoreNativeDock = [&] { ++restores; };
    // Marks the system Dock as hidden, which gives the first reset something to restore. After
    // that the setting is false, and the second reset must leave the hook alone.
    SettingsStore::write(SettingsKeys::nativeDockDisabled(), true);

    SettingsBackupManager::resetAllSettings(counting, start);
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::nativeDockDisabled()));
    // The Dock setting remains as a stored false instead of being removed, while the two backed-up
    // values are gone. The excluded keys keep what they had.
    const PlistValue::Dictionary kept{
        {QStringLiteral("hasCompletedOnboarding"), PlistValue(true)},
        {QStringLiteral("NSWindow Frame settings"), PlistValue(QStringLiteral("0 0 10 10"))},
        {QStringLiteral("nativeDockDisabled"), PlistValue(false)},
    };
    EXPECT_EQ(m_domain->persistentSnapshot(), kept);
    EXPECT_EQ(PropertyListCoding::decode(readFile(preferencesPath())), PlistValue(kept));

    // Gives the second backup contents of its own, so the checks below can tell which file came
    // from which reset.
    m_domain->setValue(QStringLiteral("replaced"), PlistValue(QStringLiteral("second")));
    SettingsBackupManager::resetAllSettings(counting, start);
    EXPECT_EQ(restores, 1); // the Dock was given back already

    const QStringList written = backups();
    ASSERT_EQ(written.size(), 2);
    // Taking the counter out of the second name must give the first: a name ending in
    // "-2.quaylinebackup" becomes the same name ending in ".quaylinebackup". This pins the order
    // of the list as well as the naming.
    EXPECT_EQ(QFileInfo(written[0]).fileName(),
              QFileInfo(written[1]).fileName().replace(QStringLiteral("-2."), QStringLiteral(".")));
    EXPECT_EQ(SettingsBackupManager::readBackup(readFile(written[0])).defaults.at(QStringLiteral("storedOnlyNow")),
              PlistValue(7));
    // Equality with a single entry also shows that nativeDockDisabled, stored as false by then, is
    // left out of backups.
    EXPECT_EQ(SettingsBackupManager::readBackup(readFile(written[1])).defaults,
              (PlistValue::Dictionary{{QStringLiteral("replaced"), PlistValue(QStringLiteral("second"))}}));

    // Importing the first safety backup brings back what the reset removed.
    import(readFile(written[0]));
    EXPECT_EQ(m_domain->persistentValue(QStringLiteral("storedOnlyNow")), PlistValue(7));
    EXPECT_EQ(m_domain->persistentValue(QStringLiteral("replaced")), PlistValue(QStringLiteral("before")));
}

enum class Operation { importGoodFile, reset };
enum class Failure {
    backupsFolderIsAFile, // the safety backup's own write fails
    noBackupWriter,
    writerThrowsItsOwnError, // as a writer that is not the scheduler's hook may
    preferencesNotSaved,
};

struct FailureCase {
    const char* name;
    Operation operation;
    Failure failure;
    const char* description; // %1: the backups folder
    // True just for the rows whose save fails, since the safety backup is written before the
    // settings are touched and stays behind when the save is refused.
    bool safetyBackupWritten;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// The manager over a simulated preferences domain whose saves can be made to fail; the system Dock hidden.
class FailedBackupOperation : public ::testing::TestWithParam<FailureCase> {
protected:
    // The same seed values as in the other fixture, plus a hidden Dock so that a reset that goes
    // through has to call the restore hook. The final flush makes the saved and the current values
    // equal, which the test asserts before it starts.
    void SetUp() override {
        m_desktop.scheduler().time().setWallNow(start);
        SettingsStore::install(&m_domain);
        m_domain.setValue(QStringLiteral("replaced"), PlistValue(QStringLiteral("before")));
        m_domain.setValue(QStringLiteral("storedOnlyNow"), PlistValue(7));
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        SettingsStore::write(SettingsKeys::nativeDockDisabled(), true);
        m_manager = std::make_unique<DockProfileManager>(m_desktop.platform());
        DockProfileManager::setShared(m_manager.get());
        ASSERT_TRUE(m_domain.flush());
    }
    void TearDown() override {
        DockProfileManager::setShared(nullptr);
        m_manager.reset();
        SettingsStore::install(nullptr);
    }

    // The operation's error as the backup page shows it; empty when it succeeded.
    QString run(const SettingsBackupHooks& hooks) {
        // Only SettingsSaveError becomes text. An error that a backup writer throws by itself
        // would pass through and fail the test, so the manager has to convert it first.
        try {
            if (GetParam().operation == Operation::reset)
                SettingsBackupManager::resetAllSettings(hooks, start);
            else
                SettingsBackupManager::importBackup(
                    *PropertyListCoding::encodeBinary(PlistValue(
                        PlistValue::Dictionary{{QStringLiteral("formatVersion"), PlistValue(1)},
                                               {QStringLiteral("defaults"),
                                                PlistValue(PlistValue::Dictionary{
                                                    {QStringLiteral("replaced"), PlistValue(QStringLiteral("after"))},
                                                    {QStringLiteral("addedByFile"), PlistValue(true)}})}})),
                    hooks, start);
        } catch (const SettingsSaveError& error) {
            return error.localizedDescription();
        }
        return {};
    }
    // Looks into the folder directly instead of asking the scheduler. A folder that does not exist
    // gives an empty list and so a count of 0.
    int backupCount() const {
        return int(QDir(folder()).entryList({QStringLiteral("*.quaylinebackup")}, QDir::Files).size());
    }
    QString folder() const { return AutomaticBackupScheduler::backupsFolderURL(m_desktop.platform()); }

    platform::sim::SimDesktop m_desktop;
    platform::sim::SimPreferencesDomain m_domain{QStringLiteral("com.vovudidazov.quayline.test")};
    std::unique_ptr<DockProfileManager> m_manager;
};

TEST_P(FailedBackupOperation, changes_nothing_says_why_and_goes_through_once_the_cause_is_gone) {
    int restores = 0;
    SettingsBackupHooks hooks = AutomaticBackupScheduler::settingsBackupHooks(m_desktop.platform());
    hooks.restoreNativeDock = [&] { ++restores; };
    // The damage is done to this copy, which leaves hooks whole for the second run. Both count
    // into the same restores variable.
    SettingsBackupHooks failing = hooks;
    switch (GetParam().failure) {
    case Failure::backupsFolderIsAFile:
        // Creates the parent alone, so that the path of the backups folder itself is free to be
        // taken by a plain file.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder()).path()));
        writeFile(folder(), "not a folder");
        break;
    case Failure::noBackupWriter:
        failing.writeBackup = nullptr;
        break;
    case Failure::writerThrowsItsOwnError:
        // The expected text for this row does not contain "disk full": the reason given by a
        // foreign error type is not passed on to the user.
        failing.writeBackup = [](const QByteArray&) { throw BackupFileError{QStringLiteral("disk full")}; };
        break;
    case Failure::preferencesNotSaved:
        m_domain.setSavesFail(true);
        break;
    }
    const PlistValue::Dictionary settings = m_domain.persistentSnapshot();
    const PlistValue::Dictionary saved = m_domain.savedSnapshot();
    // Memory and file have to agree at the outset; otherwise the two checks after the failed run
    // would not both describe the state before it.
    ASSERT_EQ(saved, settings);

    // The folder is filled in where a row's text has %1. For a row without it, QString::arg leaves
    // the text as it is and just logs a warning.
    EXPECT_EQ(run(failing), QString::fromUtf8(GetParam().description).arg(folder()));
    EXPECT_EQ(m_domain.persistentSnapshot(), settings) << "memory is as it was";
    EXPECT_EQ(m_domain.savedSnapshot(), saved) << "so is the file";
    EXPECT_EQ(restores, 0) << "the system Dock stays hidden";
    // In the excluded case the folder's path is a plain file, so there is no folder whose backups
    // could be counted.
    if (GetParam().failure != Failure::backupsFolderIsAFile) {
        EXPECT_EQ(backupCount(), GetParam().safetyBackupWritten ? 1 : 0);
    }

    // Removes the plain file that stood in the folder's place. In the other rows the path is a
    // folder or does not exist, and QFile::remove does not delete folders.
    QFile::remove(folder());
    m_domain.setSavesFail(false);
    EXPECT_EQ(run(hooks), QString());
    EXPECT_EQ(m_domain.savedSnapshot(), m_domain.persistentSnapshot());
    // The second run has to change something, or a run that did nothing would pass as a success.
    // Only the reset may restore the Dock, and exactly once over both runs.
    EXPECT_NE(m_domain.persistentSnapshot(), settings);
    EXPECT_EQ(restores, GetParam().operation == Operation::reset ? 1 : 0);
}

// The real preferences file where the file system refuses the save: the import and the reset say so, the file
// stays byte for byte as it was and memory goes back to what it holds.
TEST_F(SettingsBackupTest, a_save_the_file_system_refuses_leaves_the_preferences_file_byte_for_byte) {
    const QByteArray file = readFile(preferencesPath());
    const PlistValue::Dictionary settings = m_domain->persistentSnapshot();
    const QByteArray backup = SettingsBackupManager::exportData(start);
    // Left unsaved on purpose, so memory is ahead of the file when the operations fail. A rollback
    // that simply reloaded the file would lose this value.
    m_domain->setValue(QStringLiteral("replaced"), PlistValue(QStringLiteral("unsaved")));
    const PlistValue::Dictionary unsaved = m_domain->persistentSnapshot();
    {
        // The inner block bounds the refusal: the immutable bit is gone at its end, before the
        // flush that has to succeed. Skipping leaves the test through the destructor as well.
        const ImmutableFolder folder(m_folder.path());
        if (!folder.isSet()) GTEST_SKIP() << "this file system cannot refuse a save";
        // The reset starts from whatever the failed import left behind, so an import that was
        // undone incompletely would show up in its checks too.
        for (const bool reset : {false, true}) {
            try {
                if (reset)
                    SettingsBackupManager::resetAllSettings(hooks(), start);
                else
                    import(backup);
                ADD_FAILURE() << (reset ? "reset" : "imported");
            } catch (const SettingsSaveError& error) {
                // This is the text for a failed save, not for a failed safety backup, so the
                // operation must have got past the backup before it was refused.
                EXPECT_EQ(error.localizedDescription(),
                          QStringLiteral("The settings could not be saved, so nothing was changed."));
            }
            EXPECT_EQ(readFile(preferencesPath()), file);
            EXPECT_EQ(m_domain->persistentSnapshot(), unsaved) << "the unsaved change stays, the rest is undone";
        }
    }
    // Once the folder takes files again the change made before is saved as it stood.
    ASSERT_TRUE(m_domain->flush());
    // What was on disk plus the one change made before the failures. Anything left over from the
    // import or the reset would be saved by the flush and break this equality.
    PlistValue::Dictionary expected = settings;
    expected.insert_or_assign(QStringLiteral("replaced"), PlistValue(QStringLiteral("unsaved")));
    EXPECT_EQ(PropertyListCoding::decode(readFile(preferencesPath())), PlistValue(expected));
}

constexpr const char* notSaved = "The settings could not be saved, so nothing was changed.";

// The reason in brackets appears just in the rows where the scheduler's own writer fails and can
// name the folder. A writer that is absent and one that throws another error share the shorter
// text.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedBackupOperation,
    ::testing::Values(
        FailureCase{"ImportWithoutItsSafetyBackup", Operation::importGoodFile, Failure::backupsFolderIsAFile,
                    "A safety backup of the current settings could not be written (Cannot create the folder %1), so "
                    "nothing was changed.",
                    false},
        FailureCase{"ResetWithoutItsSafetyBackup", Operation::reset, Failure::backupsFolderIsAFile,
                    "A safety backup of the current settings could not be written (Cannot create the folder %1), so "
                    "nothing was changed.",
                    false},
        FailureCase{"ImportWithNoBackupWriter", Operation::importGoodFile, Failure::noBackupWriter,
                    "A safety backup of the current settings could not be written, so nothing was changed.", false},
        FailureCase{"ResetWithNoBackupWriter", Operation::reset, Failure::noBackupWriter,
                    "A safety backup of the current settings could not be written, so nothing was changed.", false},
        FailureCase{"ResetWithAWriterOfAnotherError", Operation::reset, Failure::writerThrowsItsOwnError,
                    "A safety backup of the current settings could not be written, so nothing was changed.", false},
        FailureCase{"ImportWhoseSaveFails", Operation::importGoodFile, Failure::preferencesNotSaved, notSaved, true},
        FailureCase{"ResetWhoseSaveFails", Operation::reset, Failure::preferencesNotSaved, notSaved, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsBackupTest, backups_list_oldest_first_with_counters_after_their_bare_name) {
    const QString folder = AutomaticBackupScheduler::backupsFolderURL(m_desktop.platform());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Neither the order of creation nor plain text order gives the expected list. As text, "-10"
    // would sort before "-2", and "-" before ".", which would put the counted names ahead of the
    // bare one.
    const QStringList names{
        QStringLiteral("VovudidaZov-2026-03-03-140509-10.quaylinebackup"),
        QStringLiteral("VovudidaZov-2026-03-03-140509-2.quaylinebackup"),
        QStringLiteral("VovudidaZov-2026-03-03-140510.quaylinebackup"),
        QStringLiteral("VovudidaZov-2026-03-03-140509.quaylinebackup"),
        QStringLiteral("VovudidaZov-2026-03-03-140509-9.quaylinebackup"),
        QStringLiteral("VovudidaZov-2026-03-02-235959-3.quaylinebackup"),
    };
    for (const QString& name : names)
        writeFile(QDir(folder).filePath(name), "old");
    QStringList listed;
    for (const QString& path : backups())
        listed << QFileInfo(path).fileName();
    // By day and time first: 235959 of the day before, then 140509, then 140510. Within 140509 the
    // bare name leads, followed by the counters as numbers: 2, 9, 10.
    EXPECT_EQ(listed, (QStringList{names[5], names[3], names[1], names[4], names[0], names[2]}));
}

TEST_F(SettingsBackupTest, a_backup_never_replaces_one_of_the_same_second) {
    const QDir folder(AutomaticBackupScheduler::backupsFolderURL(m_desktop.platform()));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // Built in local time, as the backup names are, so the test finds the same name in whatever
    // time zone it runs.
    const QString stem =
        QStringLiteral("VovudidaZov-") + start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    writeFile(folder.filePath(stem + QStringLiteral(".quaylinebackup")), "first");
    // A folder holds the second name, to show that anything under a name makes it taken, not just
    // a regular file. The writer has to move on to "-3".
    ASSERT_TRUE(QDir().mkpath(folder.filePath(stem + QStringLiteral("-2.quaylinebackup"))));
    AutomaticBackupScheduler::writeBackup(m_desktop.platform(), "third");
    EXPECT_EQ(readFile(folder.filePath(stem + QStringLiteral(".quaylinebackup"))), "first");
    const QString third = folder.filePath(stem + QStringLiteral("-3.quaylinebackup"));
    EXPECT_EQ(readFile(third), "third");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(third).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file left beside them.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

// Needs no fixture, since includesKey decides by the name alone. Letter case counts: "nswindow
// Frame main" and "HasCompletedOnboarding" are backed up, although the window frame key and the
// onboarding flag in their usual spelling are left out.
TEST(SettingsBackupKeys, excluded_keys_and_prefixes_match_exactly) {
    EXPECT_FALSE(SettingsBackupManager::includesKey(QStringLiteral("lastAutomaticBackupDate")));
    EXPECT_FALSE(SettingsBackupManager::includesKey(QStringLiteral("NSToolbar Configuration main")));
    EXPECT_FALSE(SettingsBackupManager::includesKey(QStringLiteral("NSStatusItem Visible Item-0")));
    EXPECT_TRUE(SettingsBackupManager::includesKey(QStringLiteral("NSSplitViewFrames")));
    EXPECT_TRUE(SettingsBackupManager::includesKey(QStringLiteral("nswindow Frame main")));
    EXPECT_TRUE(SettingsBackupManager::includesKey(QStringLiteral("HasCompletedOnboarding")));
}

} // namespace
