/*
 * Runs the process-wide debug log against a simulated desktop, whose clock moves when a test
 * advances it, and checks the real files it writes. A logged line is stamped at once and queued;
 * it reaches the file after a quiet tenth of a second, when 200 lines are waiting, or on export or
 * uninstall. The logger has to be installed first, and then a session has to start, which replaces
 * the file and writes its header. The debug mode setting decides whether lines are taken, but the
 * header is written either way.
 */
#include "core/DebugLogger.h"
#include "core/DebugLogSession.h"

#include "BuildInfo.h"
#include "core/SystemDescription.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using quayline::DebugLogger;
using quayline::SettingsStore;
namespace SettingsKeys = quayline::SettingsKeys;

namespace {

// Single-digit month, day, minute and second and a two-digit millisecond show the zero padding:
// stamp(0ms) is "[2024-03-05 14:07:09.042] ".
const QDateTime wallStart(QDate(2024, 3, 5), QTime(14, 7, 9, 42));

// Takes the time since wallStart at which a line was logged, not when it was written: stamp(60ms)
// ends in 09.102.
QString stamp(std::chrono::milliseconds at) {
    return QLatin1Char('[') + wallStart.addMSecs(at.count()).toString("yyyy-MM-dd HH:mm:ss.zzz") + QStringLiteral("] ");
}

class DebugLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop.scheduler().time().setWallNow(wallStart);
        m_logPath = m_desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/VovudidaZov-Debug.log");
    }
    // The logger is static and outlives a test. It has to go here, before m_desktop and the
    // scheduler and clock it was given are destroyed.
    void TearDown() override { DebugLogger::uninstall(); }

    // The setting is written before the logger starts, because the header records its state at
    // that moment. Settling at the end puts the header on disk, so tests can read the file right
    // away.
    void startLogger(bool debugMode) {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), debugMode);
        DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
        DebugLogger::startObserving();
        settle();
    }
    // Runs the work that is due without moving the clock. A failed ASSERT in a helper leaves the
    // helper alone, so the calling test goes on after recording the failure.
    void settle() { ASSERT_TRUE(m_desktop.settle()); }
    void advance(std::chrono::nanoseconds by) { ASSERT_TRUE(m_desktop.advance(by)); }

    // A file that cannot be opened gives an empty list. Text that ends with a line end gives one
    // empty last entry, so "a\n" becomes "a" and "".
    QStringList fileLines() const {
        QFile file(m_logPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
    // The lines below the header (without the empty text after the final line end).
    QStringList loggedLines() const {
        // The header takes indexes 0 to 7, from rule to rule. With nothing logged, what is left is
        // the empty text after the last line end, which is dropped below to give an empty list.
        QStringList lines = fileLines().mid(8);
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    quayline::test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    QString m_logPath;
};

// A missing file and an empty one both read as no bytes, so tests that care about the difference
// check for existence.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly alone empties an existing file first.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(DebugLoggerTest, writes_only_the_session_header_while_debug_mode_is_off) {
    startLogger(false);
    DebugLogger::log(QStringLiteral("[Screen] dropped"));
    // Ten quiet periods: a line that had been queued in spite of the setting would be on disk by
    // now.
    advance(1s);

    const QString rule(37, QLatin1Char('='));
    const QString version = QString::fromUtf8(quayline::BuildInfo::version);
    const auto system = quayline::SystemDescription::current();
    // The version stands twice in its line. For the date, mid(1, 23) cuts the opening bracket and
    // keeps the 23 characters up to the milliseconds.
    const QStringList expected{
        rule,
        QStringLiteral("VovudidaZov Session Start"),
        QStringLiteral("Version: ") + version + QStringLiteral(" (") + version + QLatin1Char(')'),
        system.operatingSystemLine(),
        system.hardwareLine(),
        QStringLiteral("Date: ") + stamp(0ms).mid(1, 23),
        QStringLiteral("Debug logging: disabled"),
        rule,
        QString(), // the header ends with a line end
    };
    EXPECT_EQ(fileLines(), expected);
    EXPECT_TRUE(system.operatingSystemLine().startsWith(QStringLiteral("Linux: ")));
}

TEST_F(DebugLoggerTest, says_enabled_in_the_header_when_debug_mode_is_on) {
    startLogger(true);
    EXPECT_EQ(fileLines().value(6), QStringLiteral("Debug logging: enabled"));
    EXPECT_TRUE(loggedLines().isEmpty());
}

TEST_F(DebugLoggerTest, drops_lines_before_it_is_installed) {
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::log(QStringLiteral("nobody listens"));
    // The setting alone is not enough: without an installed logger the log counts as disabled.
    EXPECT_FALSE(DebugLogger::isEnabled());
    EXPECT_FALSE(QFile::exists(m_logPath));
}

TEST_F(DebugLoggerTest, writes_a_burst_only_once_it_has_been_quiet_for_a_tenth_of_a_second) {
    startLogger(true);
    DebugLogger::log(QStringLiteral("first"));
    advance(60ms);
    DebugLogger::log(QStringLiteral("second"));
    // Each line restarts the quiet period. The second came at 60 ms, so the write is due at 160
    // ms, not 100.
    advance(99ms); // 159 ms after the first line, 99 ms after the last
    EXPECT_TRUE(loggedLines().isEmpty());

    advance(1ms);
    EXPECT_EQ(loggedLines(), (QStringList{stamp(0ms) + "first", stamp(60ms) + "second"}));
}

TEST_F(DebugLoggerTest, writes_199_lines_after_the_quiet_period_and_200_at_once) {
    startLogger(true);
    // One line short of a full batch, so settling alone must write nothing.
    for (int i = 0; i < 199; ++i)
        DebugLogger::log(QStringLiteral("line %1").arg(i));
    settle();
    EXPECT_TRUE(loggedLines().isEmpty());
    advance(100ms);
    ASSERT_EQ(loggedLines().size(), 199);
    EXPECT_EQ(loggedLines().back(), stamp(0ms) + "line 198");

    for (int i = 0; i < 199; ++i)
        DebugLogger::log(QStringLiteral("again %1").arg(i));
    settle();
    // The count starts afresh after a write: these 199 wait although the file already holds as
    // many.
    EXPECT_EQ(loggedLines().size(), 199);
    DebugLogger::log(QStringLiteral("the 200th"));
    settle(); // no time passes
    // The 199 from the first batch and the 200 of this one.
    ASSERT_EQ(loggedLines().size(), 399);
    EXPECT_EQ(loggedLines().back(), stamp(100ms) + "the 200th");

    // The timer of that batch no longer counts: the next line waits its own quiet period.
    advance(50ms);
    // Logged at 150 ms. The finished batch began at 100 ms, so a timer left from it would fire at
    // 200 ms, inside the 99 ms below; the write has to wait until 250 ms.
    DebugLogger::log(QStringLiteral("after"));
    advance(99ms);
    EXPECT_EQ(loggedLines().size(), 399);
    advance(1ms);
    EXPECT_EQ(loggedLines().size(), 400);
}

TEST_F(DebugLoggerTest, follows_the_setting_both_ways_below_the_launch_header) {
    startLogger(false);
    DebugLogger::log(QStringLiteral("while off"));
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    // The change takes effect with the write itself, without settling or advancing first.
    EXPECT_TRUE(DebugLogger::isEnabled());
    DebugLogger::log(QStringLiteral("while on"));
    advance(100ms);
    SettingsStore::write(SettingsKeys::debugModeEnabled(), false);
    EXPECT_FALSE(DebugLogger::isEnabled());
    DebugLogger::log(QStringLiteral("off again"));
    advance(1s);

    EXPECT_EQ(fileLines().value(6), QStringLiteral("Debug logging: disabled"));
    // Lines logged while the setting is off are dropped, not held until it is on again. The header
    // keeps the state it was written with.
    EXPECT_EQ(loggedLines(), QStringList{stamp(0ms) + "while on"});
}

struct LineCase {
    const char* name;
    QString message;
    QString details;
    // An entry per line in the file, since a message may contain line ends.
    QStringList expected; // after the time stamp of the first line
};

// GoogleTest finds this through the namespace of LineCase, so the two have to stay together.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const LineCase& lineCase, std::ostream* out) {
    *out << lineCase.name;
}

