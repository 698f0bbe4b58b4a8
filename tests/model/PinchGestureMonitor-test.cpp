/*
 * Feeds pinch gestures to the monitor and checks which registered action runs, how often, and
 * whether haptic feedback accompanies it. Most tests call handleGesture directly with a begin,
 * some deltas and an end; the last sends Qt native gesture events to a window. The actions append
 * to a shared log and the simulated haptics record each performance, so the two together tell an
 * action, a silent refusal and an absent action apart.
 */
#include "model/PinchGestureMonitor.h"

#include "core/HapticFeedback.h"
#include "platform/sim/SimHapticFeedback.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStringList>
#include <QWindow>

namespace quayline {
namespace {

constexpr quint32 began = PinchGestureMonitor::phaseBegan;
constexpr quint32 ended = PinchGestureMonitor::phaseEnded;
constexpr quint32 cancelled = PinchGestureMonitor::phaseCancelled;
// Passed along with the deltas between a begin and an end.
constexpr quint32 changed = 0x4;

class PinchGestureMonitorTest : public testing::Test {
protected:
    // The body runs after the members are constructed, so haptics exists by the time it is
    // installed.
    PinchGestureMonitorTest() { HapticFeedback::install(&haptics); }
    // Uninstalling happens before the members are destroyed, so no pointer to haptics stays
    // installed after its lifetime.
    ~PinchGestureMonitorTest() override { HapticFeedback::install(nullptr); }

    // A false flag registers an empty Action for that direction. The guard reads guardAnswer when
    // it is called, so a test can change the answer after registering.
    void registerIcon(const QString& name, bool withPinchIn = true, bool withPinchOut = true) {
        monitor.registerActions([this] { return guardAnswer; },
                                withPinchIn ? PinchGestureMonitor::Action([this, name] { log << name + ":in"; })
                                            : PinchGestureMonitor::Action(),
                                withPinchOut ? PinchGestureMonitor::Action([this, name] { log << name + ":out"; })
                                             : PinchGestureMonitor::Action());
    }

    // Plays one complete gesture; the monitor adds the deltas up, so what counts is their running
    // sum.
    void gesture(std::initializer_list<double> deltas) {
        monitor.handleGesture(began, 0);
        for (double delta : deltas)
            monitor.handleGesture(changed, delta);
        monitor.handleGesture(ended, 0);
    }

    int hapticCount() const { return int(haptics.performed().size()); }

