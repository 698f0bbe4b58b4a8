/*
 * Checks how the watcher manager turns an app's accessibility notifications into events. A
 * notification is held for a tenth of a second, a newer one of the same name replaces it, and the
 * survivor is delivered on a work queue. The fixture gathers events under a mutex; the tests
 * change simulated windows, advance the simulated clock and then take what has arrived.
 * Registration results decide whether a pid is watched at all.
 */
#include "paneforge/AccessibilityWatcherManager.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <QMutex>

namespace paneforge {
namespace {

using namespace std::chrono_literals;
using Kind = AccessibilityEvent::Kind;

constexpr pid_t appPid = 5100;

class AccessibilityWatcherTest : public ::testing::Test {
protected:
    AccessibilityWatcherTest() {
        desktop.addApp({.pid = appPid, .bundleIdentifier = QStringLiteral("com.example.app")});
        window = desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("A"), .frame = {0, 0, 400, 300}});
        second = desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("B"), .frame = {0, 0, 400, 300}});
        desktop.settle();
        manager = std::make_unique<AccessibilityWatcherManager>(desktop.platform().accessibility(),
                                                                desktop.platform().scheduler());
        // The manager is sender and context at once, so the connection ends with it. The direct
        // connection runs the lambda on the emitting thread, which is why the list needs the
        // mutex.
        QObject::connect(
            manager.get(), &AccessibilityWatcherManager::eventOccurred, manager.get(),
            [this](int32_t pid, const AccessibilityEvent& event) {
                QMutexLocker lock(&mutex);
                events.append({pid, event});
            },
            Qt::DirectConnection); // arrives on the work queue
    }
    // The manager has to go first. Members are destroyed in reverse order, so without the reset
    // the event list and the mutex would disappear while the manager could still emit into them.
    // Settling then lets the remaining work run out.
    ~AccessibilityWatcherTest() override {
        manager.reset();
        desktop.settle();
    }
    // Empties the list while returning it, so a second call gives only the events that came after
    // the first.
    QList<std::pair<int32_t, AccessibilityEvent>> taken() {
        QMutexLocker lock(&mutex);
        return std::exchange(events, {});
    }
    platform::AccessibilityElement elementOf(platform::WindowId id) {
        return *desktop.accessibility().windowElement(id);
    }

    platform::sim::SimDesktop desktop;
    platform::WindowId window = 0;
    platform::WindowId second = 0;
    std::unique_ptr<AccessibilityWatcherManager> manager;
    QMutex mutex;
    QList<std::pair<int32_t, AccessibilityEvent>> events;
};

TEST_F(AccessibilityWatcherTest, a_burst_of_one_notification_gives_one_event_a_tenth_of_a_second_after_the_last) {
    ASSERT_TRUE(manager->watch(appPid));
    auto& windows = desktop.windowServer();
    // Thirty moves 10 ms apart each restart the 100 ms wait, so nothing is delivered during the
    // loop. The last move comes from the second window at 290 ms and the loop ends at 300 ms, 10
    // ms later. Another 89 ms makes 99 ms, still silent; 2 ms more makes 101 ms and the one event
    // arrives. It names the second window, so the wait is shared by all windows of the app.
    for (int i = 1; i <= 30; ++i) {
        windows.setFrame(i == 30 ? second : window, QRectF(i, 0, 400, 300));
        desktop.advance(10ms);
    }
    EXPECT_TRUE(taken().isEmpty());
    desktop.advance(89ms);
    EXPECT_TRUE(taken().isEmpty());
    desktop.advance(2ms);
    const auto got = taken();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].first, appPid);
    EXPECT_EQ(got[0].second, (AccessibilityEvent{Kind::windowMoved, elementOf(second)}));
}

TEST_F(AccessibilityWatcherTest, notifications_of_different_names_do_not_cancel_each_other) {
    ASSERT_TRUE(manager->watch(appPid));
    desktop.windowServer().setFrame(window, QRectF(5, 0, 400, 300));
    desktop.advance(10ms);
    // Only the width changes here, so this is a resize. It comes while the move is still pending,
    // and both must arrive, in the order in which they happened.
    desktop.windowServer().setFrame(window, QRectF(5, 0, 500, 300));
    desktop.advance(200ms);
    QList<Kind> kinds;
    for (const auto& [pid, event] : taken())
        kinds.append(event.kind);
    EXPECT_EQ(kinds, (QList<Kind>{Kind::windowMoved, Kind::windowResized}));
}

