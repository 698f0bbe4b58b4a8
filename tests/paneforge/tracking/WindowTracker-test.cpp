/*
 * Drives a WindowTracker over a simulated desktop with virtual time: a test changes the window
 * server, workspace, accessibility or session monitor, lets time pass with advance() or settle(),
 * then checks events, repository records and log lines. The fixture gathers the events in one list
 * that reading does not empty, so a test clears it just before the step it measures. Many checks
 * sit just before and just after a timer is due, so the durations belong together and changing one
 * can void its neighbours. The wake tests extend the fixture with a Finder that stays silent until
 * it is given a window.
 */
#include "paneforge/tracking/WindowTracker.h"

#include "TrackingWorld.h"
#include "core/FreedMemoryRelease.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSessionMonitor.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::WindowEvent;
using paneforge::WindowTracker;
using paneforge::test::LogCapture;
using Kind = paneforge::WindowEvent::Kind;

namespace {

// The two apps start without windows, and the tracker is built but not started, so a test can set
// up its desktop before the first scan. The event handler is connected in the constructor alone: a
// tracker that a test builds later delivers nothing into received.
class WindowTrackerTest : public ::testing::Test {
protected:
    WindowTrackerTest() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        desktop.addApp({.pid = 100, .bundleIdentifier = "com.example.notes", .name = "Notes"});
        desktop.addApp({.pid = 200, .bundleIdentifier = "com.example.mail", .name = "Mail"});
        // Events come on the tracker's queues, several of them at once.
        QObject::connect(tracker.get(), &WindowTracker::events, [this](const WindowEvent& e) {
            std::lock_guard lock(receivedLock);
            received.append(e);
        });
    }
    ~WindowTrackerTest() override {
        // The order matters: stop first, then let queued work run out, then destroy the tracker by
        // hand. Left to the members' own destruction, received and receivedLock would go before
        // the tracker, since they are declared after it, while its handler still uses both. The
        // tracker must not be null here.
        tracker->stop();
        desktop.settle();
        tracker.reset();
    }

    // The returned id is the one that events carry as windowID. Some tests compare against the
    // default frame: the burst of moves ends at x = 50 + 10 = 60, and the wake test expects 50,
    // 50, 600, 400 to be unchanged.
    platform::WindowId addWindow(pid_t pid, const QString& title, QRectF frame = {50, 50, 600, 400}) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = frame, .isOnScreen = true});
    }
    // A failed ASSERT in here returns from this helper only, not from the test that called it. A
    // caller that must not go on after that wraps the call in ASSERT_NO_FATAL_FAILURE.
    void startAndSettle() {
        tracker->start();
        ASSERT_TRUE(desktop.advance(1s));
    }
    // Copies the matching events in order of arrival and leaves them in the list, so two calls in
    // a row give the same result.
    QList<WindowEvent> take(Kind kind) {
        std::lock_guard lock(receivedLock);
        QList<WindowEvent> matching;
        for (const WindowEvent& e : received)
            if (e.kind == kind) matching.append(e);
        return matching;
    }
    // Empty when the repository holds no record of the id, so the result serves both as an
    // existence check and as a copy of the record, which later changes do not touch.
    std::optional<CapturedWindow> stored(platform::WindowId id) { return tracker->repository().window(id); }

    LogCapture log;
    // Declared before the tracker, which is built from its platform, and therefore destroyed after
    // it.
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WindowTracker> tracker = std::make_unique<WindowTracker>(desktop.platform());
    std::mutex receivedLock;
    QList<WindowEvent> received;
};

// Discovery under way on the queue of an app that has ended still reads through the platform, which ends right after
// the tracker: the tracker ends only after that work.
TEST_F(WindowTrackerTest, the_tracker_ends_after_the_discovery_work_of_an_ended_app) {
    // The promise holds one task on the queue of app 200 while the tracker is being destroyed. If
    // reset() returned without waiting for that task, ended would still be 0 at the check.
    std::promise<void> go;
    std::shared_future<void> mayGo = go.get_future().share();
    std::atomic<int> ended{0};
    // The shared future is captured by value, so the task keeps its own hold on the shared state;
    // ended is a local of the test and must outlive the task.
    tracker->discovery().queue(200)->async([mayGo, &ended] {
        mayGo.wait();
        ++ended;
    });
    tracker->discovery().releaseQueue(200);
    // The gate has to be opened from another thread, because reset() blocks this one until the
    // task is done. The sleep is real time, not the desktop's virtual time.
    std::thread letGo([&] {
        std::this_thread::sleep_for(200ms); // the tracker is ending meanwhile
        go.set_value();
    });
    tracker.reset();
    EXPECT_EQ(ended, 1);
    letGo.join();
    tracker = std::make_unique<WindowTracker>(desktop.platform()); // for the fixture's end
}

