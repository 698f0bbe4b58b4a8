/*
 * Tests the Dock observer that several trackers share: whom it tells, in which order, and how it
 * binds to the Dock process, follows a relaunch and retries. A subscriber is known by an address
 * and gives one callback for changes and one for created elements, either of which may be null.
 * Binding and notifications finish only while the desktop settles or advances, so the checks come
 * after that. The last test runs the real trackers on a Dock that does not answer.
 */
#include "paneforge/dock/DockAXObserver.h"

#include "DockWorld.h"
#include "paneforge/dock/AppSwitcherObserver.h"
#include "paneforge/dock/DockHandoffTracker.h"
#include "paneforge/dock/OrphanedWindowTracker.h"

namespace paneforge {
namespace {

using namespace std::chrono_literals;

using test::DockWorld;

class DockAXObserverTest : public DockWorld {
protected:
    DockAXObserver observer{desktop.platform()};
    QStringList calls; // main thread
    // Only the addresses of these two matter, as subscriber keys; their values are not read.
    int ownerA = 0;
    int ownerB = 0;
};

TEST_F(DockAXObserverTest, fans_created_elements_out_before_changes_and_destructions_only_as_changes) {
    observer.subscribe(
        &ownerA, [&] { calls << "changeA"; }, [&](const AXUIElement&) { calls << "createdA"; });
    observer.subscribe(
        &ownerB, [&] { calls << "changeB"; }, [&](const AXUIElement&) { calls << "createdB"; });
    desktop.settle();
    ASSERT_EQ(observer.boundPID(), dockPID);
    EXPECT_TRUE(calls.isEmpty()); // a bind made by subscribe tells nobody

    const auto tile = dock().addHandoffTile({.title = QStringLiteral("Phone")});
    desktop.settle();
    // The order holds across subscribers: both created callbacks run before the first change
    // callback, not createdA, changeA, createdB, changeB.
    EXPECT_EQ(calls, (QStringList{"createdA", "createdB", "changeA", "changeB"}));
    calls.clear();
    dock().removeTile(tile);
    desktop.settle();
    EXPECT_EQ(calls, (QStringList{"changeA", "changeB"}));
}

TEST_F(DockAXObserverTest, follows_a_relaunched_dock_and_tells_every_subscriber_once) {
    int changes = 0;
    observer.subscribe(
        &ownerA, [&] { ++changes; }, nullptr);
    observer.subscribe(
        &ownerA, [&] { changes += 10; }, nullptr); // replaces, binds no second time
    desktop.settle();
    const pid_t second = dock().relaunch();
    desktop.settle();
    EXPECT_EQ(observer.boundPID(), second);
    // Of the callbacks given under the same key only the later one ran, and once: the replaced one
    // would add 1, a second call another 10.
    EXPECT_EQ(changes, 10);
    ASSERT_TRUE(observer.dockListElement());
    EXPECT_EQ(observer.dockListElement()->element(), *dock().listElement());

    observer.unsubscribe(&ownerB); // never subscribed
    EXPECT_EQ(observer.subscriberCount(), 1);
    // The last subscriber leaving releases the Dock, hence the bound pid of 0 after the settle.
    observer.unsubscribe(&ownerA);
    desktop.settle();
    EXPECT_EQ(observer.boundPID(), 0);
    EXPECT_TRUE(observer.dockListElement().has_value()); // still answers with the last pid
}

TEST_F(DockAXObserverTest, a_bind_that_keeps_failing_is_retried_five_times_a_second_apart) {
    desktop.accessibility().setRegistrationResult(dockPID, QStringLiteral("AXCreated"),
                                                  platform::AccessibilityResult::failure);
    std::atomic<int> registrations{0};
    // Calls on the application element stand for bind attempts; calls on tiles or lists are not
    // counted. The counter is atomic because the callback need not run on the main thread.
    desktop.accessibility().setCallObserver([&](const platform::AccessibilityElement& element) {
        if (element.pid == dockPID && element.isApplication()) ++registrations;
    });
    observer.subscribe(&ownerA, nullptr, nullptr);
    // Five retries a second apart take about 5 s. The rest of the 10 s would reveal a sixth.
    desktop.advance(10s);
    EXPECT_EQ(observer.boundPID(), 0);
    // The bind of subscribe, one more at once, then five retries.
    EXPECT_EQ(registrations.load(), 7);
}

TEST_F(DockAXObserverTest, a_dock_that_stops_answering_never_holds_up_the_main_thread) {
    desktop.accessibility().setResponding(dockPID, false);
    countMainThreadDockCalls();
    DockHandoffTracker handoff(desktop.platform(), observer);
    OrphanedWindowTracker minimized(desktop.platform(), observer);
    AppSwitcherObserver switcher(desktop.platform());
    handoff.start();
    minimized.start();
    switcher.start();
    switcher.noteCommandTabPressed();
    dock().relaunch();
    // Responding is set per process, and the relaunched Dock has a new one that dockPID does not
    // hold. It is silenced before time advances again.
    desktop.accessibility().setResponding(dock().processIdentifier(), false);
    desktop.advance(3s);
    handoff.stop();
    minimized.stop();
    switcher.stop();
    desktop.settle();
    EXPECT_EQ(mainThreadDockCalls.load(), 0);
    EXPECT_TRUE(handoff.items().isEmpty());
}

} // namespace
} // namespace paneforge
