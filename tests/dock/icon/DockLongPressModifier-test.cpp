/*
 * Drives the press handling of one dock icon with made-up pointer events and a simulated clock, so
 * delays are exact and no test really waits. The fixture builds a modifier, feeds it presses,
 * moves and releases, and counts the taps and long presses that come out. Bindings shared with the
 * modifier show the pressed state, the pending task and whether a long press happened. Times are
 * given from the start of a test and can only move forward. The last tests cover what the factory
 * returns when actions are missing.
 */
#include "dock/icon/DockLongPressModifier.h"

#include "dock/DockSettings.h"
#include "dock/icon/DockTapGesture.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ClickKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = DockPointerEvent::Kind;

// Follows Qt's mouse events: a move names no button of its own, and a release reports the buttons
// still held, here none.
DockPointerEvent pointer(Kind kind, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = at;
    event.button = kind == Kind::move ? Qt::NoButton : button;
    event.buttons = kind == Kind::release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    return event;
}

// Rounds, because 0.3 has no exact binary form; cutting off the fraction could land a nanosecond
// short of a deadline that a test expects to be reached.
std::chrono::nanoseconds seconds(double value) {
    return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(value));
}

// One icon's press: the bindings it owns, what fired, and a clock that moves only when told.
class LongPressTest : public ::testing::Test {
protected:
    void build(double delay, bool withLongPress = true, bool draggable = false) {
        m_modifier = dockLongPress(
            m_desktop.platform(), m_bindings, delay, [this] { ++m_taps; },
            withLongPress ? std::function<void()>([this] {
                ++m_longPresses;
                // Recorded inside the callback to prove that the flag is already set when the
                // action runs.
                m_didLongPressWhenFired = m_bindings.didLongPress;
            })
                          : std::function<void()>(),
            draggable);
    }
    // Moves virtual time to `at` seconds after the start of the test.
    void at(double time) {
        // Virtual time cannot be turned back, so a test that lists its times out of order fails
        // here.
        ASSERT_GE(seconds(time), m_elapsed);
        m_desktop.advance(seconds(time) - m_elapsed);
        m_elapsed = seconds(time);
    }
    bool press(QPointF point = {10, 10}) { return m_modifier->pointerEvent(pointer(Kind::press, point)); }
    bool move(QPointF point) { return m_modifier->pointerEvent(pointer(Kind::move, point)); }
    bool release(QPointF point = {10, 10}) { return m_modifier->pointerEvent(pointer(Kind::release, point)); }
    // The reference cast throws if the factory returned another kind of modifier.
    DockLongPressModifier& longPress() { return dynamic_cast<DockLongPressModifier&>(*m_modifier); }

    platform::sim::SimDesktop m_desktop;
    DockPressBindings m_bindings;
    // Declared after the desktop and the bindings so that it is destroyed before them; it may
    // still hold a pending task that uses both.
    std::unique_ptr<DockPointerModifier> m_modifier;
    int m_taps = 0;
    int m_longPresses = 0;
    bool m_didLongPressWhenFired = false;
    std::chrono::nanoseconds m_elapsed{0};
};

TEST_F(LongPressTest, a_quick_still_click_is_one_tap_and_no_long_press) {
    build(0.3);
    EXPECT_TRUE(press());
    EXPECT_TRUE(m_bindings.isPressed);
    at(0.1);
    EXPECT_TRUE(release());
    EXPECT_FALSE(m_bindings.isPressed);
    EXPECT_EQ(m_taps, 1);
    // Runs well past the 0.3 deadline, to show that the release removed the task and did not
    // merely come first.
    at(1.0);
    EXPECT_EQ(m_longPresses, 0);
    EXPECT_FALSE(m_bindings.longPressTask);
}