TEST_F(WindowTrackerTest, start_scans_every_regular_app_once_and_publishes_its_windows) {
    // An accessory app with a window of its own: the scan must leave it out, so its id is missing
    // from the expected set.
    desktop.addApp({.pid = 300,
                    .bundleIdentifier = "com.example.agent",
                    .activationPolicy = platform::ActivationPolicy::accessory});
    const auto notes = addWindow(100, "Shopping list");
    const auto mail = addWindow(200, "Inbox", {700, 60, 500, 500});
    addWindow(300, "Agent panel");
    tracker->start();
    // The second start() must do nothing, which the single log line for the start and for the full
    // scan shows. The set of ids below could not show it, as it swallows duplicates.
    tracker->start();
    ASSERT_TRUE(desktop.advance(1s));

    EXPECT_EQ(log.count("Starting window tracking"), 1);
    QSet<std::uint32_t> appeared;
    for (const WindowEvent& e : take(Kind::windowAppeared))
        appeared.insert(e.windowID);
    EXPECT_EQ(appeared, (QSet<std::uint32_t>{notes, mail}));
    EXPECT_EQ(stored(mail)->title, QStringLiteral("Inbox"));
    EXPECT_EQ(log.count("Full scan complete"), 1);
    EXPECT_TRUE(log.has("Application tracked", "pid=100, name=Notes, windows=1"));

    tracker->stop();
    tracker->stop();
    EXPECT_EQ(log.count("Stopping window tracking"), 1);
}

// The windows found at start carry the time they were found, all of them the same here: the front application's
// focused window is the most recent one, the one a switcher's first press goes back from.
TEST_F(WindowTrackerTest, after_the_start_scan_the_front_apps_focused_window_is_the_most_recent) {
    const auto notes = addWindow(100, "Shopping list");
    const auto mail = addWindow(200, "Inbox", {700, 60, 500, 500});
    // Both apps take a turn in front, so the expected order cannot come from the order of adding
    // or from the pid.
    for (const pid_t front : {100, 200}) {
        SCOPED_TRACE(front);
        ASSERT_TRUE(desktop.workspace().setFrontmost(front));
        // The front app is set before the new tracker starts, so that its start scan already sees
        // it. This tracker has no event handler, so the test reads the repository instead.
        tracker = std::make_unique<WindowTracker>(desktop.platform());
        ASSERT_NO_FATAL_FAILURE(startAndSettle());
        const QList<CapturedWindow> all = tracker->repository().allWindows();
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0].id, front == 100 ? notes : mail);
        // The tracker is stopped and its work run out before the next turn replaces it; otherwise
        // the old one would still be running while its successor is built.
        tracker->stop();
        desktop.settle();
    }
}

TEST_F(WindowTrackerTest, window_changes_reach_subscribers_as_the_right_events) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();

    desktop.windowServer().setTitle(id, QStringLiteral("Shopping list — edited"));
    ASSERT_TRUE(desktop.advance(1s));
    auto changed = take(Kind::windowChanged);
    // One change may be published more than once, so the checks ask for at least one event and
    // look at the last, which must carry the final state.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().window->title, QStringLiteral("Shopping list — edited"));

    received.clear();
    desktop.windowServer().setFrame(id, {200, 220, 640, 480});
    ASSERT_TRUE(desktop.advance(1s));
    changed = take(Kind::windowChanged);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().window->bounds, QRectF(200, 220, 640, 480));

    received.clear();
    desktop.windowServer().setMinimized(id, true);
    ASSERT_TRUE(desktop.advance(1s));
    changed = take(Kind::windowChanged);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().window->isMinimized);

    received.clear();
    desktop.windowServer().setMinimized(id, false);
    ASSERT_TRUE(desktop.advance(1s));
    changed = take(Kind::windowChanged);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_FALSE(changed.last().window->isMinimized);

    received.clear();
    const auto second = addWindow(100, "Ideas", {600, 100, 400, 400});
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(take(Kind::windowAppeared).size(), 1);
    EXPECT_EQ(take(Kind::windowAppeared).first().windowID, second);
    // A new window is announced twice over: as having appeared, exactly once, and as activity.
    EXPECT_FALSE(take(Kind::windowActivityDetected).isEmpty());

    received.clear();
    desktop.windowServer().removeWindow(second);
    ASSERT_TRUE(desktop.advance(3s));
    ASSERT_EQ(take(Kind::windowDisappeared).size(), 1);
    EXPECT_EQ(take(Kind::windowDisappeared).first().windowID, second);
    EXPECT_FALSE(stored(second));
    EXPECT_TRUE(stored(id));
}

TEST_F(WindowTrackerTest, a_terminated_app_takes_its_windows_along) {
    const auto id = addWindow(200, "Inbox");
    startAndSettle();
    received.clear();
    // The windows leave the window server before the app ends. Unlike an excluded app, a
    // terminated one loses its repository entry too.
    desktop.windowServer().removeWindowsOf(200);
    desktop.workspace().terminateApp(200);
    ASSERT_TRUE(desktop.advance(1s));
    QSet<std::uint32_t> gone;
    for (const WindowEvent& e : take(Kind::windowDisappeared))
        gone.insert(e.windowID);
    EXPECT_EQ(gone, (QSet<std::uint32_t>{id}));
    EXPECT_FALSE(tracker->repository().hasEntry(200));
}