class DebugLoggerLineTest : public DebugLoggerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DebugLoggerLineTest, formats_a_line) {
    startLogger(true);
    DebugLogger::log(GetParam().message, GetParam().details);
    advance(100ms);
    // A copy, because the parameter is const and its first line still needs the stamp.
    QStringList expected = GetParam().expected;
    expected.front().prepend(stamp(0ms));
    EXPECT_EQ(loggedLines(), expected);
}

// Null details leave out the separator, while empty but non-null ones keep it and the line ends in
// " - ". In the two-line case the stamp stands before "one" alone and the details follow "two";
// the accented letters show that the file is UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Lines, DebugLoggerLineTest,
    ::testing::Values(LineCase{"WithDetails", "[Panel] shown", "frame 0,0 10x10", {"[Panel] shown - frame 0,0 10x10"}},
                      LineCase{"WithoutDetails", "[Panel] hidden", QString(), {"[Panel] hidden"}},
                      LineCase{"WithEmptyDetails", "[Panel] empty", QStringLiteral(""), {"[Panel] empty - "}},
                      LineCase{"LineEndsAreNotEscaped", "one\ntwo", "späť", {"one", "two - späť"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugLoggerTest, tags_window_package_messages_with_their_level) {
    startLogger(true);
    // The level goes into the tag, and details are joined as for an ordinary line.
    DebugLogger::logPackageMessage(QStringLiteral("WARN"), QStringLiteral("AX timeout"), QStringLiteral("pid 42"));
    DebugLogger::logPackageMessage(QStringLiteral("DEBUG"), QStringLiteral("tick"));
    advance(100ms);
    EXPECT_EQ(loggedLines(), (QStringList{stamp(0ms) + "[Paneforge:WARN] AX timeout - pid 42",
                                          stamp(0ms) + "[Paneforge:DEBUG] tick"}));
}

TEST_F(DebugLoggerTest, replaces_the_previous_runs_file_with_one_only_its_owner_can_read) {
    {
        QFile old(m_logPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old run\n");
        // Others may read the old file, so a logger that reused it would fail the mode check
        // below.
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    // With an empty mask no permission bits are removed for the logger, so 0600 has to come from
    // its own call. The mask belongs to the whole process and is put back once startLogger has
    // settled and the file exists.
    const mode_t previousMask = ::umask(0);
    startLogger(true);
    ::umask(previousMask);

    EXPECT_EQ(fileLines().value(1), QStringLiteral("VovudidaZov Session Start"));
    EXPECT_FALSE(fileLines().contains(QStringLiteral("old run")));
    struct stat info {};
    // lstat looks at the path itself, so a link would not pass as a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(m_logPath).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(DebugLoggerTest, does_not_follow_a_link_planted_at_the_log_path) {
    const QString target = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/elsewhere.txt");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    // The link stands at the log path and points to the other file. Opening the path for writing
    // in the usual way would empty that file.
    ASSERT_TRUE(QFile::link(target, m_logPath));

    startLogger(true);
    DebugLogger::log(QStringLiteral("a line"));
    advance(100ms);

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo(m_logPath).isSymLink());
    EXPECT_EQ(loggedLines(), QStringList{stamp(0ms) + "a line"});
}

TEST_F(DebugLoggerTest, keeps_each_threads_lines_in_its_calling_order) {
    startLogger(true);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value, because the loop variable changes while the threads
        // run.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 50; ++i)
                DebugLogger::log(QStringLiteral("thread %1").arg(t), QString::number(i));
        }));
        threads.back()->start();
    }
    // A QThread must not be destroyed while it runs, and the lines can be counted once all four
    // have ended.
    for (const auto& thread : threads)
        thread->wait();
    settle(); // 200 lines: written without waiting for the quiet period

    const QStringList lines = loggedLines();
    ASSERT_EQ(lines.size(), 200);
    for (int t = 0; t < 4; ++t) {
        // The clock stands still, so every line has the same stamp. Lines of different threads may
        // mix in any order; filtering by thread leaves just the order within each.
        const QString prefix = stamp(0ms) + QStringLiteral("thread %1 - ").arg(t);
        QStringList ofThread;
        for (const QString& line : lines)
            if (line.startsWith(prefix)) ofThread.append(line.mid(prefix.size()));
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected.append(QString::number(i));
        EXPECT_EQ(ofThread, expected) << "thread " << t;
    }
}

