/*
 * Changes the app list, the front app and the clock of a simulated desktop, and checks which
 * process events the watcher sends and in what order. Each event is recorded as a short text such
 * as "launched:200", so a test compares one list that shows order, repeats and gaps together.
 * Events come after the desktop has settled or its clock has advanced, so a test does one of these
 * before it compares. Time-outs run on the simulated clock.
 */
#include "paneforge/ProcessWatcher.h"

#include "paneforge/LogLines.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

// A process of the table that runs `executable`.
platform::sim::SimProcessTable::Process process(pid_t pid, const QString& executable) {
    platform::sim::SimProcessTable::Process process;
    process.pid = pid;
    process.executablePath = executable;
    return process;
}

using namespace std::chrono_literals;
using platform::ActivationPolicy;
using platform::RunningApp;
using Kind = ProcessEvent::Kind;

// The id also serves as name and as the last part of the path, so app(700, "a") runs "/opt/a"; the
// test of an app that re-executed relies on that path.
RunningApp app(pid_t pid, const QString& id, ActivationPolicy policy = ActivationPolicy::regular,
               bool finished = true) {
    RunningApp app;
    app.pid = pid;
    app.bundleIdentifier = id;
    app.name = id;
    app.activationPolicy = policy;
    app.isFinishedLaunching = finished;
    app.executablePath = QStringLiteral("/opt/") + id;
    return app;
}

// What the watcher sent, as "kind:pid" texts.
class ProcessWatcherTest : public ::testing::Test {
protected:
    platform::sim::SimWorkspace& workspace() { return desktop.workspace(); }

    std::unique_ptr<ProcessWatcher> watch() {
        auto watcher = std::make_unique<ProcessWatcher>(desktop.platform());
        // Connected before the desktop runs on, so no event is missed. The handler writes to the
        // fixture, so the watcher must not outlive it; tests hold it in a local variable.
        QObject::connect(watcher.get(), &ProcessWatcher::events, [this](const ProcessEvent& event) {
            // A space change carries no app and leaves the pid at 0, which is why it is recorded
            // as "spaceChanged:0".
            const pid_t pid = event.application ? event.application->pid : event.pid;
            sent.append(QStringLiteral("%1:%2").arg(name(event.kind)).arg(pid));
        });
        return watcher;
    }
    static QString name(Kind kind) {
        switch (kind) {
        case Kind::applicationWillLaunch:
            return QStringLiteral("willLaunch");
        case Kind::applicationLaunched:
            return QStringLiteral("launched");
        case Kind::applicationTerminated:
            return QStringLiteral("terminated");
        case Kind::applicationActivated:
            return QStringLiteral("activated");
        case Kind::applicationDeactivated:
            return QStringLiteral("deactivated");
        case Kind::spaceChanged:
            return QStringLiteral("spaceChanged");
        }
        // Reached just for a value outside the enumerators; with no default label, a compiler can
        // warn when a new kind has no case.
        return {};
    }
    // Adding an app whose pid is already listed counts as a change to it, so this serves for new
    // apps and for updates.
    void change(RunningApp changed) {
        workspace().addApp(changed);
        desktop.settle();
    }

    platform::sim::SimDesktop desktop;
    QStringList sent;
};

TEST_F(ProcessWatcherTest, apps_running_at_start_are_not_announced_but_their_exit_is) {
    // Both apps are listed before the watcher exists, so it takes them as known at its start and
    // announces neither.
    desktop.addApp(app(100, "a")).addApp(app(101, "agent", ActivationPolicy::accessory));
    auto watcher = watch();
    desktop.settle();
    workspace().terminateApp(101);
    workspace().terminateApp(100);
    desktop.settle();
    EXPECT_EQ(sent, QStringList{"terminated:100"}) << "the agent was never announced";
}

TEST_F(ProcessWatcherTest, a_new_regular_app_is_announced_once_however_many_changes_arrive) {
    auto watcher = watch();
    // There is no settling between the two changes, so the watcher meets them together; the hidden
    // state below then arrives as a change on its own.
    desktop.addApp(app(200, "a"));
    workspace().addApp(app(200, "a")); // a second change for the same app before the watcher ran
    desktop.settle();
    RunningApp hidden = app(200, "a");
    hidden.isHidden = true;
    change(hidden);
    EXPECT_EQ(sent, QStringList{"launched:200"});
}

TEST_F(ProcessWatcherTest, an_app_still_launching_is_announced_twice_and_launched_when_it_finishes) {
    auto watcher = watch();
    change(app(300, "a", ActivationPolicy::regular, false));
    EXPECT_EQ(sent, QStringList{"willLaunch:300"});
    desktop.advance(2s);
    change(app(300, "a"));
    // Goes to 42 s after the app appeared, well past the 30 s time-out, which must not announce
    // the app a second time.
    desktop.advance(40s);
    EXPECT_EQ(sent, (QStringList{"willLaunch:300", "launched:300"})) << "the 30 s time-out found nothing left";
}

TEST_F(ProcessWatcherTest, an_app_that_never_finishes_launching_is_announced_after_thirty_seconds_unless_gone) {
    auto watcher = watch();
    change(app(310, "slow", ActivationPolicy::regular, false));
    change(app(311, "quitter", ActivationPolicy::regular, false));
    // Stops one second short of the time-out; the 2 s below then reach 31 s. By then 311 has quit,
    // so its time-out must announce nothing, while 310 is reported as launched though it has not
    // finished.
    desktop.advance(29s);
    EXPECT_EQ(sent, (QStringList{"willLaunch:310", "willLaunch:311"}));
    workspace().terminateApp(311);
    desktop.advance(2s);
    EXPECT_EQ(sent, (QStringList{"willLaunch:310", "willLaunch:311", "terminated:311", "launched:310"}));
}