TEST_F(WindowTrackerTest, a_stuck_app_does_not_keep_the_full_scan_from_the_other_apps_windows) {
    desktop.addApp({.pid = 300, .bundleIdentifier = "com.example.paint", .name = "Paint"});
    // The number of windows matters: if each of the 20 cost one 2 s timeout, the stuck app alone
    // would take 40 s, far beyond the 10 s allowed below.
    for (int i = 0; i < 20; ++i)
        addWindow(100, QStringLiteral("Stuck %1").arg(i), {double(i) * 10, 40, 300, 300});
    const auto mail = addWindow(200, "Inbox");
    const auto paint = addWindow(300, "Canvas");
    desktop.accessibility().setResponding(100, false);
    auto systemWide = desktop.platform().accessibility().systemWideElement();
    desktop.platform().accessibility().setMessagingTimeout(systemWide, 2.0f);
    const auto start = desktop.platform().clock().monotonicNow();
    // Stays empty if the completion is never called, which the ASSERT on it catches before the
    // value is read. The time is taken from the platform's clock, the one that the simulation
    // moves.
    std::optional<std::chrono::nanoseconds> scanTook;
    tracker->performFullScan([&] { scanTook = desktop.platform().clock().monotonicNow() - start; });
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(stored(mail));
    EXPECT_TRUE(stored(paint));
    // The stuck app still counts as tracked, with no windows; it does not make the scan fail.
    EXPECT_TRUE(tracker->windows(100).isEmpty());
    EXPECT_TRUE(log.has("Application tracked", "pid=100, name=Notes, windows=0"));
    // Discovery gives up on the stuck app within its time limit.
    ASSERT_TRUE(scanTook);
    EXPECT_LE(*scanTook, std::chrono::nanoseconds(10s)) << "took " << scanTook->count() / 1000000 << " ms";
}

TEST_F(WindowTrackerTest, excluding_a_bundle_identifier_drops_its_windows_and_lifting_it_brings_them_back) {
    const auto id = addWindow(200, "Inbox");
    startAndSettle();
    received.clear();
    tracker->setExcludedBundleIDs({QStringLiteral("com.example.mail")});
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(take(Kind::windowDisappeared).size(), 1);
    EXPECT_TRUE(log.has("App excluded from accessibility", "pid=200, purgedWindows=1"));
    // Exclusion purges the windows but keeps the app's entry.
    EXPECT_TRUE(tracker->repository().hasEntry(200));

    // The title changes while the app is excluded, so no event may come. When the exclusion is
    // lifted, the new title proves that the window was read afresh and not brought back from the
    // old record.
    desktop.windowServer().setTitle(id, QStringLiteral("Inbox (3)"));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(take(Kind::windowChanged).isEmpty());

    tracker->setExcludedBundleIDs({});
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(stored(id));
    EXPECT_EQ(stored(id)->title, QStringLiteral("Inbox (3)"));
}

TEST_F(WindowTrackerTest, closing_a_window_publishes_it_gone_once_and_keeps_it_out_of_a_quick_rediscovery) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();
    const CapturedWindow window = *stored(id);
    // The app keeps the window a moment (a save dialog, say): discovery still sees it.
    std::optional<bool> failed;
    tracker->close(window, [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(desktop.settle());
    // The optional tells a close that succeeded from one whose callback never ran: only a call
    // without an error gives false.
    ASSERT_EQ(failed, false);
    EXPECT_EQ(take(Kind::windowDisappeared).size(), 1);
    EXPECT_FALSE(stored(id));
    // The suppression is what stops a discovery that still finds the window from adding it again
    // right after the close.
    EXPECT_TRUE(tracker->repository().isSuppressed(id, 100));
}

TEST_F(WindowTrackerTest, minimize_of_a_minimized_record_changes_nothing_and_a_restore_unhides_the_app) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();
    CapturedWindow window = *stored(id);
    tracker->minimize(window, [](auto) {});
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(stored(id)->isMinimized);
    EXPECT_TRUE(desktop.platform().windowServer().window(id)->isMinimized);

    received.clear();
    // The record is read again so that it says minimized; the copy taken above still says it is
    // not. Minimizing from this newer copy must publish no change, and restore() is then given the
    // same copy.
    window = *stored(id);
    tracker->minimize(window, [](auto) {});
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(take(Kind::windowChanged).isEmpty());

    tracker->restore(window, [](auto) {});
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(stored(id)->isMinimized);
    EXPECT_FALSE(desktop.platform().windowServer().window(id)->isMinimized);
}

TEST_F(WindowTrackerTest, previews_are_captured_once_while_fresh) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();
    tracker->capturePreviews(100);
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(take(Kind::previewCaptured).size(), 1);
    EXPECT_TRUE(tracker->repository().freshPreview(id));

    received.clear();
    // The picture from the first call is still fresh, so this call must not capture again.
    tracker->capturePreviews(100);
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(take(Kind::previewCaptured).isEmpty());
}

