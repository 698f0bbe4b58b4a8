/*
 * Drives a paged scroll position with wheel steps, continuous drags and raw deltas, and checks
 * when it snaps to another item. Continuous input first fills a dead zone and then moves the
 * position; once that rounds to a different index, the state snaps, plays haptic feedback and
 * ignores input for a cooldown. The calls return true when such a snap happened. Time comes from
 * the simulated desktop, so the cooldown passes only when a test advances it.
 */
#include "dock/magnification/PagedScrollState.h"

#include "core/HapticFeedback.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::HapticPattern;

class PagedScrollStateTest : public ::testing::Test {
protected:
    void SetUp() override { HapticFeedback::install(&haptics()); }
    // The installed feedback object belongs to desktop, which dies with the fixture, so the global
    // pointer is cleared before that.
    void TearDown() override { HapticFeedback::install(nullptr); }
    platform::sim::SimHapticFeedback& haptics() {
        return static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback());
    }
    // Continuous input of `items` items at an extent of 100 points per item.
    bool drag(double items) { return state.handleScroll(false, items * 100, 100); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    PagedScrollState state{desktop.platform()};
};

TEST_F(PagedScrollStateTest, current_index_rounds_halves_away_from_zero_and_wraps_or_clamps) {
    state.activate(2, 5);
    EXPECT_EQ(state.currentIndex(), 2);
    state.setWrapsAround(true);
    state.activate(0, 5);
    // −0.5 and below round to −1: the last item with wrapping.
    EXPECT_TRUE(state.applyDelta(-0.5));
    EXPECT_EQ(state.currentIndex(), 4);
    EXPECT_DOUBLE_EQ(state.position(), 4);
    state.setWrapsAround(false);
    state.activate(0, 5);
    // Without wrapping, −0.5 also rounds to −1, but the index is clamped back to 0, so nothing
    // snaps.
    EXPECT_FALSE(state.applyDelta(-0.5));
    EXPECT_EQ(state.currentIndex(), 0);
    state.activate(2, 5);
    EXPECT_TRUE(state.applyDelta(0.5));
    EXPECT_EQ(state.lastSnappedIndex(), 3);
}

TEST_F(PagedScrollStateTest, without_items_a_step_and_a_drag_stay_at_zero) {
    state.activate(0, 0);
    EXPECT_EQ(state.currentIndex(), 0);
    // With no items there is no valid index to clamp a step to, so it has to report no change.
    EXPECT_FALSE(state.stepClamped(3));
    EXPECT_DOUBLE_EQ(state.position(), 0);
    EXPECT_FALSE(drag(-0.3));
    EXPECT_FALSE(drag(-0.3));
    EXPECT_DOUBLE_EQ(state.position(), 0);
}

TEST_F(PagedScrollStateTest, continuous_input_first_fills_the_dead_zone_then_moves_by_what_lies_beyond_it) {
    state.activate(1, 4);
    QSignalSpy moved(&state, &PagedScrollState::positionChanged);
    EXPECT_FALSE(drag(0.3));
    EXPECT_FALSE(drag(0.1));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_NEAR(state.deadZoneAccumulator(), 0.4, 1e-12);
    // The sum is now 0.5. The dead zone takes 0.45 of it and the remaining 0.05 moves the position
    // from 1 to 1.05.
    EXPECT_FALSE(drag(0.1));
    EXPECT_TRUE(state.deadZoneCleared());
    EXPECT_NEAR(state.position(), 1.05, 1e-12);
    // Past the dead zone events move directly, at most 0.35 items each, until the position rounds to another item.
    EXPECT_FALSE(drag(2));
    EXPECT_NEAR(state.position(), 1.4, 1e-12);
    // 1.4 + 0.2 = 1.6 rounds to 2, so this event snaps: the position becomes exactly 2 and the
    // next drag must fill a dead zone again.
    EXPECT_TRUE(drag(0.2));
    EXPECT_DOUBLE_EQ(state.position(), 2);
    EXPECT_EQ(state.lastSnappedIndex(), 2);
    EXPECT_FALSE(state.deadZoneCleared());
    // The sensitivity setting scales the input.
    SettingsStore::write(SettingsKeys::volumeScrollSensitivity(), 0.5);
    // Activating again also drops the cooldown of the snap above; otherwise this drag would be
    // ignored. 0.8 × 0.5 = 0.4 stays within the dead zone.
    state.activate(1, 4);
    EXPECT_FALSE(drag(0.8));
    EXPECT_NEAR(state.deadZoneAccumulator(), 0.4, 1e-12);
}