TEST_F(LongPressTest, holding_still_fires_at_the_delay_and_the_release_is_no_tap) {
    build(0.3);
    press();
    at(0.29);
    EXPECT_EQ(m_longPresses, 0);
    at(0.3);
    EXPECT_EQ(m_longPresses, 1);
    EXPECT_TRUE(m_didLongPressWhenFired);
    at(0.8);
    release();
    EXPECT_EQ(m_taps, 0);
    // Other click handlers of the icon that run in the same turn as the release still see the long press.
    EXPECT_TRUE(m_bindings.didLongPress);
    // The flag is cleared in a later turn of the event loop, which settle lets run. Clearing it
    // during the release would hide the long press from handlers called after this one.
    m_desktop.settle();
    EXPECT_FALSE(m_bindings.didLongPress);
    EXPECT_EQ(m_longPresses, 1);
}

// The hold time is the user's `longPressDelay`.
class LongPressDelaySettingTest : public LongPressTest, public ::testing::WithParamInterface<double> {};

TEST_P(LongPressDelaySettingTest, fires_exactly_at_the_stored_delay) {
    // Must exist before the write, so that the value goes to the temporary store and is read back
    // from there.
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::longPressDelay(), GetParam());
    build(DockSettings::load().longPressDelay);
    press();
    at(GetParam() - 0.01);
    EXPECT_EQ(m_longPresses, 0);
    at(GetParam());
    EXPECT_EQ(m_longPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, LongPressDelaySettingTest, ::testing::Values(0.2, 0.3, 0.75, 1.0));

TEST_F(LongPressTest, the_default_setting_is_three_tenths_of_a_second) {
    // Nothing is written to this store, so loading yields the built-in default.
    test::TemporarySettingsStore store;
    EXPECT_DOUBLE_EQ(DockSettings::load().longPressDelay, 0.3);
}

TEST_F(LongPressTest, a_small_move_early_in_the_press_pushes_the_long_press_back) {
    build(0.3);
    press({10, 10});
    at(0.2);
    move({13, 10}); // 3 points
    // The 3-point move at 0.2 restarts the wait, so the deadline goes from 0.3 to 0.2 + 0.3 = 0.5.
    at(0.45);
    EXPECT_EQ(m_longPresses, 0);
    at(0.5);
    EXPECT_EQ(m_longPresses, 1);
}

TEST_F(LongPressTest, a_release_before_the_pushed_deadline_is_a_tap) {
    build(0.3);
    press({10, 10});
    at(0.2);
    move({13, 10});
    // Past the original deadline of 0.3 but before the new one at 0.5, so the press still counts
    // as a click.
    at(0.4);
    release({13, 10});
    EXPECT_EQ(m_taps, 1);
    at(1.0);
    EXPECT_EQ(m_longPresses, 0);
}

TEST_F(LongPressTest, jitter_of_two_points_changes_nothing) {
    build(0.3);
    press({10, 10});
    at(0.2);
    // Two points leave the deadline at 0.3, whereas the three points of the tests above move it.
    move({12, 10});
    at(0.3);
    EXPECT_EQ(m_longPresses, 1);
}

// A press that moves too far after the hold time cancels the long press; beyond 6 points it is a drag.
struct LateMove {
    const char* name;
    double distance; // at 0.4 s, after a 3-point move at 0.2 s
    int taps;
    bool didDrag;
};

class LateMoveTest : public LongPressTest, public ::testing::WithParamInterface<LateMove> {};