TEST_F(WindowTrackerTest, a_second_track_of_one_app_replaces_the_first) {
    addWindow(100, "Shopping list");
    const auto app = *desktop.platform().workspace().runningApplication(100);
    std::optional<int> first, second;
    // The app's discovery queue is held, so that the first track is still under way when the second comes.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Both tracks have to be requested before the gate opens. If the first could finish early, it
    // would report one window and nothing would be replaced.
    tracker->discovery().queue(100)->async([opened] { opened.wait(); });
    tracker->trackApplication(app, [&](QList<CapturedWindow> w) { first = w.size(); });
    tracker->trackApplication(app, [&](QList<CapturedWindow> w) { second = w.size(); });
    gate.set_value();
    ASSERT_TRUE(desktop.settle());
    // The replaced track still calls its completion, with an empty list: 0 and not an unset
    // optional. Only the second one finds the window, and it is announced once.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(take(Kind::windowAppeared).size(), 1);
}

TEST_F(WindowTrackerTest, a_launched_app_without_windows_is_tracked_three_times_and_no_more) {
    startAndSettle();
    desktop.addApp({.pid = 400, .bundleIdentifier = "com.example.quiet", .name = "Quiet"});
    // The tracks fall at 0 s, 3 s and 3 + 8 = 11 s after the launch, which leaves about 19 s in
    // which a fourth would show. The comma in the filter keeps a longer pid such as 4001 from
    // matching.
    ASSERT_TRUE(desktop.advance(30s));
    // At launch, 3 s after that track and 8 s after the second.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Tracking application | pid=400,")).size(), 3);
}

TEST_F(WindowTrackerTest, pictures_that_expire_give_their_pages_back_and_purges_that_drop_nothing_do_not) {
    using quayline::FreedMemoryRelease;
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    // The count is static and not tied to this tracker, so the test compares against its value at
    // this point rather than against zero.
    const unsigned before = FreedMemoryRelease::trimCount();
    ASSERT_TRUE(desktop.advance(65s));
    EXPECT_EQ(FreedMemoryRelease::trimCount(), before) << "two purges with no picture held";

    // The picture is put straight into the repository, without a capture, and this alone must be
    // enough to get it purged later.
    tracker->repository().setPreview(QImage(64, 48, QImage::Format_ARGB32_Premultiplied), id);
    // Kept for the cache's 30 s; the purge after that drops it, and the trim follows it.
    ASSERT_TRUE(desktop.advance(50s));
    // After 50 s the picture is past its 30 s but still held, since only a purge drops it. By 60 s
    // the purge has come, so expiry and release are two separate moments.
    ASSERT_TRUE(stored(id) && stored(id)->cachedPreview);
    ASSERT_TRUE(desktop.advance(10s));
    ASSERT_TRUE(stored(id));
    EXPECT_FALSE(stored(id)->cachedPreview);
    // The trim is put off by this delay after the purge, so the count rises only once the delay
    // has passed as well.
    ASSERT_TRUE(desktop.advance(FreedMemoryRelease::delay));
    EXPECT_EQ(FreedMemoryRelease::trimCount(), before + 1);
}

// An idle dock must not wake for the purge: it is pending only while a picture is held.
TEST_F(WindowTrackerTest, the_preview_purge_waits_only_while_a_picture_is_held) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    ASSERT_TRUE(desktop.advance(15s)); // the start's own follow-ups end
    EXPECT_EQ(desktop.scheduler().nextDueTime(), std::nullopt) << "nothing pending with no picture held";
    // The scheduler's own advance() returns how many times something ran, unlike the desktop's,
    // which returns success. Zero means that nothing woke in 95 s.
    EXPECT_EQ(desktop.scheduler().advance(95s), 0) << "woke with no picture held";

    tracker->capturePreviews(100);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(stored(id) && stored(id)->cachedPreview);
    // Capturing a picture is what arms the purge.
    EXPECT_TRUE(desktop.scheduler().nextDueTime());
    // The purge that finds the picture expired drops it and stops.
    ASSERT_TRUE(desktop.advance(61s));
    ASSERT_TRUE(stored(id));
    EXPECT_FALSE(stored(id)->cachedPreview);
    // The trim that follows the purge is a timer too; it has to run out first, or it would count
    // as a wake in the next check.
    ASSERT_TRUE(desktop.advance(quayline::FreedMemoryRelease::delay));
    EXPECT_EQ(desktop.scheduler().advance(95s), 0) << "woke after the last picture went";

    // A new picture starts it again.
    tracker->capturePreviews(100);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(desktop.advance(61s));
    EXPECT_FALSE(stored(id)->cachedPreview);
}