TEST_F(AccessibilityWatcherTest, two_windows_created_close_together_give_one_event_for_the_second) {
    ASSERT_TRUE(manager->watch(appPid));
    desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("C"), .frame = {0, 0, 400, 300}});
    // After 20 ms the event for window C is still waiting, so window D replaces it. A receiver
    // therefore cannot count on one event for each new window.
    desktop.advance(20ms);
    const platform::WindowId last =
        desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("D"), .frame = {0, 0, 400, 300}});
    desktop.advance(200ms);
    // Keeps only the creation events, so that events of other kinds do not disturb the count.
    QList<AccessibilityEvent> created;
    for (const auto& [pid, event] : taken())
        if (event.kind == Kind::windowCreated) created.append(event);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].element, elementOf(last));
}

TEST_F(AccessibilityWatcherTest, a_pending_event_of_a_pid_no_longer_watched_is_not_delivered) {
    ASSERT_TRUE(manager->watch(appPid));
    desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("C"), .frame = {0, 0, 400, 300}});
    // Half the delay has passed, so the event is pending when watching stops. The 200 ms
    // afterwards go well beyond the moment it would have been delivered.
    desktop.advance(50ms);
    manager->stopWatching(appPid);
    EXPECT_FALSE(manager->isWatching(appPid));
    desktop.advance(200ms);
    EXPECT_TRUE(taken().isEmpty());
}

TEST_F(AccessibilityWatcherTest, watching_twice_keeps_one_watcher_and_restart_keeps_it_working) {
    ASSERT_TRUE(manager->watch(appPid));
    // The second call also answers true but adds no watcher.
    ASSERT_TRUE(manager->watch(appPid));
    manager->restartAll();
    EXPECT_TRUE(manager->isWatching(appPid));
    desktop.windowServer().setTitle(window, QStringLiteral("A2"));
    desktop.advance(200ms);
    const auto got = taken();
    ASSERT_EQ(got.size(), 1); // one watcher, one event
    EXPECT_EQ(got[0].second.kind, Kind::titleChanged);
}

TEST_F(AccessibilityWatcherTest, registration_answers_decide_whether_an_app_can_be_watched) {
    auto& ax = desktop.accessibility();
    // Already registered counts as registered.
    ax.setRegistrationResult(appPid, QStringLiteral("AXWindowCreated"),
                             platform::AccessibilityResult::notificationAlreadyRegistered);
    EXPECT_TRUE(manager->watch(appPid));
    // Watching has to stop between the cases, because a pid that is already watched answers true
    // whatever its registrations would give.
    manager->stopAll();
    EXPECT_FALSE(manager->isWatching(appPid));

    // A required notification refused: not watched. An optional one refused: watched.
    ax.setRegistrationResult(appPid, QStringLiteral("AXUIElementDestroyed"),
                             platform::AccessibilityResult::notificationUnsupported);
    EXPECT_FALSE(manager->watch(appPid));
    // The required notification is accepted again, so the refused title notification is the only
    // difference in the next attempt.
    ax.setRegistrationResult(appPid, QStringLiteral("AXUIElementDestroyed"), platform::AccessibilityResult::success);
    ax.setRegistrationResult(appPid, QStringLiteral("AXTitleChanged"), platform::AccessibilityResult::failure);
    EXPECT_TRUE(manager->watch(appPid));

    // An app that is gone cannot be re-attached: restartAll drops it.
    EXPECT_FALSE(manager->watch(9999));
    // Both the process and its windows are removed before the restart, so attaching to the pid
    // again must fail.
    desktop.workspace().terminateApp(appPid);
    desktop.windowServer().removeWindowsOf(appPid);
    desktop.settle();
    manager->restartAll();
    EXPECT_FALSE(manager->isWatching(appPid));
}

} // namespace
} // namespace paneforge