TEST_F(DebugLoggerTest, writes_pending_lines_when_uninstalled) {
    startLogger(true);
    DebugLogger::log(QStringLiteral("last words"));
    // The clock has not moved, so the line is still in its quiet period and uninstalling is what
    // writes it.
    settle();
    DebugLogger::uninstall();
    EXPECT_EQ(loggedLines(), QStringList{stamp(0ms) + "last words"});
}

// A launch that hands over to the running copy never starts its session: the running copy's file keeps its lines and
// gets none of this one's. One that goes on writes what it held below its own header.
TEST_F(DebugLoggerTest, holds_its_lines_until_the_session_starts_and_leaves_the_file_alone_without_one) {
    writeFile(m_logPath, "running copy's header\nrunning copy's line\n");
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
    quayline::DebugLogSession::startObservingBeforeSession();
    DebugLogger::log(QStringLiteral("step 1"));
    settle();
    advance(1s);
    // Neither ten quiet periods nor an explicit write may touch the file before the session
    // starts.
    DebugLogger::writePending();
    EXPECT_EQ(contentsOf(m_logPath), QByteArray("running copy's header\nrunning copy's line\n"));

    quayline::DebugLogSession::start();
    DebugLogger::log(QStringLiteral("step 5"));
    settle();
    advance(100ms);
    EXPECT_EQ(fileLines().value(1), QStringLiteral("VovudidaZov Session Start"));
    // The held line keeps the time it was logged at, 0 ms, although it is written after one
    // second.
    EXPECT_EQ(loggedLines(), (QStringList{stamp(0ms) + "step 1", stamp(1s) + "step 5"}));

    quayline::DebugLogSession::start(); // a second start keeps the file
    settle();
    EXPECT_EQ(loggedLines().size(), 2);
}