// A discovery reads the windows (their pictures too) before the purge and stores them after it: the picture it
// brings back is purged again, not held with no purge pending.
TEST_F(WindowTrackerTest, a_picture_a_late_discovery_brings_back_after_the_last_purge_is_purged_again) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    tracker->capturePreviews(100);
    ASSERT_TRUE(desktop.settle());
    // This copy stands for what a discovery read before the purge: it keeps the picture although
    // the repository drops its own later on.
    const QList<CapturedWindow> read = tracker->repository().windows(100);
    ASSERT_TRUE(read.size() == 1 && read.front().cachedPreview);
    ASSERT_TRUE(desktop.advance(55s));
    // Storing the windows again while a purge is pending must not put that purge off: the picture
    // has to be gone 6 s later, 61 s after the capture.
    tracker->repository().store(100, tracker->repository().windows(100)); // discoveries come and go meanwhile
    ASSERT_TRUE(desktop.advance(6s));
    ASSERT_FALSE(stored(id)->cachedPreview);
    ASSERT_TRUE(desktop.advance(quayline::FreedMemoryRelease::delay));

    // By now the last purge has run and none is pending. Storing the old copy brings its expired
    // picture back, so store() itself has to arm a new purge.
    tracker->repository().store(100, read);
    ASSERT_TRUE(stored(id)->cachedPreview);
    ASSERT_TRUE(desktop.advance(61s));
    EXPECT_FALSE(stored(id)->cachedPreview) << "the picture brought back was never purged";
}

TEST_F(WindowTrackerTest, a_burst_of_moves_is_applied_in_one_batch_after_the_quiet_period) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();
    for (int i = 1; i <= 10; ++i) {
        desktop.windowServer().setFrame(id, {50.0 + i, 50, 600, 400});
        ASSERT_TRUE(desktop.advance(20ms));
    }
    // The last move came at 9 × 20 = 180 ms, and this step ends at 400 ms. The batch may therefore
    // not land within 220 ms of the last move, but must be there 200 ms later.
    ASSERT_TRUE(desktop.advance(200ms)); // 0.2 s after the last move: not yet
    EXPECT_TRUE(take(Kind::windowChanged).isEmpty());
    ASSERT_TRUE(desktop.advance(200ms));
    const auto changed = take(Kind::windowChanged);
    ASSERT_FALSE(changed.isEmpty());
    // Only the last position counts: x = 50 + 10 = 60.
    EXPECT_EQ(changed.last().window->bounds, QRectF(60, 50, 600, 400));
}

// ---- Window-destroyed bursts ----

TEST_F(WindowTrackerTest, destroy_bursts_taper_from_50_to_800_ms_and_a_quiet_spell_starts_again) {
    // Seven of the eight windows get closed below; the last stays, so that one is left at the end.
    QList<platform::WindowId> ids;
    for (int i = 0; i < 8; ++i)
        ids.append(addWindow(100, QStringLiteral("Note %1").arg(i), {double(i) * 20, 40, 300, 300}));
    startAndSettle();
    received.clear();
    const auto fired = [&] { return log.count(QStringLiteral("Destroy handler fired")); };

    // A single close is looked at 50 ms after its notification, which the watcher hands on after 100 ms.
    desktop.windowServer().removeWindow(ids[0]);
    // The handler is due at 100 + 50 = 150 ms. The checks at 140 and 160 ms enclose that moment.
    ASSERT_TRUE(desktop.advance(140ms));
    EXPECT_EQ(fired(), 0);
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(fired(), 1);
    EXPECT_TRUE(log.has("Destroy handler fired", "pid=100, attempt=0, policy=0, terminated=false, hidden=false"));
    EXPECT_TRUE(log.has("Filtered invalid windows", "pid=100, removed=1"));
    // Brings the time since the first close to 140 + 20 + 140 = 300 ms, the same spacing as the
    // closes that follow.
    ASSERT_TRUE(desktop.advance(140ms));

    // Five more, each 0.3 s after the previous: 100, 200, 400, 800, 800 ms.
    for (int i = 1; i <= 5; ++i) {
        desktop.windowServer().removeWindow(ids[i]);
        ASSERT_TRUE(desktop.advance(300ms));
    }
    // The wait doubles with each event of the burst, from 50 ms up to a cap: the third gives 50 ×
    // 4 = 200 ms, the fifth 800, and the sixth would give 1600 but stays at 800. The second event,
    // at 100 ms, writes no such line, hence four lines for six closes.
    const QStringList tapering = log.lines().filter(QStringLiteral("Destroy burst tapering | "));
    EXPECT_EQ(tapering, (QStringList{
                            "Destroy burst tapering | pid=100, interval=0.2 seconds, events=3",
                            "Destroy burst tapering | pid=100, interval=0.4 seconds, events=4",
                            "Destroy burst tapering | pid=100, interval=0.8 seconds, events=5",
                            "Destroy burst tapering | pid=100, interval=0.8 seconds, events=6",
                        }));

    // After 1.6 s of quiet: 50 ms again, no tapering.
    ASSERT_TRUE(desktop.advance(1300ms));
    // The last handler of the burst ran 100 + 800 = 900 ms after its close, well within the 1.6 s
    // that have passed, so this count no longer moves by itself.
    const int before = fired();
    desktop.windowServer().removeWindow(ids[6]);
    ASSERT_TRUE(desktop.advance(140ms));
    EXPECT_EQ(fired(), before);
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(fired(), before + 1);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Destroy burst tapering | ")).size(), 4);

    ASSERT_TRUE(desktop.advance(1s));
    QList<std::uint32_t> gone;
    for (const WindowEvent& e : take(Kind::windowDisappeared))
        gone.append(e.windowID);
    // The order of the events does not matter here, but their number does: a sorted list, unlike a
    // set, would show a window reported twice.
    std::sort(gone.begin(), gone.end());
    QList<std::uint32_t> expected;
    for (int i = 0; i < 7; ++i)
        expected.append(ids[i]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gone, expected) << "each closed window is gone once";
    EXPECT_EQ(tracker->windows(100).size(), 1);
}

