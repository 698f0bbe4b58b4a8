/*
 * Tests the simulated desktop as a whole: its virtual clock, its settling of work spread over
 * threads, its private folders, and its scripted displays and apps. settle runs all pending work
 * without moving time; advance moves time and runs what falls due on the way. Serial queues get
 * the desktop's scheduler, so their delays follow the virtual clock although their work runs on
 * threads of its own. That is why the tests share atomics or a mutex with the queued work and look
 * at results after settle or advance has returned true.
 */
#include "platform/sim/SimDesktop.h"

#include "platform/SerialQueue.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>

#include <sys/stat.h>

using namespace std::chrono_literals;
using platform::DisplayInfo;
using platform::RunningApp;
using platform::SerialQueue;
using platform::sim::SimDesktop;

namespace {

// Leaves the visible frame unset on purpose; the display test relies on the simulation to take the
// whole frame in its place.
DisplayInfo display(const QString& name, const QRectF& frame) {
    DisplayInfo display;
    display.name = name;
    display.frame = frame;
    return display;
}

// Gives no process id; the workspace is expected to hand out distinct ones that are not zero.
RunningApp app(const QString& bundleIdentifier, const QString& name) {
    RunningApp app;
    app.bundleIdentifier = bundleIdentifier;
    app.name = name;
    return app;
}

// Measures on the monotonic clock, which a change of the wall clock would not disturb, and cuts
// fractions of a millisecond off.
std::chrono::milliseconds sinceStart(const SimDesktop& desktop, std::chrono::nanoseconds start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(desktop.platform().clock().monotonicNow() - start);
}

TEST(SimDesktop, serial_queue_delayed_work_runs_on_virtual_time) {
    SimDesktop desktop;
    const auto start = desktop.platform().clock().monotonicNow();
    const QDateTime wallStart = desktop.platform().clock().wallNow();
    SerialQueue queue(QStringLiteral("com.vovudidazov.quayline.test"), desktop.platform().scheduler());
    // Atomic because the queue's thread writes them while the test's thread reads them.
    std::atomic<bool> ran = false;
    std::atomic<bool> ranOnQueue = false;
    queue.asyncAfter(2s, [&] {
        ranOnQueue = queue.isCurrent();
        ran = true;
    });

    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(ran) << "settling never moves time";
    // 1999 ms stops one short of the 2 s delay and the last millisecond reaches it, which pins the
    // due time from both sides.
    ASSERT_TRUE(desktop.advance(1999ms));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnQueue);
    EXPECT_EQ(sinceStart(desktop, start), 2000ms);
    // The wall clock has to move by the same amount as the monotonic one.
    EXPECT_EQ(wallStart.msecsTo(desktop.platform().clock().wallNow()), 2000);
}

// Work that hops between a queue, the main thread and zero-delay timers must all be done after
// one settle, without any time passing.
TEST(SimDesktop, settle_drains_work_chained_across_queue_event_loop_and_scheduler) {
    SimDesktop desktop;
    const auto start = desktop.platform().clock().monotonicNow();
    SerialQueue queue(QStringLiteral("com.vovudidazov.quayline.chain"), desktop.platform().scheduler());
    QObject mainThreadContext;
    std::atomic<int> hops = 0;
    constexpr int totalHops = 30;
    // The lambda reaches itself and the counters by reference, so all hops must be over before
    // these locals go away; settle returning true is what ensures it.
    std::function<void()> hop = [&] {
        const int done = ++hops;
        if (done >= totalHops) return;
        // The number of hops done picks the next carrier: after hop 1 the event loop, after hop 2
        // a zero-delay timer, after hop 3 the queue directly, then round again up to hop 30.
        switch (done % 3) {
        case 0:
            queue.async(hop);
            break;
        case 1:
            QMetaObject::invokeMethod(&mainThreadContext, hop, Qt::QueuedConnection);
            break;
        case 2:
            queue.asyncAfter(0s, hop);
            break;
        }
    };
    queue.async(hop);

    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(hops, totalHops);
    EXPECT_EQ(sinceStart(desktop, start), 0ms);
}

