/*
 * Tests window discovery on a simulated desktop, where the test moves the clock and decides which
 * apps answer. Most discoveries report through a callback, so a test starts one, settles the
 * desktop and then looks at the windows, the confirmed ids and the log lines. The repository is
 * shared with the discovery: what a test stores there decides which windows count as known, which
 * values are carried over and which processes are ignored. Further tests cover the lanes, which
 * are serial queues kept per process, as well as the time limit and the helper that bounds
 * parallel work.
 */
#include "paneforge/tracking/WindowDiscovery.h"

#include "TrackingWorld.h"
#include "paneforge/tracking/WindowRepository.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimWindowServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <future>
#include <mutex>

using namespace std::chrono_literals;
using paneforge::CancelToken;
using paneforge::CapturedWindow;
using paneforge::TaskCancellation;
using paneforge::WindowDiscovery;
using paneforge::WindowRepository;
using paneforge::test::LogCapture;

namespace {

class WindowDiscoveryTest : public ::testing::Test {
protected:
    WindowDiscoveryTest() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        desktop.addApp({.pid = 100, .bundleIdentifier = "com.example.notes", .name = "Notes"});
    }

    platform::WindowId addWindow(pid_t pid, const QString& title, QRectF frame = {50, 50, 600, 400}) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = frame, .isOnScreen = true});
    }
    platform::RunningApp app(pid_t pid) const { return *desktop.platform().workspace().runningApplication(pid); }

    // The callback writes into a local, so the desktop is settled before the result is read. If no
    // answer came, the expectation fails and an empty result is returned, which lets the test go
    // on without a throw.
    WindowDiscovery::Result discover(pid_t pid) {
        std::optional<WindowDiscovery::Result> result;
        discovery.discover(app(pid), TaskCancellation::make(), [&](WindowDiscovery::Result r) { result = r; });
        EXPECT_TRUE(desktop.settle());
        EXPECT_TRUE(result);
        return result.value_or(WindowDiscovery::Result{});
    }

    // The repository and the discovery are built from this desktop's platform, so it is declared
    // first and destroyed after them.
    platform::sim::SimDesktop desktop;
    WindowRepository repository{desktop.platform()};
    WindowDiscovery discovery{desktop.platform(), repository};
    LogCapture log;
};

// The pointer leads into the given list and is valid only while that list lives unchanged; a null
// means that no record has the id.
const CapturedWindow* byID(const QList<CapturedWindow>& windows, std::uint32_t id) {
    for (const CapturedWindow& w : windows)
        if (w.id == id) return &w;
    return nullptr;
}

TEST_F(WindowDiscoveryTest, full_discovery_builds_records_through_screen_capture_content) {
    const auto first = addWindow(100, "Shopping list");
    const auto second = addWindow(100, "Ideas", {700, 100, 500, 500});
    const WindowDiscovery::Result result = discover(100);

    ASSERT_EQ(result.windows.size(), 2);
    // Ids are confirmed by the screen capture road; the next test turns that road off and gets an
    // empty set for a window that is still found.
    EXPECT_EQ(result.confirmedIDs, (QSet<std::uint32_t>{first, second}));
    const CapturedWindow* notes = byID(result.windows, first);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->title, QStringLiteral("Shopping list"));
    EXPECT_EQ(notes->ownerPID, 100);
    EXPECT_EQ(notes->ownerBundleID, QStringLiteral("com.example.notes"));
    EXPECT_EQ(notes->bounds, QRectF(50, 50, 600, 400));
    EXPECT_EQ(notes->owningDisplayID, 1u);
    EXPECT_TRUE(notes->isVisible);
    EXPECT_FALSE(notes->isMinimized);
    EXPECT_TRUE(notes->closeButton);
    EXPECT_EQ(notes->axElement.pid, 100);
    EXPECT_EQ(log.count("SCK window accepted"), 2);
    EXPECT_TRUE(log.has("AX discovery complete", "pid=100, found=0")); // nothing left for the second road
}

