/*
 * Drives the automatic backup scheduler on a simulated desktop and judges it by what it leaves
 * behind: the files in the backups folder, the stored date of the last backup and the date of the
 * next check. The wall clock begins at one fixed moment and moves on only as a test advances it,
 * so file names and dates can be predicted to the second. Settings, older files and obstacles have
 * to be in place before the scheduler starts, because a due backup is written during that start.
 * Settings written through SettingsStore and through the fixture's store end up in the same
 * backup.
 */
#include "app/AutomaticBackupScheduler.h"
#include "core/DebugLogger.h"
#include "platform/PropertyListCoding.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>

#include <optional>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::PlistDate;
using platform::PlistValue;

// A property-list value as a JSON tree tagged with its type, as the Python reader below prints it.
QJsonValue tagged(const PlistValue& value) {
    // The type tag keeps apart values that plain JSON would merge, such as integer 1 and real 1.0,
    // or a string and base64 data.
    const auto pair = [](const char* type, const QJsonValue& content) {
        return QJsonArray{QLatin1String(type), content};
    };
    switch (value.type()) {
    case PlistValue::Type::Boolean:
        return pair("bool", *value.toBool());
    case PlistValue::Type::Integer:
        // Sent as text because a double cannot hold 9007199254740993 (2^53 + 1): it would become
        // 9007199254740992, and a wrongly read value could still compare equal.
        return pair("int", QString::number(*value.toInt()));
    case PlistValue::Type::Real:
        // The shortest digits that read back as the same double, which is what Python's repr gives
        // for 0.1 and 3.5. A whole number would not match: Python prints 2.0 where this prints 2,
        // so the reals under test have a fraction.
        return pair("real", QString::number(*value.toDouble(), 'g', QLocale::FloatingPointShortest));
    case PlistValue::Type::String:
        return pair("string", *value.toString());
    case PlistValue::Type::Date:
        // Seconds counted from the start of 2001, the same origin the Python reader subtracts.
        return pair("date", value.toDate()->secondsSinceReferenceDate);
    case PlistValue::Type::Data:
        return pair("data", QString::fromLatin1(value.toData()->toBase64()));
    case PlistValue::Type::Array: {
        QJsonArray elements;
        for (const PlistValue& element : *value.array())
            elements.append(tagged(element));
        return pair("array", elements);
    }
    // Handled after the switch, so that the function ends in a return statement.
    case PlistValue::Type::Dictionary:
        break;
    }
    // Two QJsonObjects compare by key, so the order in which a file stores its entries does not
    // affect the result.
    QJsonObject entries;
    for (const auto& [key, element] : *value.dictionary())
        entries.insert(key, tagged(element));
    return pair("dict", entries);
}

// Python's plistlib, an independent reader, prints the file as a tagged JSON tree.
std::optional<QJsonValue> readWithPython(const QString& path) {
    QProcess python;
    // In the script, bool is tested before int because Python's True is an int too and would
    // otherwise be tagged "int". The first eight bytes are checked by hand since plistlib also
    // loads XML property lists, which must not pass here.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import base64, datetime, json, plistlib, sys
def tag(v):
    if isinstance(v, bool): return ["bool", v]
    if isinstance(v, int): return ["int", str(v)]
    if isinstance(v, float): return ["real", repr(v)]
    if isinstance(v, str): return ["string", v]
    if isinstance(v, bytes): return ["data", base64.b64encode(v).decode()]
    if isinstance(v, datetime.datetime): return ["date", (v - datetime.datetime(2001, 1, 1)).total_seconds()]
    if isinstance(v, list): return ["array", [tag(x) for x in v]]
    if isinstance(v, dict): return ["dict", {k: tag(x) for k, x in v.items()}]
    return ["unknown", repr(v)]
with open(sys.argv[1], "rb") as f:
    if f.read(8) != b"bplist00": sys.exit("not a binary property list")
    f.seek(0)
    print(json.dumps(tag(plistlib.load(f))))
)"),
                                             path});
    // Covers a missing python3, a run over 30 seconds and a script that ended with an error. The
    // script's own message becomes the test failure, and the caller gets nullopt.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    // The script prints a [type, content] pair whatever the value, so a top level that is not an
    // array means broken output.
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    return document.array();
}

