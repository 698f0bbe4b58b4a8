/*
 * Checks the two orders for running apps, by start time and by name, on a simulated process table.
 * The fixture's app helper both builds an app and registers its process, and sorted reduces the
 * result to pids for comparison. Start times come from the process table, where a provider set on
 * AppRuntimeIdentity can redirect the lookup to another pid on the main thread.
 */
#include "core/RunningAppSorting.h"

#include "core/AppRuntimeIdentity.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::RunningApp;
using platform::sim::SimDesktop;

class RunningAppSortingTest : public testing::Test {
protected:
    // The provider is static and would otherwise carry over into later tests.
    void TearDown() override { AppRuntimeIdentity::setTrackedPIDProvider({}); }

    // Without a start time the process is left out of the table, as if it had already ended.
    RunningApp app(pid_t pid, const QString& name, std::optional<QString> started) {
        if (started)
            desktop.processTable().addProcess(
                {pid, 0, QDateTime::fromString(*started, Qt::ISODateWithMs), {}, {}, {}, {}});
        RunningApp running;
        running.pid = pid;
        running.name = name;
        running.instanceId = quint64(pid);
        return running;
    }
    QList<pid_t> sorted(const QList<RunningApp>& apps, RunningAppSortOrder order) {
        QList<pid_t> pids;
        for (const RunningApp& running : RunningAppSorting::sorted(desktop.platform(), apps, order))
            pids << running.pid;
        return pids;
    }

    SimDesktop desktop;
};

TEST_F(RunningAppSortingTest, oldest_process_first_equal_times_by_pid_and_unreadable_ones_as_the_oldest) {
    EXPECT_TRUE(sorted({}, RunningAppSortOrder::processStartTime).isEmpty());
    const QList<RunningApp> apps{app(900, "Late", "2026-05-04T10:00:01Z"), app(700, "B", "2026-05-04T10:00:00Z"),
                                 app(500, "A", "2026-05-04T10:00:00Z")};
    EXPECT_EQ(sorted(apps, RunningAppSortOrder::processStartTime), (QList<pid_t>{500, 700, 900}));

    // Gone from the process table, or a start time at 0 seconds: both the distant past, then by pid.
    const QList<RunningApp> unread{app(40, "Epoch", "1970-01-01T00:00:00Z"), app(30, "Gone", std::nullopt),
                                   app(10, "Old", "2001-01-01T00:00:00Z")};
    // Pid 10 has the lowest number but a readable time in 2001, so it comes after 30 and 40, which
    // tie in the distant past.
    EXPECT_EQ(sorted(unread, RunningAppSortOrder::processStartTime), (QList<pid_t>{30, 40, 10}));
}

TEST_F(RunningAppSortingTest, a_to_z_compares_numbers_by_value_and_keeps_instances_of_one_app_in_start_order) {
    const QList<RunningApp> apps{app(5, "App 10", "2026-05-04T09:00:00Z"), app(6, "Editor", "2026-05-04T11:00:00Z"),
                                 app(7, "Editor", "2026-05-04T10:00:00Z"), app(8, "App 2", "2026-05-04T12:00:00Z"),
                                 app(9, " \u200Bapp 3", "2026-05-04T12:00:00Z")};
    // "App 2", "app 3", "App 10": 2 and 3 come before 10 by value, and the blank, the invisible
    // mark and the small letter of "app 3" do not count. The two Editors tie by name, so pid 7,
    // started at 10:00, precedes pid 6 from 11:00.
    EXPECT_EQ(sorted(apps, RunningAppSortOrder::alphabetical), (QList<pid_t>{8, 9, 5, 7, 6}));
    // The list given is left as it was.
    EXPECT_EQ(apps[0].pid, 5);
}

TEST_F(RunningAppSortingTest, on_the_main_thread_the_tracked_pid_gives_the_start_time) {
    // The window package knows pid 20's windows as those of process 21, started first.
    app(21, "Helper", "2026-05-04T08:00:00Z");
    const QList<RunningApp> apps{app(10, "A", "2026-05-04T09:00:00Z"), app(20, "B", "2026-05-04T10:00:00Z")};
    AppRuntimeIdentity::setTrackedPIDProvider([](const RunningApp& running) -> std::optional<pid_t> {
        if (running.pid == 20) return 21;
        return std::nullopt;
    });
    // Pid 20 is sorted by the 08:00 of process 21, ahead of pid 10 at 09:00; by its own 10:00 it
    // would come second.
    EXPECT_EQ(sorted(apps, RunningAppSortOrder::processStartTime), (QList<pid_t>{20, 10}));
    QList<pid_t> offMain;
    std::thread worker([&] { offMain = sorted(apps, RunningAppSortOrder::processStartTime); });
    // The join also makes it valid to read offMain here, which the worker has written.
    worker.join();
    EXPECT_EQ(offMain, (QList<pid_t>{10, 20})) << "elsewhere the app's own pid";
}

} // namespace
} // namespace quayline
