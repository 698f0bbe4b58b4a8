/*
 * Checks how an app that re-executed in place, whose listed object reads pid -1, is matched to the
 * process it now runs as. The workspace supplies the stale object and the process table the
 * candidates, and the two are joined through the executable's path. Further tests cover whole
 * lists, where stale entries are replaced in place, and the wrapper that pairs a stale object with
 * its live pid.
 */
#include "paneforge/RunningApplicationResolver.h"

#include "paneforge/InPlaceReexecApplication.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"

#include <QFile>
#include <QTemporaryDir>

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

using platform::RunningApp;

class RunningApplicationResolverTest : public ::testing::Test {
protected:
    // The program and the link are real files in a temporary folder, because a symbolic link can
    // only be followed on a real file system. The program may be empty, since it is not run.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program = folder.filePath("editor");
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        link = folder.filePath("editor-link");
        ASSERT_TRUE(QFile::link(program, link));
    }
    // A listed app that re-executed in place under `livePid`, known to the workspace by `executable`.
    void addReexecuted(pid_t pid, pid_t livePid, const QString& executable) {
        RunningApp app;
        app.pid = pid;
        app.bundleIdentifier = "org.example.editor";
        app.executablePath = executable;
        desktop.addApp(app);
        // The app must be listed before it can re-execute. Afterwards its entry reads pid -1, and
        // the workspace finds it under livePid and no longer under pid.
        desktop.workspace().reexecInPlace(pid, livePid);
    }
    const platform::Platform& platform() const { return desktop.platform(); }

    platform::sim::SimDesktop desktop;
    QTemporaryDir folder;
    QString program;
    QString link;
};

TEST_F(RunningApplicationResolverTest, a_stale_object_found_by_its_live_pid_answers_that_pid) {
    addReexecuted(100, 4100, program);
    // The process table has no entry for this app, so the answer comes from the workspace's lookup
    // by pid and not from a search by path.
    const auto app = RunningApplicationResolver::application(platform(), 4100);
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->pid, 4100);
    EXPECT_EQ(app->bundleIdentifier, "org.example.editor");
    EXPECT_FALSE(RunningApplicationResolver::application(platform(), 100).has_value()) << "the old pid is gone";
    EXPECT_FALSE(RunningApplicationResolver::application(platform(), 0).has_value());
}

TEST_F(RunningApplicationResolverTest, the_live_pid_is_found_through_a_symbolic_link_to_the_executable) {
    addReexecuted(100, 4100, link);
    // Process 4000 runs another program and must be passed over. The path of 4100 differs as text
    // from the listed one, so the two match only once the link is resolved.
    desktop.processTable().addProcess(process(4000, folder.filePath("other")));
    desktop.processTable().addProcess(process(4100, program));
    const RunningApp stale = desktop.workspace().runningApplications().first();
    ASSERT_EQ(stale.pid, -1);
    EXPECT_EQ(RunningApplicationResolver::livePID(platform(), stale), 4100);

    // An app that has ended has no live process to find, even though 4100 still runs the same
    // program.
    RunningApp ended = stale;
    ended.isTerminated = true;
    EXPECT_FALSE(RunningApplicationResolver::livePID(platform(), ended).has_value());
    // Without a path there is nothing to compare, so the answer is empty rather than a guess.
    RunningApp noExecutable = stale;
    noExecutable.executablePath.clear();
    EXPECT_FALSE(RunningApplicationResolver::livePID(platform(), noExecutable).has_value());
}

TEST_F(RunningApplicationResolverTest, of_two_processes_running_the_program_the_first_of_the_same_app_wins) {
    RunningApp other;
    other.pid = 300;
    other.executablePath = program;
    desktop.addApp(other); // another application running the same program
    addReexecuted(100, 4200, program);
    // All three processes run the program. Pid 300 comes first but belongs to a different listed
    // app, so it is skipped; of 4200 and 4300 the earlier wins.
    desktop.processTable().addProcess(process(300, program));
    desktop.processTable().addProcess(process(4200, program));
    desktop.processTable().addProcess(process(4300, program));
    // The re-executed app was added second, so it is the last in the list.
    const RunningApp stale = desktop.workspace().runningApplications().last();
    EXPECT_EQ(RunningApplicationResolver::livePID(platform(), stale), 4200);
}

TEST_F(RunningApplicationResolverTest, lists_are_resolved_in_place_and_left_alone_without_stale_objects) {
    RunningApp plain;
    plain.pid = 50;
    plain.executablePath = folder.filePath("other");
    desktop.addApp(plain);
    const QList<RunningApp> before = desktop.workspace().runningApplications();
    EXPECT_EQ(RunningApplicationResolver::resolvingReexecuted(platform(), before), before);

    addReexecuted(100, 4100, program);
    // No process is added for 4999, so this entry stays unresolved.
    addReexecuted(200, 4999, folder.filePath("vanished")); // its live process cannot be found
    desktop.processTable().addProcess(process(4100, program));
    const auto resolved =
        RunningApplicationResolver::resolvingReexecuted(platform(), desktop.workspace().runningApplications());
    // The list keeps its length and order: the plain app is unchanged, the second entry gets its
    // live pid, and the one that could not be resolved stays in place with -1.
    ASSERT_EQ(resolved.size(), 3);
    EXPECT_EQ(resolved[0].pid, 50);
    EXPECT_EQ(resolved[1].pid, 4100);
    EXPECT_EQ(resolved[2].pid, -1);
}

TEST_F(RunningApplicationResolverTest, wrappers_of_one_live_pid_are_equal_and_reach_the_app_through_it) {
    addReexecuted(100, 4100, program);
    const RunningApp stale = desktop.workspace().runningApplications().first();
    // Two separate wrappers of the same object and pid must count as one app, and equal wrappers
    // need equal hashes to work as keys in a hash table.
    const InPlaceReexecApplication a(stale, 4100);
    const InPlaceReexecApplication b(stale, 4100);
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqual(stale)) << "the stale object reads -1";
    EXPECT_TRUE(a.isEqual(a.application()));
    EXPECT_EQ(a.bundleIdentifier(), "org.example.editor");

    // Both calls have to reach the app through the live pid, as the stale object holds just -1.
    // The list is read again after each, because `stale` is a copy taken earlier.
    EXPECT_TRUE(a.hide(desktop.workspace()));
    EXPECT_TRUE(desktop.workspace().runningApplications().first().isHidden);
    EXPECT_TRUE(a.terminate(desktop.workspace()));
    EXPECT_TRUE(desktop.workspace().runningApplications().isEmpty());
}

} // namespace
} // namespace paneforge
