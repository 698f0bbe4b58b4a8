// A plug-in that aborts while it is made takes the program down once: the next start sets it aside and loads the
// rest.

#include "MarketplaceBundles.h"

#include "support/PrivatePreferencesFolder.h"
#include "support/WaitUntil.h"
#include "widgets/framework/marketplace/PluginCrashGuard.h"
#include "widgets/framework/marketplace/PluginCrashHandler.h"
#include "widgets/framework/marketplace/PluginWatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quayline {
namespace {

struct LaunchRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output;
};

LaunchRun launch() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(WIDGET_PLUGIN_LAUNCH), {});
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus(), program.exitCode(), QString::fromUtf8(program.readAllStandardOutput())};
}

TEST(PluginCrashGuardTest, a_plug_in_aborting_while_it_is_made_kills_one_launch_and_is_quarantined_at_the_next) {
    test::PrivatePreferencesFolder home;
    ASSERT_TRUE(home.isValid());
    const QString widgets = home.fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
    const QString aborting = test::copyBundle(test::builtBundle(QStringLiteral("AbortingProbe")), widgets);
    ASSERT_FALSE(aborting.isEmpty());
    ASSERT_FALSE(test::copyBundle(test::builtBundle(QStringLiteral("HelloWidget")), widgets).isEmpty());
    const QString marker = home.fileLocations().productSupportDirectory() + QStringLiteral("/WidgetLoading.marker");

    const LaunchRun first = launch();
    EXPECT_TRUE(first.status == QProcess::CrashExit || first.exitCode != 0) << "the abort ends the program";
    EXPECT_EQ(first.output, QString());
    QFile left(marker);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly)) << "the marker outlives the crash";
    EXPECT_EQ(QString::fromUtf8(left.readLine()).trimmed(), aborting) << "it names the bundle first";

    const LaunchRun second = launch();
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, test::exampleId + QStringLiteral("\n")) << "the other bundles load";
    EXPECT_FALSE(QFileInfo::exists(aborting));
    EXPECT_TRUE(QFileInfo(aborting + QStringLiteral(".quarantined")).isDir()) << "set aside, not deleted";
    EXPECT_FALSE(QFileInfo::exists(marker));

    EXPECT_EQ(launch().output, test::exampleId + QStringLiteral("\n")) << "and stays aside";
}