    test::TemporarySettingsStore store;
    platform::sim::SimHapticFeedback haptics;
    PinchGestureMonitor monitor;
    QStringList log;
    bool guardAnswer = true;
};

struct ThresholdCase {
    const char* name;
    std::vector<double> deltas;
    QStringList expected;
};

class PinchGestureThresholdTest : public PinchGestureMonitorTest, public testing::WithParamInterface<ThresholdCase> {};

// The expected list also sets the haptic count, since one performance goes with one action here.
TEST_P(PinchGestureThresholdTest, fires_at_most_once_past_a_strict_threshold) {
    registerIcon(QStringLiteral("icon"));
    monitor.handleGesture(began, 0);
    for (double delta : GetParam().deltas)
        monitor.handleGesture(changed, delta);
    monitor.handleGesture(ended, 0);
    EXPECT_EQ(log, GetParam().expected);
    EXPECT_EQ(hapticCount(), int(GetParam().expected.size()));
}

// The sum has to go beyond 0.25 in either direction. Two steps of -0.125 give exactly -0.25,
// without rounding, and do nothing; 0.2 + 0.06 = 0.26 fires. In the swing case -0.3 fires at once,
// and the later sum of 0.5 finds the gesture used up. In the last case -0.2 is too little, adding
// 0.5 gives 0.3 and fires out, and the drop to -0.6 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinchGestureThresholdTest,
    testing::Values(ThresholdCase{"three_small_steps_in", {-0.1, -0.1, -0.1}, {QStringLiteral("icon:in")}},
                    ThresholdCase{"exactly_the_threshold", {-0.125, -0.125}, {}},
                    ThresholdCase{"out", {0.2, 0.06}, {QStringLiteral("icon:out")}},
                    ThresholdCase{"swing_in_then_out", {-0.3, 0.4, 0.4}, {QStringLiteral("icon:in")}},
                    ThresholdCase{"back_then_out", {-0.2, 0.5, -0.9}, {QStringLiteral("icon:out")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinchGestureMonitorTest, a_gesture_keeps_the_closures_it_began_with) {
    registerIcon(QStringLiteral("first"));
    monitor.handleGesture(began, 0);
    registerIcon(QStringLiteral("second")); // the pointer reached another icon mid-gesture
    monitor.handleGesture(changed, -0.3);
    monitor.handleGesture(ended, 0);
    gesture({0.3});
    EXPECT_EQ(log, (QStringList{QStringLiteral("first:in"), QStringLiteral("second:out")}));
}

TEST_F(PinchGestureMonitorTest, a_registration_made_mid_gesture_waits_for_the_next_gesture) {
    // Nothing is registered at this point, so this gesture has no actions to run, even at -0.5.
    monitor.handleGesture(began, 0);
    registerIcon(QStringLiteral("icon"));
    monitor.handleGesture(changed, -0.5);
    // Cancelling closes the gesture just as ending does; the next one can then use the new
    // registration.
    monitor.handleGesture(cancelled, 0);
    EXPECT_TRUE(log.isEmpty());
    gesture({-0.5});
    EXPECT_EQ(log, QStringList{QStringLiteral("icon:in")});
}

TEST_F(PinchGestureMonitorTest, unregistering_during_a_gesture_takes_effect_when_it_ends) {
    registerIcon(QStringLiteral("icon"));
    monitor.handleGesture(began, 0);
    monitor.unregister();
    // Listening must outlast unregister here, or the rest of the running gesture would be lost.
    EXPECT_TRUE(monitor.isListening());
    monitor.handleGesture(changed, 0.5);
    monitor.handleGesture(ended, 0);
    EXPECT_FALSE(monitor.isListening());
    // The log below still holds one entry, so this second gesture reached no action.
    gesture({0.5});
    EXPECT_EQ(log, QStringList{QStringLiteral("icon:out")});
}

TEST_F(PinchGestureMonitorTest, a_refusing_guard_uses_up_the_gesture_silently) {
    registerIcon(QStringLiteral("icon"));
    guardAnswer = false;
    monitor.handleGesture(began, 0);
    monitor.handleGesture(changed, -0.3);
    // Allowing again comes too late: the first crossing at -0.3 was refused and spent the gesture.
    // Neither the sum of -0.6 nor the later 0.3 may run anything.
    guardAnswer = true;
    monitor.handleGesture(changed, -0.3);
    monitor.handleGesture(changed, 0.9);
    monitor.handleGesture(ended, 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(hapticCount(), 0);
}

TEST_F(PinchGestureMonitorTest, a_missing_direction_still_plays_feedback_and_uses_up_the_gesture) {
    registerIcon(QStringLiteral("icon"), false, true);
    monitor.handleGesture(began, 0);
    monitor.handleGesture(changed, -0.3);
    // The sum is now 0.6, enough for the registered outward action, but the inward crossing has
    // already used the gesture up.
    monitor.handleGesture(changed, 0.9);
    monitor.handleGesture(ended, 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(hapticCount(), 1);
}

// Gestures injected as the windowing system delivers them: to one of our windows.
TEST_F(PinchGestureMonitorTest, reads_zoom_gestures_sent_to_our_windows_only) {
    QWindow window;
    QObject notAWindow;
    registerIcon(QStringLiteral("icon"));
    // The event lives on the stack because sendEvent delivers it before returning and takes no
    // ownership, so the log can be checked right after a call.
    const auto send = [&](QObject* receiver, Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(), QPointF(), QPointF(),
                                  value, QPointF());
        QCoreApplication::sendEvent(receiver, &event);
    };
    send(&window, Qt::BeginNativeGesture, 0);
    send(&window, Qt::RotateNativeGesture, -5);
    send(&notAWindow, Qt::ZoomNativeGesture, -0.2);
    send(&window, Qt::ZoomNativeGesture, -0.2);
    // The sum stands at -0.2. Had the rotation or the zoom sent to the plain object counted, it
    // would have passed the threshold already; the next -0.1 brings it to -0.3.
    EXPECT_TRUE(log.isEmpty());
    send(&window, Qt::ZoomNativeGesture, -0.1);
    send(&window, Qt::EndNativeGesture, 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("icon:in")});
    EXPECT_FALSE(monitor.isGestureActive());

    // Without a registration, a begin event no longer starts a gesture.
    monitor.unregister();
    send(&window, Qt::BeginNativeGesture, 0);
    send(&window, Qt::ZoomNativeGesture, 1);
    EXPECT_FALSE(monitor.isGestureActive());
}

} // namespace
} // namespace quayline