// A whole second, so that the file's dates read back exactly.
const QDateTime start(QDate(2026, 3, 3), QTime(14, 5, 9), QTimeZone::utc());

class AutomaticBackupSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any scheduler exists, so that the first check already sees this time.
        m_desktop.scheduler().time().setWallNow(start);
        // A stored value like any other, so it turns up in the backups: the test of the exact
        // contents adds it to what it expects.
        SettingsStore::write(SettingsKeys::showMenuBarIcon(), false);
    }
    // Also ends the logging of a test that stopped at a failed assertion before its own uninstall.
    void TearDown() override { DebugLogger::uninstall(); }

    QDateTime now() const { return m_desktop.platform().clock().wallNow(); }
    QString folder() const { return m_desktop.fileLocations().backupsDirectory(); }
    // The name carries local time down to the second. In a UTC zone the start gives
    // VovudidaZov-2026-03-03-140509.quaylinebackup. With the digits running from year to second,
    // sorting by name puts backups a day apart in order of time.
    static QString nameAt(const QDateTime& time) {
        return QStringLiteral("VovudidaZov-") + time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
               QStringLiteral(".quaylinebackup");
    }
    // Hidden files are listed too, so a temporary file left by a write would show up. A folder
    // that does not exist yet gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Unlike files(), this asks the scheduler's own listing, so it shows what the scheduler takes
    // for a backup and in which order.
    QStringList backups() const {
        QStringList names;
        for (const QString& path : AutomaticBackupScheduler::listBackups(m_desktop.platform()))
            names << QFileInfo(path).fileName();
        return names;
    }

    // Returns once the work begun by start() has settled, so the first check is over when a test
    // looks. The reference stays valid until the fixture goes or this is called again.
    AutomaticBackupScheduler& startScheduler() {
        m_scheduler = std::make_unique<AutomaticBackupScheduler>(m_desktop.platform());
        m_scheduler->start();
        settle();
        return *m_scheduler;
    }
    // A failed ASSERT in a helper returns from the helper only; the test is marked as failed but
    // runs on.
    void settle() { ASSERT_TRUE(m_desktop.settle()); }
    void advance(std::chrono::nanoseconds by) { ASSERT_TRUE(m_desktop.advance(by)); }

    // Backups written before, one a day, the newest a day before now.
    void placeOlderBackups(int count) {
        ASSERT_TRUE(QDir().mkpath(folder()));
        // Written from oldest to newest, so the order of names and the order of writing agree. A
        // count of 13 gives 18 February to 2 March; 0 writes nothing and leaves an empty folder.
        for (int i = count; i >= 1; --i) {
            QFile file(QDir(folder()).filePath(nameAt(now().addDays(-i))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Not a property list, so it cannot equal a new export and keep the scheduler from
            // writing one.
            file.write("old");
        }
    }

    // Members are destroyed from the last to the first: the scheduler goes before the desktop
    // whose platform it was given.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<AutomaticBackupScheduler> m_scheduler;
};

TEST_F(AutomaticBackupSchedulerTest, a_due_backup_holds_exactly_the_stored_settings_as_python_reads_them) {
    // One value of each property-list type, chosen at the edges: a negative integer, one beyond
    // what a double holds, text outside ASCII, a date with half a second and a nested container.
    // The data begins with a zero byte, hence its explicit length of 3.
    const PlistValue::Dictionary settings{
        {QStringLiteral("aBool"), PlistValue(true)},
        {QStringLiteral("anInt"), PlistValue(std::int64_t(-42))},
        {QStringLiteral("aBigInt"), PlistValue(std::int64_t(9007199254740993))},
        {QStringLiteral("aReal"), PlistValue(0.1)},
        {QStringLiteral("aString"), PlistValue(QStringLiteral("Grüße / \"quoted\" \u2713"))},
        {QStringLiteral("aDate"), PlistValue(PlistDate{700000000.5})},
        {QStringLiteral("someData"), PlistValue(QByteArray("\x00\x01\xff", 3))},
        {QStringLiteral("anArray"), PlistValue(PlistValue::Array{PlistValue(1), PlistValue("two"), PlistValue(3.5)})},
        {QStringLiteral("aDict"), PlistValue(PlistValue::Dictionary{{QStringLiteral("nested"), PlistValue(false)}})},
    };
    // Stored straight in the domain, not through an entry of SettingsKeys.
    for (const auto& [key, value] : settings)
        m_store.domain().setValue(key, value);
    // Run-time and machine state stays out of backups.
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    // The two flags written just above are missing here on purpose: if either reached the file,
    // the comparison of the whole tree would fail.
    PlistValue::Dictionary expectedDefaults = settings;
    expectedDefaults.emplace(QStringLiteral("showMenuBarIcon"), PlistValue(false));

    AutomaticBackupScheduler& scheduler = startScheduler();
    const QString name = QStringLiteral("VovudidaZov-") +
                         start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                         QStringLiteral(".quaylinebackup");
    // Exactly one file, hidden ones included, so no temporary file stays beside the backup.
    ASSERT_EQ(files(), QStringList{name});
    const QString path = QDir(folder()).filePath(name);
    const std::optional<QJsonValue> read = readWithPython(path);
    ASSERT_TRUE(read.has_value());
    // The complete content: an extra key fails the test just as a missing one does. "exportedAt"
    // is the simulated time, not the machine's.
    const PlistValue expected(PlistValue::Dictionary{
        {QStringLiteral("formatVersion"), PlistValue(1)},
        {QStringLiteral("appVersion"), PlistValue(QString::fromLatin1(BuildInfo::version))},
        {QStringLiteral("exportedAt"), PlistValue(PlistDate::fromDateTime(start))},
        {QStringLiteral("defaults"), PlistValue(expectedDefaults)},
    });
    EXPECT_EQ(*read, tagged(expected)) << QJsonDocument(read->toArray()).toJson().toStdString();

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the owner may read or write the backup. The mask drops the bits for the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::lastAutomaticBackupDate()), start);
    EXPECT_EQ(scheduler.nextCheckDate(), start.addDays(1));
}