TEST_F(WindowDiscoveryTest, without_screen_capture_the_accessibility_road_finds_the_windows_alone) {
    desktop.permissions().setScreenCaptureAllowed(false);
    const auto id = addWindow(100, "Shopping list");
    const WindowDiscovery::Result result = discover(100);
    ASSERT_EQ(result.windows.size(), 1);
    EXPECT_TRUE(result.confirmedIDs.isEmpty());
    EXPECT_EQ(result.windows[0].id, id);
    EXPECT_EQ(result.windows[0].title, QStringLiteral("Shopping list"));
    EXPECT_EQ(log.count("SCK window accepted"), 0);
    EXPECT_TRUE(log.has("AX window accepted", QStringLiteral("pid=100, id=%1, bounds=(50, 50, 600, 400)").arg(id)));
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct EligibilityCase {
    const char* name;
    QRectF frame;
    double alpha;
    bool found;
};

class DiscoveryEligibility : public WindowDiscoveryTest, public ::testing::WithParamInterface<EligibilityCase> {};

TEST_P(DiscoveryEligibility, small_and_transparent_windows_are_left_out) {
    desktop.permissions().setScreenCaptureAllowed(false);
    desktop.addWindow(
        {.ownerPid = 100, .title = "W", .frame = GetParam().frame, .alpha = GetParam().alpha, .isOnScreen = true});
    EXPECT_EQ(discover(100).windows.size(), GetParam().found ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, DiscoveryEligibility,
                         ::testing::Values(EligibilityCase{"Exactly100Wide", {0, 30, 100, 300}, 1.0, true},
                                           EligibilityCase{"Narrower", {0, 30, 99.5, 300}, 1.0, false},
                                           EligibilityCase{"AlphaAtLimit", {0, 30, 400, 300}, 0.01, false},
                                           EligibilityCase{"AlphaAbove", {0, 30, 400, 300}, 0.02, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowDiscoveryTest, a_lane_whose_own_work_holds_it_last_ends_without_waiting_for_itself) {
    // The app ends while work on its lane holds the lane, as work that hands the lane more work does.
    std::promise<void> holding;
    std::promise<void> released;
    std::shared_future<void> wasReleased = released.get_future().share();
    // A weak pointer lets the test watch the lane without keeping it alive. The strong one from
    // lock() below lasts only for that statement.
    std::weak_ptr<platform::SerialQueue> lane = discovery.queue(100);
    std::atomic<bool> ran{false};
    lane.lock()->async([this, wasReleased, &holding, &ran] {
        const std::shared_ptr<platform::SerialQueue> held = discovery.queue(100);
        holding.set_value();
        wasReleased.wait();
        ran = true;
    });
    // The lane may be released only once the work holds its own reference; otherwise the lane
    // could end before the work gets to the case under test.
    holding.get_future().wait();
    discovery.releaseQueue(100);
    // The work is still blocked here, so this returns only because lanes do not run on the global
    // pool. Whatever the release left on that pool is finished before the work goes on.
    QThreadPool::globalInstance()->waitForDone();
    released.set_value();
    // When the work returns, its reference goes away on the lane's own thread. A lane that waited
    // there for its own work to finish would wait for itself.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return lane.expired(); }));
    EXPECT_TRUE(ran);
}

// Work under way on a lane, the lane of an app that has ended included, still asks the platform: the tracker waits
// for it before it ends.
TEST_F(WindowDiscoveryTest, wait_idle_waits_for_work_on_every_lane_released_or_not) {
    std::promise<void> go;
    // A shared future lets both copies of the work wait for the same signal.
    std::shared_future<void> mayGo = go.get_future().share();
    std::atomic<int> ended{0};
    const auto work = [mayGo, &ended] {
        mayGo.wait();
        ++ended;
    };
    discovery.queue(100); // idle
    discovery.queue(200)->async(work);
    discovery.releaseQueue(200);
    // The work cannot end before the signal is given, so a false here does not depend on how fast
    // the machine is.
    EXPECT_FALSE(discovery.waitIdle(std::chrono::milliseconds(50))) << "the released lane's work";
    discovery.queue(300)->async(work); // one made after the released one, in use
    go.set_value();
    EXPECT_TRUE(discovery.waitIdle(std::chrono::seconds(20)));
    // One end comes from the released lane 200 and one from lane 300; the idle lane 100 adds
    // nothing and must not hold up the wait.
    EXPECT_EQ(ended, 2);
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(WindowDiscoveryTest, discover_new_answers_at_once_when_every_eligible_window_is_known) {
    addWindow(100, "Shopping list");
    const WindowDiscovery::Result result = discover(100);
    // Storing the result makes the window known, which is what lets the next call answer without
    // asking further.
    repository.store(100, paneforge::windowset::fromList(result.windows));

    std::optional<QList<CapturedWindow>> fresh;
    discovery.discoverNew(app(100), TaskCancellation::make(), [&](QList<CapturedWindow> w) { fresh = w; });
    // The desktop is not settled before this check, so it passes only if the callback ran inside
    // the call.
    ASSERT_TRUE(fresh); // no queue was needed
    EXPECT_TRUE(fresh->isEmpty());
    EXPECT_TRUE(log.has("discoverNew fast-path: no uncached eligible CG IDs", "pid=100, cached=1"));

    const auto added = addWindow(100, "Second");
    // Clears the first answer, so that the check after settling cannot pass on the old one.
    fresh.reset();
    discovery.discoverNew(app(100), TaskCancellation::make(), [&](QList<CapturedWindow> w) { fresh = w; });
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->size(), 1);
    // Only the added window comes back, though the app now has two.
    EXPECT_EQ(fresh->first().id, added);
}

TEST_F(WindowDiscoveryTest, carried_over_values_keep_a_preview_but_not_the_creation_time_of_another_element) {
    const auto id = addWindow(100, "Shopping list");
    // The stored record has the window's id but another element, 9999, and a creation time 100
    // seconds back. After the 5 second step below, the old time and the present lie 105 seconds
    // apart and cannot be mistaken for each other.
    CapturedWindow stored =
        paneforge::test::makeWindow(id, 100, desktop.platform().clock().wallNow().addSecs(-100), 9999);
    stored.cachedPreview = paneforge::test::solidImage(Qt::red);
    stored.previewTimestamp = desktop.platform().clock().wallNow();
    repository.store(100, {stored});
    desktop.advance(5s);
    // An empty list gives a default record here, so a missing window shows up as failed
    // expectations and not as a crash.
    const CapturedWindow found = discover(100).windows.value(0);
    EXPECT_EQ(found.lastInteractionTime, stored.lastInteractionTime);
    EXPECT_TRUE(found.cachedPreview);
    EXPECT_EQ(found.creationTime, desktop.platform().clock().wallNow());
}

TEST_F(WindowDiscoveryTest, discover_window_finds_one_window_unless_its_process_is_ignored) {
    const auto id = addWindow(100, "Shopping list");
    std::optional<CapturedWindow> found;
    // Tells an answer of "no window" from no answer at all, since the optional is empty in both
    // cases.
    bool called = false;
    discovery.discoverWindow(id, [&](std::optional<CapturedWindow> w) { found = w, called = true; });
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, QStringLiteral("Shopping list"));

    repository.setIgnoredPIDs({100});
    called = false;
    discovery.discoverWindow(id, [&](std::optional<CapturedWindow> w) { found = w, called = true; });
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(called);
    EXPECT_FALSE(found);
}

TEST_F(WindowDiscoveryTest, a_stuck_app_gives_up_within_its_time_limit_while_other_apps_windows_arrive) {
    desktop.addApp({.pid = 200, .bundleIdentifier = "com.example.mail", .name = "Mail"});
    desktop.addApp({.pid = 300, .bundleIdentifier = "com.example.paint", .name = "Paint"});
    auto systemWide = desktop.platform().accessibility().systemWideElement();
    // Each call to an app that does not answer costs 2 simulated seconds. Six windows tried one
    // after another would take 12, past the bound of 10 checked below, so the discovery has to
    // give up on the app as a whole.
    desktop.platform().accessibility().setMessagingTimeout(systemWide, 2.0f);
    for (int i = 0; i < 6; ++i)
        addWindow(100, QStringLiteral("Stuck %1").arg(i), {double(i) * 10, 40, 300, 300});
    addWindow(200, "Inbox");
    addWindow(300, "Canvas");
    desktop.accessibility().setResponding(100, false);

    const auto start = desktop.platform().clock().monotonicNow();
    // Each app's discovery ends on its own thread, at the same time as the others'.
    std::mutex lock;
    std::optional<std::chrono::nanoseconds> stuckEnded;
    QHash<pid_t, int> found;
    std::atomic<int> finished{0};
    for (pid_t pid : {100, 200, 300}) {
        // The callbacks outlive the loop's round, so the pid is captured by value. The mutex
        // guards the hash and the end time, which are written from several threads.
        discovery.discover(app(pid), TaskCancellation::make(), [&, pid](WindowDiscovery::Result r) {
            std::lock_guard guard(lock);
            if (pid == 100) stuckEnded = desktop.platform().clock().monotonicNow() - start;
            found[pid] = r.windows.size();
            ++finished;
        });
    }
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(finished.load(), 3);
    EXPECT_EQ(found.value(200), 1);
    EXPECT_EQ(found.value(300), 1);
    // A missing entry would read as 0 as well; the count of three finished discoveries shows that
    // the stuck app did answer, with no windows.
    EXPECT_EQ(found.value(100), 0);
    ASSERT_TRUE(stuckEnded);
    EXPECT_LE(*stuckEnded, std::chrono::nanoseconds(10s));
    EXPECT_TRUE(log.has("Application not answering, discovery gives up", "pid=100"));
}

TEST_F(WindowDiscoveryTest, with_timeout_gives_the_value_or_nothing_at_the_limit) {
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // value or hit the limit.
    std::optional<std::optional<int>> quick;
    discovery.withTimeout<int>(
        10, TaskCancellation::make(),
        [&](CancelToken, std::function<void(std::optional<int>)> finish) {
            desktop.platform().scheduler().scheduleAfter(1s, [finish] { finish(7); });
        },
        [&](std::optional<int> v) { quick = v; });
    desktop.advance(1s);
    ASSERT_TRUE(quick);
    EXPECT_EQ(*quick, 7);

    std::optional<std::optional<int>> slow;
    CancelToken seen;
    discovery.withTimeout<int>(
        10, TaskCancellation::make(),
        [&](CancelToken token, std::function<void(std::optional<int>)> finish) {
            seen = token;
            desktop.platform().scheduler().scheduleAfter(15s, [finish] { finish(8); });
        },
        [&](std::optional<int> v) { slow = v; });
    // The work would finish at 15 seconds and the limit is 10. Nothing may arrive at 9 seconds;
    // one second later the callback must have run with an empty value.
    desktop.advance(9s);
    EXPECT_FALSE(slow);
    desktop.advance(1s);
    ASSERT_TRUE(slow);
    EXPECT_FALSE(*slow);
    EXPECT_TRUE(seen->isCancelled()); // what is still queued for it ends without work
    desktop.advance(10s);             // the late value is dropped
    EXPECT_FALSE(*slow);
}

TEST(ConcurrentCompactMap, keeps_at_most_the_limit_in_flight_and_drops_empty_values) {
    // Holds the children that were started but not finished. Nothing ends by itself, so the test
    // alone sets the order of completion.
    std::vector<std::function<void()>> pending;
    int inFlight = 0, most = 0;
    std::optional<QList<int>> results;
    WindowDiscovery::concurrentCompactMap<int, int>(
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 4, TaskCancellation::make(),
        [&](const int& item, std::function<void(std::optional<int>)> done) {
            most = std::max(most, ++inFlight);
            pending.push_back([&inFlight, item, done] {
                // The count goes down before done() is called, because done() may start the next
                // child at once. The other way round, the peak would read 5 although only 4 were
                // at work.
                --inFlight;
                done(item % 2 ? std::optional<int>(item) : std::nullopt);
            });
        },
        [&](QList<int> r) { results = r; });
    EXPECT_EQ(pending.size(), 4u);
    // Finish the newest first, so completion order differs from input order.
    while (!pending.empty()) {
        // The entry is copied and removed before it runs, as running it may add a new child to
        // this same vector.
        auto next = pending.back();
        pending.pop_back();
        next();
    }
    EXPECT_EQ(most, 4);
    ASSERT_TRUE(results);
    EXPECT_EQ(QSet<int>(results->begin(), results->end()), (QSet<int>{1, 3, 5, 7, 9}));
    // Results stand in order of completion. Items 1 to 4 start first; 4 ends and is dropped for
    // being even, then 5 to 10 run as places come free, and 3, 2 and 1 end last. Item 1 is thus
    // the last result and not the first.
    EXPECT_NE(results->first(), 1);

    bool emptyDone = false;
    // With no items there is no child whose end could trigger the callback, so it has to run
    // within the call itself; the flag is read straight after.
    WindowDiscovery::concurrentCompactMap<int, int>(
        {}, 4, TaskCancellation::make(),
        [](const int&, std::function<void(std::optional<int>)>) { FAIL() << "no child for an empty list"; },
        [&](QList<int> r) { emptyDone = r.isEmpty(); });
    EXPECT_TRUE(emptyDone);
}

} // namespace