TEST_F(PagedScrollStateTest, a_drag_past_an_end_stretches_a_rubber_band_that_never_snaps) {
    state.activate(0, 3);
    EXPECT_FALSE(state.applyDelta(-1));
    EXPECT_NEAR(state.position(), -(1 * 2 * 0.55) / (0.55 + 2), 1e-12); // ≈ −0.431
    EXPECT_EQ(state.currentIndex(), 0);
    EXPECT_EQ(state.lastSnappedIndex(), 0);
    // Ever more slowly, and never a whole span beyond the end.
    state.activate(2, 3);
    EXPECT_FALSE(state.applyDelta(100));
    // The span of three items is 2, so the position may approach 2 + 2 = 4 but not reach it.
    EXPECT_GT(state.position(), 2.9);
    EXPECT_LT(state.position(), 4);
    EXPECT_EQ(state.currentIndex(), 2);
    // A single item has nowhere to stretch.
    state.activate(0, 1);
    EXPECT_FALSE(state.applyDelta(-3));
    EXPECT_DOUBLE_EQ(state.position(), 0);
}

TEST_F(PagedScrollStateTest, wrapping_past_the_last_item_snaps_to_the_first_with_the_level_change_feedback) {
    state.setWrapsAround(true);
    state.activate(3, 4);
    EXPECT_FALSE(state.applyDelta(0.4));
    EXPECT_NEAR(state.position(), 3.4, 1e-12);
    // 3.6 rounds to 4, which wraps to 0. The position is set to 0 as well, so it stays within the
    // list.
    EXPECT_TRUE(state.applyDelta(0.2));
    EXPECT_EQ(state.currentIndex(), 0);
    EXPECT_DOUBLE_EQ(state.position(), 0);
    EXPECT_EQ(haptics().performed(), QList<HapticPattern>{HapticPattern::levelChange});
    // An ordinary snap plays the alignment feedback.
    ASSERT_TRUE(desktop.advance(400ms));
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(haptics().performed().back(), HapticPattern::alignment);
}

TEST_F(PagedScrollStateTest, after_a_snap_input_is_ignored_for_the_cooldown_and_a_new_dead_zone_starts) {
    state.activate(0, 3);
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(state.currentIndex(), 1);
    // The cooldown is 300 ms: a step after 299 ms is dropped, and one after the full 300 ms
    // counts.
    ASSERT_TRUE(desktop.advance(299ms));
    EXPECT_FALSE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(state.currentIndex(), 1);
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(state.currentIndex(), 2);
    EXPECT_FALSE(state.deadZoneCleared());
    EXPECT_DOUBLE_EQ(state.deadZoneAccumulator(), 0);
    // At the last item a step forward stays, unless the list wraps.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(state.currentIndex(), 2);
    state.setWrapsAround(true);
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    EXPECT_EQ(state.currentIndex(), 0);
    // A zero wheel delta steps back.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(state.handleScroll(true, 0, 100));
    EXPECT_EQ(state.currentIndex(), 2);
}

TEST_F(PagedScrollStateTest, properties_notify_only_on_change_and_deactivating_clears_everything) {
    QSignalSpy active(&state, &PagedScrollState::isActiveChanged);
    QSignalSpy count(&state, &PagedScrollState::itemCountChanged);
    state.activate(0, 3);
    // Repeats the same values, so neither signal may fire a second time.
    state.activate(0, 3);
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    state.deactivate();
    EXPECT_FALSE(state.isActive());
    EXPECT_DOUBLE_EQ(state.position(), 0);
    EXPECT_EQ(state.lastSnappedIndex(), 0);
    EXPECT_EQ(state.itemCount(), 0);
    EXPECT_FALSE(state.snapTime().has_value());
    // No cooldown carries over into the next interaction.
    state.activate(0, 3);
    EXPECT_TRUE(state.handleScroll(true, 1, 100));
    // A continuous event without an extent carries no distance.
    EXPECT_FALSE(state.handleScroll(false, 50, 0));
    EXPECT_TRUE(std::isfinite(state.position()));
}

} // namespace
} // namespace quayline