TEST_F(WindowTrackerTest, a_destroy_changes_nothing_while_the_app_is_hidden_or_all_its_windows_are_minimized) {
    const auto first = addWindow(100, "One");
    const auto second = addWindow(100, "Two", {200, 200, 300, 300});
    const auto inbox = addWindow(200, "Inbox");
    const auto drafts = addWindow(200, "Drafts", {200, 200, 300, 300});
    startAndSettle();
    ASSERT_TRUE(desktop.workspace().hide(100));
    // One at a time: the watcher keeps only the latest notification of a kind.
    desktop.windowServer().setMinimized(inbox, true);
    ASSERT_TRUE(desktop.advance(1s));
    desktop.windowServer().setMinimized(drafts, true);
    ASSERT_TRUE(desktop.advance(1s));
    // The skip for app 200 depends on both records being minimized, so this is settled before the
    // windows are removed.
    ASSERT_TRUE(stored(inbox) && stored(inbox)->isMinimized);
    ASSERT_TRUE(stored(drafts) && stored(drafts)->isMinimized);
    received.clear();

    desktop.windowServer().removeWindow(first);
    desktop.windowServer().removeWindow(inbox);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(log.has("Skipping destroy — app is hidden", "pid=100"));
    // The count is 2 although one of the windows has already left the window server: it comes from
    // the repository's records, which the skip leaves as they are.
    EXPECT_TRUE(log.has("Skipping destroy — all windows minimized", "pid=200, count=2"));
    EXPECT_TRUE(take(Kind::windowDisappeared).isEmpty());
    EXPECT_TRUE(stored(first) && stored(second) && stored(inbox) && stored(drafts));
}

TEST_F(WindowTrackerTest, a_destroy_of_an_app_no_longer_regular_purges_all_its_windows_one_event_each) {
    const auto first = addWindow(100, "One");
    const auto second = addWindow(100, "Two", {200, 200, 300, 300});
    startAndSettle();
    received.clear();
    // Adding the same pid again turns the running app into an accessory one. Just one window
    // closes after that, yet both must be reported gone, because the app itself no longer
    // qualifies.
    desktop.addApp({.pid = 100,
                    .bundleIdentifier = "com.example.notes",
                    .name = "Notes",
                    .activationPolicy = platform::ActivationPolicy::accessory});
    desktop.windowServer().removeWindow(first);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(log.has("App terminated or no longer .regular during destroy, purging all", "pid=100"));
    QList<std::uint32_t> gone;
    for (const WindowEvent& e : take(Kind::windowDisappeared))
        gone.append(e.windowID);
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (QList<std::uint32_t>{std::min(first, second), std::max(first, second)}));
    EXPECT_TRUE(tracker->windows(100).isEmpty());
}

TEST_F(WindowTrackerTest, an_unresponsive_app_is_validated_again_after_2_s_up_to_attempt_2_then_kept) {
    const auto first = addWindow(100, "One");
    const auto second = addWindow(100, "Two", {200, 200, 300, 300});
    startAndSettle();
    auto systemWide = desktop.platform().accessibility().systemWideElement();
    // A short timeout makes each unanswered request fail quickly, so that the retries stay close
    // to their 2 s spacing.
    desktop.platform().accessibility().setMessagingTimeout(systemWide, 0.1f);
    received.clear();
    // It posts the notification, then stops answering (a hung app posts nothing).
    desktop.windowServer().removeWindow(first);
    desktop.accessibility().setResponding(100, false);
    ASSERT_TRUE(desktop.advance(1s));
    // A deferral logs the number of the attempt to come: the first run, attempt 0, logs 1, the
    // next logs 2, and the run for attempt 2 gives up. That makes three runs, and the 5 s at the
    // end show that no fourth follows.
    EXPECT_TRUE(log.has("Destroy validation deferred, app unresponsive", "pid=100, windows=2, attempt=1"));
    EXPECT_FALSE(log.has("Destroy validation deferred, app unresponsive", "pid=100, windows=2, attempt=2"));
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(log.has("Destroy validation deferred, app unresponsive", "pid=100, windows=2, attempt=2"));
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(log.has("Destroy validation gave up, keeping unresponsive windows", "pid=100, windows=2"));
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(log.count(QStringLiteral("Destroy handler fired")), 3);
    EXPECT_TRUE(take(Kind::windowDisappeared).isEmpty());
    // The closed window is kept as well: without an answer from the app, the tracker cannot tell
    // it from the one still open.
    EXPECT_TRUE(stored(first) && stored(second));
}