// One row of the due-date table. A negative lastBackupAgo puts the last backup in the future, and
// nextCheckFromNow counts from the start time.
struct DueCase {
    const char* name;
    std::optional<std::chrono::seconds> lastBackupAgo; // none: never backed up
    bool backsUpAtStart;
    std::chrono::seconds nextCheckFromNow;
};

class DueTest : public AutomaticBackupSchedulerTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueTest, backs_up_at_start_when_due_and_schedules_the_next_check) {
    const DueCase& row = GetParam();
    if (row.lastBackupAgo)
        SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), start.addSecs(-row.lastBackupAgo->count()));
    AutomaticBackupScheduler& scheduler = startScheduler();
    // Without a stored date the folder goes from empty to one file; when the backup is not due,
    // nothing is written.
    EXPECT_EQ(files().size(), row.backsUpAtStart ? 1 : 0);
    EXPECT_EQ(scheduler.nextCheckDate(), start.addSecs(row.nextCheckFromNow.count()));
    if (row.backsUpAtStart) return;
    // Nothing before the check; at the check the backup is due.
    advance(row.nextCheckFromNow - 1s);
    EXPECT_TRUE(files().isEmpty());
    // For a backup 23 hours old the check is an hour away: still nothing after 59 minutes 59
    // seconds, one file a second later.
    advance(1s);
    EXPECT_EQ(files().size(), 1);
}