TEST_F(DebugLoggerTest, a_copy_that_ends_before_its_session_writes_nothing) {
    writeFile(m_logPath, "running copy's line\n");
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
    quayline::DebugLogSession::startObservingBeforeSession();
    // Ten full batches: reaching the batch size must not open the file either, and uninstalling
    // drops what is held.
    for (int line = 0; line < 2000; ++line)
        DebugLogger::log(QStringLiteral("held"));
    settle();
    DebugLogger::uninstall();
    EXPECT_EQ(contentsOf(m_logPath), QByteArray("running copy's line\n"));
}

TEST_F(DebugLoggerTest, has_no_log_to_export_before_the_session_file_exists) {
    EXPECT_EQ(DebugLogger::logFilePath(), std::nullopt);
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
    EXPECT_EQ(DebugLogger::logFilePath(), std::nullopt);

    const QString target = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/exported.log");
    // The result is the reason for a failure, so a value means that nothing was exported, and
    // nullopt below means success. A failed export leaves no file behind.
    EXPECT_TRUE(DebugLogger::exportLog(target).has_value());
    EXPECT_FALSE(QFileInfo::exists(target));

    DebugLogger::startObserving();
    settle();
    EXPECT_EQ(DebugLogger::logFilePath(), m_logPath);
}

TEST_F(DebugLoggerTest, exports_pending_lines_over_an_old_file_readable_only_by_its_owner) {
    startLogger(true);
    const QString target = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/exported.log");
    writeFile(target, "an older export\n");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    DebugLogger::log(QStringLiteral("not yet on disk"));
    settle(); // queued, still inside its quiet period

    // Exporting writes the queue out first, so the copy includes a line that was not yet on disk.
    EXPECT_EQ(DebugLogger::exportLog(target), std::nullopt);

    const QByteArray exported = contentsOf(target);
    // The first 38 bytes are the rule of 37 signs and its line end.
    EXPECT_TRUE(exported.startsWith(contentsOf(m_logPath).left(38)));
    EXPECT_TRUE(exported.endsWith((stamp(0ms) + QStringLiteral("not yet on disk\n")).toUtf8()));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Hidden files are listed too, so a temporary file left beside the export would show up.
    EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("exported.log")});
}

TEST_F(DebugLoggerTest, export_into_a_read_only_folder_keeps_the_old_file_and_says_why) {
    startLogger(true);
    const QString folder = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/exported.log");
    writeFile(target, "the user's file\n");
    // Mode 0500 lets the owner list and enter the folder but not add or replace entries. The file
    // inside can still be written in place, so the failure expected below shows that the export
    // does not do that.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);

    std::optional<QString> failure;
    {
        // Root would pass over the mode bits. The block ends the guard right after the export.
        const quayline::test::ScopedFilePermissionsObeyed asAnyUser;
        failure = DebugLogger::exportLog(target);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("Permission denied"))) << failure->toStdString();
    EXPECT_EQ(contentsOf(target), QByteArray("the user's file\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("exported.log")});
}

} // namespace