TEST_F(ProcessWatcherTest, an_agent_that_turns_regular_within_the_policy_wait_is_announced_then) {
    auto watcher = watch();
    change(app(400, "soon", ActivationPolicy::accessory));
    change(app(401, "late", ActivationPolicy::accessory));
    // A regular app would have been announced by now; for an accessory one the watcher waits in
    // silence to see whether its policy changes.
    desktop.advance(5s);
    EXPECT_TRUE(sent.isEmpty());
    change(app(400, "soon"));
    EXPECT_EQ(sent, QStringList{"launched:400"});
    // Together with the 5 s above, 401 has been an accessory app for 125 s, longer than the wait
    // of 120 s, so its later change goes unnoticed.
    desktop.advance(120s);
    change(app(401, "late"));
    EXPECT_EQ(sent, QStringList{"launched:400"}) << "the policy wait of 120 s had ended";
}

TEST_F(ProcessWatcherTest, activation_names_regular_apps_only_and_space_changes_pass_through) {
    desktop.addApp(app(500, "a")).addApp(app(501, "agent", ActivationPolicy::accessory)).addApp(app(502, "b"));
    auto watcher = watch();
    // The agent in the middle leaves half a trace: 500 is reported as deactivated when it loses
    // the front, but 501 gets neither an activation nor a deactivation when 502 follows.
    workspace().setFrontmost(500);
    workspace().setFrontmost(501);
    workspace().setFrontmost(502);
    desktop.settle(); // activations pass through the activation-policy queue
    workspace().changeActiveSpace();
    desktop.settle();
    EXPECT_EQ(sent, (QStringList{"activated:500", "deactivated:500", "activated:502", "spaceChanged:0"}));
    ASSERT_TRUE(watcher->frontmostApplication().has_value());
    EXPECT_EQ(watcher->frontmostApplication()->pid, 502);
}

TEST_F(ProcessWatcherTest, delivered_pids_keep_the_eight_latest_app_objects) {
    // Nine apps, 600 to 608, are one more than the watcher keeps.
    for (pid_t pid = 600; pid < 609; ++pid)
        desktop.addApp(app(pid, QStringLiteral("app%1").arg(pid)));
    auto watcher = watch();
    // Taken before any activation, so the loop can ask about this object after newer ones have
    // been delivered.
    const RunningApp first = *workspace().runningApplication(600);
    for (pid_t pid = 600; pid < 609; ++pid) {
        workspace().setFrontmost(pid);
        desktop.settle();
        // At 607 eight apps have been delivered, 600 to 607, and the first is still held.
        // Delivering 608 pushes it out, which the check after the loop shows.
        if (pid == 607) {
            EXPECT_EQ(watcher->deliveredPID(first), 600);
        }
    }
    EXPECT_FALSE(watcher->deliveredPID(first).has_value());
    EXPECT_EQ(watcher->deliveredPID(*workspace().runningApplication(608)), 608);
}

TEST_F(ProcessWatcherTest, an_app_that_reexecuted_in_place_keeps_its_live_pid) {
    desktop.addApp(app(700, "a")).addApp(app(701, "b"));
    auto& processes = desktop.processTable();
    // Pid 700 now belongs to another program, while 9700 runs "/opt/a", the path the app is listed
    // with. The path therefore leads to the live process, and trusting the old pid would not.
    processes.addProcess(process(700, "/opt/other"));
    processes.addProcess(process(9700, "/opt/a"));
    workspace().reexecInPlace(700, 9700);
    auto watcher = watch();
    workspace().terminateApp(701); // any change of the list reconciles
    desktop.settle();
    EXPECT_EQ(sent, QStringList{"terminated:701"}) << "the live process runs on";

    workspace().setFrontmost(9700);
    desktop.settle();
    EXPECT_EQ(sent.last(), "activated:9700") << "the wrapper answers the live pid";
    EXPECT_EQ(watcher->frontmostApplication()->pid, 9700);
}

TEST_F(ProcessWatcherTest, the_exit_of_a_tracked_app_never_seen_launching_is_reported) {
    test::LogLines log;
    auto watcher = watch();
    // Both apps stay accessory and get no launch event, so their exits would normally be silent,
    // as for the agent in the first test. The predicate makes the exit of 800 count even so.
    watcher->setIsTrackedPID([](pid_t pid) { return pid == 800; });
    change(app(800, "tracked", ActivationPolicy::accessory));
    change(app(801, "untracked", ActivationPolicy::accessory));
    workspace().terminateApp(800);
    workspace().terminateApp(801);
    desktop.settle();
    EXPECT_EQ(sent, QStringList{"terminated:800"});
    EXPECT_TRUE(log.lines().contains("INFO Exit of app never seen launching | pid=800, bundleID=tracked"));
}

TEST_F(ProcessWatcherTest, stop_ends_every_event_and_start_reseeds_the_known_apps) {
    auto watcher = watch();
    watcher->stop();
    // This app arrives while the watcher is stopped. The restart takes it as known without
    // announcing it, and therefore its exit is reported below.
    change(app(900, "a"));
    workspace().changeActiveSpace();
    desktop.settle();
    EXPECT_TRUE(sent.isEmpty());
    watcher->start();
    workspace().terminateApp(900);
    desktop.settle();
    EXPECT_EQ(sent, QStringList{"terminated:900"});
}

} // namespace
} // namespace paneforge