// Each queue hands the next hop to the other: settle has to go round again whenever a queue it found
// idle was given work by one it waited for later.
TEST(SimDesktop, settle_drains_two_queues_handing_work_to_each_other) {
    SimDesktop desktop;
    SerialQueue first(QStringLiteral("com.vovudidazov.quayline.ping"), desktop.platform().scheduler());
    SerialQueue second(QStringLiteral("com.vovudidazov.quayline.pong"), desktop.platform().scheduler());
    std::atomic<int> hops = 0;
    constexpr int totalHops = 200;
    std::function<void()> hop = [&] {
        const int done = ++hops;
        // Odd counts go to the second queue and even ones to the first: hop 1 runs on first and
        // sends hop 2 to second, which sends hop 3 back. Hop 200 sends nothing.
        if (done < totalHops) (done % 2 ? second : first).async(hop);
    };
    // Several rounds give the threads more chances to interleave differently; a settle that stops
    // too early would leave hops short of 200 in one of them.
    for (int round = 0; round < 5; ++round) {
        hops = 0;
        first.async(hop);
        ASSERT_TRUE(desktop.settle());
        ASSERT_EQ(hops, totalHops) << "round " << round;
    }
}

// Each step is scheduled from the queue's thread only when the previous one ran there; advance
// has to stop at each instant and let the queue catch up, or the later steps slip past the target.
TEST(SimDesktop, advance_runs_delayed_work_that_queued_work_schedules_at_its_own_instant) {
    SimDesktop desktop;
    const auto start = desktop.platform().clock().monotonicNow();
    SerialQueue queue(QStringLiteral("com.vovudidazov.quayline.steps"), desktop.platform().scheduler());
    // Guards ranAt, which the queue's thread fills and the test's thread reads at the end.
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> ranAt;
    std::function<void()> step = [&] {
        std::lock_guard lock(mutex);
        ranAt.push_back(sinceStart(desktop, start));
        // Each step books the next one second later until three have run, giving 1, 2 and 3 s. The
        // third falls exactly on the target of advance, so work due at the very end has to run
        // too.
        if (ranAt.size() < 3) queue.asyncAfter(1s, step);
    };
    queue.asyncAfter(1s, step);

    ASSERT_TRUE(desktop.advance(3s));
    std::lock_guard lock(mutex);
    EXPECT_EQ(ranAt, (std::vector<std::chrono::milliseconds>{1000ms, 2000ms, 3000ms}));
}

// Work on the shared thread pool hands each result to the main thread, which starts the next task; one task waits
// for the main thread meanwhile. All of it is done after one settle, however slow the tasks are. A task that a
// test holds on purpose is left alone while the test has the pool's settling turned off.
TEST(SimDesktop, settle_drains_the_shared_thread_pool_unless_a_test_holds_a_task_there) {
    SimDesktop desktop;
    // The global pool belongs to the whole process rather than to this desktop, so a task left
    // running would reach into later tests.
    QThreadPool& pool = *QThreadPool::globalInstance();
    QObject mainThreadContext;
    std::atomic<int> hops = 0;
    constexpr int totalHops = 6;
    std::function<void()> hop = [&] {
        QThread::msleep(2); // slower than a turn of the event loop
        const int done = ++hops;
        if (done >= totalHops) return;
        // The third task stops its worker until the main thread has run the empty call. A settle
        // that merely waited for the pool would block here for good; it has to keep the event loop
        // turning as well.
        if (done == 3)
            QMetaObject::invokeMethod(
                &mainThreadContext, [] {}, Qt::BlockingQueuedConnection);
        // The next task is started from the main thread, so the pool can be idle for a moment
        // while the chain still goes on in the event loop.
        QMetaObject::invokeMethod(
            &mainThreadContext, [&] { pool.start(hop); }, Qt::QueuedConnection);
    };
    pool.start(hop);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(hops, totalHops);

    std::promise<void> release;
    // The task copies this shared future, so it holds its own handle to the state it waits on.
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ran = false;
    // With pool settling on, settle would wait for a task that cannot end before this same thread
    // calls set_value further down.
    desktop.setSettlesThreadPool(false);
    pool.start([released, &ran] {
        released.wait();
        ran = true;
    });
    EXPECT_TRUE(desktop.settle());
    EXPECT_FALSE(ran);
    release.set_value();
    // Turned on again so that the next settle waits for the released task. That task writes to a
    // local of this test and so must end before the test does.
    desktop.setSettlesThreadPool(true);
    EXPECT_TRUE(desktop.settle());
    EXPECT_TRUE(ran);
}