TEST_P(LateMoveTest, cancels_the_long_press_and_decides_the_tap) {
    build(0.3);
    press({10, 10});
    at(0.2);
    // Pushes the deadline to 0.5. Without this move the long press would have fired at 0.3, before
    // the late move at 0.4.
    move({13, 10});
    at(0.4);
    // The distance counts from the earlier move at x = 13, not from the press. Four points lead to
    // x = 17, which is 7 from the press, and still that is no drag.
    move({13 + GetParam().distance, 10});
    EXPECT_FALSE(m_bindings.longPressTask);
    EXPECT_EQ(longPress().didDrag(), GetParam().didDrag);
    at(0.7);
    EXPECT_EQ(m_longPresses, 0);
    release();
    EXPECT_EQ(m_taps, GetParam().taps);
    // The release clears the drag state, so the next press does not inherit it.
    EXPECT_FALSE(longPress().didDrag());
    at(2.0);
    EXPECT_EQ(m_longPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, LateMoveTest,
                         ::testing::Values(LateMove{"fourPointsStillTaps", 4, 1, false},
                                           LateMove{"sevenPointsIsADrag", 7, 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LongPressTest, a_cancelled_gesture_drops_the_press_without_a_tap) {
    build(0.3);
    press();
    at(0.1);
    m_modifier->cancelGesture();
    EXPECT_FALSE(m_bindings.isPressed);
    EXPECT_FALSE(m_bindings.longPressTask);
    at(1.0);
    EXPECT_EQ(m_longPresses, 0);
    EXPECT_EQ(m_taps, 0);
    // The next press starts afresh.
    press();
    // The new press began at 1.0, so its own full delay ends at 1.3.
    at(1.3);
    EXPECT_EQ(m_longPresses, 1);
}

TEST_F(LongPressTest, the_caller_cancelling_the_task_stops_the_long_press) {
    build(0.3);
    press();
    ASSERT_TRUE(m_bindings.longPressTask);
    m_bindings.longPressTask->cancel();
    at(1.0);
    EXPECT_EQ(m_longPresses, 0);
}

TEST_F(LongPressTest, a_modifier_that_goes_away_during_a_press_leaves_no_timer_behind) {
    build(0.3);
    press();
    // The counters and bindings outlive the modifier, so a timer left behind would still show up
    // as a long press.
    m_modifier.reset();
    at(1.0);
    EXPECT_EQ(m_longPresses, 0);
}

TEST_F(LongPressTest, other_buttons_are_left_to_other_pieces) {
    build(0.3);
    // Returning false tells the caller that the press was not taken, and the pressed state must
    // stay untouched.
    EXPECT_FALSE(m_modifier->pointerEvent(pointer(Kind::press, {10, 10}, Qt::RightButton)));
    EXPECT_FALSE(m_modifier->pointerEvent(pointer(Kind::press, {10, 10}, Qt::MiddleButton)));
    EXPECT_FALSE(m_bindings.isPressed);
}

TEST_F(LongPressTest, a_drag_source_without_a_long_press_gets_only_a_one_click_tap) {
    build(0.3, /*withLongPress*/ false, /*draggable*/ true);
    ASSERT_TRUE(dynamic_cast<DockTapGesture*>(m_modifier.get()));
    // This gesture decides a tap by where the button is let go, so it needs the icon's bounds; the
    // time held, here 2 seconds, does not matter.
    m_modifier->setBounds({0, 0, 48, 48});
    press();
    at(2.0);
    release();
    EXPECT_EQ(m_taps, 1);
    EXPECT_FALSE(m_bindings.isPressed);
    press();
    release({100, 10}); // let go outside
    EXPECT_EQ(m_taps, 1);
}

TEST_F(LongPressTest, a_drag_source_without_any_action_gets_nothing) {
    // With neither a tap nor a long press to run, a drag source gets a null pointer, which callers
    // of the factory must allow for.
    EXPECT_EQ(dockLongPress(m_desktop.platform(), m_bindings, 0.3, {}, {}, true), nullptr);
}

TEST_F(LongPressTest, without_a_long_press_action_and_not_draggable_it_never_fires) {
    build(0.3, /*withLongPress*/ false, /*draggable*/ false);
    ASSERT_TRUE(dynamic_cast<DockLongPressModifier*>(m_modifier.get()));
    press();
    // The modifier is the usual one, but with no action it starts no task. A long hold therefore
    // sets no flag that would swallow the tap.
    EXPECT_FALSE(m_bindings.longPressTask);
    at(1.0);
    EXPECT_FALSE(m_bindings.didLongPress);
    release();
    EXPECT_EQ(m_taps, 1);
}

} // namespace
} // namespace quayline