// A backup falls due a full 24 hours after the last one, the exact moment included. The waiting
// rows follow from that: 24h - 23h leaves 1h, and a date 1h ahead gives 1h + 24h = 25h.
INSTANTIATE_TEST_SUITE_P(Dates, DueTest,
                         ::testing::Values(DueCase{"NeverBackedUp", std::nullopt, true, 24h},
                                           DueCase{"TwentyThreeHoursAgo", 23h, false, 1h},
                                           DueCase{"ExactlyADayAgo", 24h, true, 24h},
                                           DueCase{"ThreeDaysAgo", 72h, true, 24h},
                                           // A date in the future is never due; the check waits for it.
                                           DueCase{"InTheFuture", -1h, false, 25h}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomaticBackupSchedulerTest, unchanged_settings_write_no_second_file_but_move_the_date) {
    SettingsStore::write(SettingsKeys::customFileManagerBundleId(), QStringLiteral("a"));
    startScheduler();
    ASSERT_EQ(files().size(), 1);
    // A day later the export differs in "exportedAt" only.
    advance(24h);
    // The second check finds the same settings and adds no file, yet it counts as done: the date
    // moves on by a day.
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::lastAutomaticBackupDate()), start.addDays(1));
    // A change of a backed-up setting makes the next one a new file; the backup date itself is not one.
    SettingsStore::write(SettingsKeys::customFileManagerBundleId(), QStringLiteral("b"));
    advance(24h);
    // Files for the first day and the third, none for the day between.
    EXPECT_EQ(files(), (QStringList{nameAt(start), nameAt(start.addDays(2))}));
}

// Peak resident memory of the process, in bytes.
qint64 peakResidentBytesOfBackupTest() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. The peak does not fall again, so it takes two readings
    // to see what a step added.
    return qint64(usage.ru_maxrss) * 1024;
}

TEST_F(AutomaticBackupSchedulerTest, a_huge_newest_backup_is_never_read_and_counts_as_different) {
    // 2 GB that take no disk, where the newest backup would be: comparing must not read it.
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString huge = QDir(folder()).filePath(nameAt(now().addDays(-1)));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    // Read just before the start, so that the difference covers the scheduler's run.
    const qint64 peakBefore = peakResidentBytesOfBackupTest();
    startScheduler();
    EXPECT_EQ(files(), (QStringList{nameAt(now().addDays(-1)), nameAt(start)})) << "a new backup beside it";
    EXPECT_EQ(QFileInfo(huge).size(), qint64(2) << 30) << "left as it was";
    // 256 MiB leaves ample room for ordinary work, while loading the file whole would add about 2
    // GiB.
    EXPECT_LT(peakResidentBytesOfBackupTest() - peakBefore, qint64(256) << 20) << "the huge file was read";
}

// `present` counts the backups before the start, `remaining` those after it with the new one
// included: the smaller of present + 1 and 14.
struct PruneCase {
    const char* name;
    int present;
    int remaining;
};

class PruneTest : public AutomaticBackupSchedulerTest, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(PruneTest, keeps_at_most_fourteen_backups_and_deletes_the_oldest) {
    placeOlderBackups(GetParam().present);
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Neither counted nor deleted: other files, a backup name with a further extension, a folder.
    const QStringList others{QStringLiteral("notes.txt"),
                             QStringLiteral("VovudidaZov-2000-01-01-000000.quaylinebackup.txt")};
    for (const QString& other : others) {
        QFile file(QDir(folder()).filePath(other));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folderNamedLikeABackup =
        QDir(folder()).filePath(QStringLiteral("VovudidaZov-1999-01-01-000000.quaylinebackup"));
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeABackup));
    const QStringList before = backups();
    // The count already shows that the two other files and the folder are not taken for backups.
    ASSERT_EQ(before.size(), GetParam().present);

    startScheduler();
    const QStringList after = backups();
    ASSERT_EQ(after.size(), GetParam().remaining);
    EXPECT_EQ(after.last(), nameAt(start));
    // Besides the new backup, the newest of the old ones must survive in their order. With 20
    // present and 14 remaining, the last 13 of `before` are expected, from index 7 on; with none
    // present both sides are empty.
    EXPECT_EQ(after.mid(0, after.size() - 1), before.mid(before.size() - (GetParam().remaining - 1)));
    for (const QString& other : others)
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(other)));
    EXPECT_TRUE(QFileInfo(folderNamedLikeABackup).isDir());
}