TEST(PluginCrashGuardTest, a_marker_naming_no_bundle_folder_is_dropped_without_renaming_anything) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notABundle = folder.filePath(QStringLiteral("Widgets"));
    ASSERT_TRUE(QDir().mkpath(notABundle));
    PluginCrashGuard guard(folder.filePath(QStringLiteral("marker")));
    ASSERT_TRUE(guard.arm(notABundle));
    EXPECT_EQ(guard.quarantineLeftover(), std::nullopt);
    EXPECT_TRUE(QFileInfo(notABundle).isDir());
    EXPECT_FALSE(QFileInfo::exists(guard.markerPath()));

    const QString bundle = folder.filePath(QStringLiteral("X.bundle"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral(".quarantined")));
    ASSERT_TRUE(guard.arm(bundle));
    EXPECT_EQ(guard.quarantineLeftover(),
              (PluginCrashGuard::SetAside{bundle + QStringLiteral(".quarantined.2"), PluginCrashGuard::Reason::crash}))
        << "an earlier one is kept";

    const QString other = folder.filePath(QStringLiteral("Y.bundle"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(PluginCrashGuard::writeMarker(QFile::encodeName(guard.markerPath()).constData(),
                                              QFile::encodeName(other).constData(), PluginCrashGuard::Reason::memory));
    EXPECT_EQ(guard.quarantineLeftover(),
              (PluginCrashGuard::SetAside{other + QStringLiteral(".quarantined"), PluginCrashGuard::Reason::memory}))
        << "the watchdog's reason is kept";
}

// The watchdog, with an action of the test's in place of ending the process: a call that overruns its deadline,
// and one that grows the process past its bound, are each reported once, naming the bundle; one that returns in
// time is not.
TEST(PluginWatchdogTest, reports_a_call_past_its_deadline_or_its_memory_bound_and_nothing_else) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PluginWatchdog::Limits limits;
    limits.deadline = std::chrono::milliseconds(300);
    limits.memoryGrowth = std::size_t(64) * 1024 * 1024;
    limits.samplingInterval = std::chrono::milliseconds(5);
    PluginWatchdog watchdog(folder.filePath(QStringLiteral("marker")), limits);
    std::mutex mutex;
    std::vector<std::pair<QByteArray, PluginWatchdog::Overrun>> reports;
    watchdog.setOverrunAction([&](const QByteArray& bundle, PluginWatchdog::Overrun overrun) {
        const std::lock_guard lock(mutex);
        reports.emplace_back(bundle, overrun);
    });
    const auto reported = [&] {
        const std::lock_guard lock(mutex);
        return reports;
    };

    watchdog.watch(QStringLiteral("/w/Quick.bundle"));
    watchdog.stop();
    watchdog.watch(QStringLiteral("/w/Slow.bundle"));
    EXPECT_TRUE(test::waitUntil([&] { return !reported().empty(); }));
    watchdog.stop();
    ASSERT_EQ(reported().size(), 1u);
    EXPECT_EQ(reported()[0], std::make_pair(QByteArray("/w/Slow.bundle"), PluginWatchdog::Overrun::deadline));

    limits.deadline = std::chrono::minutes(10);
    PluginWatchdog patient(folder.filePath(QStringLiteral("marker")), limits);
    patient.setOverrunAction([&](const QByteArray& bundle, PluginWatchdog::Overrun overrun) {
        const std::lock_guard lock(mutex);
        reports.emplace_back(bundle, overrun);
    });
    patient.watch(QStringLiteral("/w/Greedy.bundle"));
    std::vector<std::unique_ptr<char[]>> held;
    for (int block = 0; block < 32 && reported().size() < 2; ++block) {
        held.emplace_back(new char[8 * 1024 * 1024]);
        std::memset(held.back().get(), 1, 8 * 1024 * 1024);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(test::waitUntil([&] { return reported().size() == 2; }));
    patient.stop();
    ASSERT_EQ(reported().size(), 2u);
    EXPECT_EQ(reported()[1], std::make_pair(QByteArray("/w/Greedy.bundle"), PluginWatchdog::Overrun::memory));
}

// A call that returns while its overrun is being acted on waits in stop() for the action to end: it cannot take the
// marker away between its writing and the restart.
TEST(PluginWatchdogTest, a_call_that_returns_while_its_overrun_is_acted_on_waits_for_the_action) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PluginWatchdog::Limits limits;
    limits.deadline = std::chrono::milliseconds(50);
    limits.samplingInterval = std::chrono::milliseconds(5);
    PluginWatchdog watchdog(folder.filePath(QStringLiteral("marker")), limits);
    std::atomic<bool> acting{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> stoppedWhileActing{false};
    std::atomic<bool> acted{false};
    watchdog.setOverrunAction([&](const QByteArray&, PluginWatchdog::Overrun) {
        acting = true;
        // Time enough for a stop() that does not wait to return: a stop() that waits never does.
        test::waitUntil([&] { return stopped.load(); }, std::chrono::milliseconds(300));
        stoppedWhileActing = stopped.load();
        acted = true;
    });
    watchdog.watch(QStringLiteral("/w/Late.bundle"));
    ASSERT_TRUE(test::waitUntil([&] { return acting.load(); }));
    watchdog.stop();
    stopped = true;
    ASSERT_TRUE(test::waitUntil([&] { return acted.load(); }));
    EXPECT_FALSE(stoppedWhileActing.load()) << "stop() returned while the overrun was acted on";
}

// The handler before the crash handler's: a crash report that takes far longer than the watchdog's deadline, as a
// sanitizer's symbolizing of a large debug build does on a loaded machine, or one that hangs; then the end it gives
// the process. The call is watched from the report's start, so that its deadline cannot pass before the crash.
constexpr int reportedCrashExitCode = 41;
constexpr int overrunExitCode = 42;
PluginWatchdog* watchingTheCrash = nullptr;
std::chrono::steady_clock::time_point crashReportEnds;

void slowCrashReport(int) {
    watchingTheCrash->watch(QStringLiteral("/w/Crashing.bundle"));
    while (std::chrono::steady_clock::now() < crashReportEnds) {
    }
    constexpr char done[] = "the crash was reported\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, done, sizeof done - 1);
    _exit(reportedCrashExitCode);
}

struct CrashReport {
    const char* name;
    std::chrono::milliseconds takes;
    std::chrono::milliseconds allowed; // past the deadline of 50 ms
    int exitCode;
    const char* said;
};

void PrintTo(const CrashReport& report, std::ostream* out) {
    *out << report.name;
}

class PluginWatchdogDeathTest : public ::testing::TestWithParam<CrashReport> {};

// A crash in a watched call ends the process as the crash's report ends it: the watchdog neither starts the program
// anew nor rewrites the crash as an overrun meanwhile, unless the report outlasts its allowance and has hung.
TEST_P(PluginWatchdogDeathTest, a_crash_reported_past_the_deadline_ends_as_a_crash_unless_the_report_hangs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CrashReport& report = GetParam();
    EXPECT_EXIT(
        {
            QTemporaryDir folder;
            struct sigaction handler {};
            handler.sa_handler = slowCrashReport;
            sigemptyset(&handler.sa_mask);
            sigaction(SIGSEGV, &handler, nullptr);
            const QString marker = folder.filePath(QStringLiteral("marker"));
            PluginCrashHandler::install(marker);
            PluginWatchdog::Limits limits;
            limits.deadline = std::chrono::milliseconds(50);
            limits.samplingInterval = std::chrono::milliseconds(5);
            limits.crashReport = report.allowed;
            PluginWatchdog watchdog(marker, limits);
            watchdog.setOverrunAction([](const QByteArray&, PluginWatchdog::Overrun) {
                std::fputs("taken for an overrun\n", stderr);
                _exit(overrunExitCode);
            });
            watchingTheCrash = &watchdog;
            crashReportEnds = std::chrono::steady_clock::now() + report.takes;
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(report.exitCode), report.said);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PluginWatchdogDeathTest,
    ::testing::Values(
        // Twenty deadlines, two hundred samplings.
        CrashReport{"TwentyDeadlines", std::chrono::seconds(1), std::chrono::seconds(60), reportedCrashExitCode,
                    "the crash was reported"},
        CrashReport{"Hung", std::chrono::hours(1), std::chrono::milliseconds(200), overrunExitCode,
                    "taken for an overrun"}),
    [](const ::testing::TestParamInfo<CrashReport>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