TEST_F(WindowTrackerTest, space_changes_scan_at_most_once_per_two_minutes_plus_one_trailing_scan) {
    startAndSettle();
    const int scans = log.count("Performing full window scan");
    // The first change scans at once. The second, within the two minutes, arms one trailing scan,
    // and the third finds it already armed and adds nothing.
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(log.count("Performing full window scan"), scans + 1);
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(30s));
    EXPECT_TRUE(log.has("Space-change scan rate-limited", "trailing=true"));
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(log.has("Space-change scan rate-limited", "trailing=false"));
    EXPECT_EQ(log.count("Performing full window scan"), scans + 1);
    // Now 1 + 30 + 1 + 100 = 132 s have passed since the first change, so the trailing scan has
    // run.
    ASSERT_TRUE(desktop.advance(100s));
    EXPECT_EQ(log.count("Performing full window scan"), scans + 2);
}

TEST_F(WindowTrackerTest, a_trailing_space_scan_that_falls_due_while_stopped_does_not_block_later_ones) {
    startAndSettle();
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(log.count("Space-change scan rate-limited"), 1);
    tracker->stop();
    // Falling due here, the trailing scan must also stop counting as pending. Otherwise the
    // rate-limited change after the restart would log trailing=false and get no scan.
    ASSERT_TRUE(desktop.advance(150s)); // the trailing scan falls due while stopped: no scan
    tracker->start();
    ASSERT_TRUE(desktop.advance(1s));
    const int scans = log.count("Performing full window scan");

    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    tracker->handleProcessEvent(paneforge::ProcessEvent::spaceChange());
    ASSERT_TRUE(desktop.advance(1s));
    // One of these lines is from before the stop and one from after the restart.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Space-change scan rate-limited | trailing=true")).size(), 2);
    ASSERT_TRUE(desktop.advance(120s));
    EXPECT_EQ(log.count("Performing full window scan"), scans + 2); // the immediate one and the trailing one
}

TEST_F(WindowTrackerTest, after_a_wake_geometry_events_are_dropped_for_a_while_but_minimizing_is_not) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(take(Kind::systemWoke).size(), 1);
    received.clear();
    const auto element = *desktop.accessibility().windowElement(id);
    desktop.windowServer().setFrame(id, {300, 300, 600, 400});
    // The events are also handed in directly, so that the test does not depend on the simulated
    // app posting them during the cooldown.
    tracker->handleAccessibilityEvent(element, paneforge::AccessibilityEvent::Kind::windowResized, 100);
    desktop.windowServer().setMinimized(id, true);
    tracker->handleAccessibilityEvent(element, paneforge::AccessibilityEvent::Kind::windowMinimized, 100);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(log.has("Suppressing AX event during wake cooldown", "pid=100, event=windowResized"));
    EXPECT_TRUE(stored(id)->isMinimized);
    // The minimize event refreshes the minimized state alone: the record keeps its old bounds
    // although the window server has already moved the window.
    EXPECT_EQ(stored(id)->bounds, QRectF(50, 50, 600, 400));
}

// Wake recovery: the Finder is the canary; it answers once it lists a window.
class WakeRecoveryTest : public WindowTrackerTest {
protected:
    // The Finder starts without a window, so the canary fails until a test calls
    // addFinderWindow().
    WakeRecoveryTest() { desktop.addApp({.pid = 50, .bundleIdentifier = "com.apple.finder", .name = "Finder"}); }
    void addFinderWindow() { addWindow(50, "Home"); }
};

TEST_F(WakeRecoveryTest, the_canary_is_asked_at_1_3_7_and_15_seconds_and_the_rescan_waits_for_it) {
    addWindow(100, "Shopping list");
    startAndSettle();
    received.clear();
    const int scans = log.count("Performing full window scan");
    desktop.sessionMonitor().wake();
    EXPECT_EQ(take(Kind::systemWoke).size(), 1);
    // Each failure doubles the delay: asked at 1, then 1 + 2 = 3, 3 + 4 = 7 and 7 + 8 = 15 s. At
    // 14 s three have failed and the last is still to come.
    ASSERT_TRUE(desktop.advance(14s));
    EXPECT_TRUE(log.has("AX canary failed after 1.0 seconds, backing off", "nextDelay=2.0 seconds"));
    EXPECT_TRUE(log.has("AX canary failed after 3.0 seconds, backing off", "nextDelay=4.0 seconds"));
    EXPECT_TRUE(log.has("AX canary failed after 7.0 seconds, backing off", "nextDelay=8.0 seconds"));
    EXPECT_EQ(log.count("Performing full window scan"), scans);
    EXPECT_TRUE(take(Kind::wakeRecoveryCompleted).isEmpty());

    // Added at 14 s, just in time for the last question, so the scan comes from a canary that
    // passed and not from the fallback.
    addFinderWindow();
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(log.count("AX canary passed after 15.0 seconds, performing full scan"), 1);
    EXPECT_EQ(log.count("AX canary never passed within 15.0 seconds, scanning anyway"), 0);
    EXPECT_EQ(log.count("Performing full window scan"), scans + 1);
    EXPECT_EQ(take(Kind::wakeRecoveryCompleted).size(), 1);
}