// Both sides of the limit: 13 + 1 fills it and deletes nothing, 14 + 1 deletes one, 20 + 1 deletes
// seven.
INSTANTIATE_TEST_SUITE_P(Counts, PruneTest,
                         ::testing::Values(PruneCase{"None", 0, 1}, PruneCase{"Thirteen", 13, 14},
                                           PruneCase{"Fourteen", 14, 14}, PruneCase{"Twenty", 20, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomaticBackupSchedulerTest, pruning_backups_of_one_second_deletes_the_first_written) {
    // A reset's safety backups, fourteen within the second the automatic one falls in.
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString stem = nameAt(start).chopped(QStringLiteral(".quaylinebackup").size());
    // The first backup of a second has no counter; the following ones end in -2, -3 and so on
    // before the extension.
    const auto counted = [&](int counter) {
        return stem + (counter == 1 ? QString() : QStringLiteral("-%1").arg(counter)) +
               QStringLiteral(".quaylinebackup");
    };
    for (int counter = 1; counter <= 14; ++counter) {
        QFile file(QDir(folder()).filePath(counted(counter)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    startScheduler();
    QStringList expected;
    // The new backup takes -15 and the one without a counter goes. The list follows the counter as
    // a number: sorted as plain text, -10 would come before -2, and the name without a counter
    // last, since "-" sorts before ".".
    for (int counter = 2; counter <= 15; ++counter)
        expected << counted(counter);
    EXPECT_EQ(backups(), expected);
}

// One obstacle stops a write that has begun, the other keeps the folder from being created at all.
enum class Obstacle { fileSizeLimit, folderPathIsAFile };

// A limit on the size of the files this process writes (what a full disk does to a write half-way), lifted at the
// end of the scope. Writes past it fail with EFBIG instead of raising SIGXFSZ.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // Ignored before the limit takes effect, as the default action of SIGXFSZ ends the
        // process.
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit goes down. A process without privileges could not raise a lowered
        // hard limit again, and lift() would fail.
        const rlimit limited{bytes, m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~ScopedFileSizeLimit() { lift(); }
    void lift() {
        // Makes a second call harmless: the test lifts the limit early, and the destructor then
        // has nothing left to restore.
        if (!m_set) return;
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_signal);
        m_set = false;
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    sighandler_t m_signal = SIG_DFL;
    bool m_set = false;
};

struct FailureCase {
    const char* name;
    Obstacle obstacle;
};

class WriteFailure : public AutomaticBackupSchedulerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailure, leaves_no_file_behind_keeps_the_date_logs_and_retries_a_minute_later) {
    const QString backupsFolder = folder();
    // Filled in one case only. If an assertion ends the test early, its destructor still restores
    // the limit, which would otherwise bind the tests that run later in this process.
    std::optional<ScopedFileSizeLimit> limit;
    switch (GetParam().obstacle) {
    case Obstacle::fileSizeLimit: {
        // Half of what the backup holds fits: the write fails part-way, as on a full disk (which the superuser,
        // who writes into read-only folders, meets too).
        ASSERT_TRUE(QDir().mkpath(backupsFolder));
        // Exported for the same moment the backup will carry, to learn how large the file is going
        // to be.
        const qsizetype size = SettingsBackupManager::exportData(start).size();
        ASSERT_GT(size, 64);
        limit.emplace(rlim_t(size / 2));
        ASSERT_TRUE(limit->isSet());
        break;
    }
    case Obstacle::folderPathIsAFile: {
        // Only the parent is created; an empty regular file then takes the place of the folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(backupsFolder).path()));
        QFile file(backupsFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    }
    // Three days old, so a backup is due at the start and is really attempted. The same value must
    // still be stored after the failure.
    const QDateTime earlier = start.addDays(-3);
    SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), earlier);
    // Logging is running before the scheduler starts, because the failure is logged during that
    // start.
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
    DebugLogger::startObserving();

    AutomaticBackupScheduler& scheduler = startScheduler();
    // Lifted as soon as the attempt is over, so that the checks below run without it.
    if (limit) limit->lift();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::lastAutomaticBackupDate()), earlier);
    // A minute, not a day: a failed backup is tried again soon.
    EXPECT_EQ(scheduler.nextCheckDate(), start.addSecs(60));
    // Skipped where a regular file stands in the folder's place, as there is nothing to list.
    if (QFileInfo(backupsFolder).isDir()) {
        // No temporary or partial file: only what was there before.
        EXPECT_EQ(QDir(backupsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
    // The logger is ended before its file is read; TearDown calls this once more.
    DebugLogger::uninstall();
    QFile log(m_desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/VovudidaZov-Debug.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("] Automatic backup failed - "));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, WriteFailure,
                         ::testing::Values(FailureCase{"FileSizeLimit", Obstacle::fileSizeLimit},
                                           FailureCase{"FolderPathIsAFile", Obstacle::folderPathIsAFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomaticBackupSchedulerTest, follows_the_setting_switched_off_at_launch_and_on_later) {
    SettingsStore::write(SettingsKeys::automaticBackupsEnabled(), false);
    AutomaticBackupScheduler& scheduler = startScheduler();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(scheduler.nextCheckDate().has_value());
    SettingsStore::write(SettingsKeys::automaticBackupsEnabled(), true);
    // Lets the scheduler hear of the change. No backup was ever made, so one is due at once, and
    // as the clock has not moved the next check is a day after the start.
    settle();
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(scheduler.nextCheckDate(), start.addDays(1));
}

TEST_F(AutomaticBackupSchedulerTest, a_check_that_falls_due_after_the_setting_went_off_writes_and_schedules_nothing) {
    // 23 hours old, so the start writes nothing and sets a check one hour ahead.
    SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), start.addSecs(-23 * 3600));
    AutomaticBackupScheduler& scheduler = startScheduler();
    ASSERT_TRUE(scheduler.nextCheckDate().has_value());
    // Written without the event loop running: the check comes before the scheduler hears of the change.
    SettingsStore::write(SettingsKeys::automaticBackupsEnabled(), false);
    m_desktop.scheduler().advance(1h);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(scheduler.nextCheckDate().has_value());
    // Two more days with the event loop running: the change has been heard by now, and still no
    // check comes back.
    advance(48h);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(AutomaticBackupSchedulerTest, revealing_the_folder_creates_it_and_shows_it) {
    // The simulated desktop's viewer records its requests, and the cast gives access to that
    // record.
    auto& viewer = static_cast<platform::sim::SimFileViewer&>(m_desktop.platform().fileViewer());
    SettingsStore::write(SettingsKeys::preferredFileManager(), PreferredFileManager::finder);
    // A static call: no scheduler is started here, so the folder cannot come from a backup.
    AutomaticBackupScheduler::revealBackupsFolder(m_desktop.platform());
    settle();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    ASSERT_EQ(viewer.calls().size(), 1u);
    EXPECT_EQ(viewer.calls()[0].request, platform::sim::SimFileViewer::Request::selectInFileViewer);
    // The trailing slash is part of the expected URL; QUrl treats the same path without it as a
    // different one.
    EXPECT_EQ(viewer.calls()[0].urls, QList<QUrl>{QUrl::fromLocalFile(folder() + QLatin1Char('/'))});
}

} // namespace