TEST(SimDesktop, files_live_under_a_private_folder) {
    SimDesktop desktop;
    const auto& locations = desktop.fileLocations();
    // The folder holding configHome is taken as the common root, and the other directories are
    // checked against it.
    const QString root = QFileInfo(locations.roots().configHome).path();
    EXPECT_TRUE(root.startsWith(QDir::tempPath())) << root.toStdString();
    EXPECT_TRUE(locations.preferencesDirectory().startsWith(root));
    EXPECT_TRUE(locations.productSupportDirectory().startsWith(root));
    EXPECT_EQ(locations.temporaryDirectory(), locations.roots().runtimeDir);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(locations.roots().runtimeDir).constData(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: 0700 lets the
    // owner in and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SimDesktop, scripted_displays_keep_one_main_and_signal_each_change) {
    SimDesktop desktop;
    QSignalSpy changes(&desktop.displays(), &platform::Displays::displaysChanged);
    desktop.addDisplay(display(QStringLiteral("Built-in"), {0, 0, 1440, 900}))
        .addDisplay(display(QStringLiteral("External"), {1440, 0, 2560, 1440}));
    auto& displays = desktop.displays();
    EXPECT_EQ(changes.count(), 2);
    ASSERT_EQ(displays.displays().size(), 2);
    EXPECT_EQ(displays.mainDisplay()->name, QStringLiteral("Built-in")) << "the first display is main";
    EXPECT_EQ(displays.displays()[0].visibleFrame, QRectF(0, 0, 1440, 900)) << "an empty visible frame is the frame";
    EXPECT_EQ(displays.displayUnderPointer()->name, QStringLiteral("Built-in"));

    // 2000 lies between 1440 and 4000 and 700 between 0 and 1440, so the point is on the external
    // display.
    displays.setPointerLocation({2000, 700});
    EXPECT_EQ(displays.displayUnderPointer()->name, QStringLiteral("External"));

    EXPECT_TRUE(displays.setMainDisplay(QStringLiteral("External")));
    EXPECT_FALSE(displays.displays()[0].isMain);
    EXPECT_TRUE(displays.displays()[1].isMain);
    // An unknown name is refused and signals nothing: two displays added and one change of main
    // make 3.
    EXPECT_FALSE(displays.setMainDisplay(QStringLiteral("Missing")));
    EXPECT_EQ(changes.count(), 3);

    EXPECT_TRUE(displays.removeDisplay(QStringLiteral("External")));
    EXPECT_EQ(displays.mainDisplay()->name, QStringLiteral("Built-in")) << "a remaining display becomes main";
    // The pointer stays at (2000, 700), which is outside the 1440 wide display that remains.
    EXPECT_FALSE(displays.displayUnderPointer().has_value()) << "the pointer's display is gone";
    EXPECT_EQ(changes.count(), 4);
}

TEST(SimDesktop, scripted_apps_launch_come_forward_and_terminate) {
    SimDesktop desktop;
    auto& workspace = desktop.workspace();
    QSignalSpy launched(&workspace, &platform::Workspace::applicationLaunched);
    QSignalSpy frontmost(&workspace, &platform::Workspace::frontmostApplicationChanged);
    QSignalSpy terminated(&workspace, &platform::Workspace::applicationTerminated);
    desktop.addApp(app(QStringLiteral("org.example.editor"), QStringLiteral("Editor")))
        .addApp(app(QStringLiteral("org.example.viewer"), QStringLiteral("Viewer")));
    const auto apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 2);
    EXPECT_NE(apps[0].pid, 0);
    EXPECT_NE(apps[0].pid, apps[1].pid);
    EXPECT_EQ(launched.count(), 2);
    // Launching an app does not bring it forward; that takes a call to setFrontmost.
    EXPECT_FALSE(workspace.frontmostApplication().has_value());

    EXPECT_TRUE(workspace.setFrontmost(apps[1].pid));
    EXPECT_TRUE(workspace.setFrontmost(apps[1].pid));
    EXPECT_EQ(frontmost.count(), 1) << "no notice when it is frontmost already";
    EXPECT_EQ(workspace.frontmostApplication()->name, QStringLiteral("Viewer"));

    EXPECT_TRUE(workspace.terminateApp(apps[1].pid));
    // The app has already ended, so the second call fails and sends no second notice.
    EXPECT_FALSE(workspace.terminateApp(apps[1].pid));
    ASSERT_EQ(terminated.count(), 1);
    // The notice carries a description of the ended app, already marked as terminated, as it can
    // no longer be found among the running ones.
    const auto ended = terminated.first().first().value<RunningApp>();
    EXPECT_EQ(ended.pid, apps[1].pid);
    EXPECT_TRUE(ended.isTerminated);
    EXPECT_EQ(workspace.runningApplications().size(), 1);
    // No other app moves up when the frontmost one ends, even though the editor is still running.
    EXPECT_FALSE(workspace.frontmostApplication().has_value());
}

} // namespace