TEST_F(WakeRecoveryTest, a_canary_that_answers_at_once_ends_the_recovery_after_one_second) {
    addFinderWindow();
    startAndSettle();
    received.clear();
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(1500ms));
    EXPECT_EQ(log.count("AX canary passed after 1.0 seconds, performing full scan"), 1);
    EXPECT_EQ(take(Kind::wakeRecoveryCompleted).size(), 1);
    // The cooldown ends with the recovery: geometry notifications count again.
    const auto id = addWindow(100, "Shopping list");
    ASSERT_TRUE(desktop.advance(1s));
    desktop.windowServer().setFrame(id, {300, 300, 600, 400});
    tracker->handleAccessibilityEvent(*desktop.accessibility().windowElement(id),
                                      paneforge::AccessibilityEvent::Kind::windowResized, 100);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(log.count("Suppressing AX event during wake cooldown"), 0);
}

TEST_F(WakeRecoveryTest, a_canary_that_never_answers_still_rescans_after_the_warning) {
    startAndSettle();
    received.clear();
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(20s));
    // A canary that fails for good only delays the scan: after the fourth question the recovery
    // completes anyway.
    EXPECT_EQ(log.count("AX canary never passed within 15.0 seconds, scanning anyway"), 1);
    EXPECT_EQ(take(Kind::wakeRecoveryCompleted).size(), 1);
}

TEST_F(WakeRecoveryTest, work_queued_before_the_wake_is_dropped_and_a_second_wake_restarts_the_recovery) {
    addFinderWindow();
    startAndSettle();
    received.clear();
    int ran = 0;
    tracker->debounce("before-sleep", 300ms, [&ran](std::function<void()> finished) {
        ++ran;
        finished();
    });
    // The debounced work is due at 300 ms, so at the wake it is still queued.
    ASSERT_TRUE(desktop.advance(100ms));
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(500ms));
    // The second wake comes 500 ms after the first, before the first canary question at 1 s. The
    // first recovery has to be abandoned, hence two wakes but one completion.
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(take(Kind::systemWoke).size(), 2);
    EXPECT_EQ(take(Kind::wakeRecoveryCompleted).size(), 1);
}

TEST_F(WakeRecoveryTest, a_wake_while_not_tracking_or_a_stop_during_recovery_sends_nothing_more) {
    // The tracker has not been started, so not even systemWoke may be sent.
    desktop.sessionMonitor().wake();
    ASSERT_TRUE(desktop.advance(20s));
    EXPECT_TRUE(received.isEmpty());

    startAndSettle();
    received.clear();
    desktop.sessionMonitor().wake();
    // The Finder has no window, so the question at 1 s has failed and the next is due at 3 s. The
    // stop falls between the two, and the 20 s after it reach past the last question at 15 s.
    ASSERT_TRUE(desktop.advance(2s));
    tracker->stop();
    const int scans = log.count("Performing full window scan");
    ASSERT_TRUE(desktop.advance(20s));
    EXPECT_EQ(log.count("Performing full window scan"), scans);
    EXPECT_TRUE(take(Kind::wakeRecoveryCompleted).isEmpty());
}

TEST_F(WindowTrackerTest, a_banner_shown_and_gone_within_the_quiet_period_is_one_change) {
    // This app is watched for its banners although it is an accessory app, a kind that the window
    // scan leaves out.
    desktop.addApp({.pid = 60,
                    .bundleIdentifier = "com.apple.notificationcenterui",
                    .name = "Notification Center",
                    .activationPolicy = platform::ActivationPolicy::accessory});
    startAndSettle();
    EXPECT_TRUE(log.has("Watching NotificationCenter UI", "pid=60"));
    received.clear();
    const auto banner = addWindow(60, "Banner");
    ASSERT_TRUE(desktop.advance(200ms));
    desktop.windowServer().removeWindow(banner);
    // The quiet period starts over with the second event.
    ASSERT_TRUE(desktop.advance(250ms));
    // It is 450 ms since the banner appeared but only 250 ms since it went, so nothing may have
    // been sent yet.
    EXPECT_TRUE(take(Kind::notificationBannerChanged).isEmpty());
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(take(Kind::notificationBannerChanged).size(), 1);
}

} // namespace
