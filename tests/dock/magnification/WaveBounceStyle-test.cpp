/*
 * Steps the magnification coordinator frame by frame and checks the motion that the wave and
 * bounce styles add to a row of eight icons. A test starts a style, moves the pointer over a slot,
 * runs frames, and then reads the slot's state or what the icon's listener received in m_seen.
 * Moving the pointer starts the activity; leaving an icon lets its hop fade, and the activity
 * lasts until the last hop has ended.
 */
#include "MagnificationFixture.h"

#include <cmath>

namespace quayline {
namespace {

class WaveBounceStyleTest : public test::MagnificationFixture, public ::testing::Test {
protected:
    void start(MagnificationStyle style, BounceMotion motion = BounceMotion::hop, double maxScale = 1.6) {
        configure({.maxScale = maxScale, .style = style, .bounceMotion = motion});
        addRow(8);
    }
};

TEST_F(WaveBounceStyleTest, the_wave_bobs_icons_two_places_from_the_nearest_most) {
    start(MagnificationStyle::wave);
    // Slot centres lie 52 points apart starting at 24, so slot 3 is at 24 + 156 = 180 and becomes
    // the nearest.
    m_coordinator.updatePointerPosition(24 + 52 * 3);
    ASSERT_TRUE(m_coordinator.hasBounceActivity()) << "the first pointer position starts the wave clock";
    frames(1);
    // The first style frame smooths the weights by the fixed first step.
    constexpr double first = 0.1392920235749422;
    // Weights start at 1 and cover the fraction first of the way to their target: for slot 3 that
    // is 1 − 0.75 × 0.139 ≈ 0.896.
    EXPECT_NEAR(slot(3).bounceScaleCurrent, 1 + (0.25 - 1) * first, 1e-12);
    EXPECT_NEAR(slot(5).bounceScaleCurrent, 1 + (1.0 - 1) * first, 1e-12);
    // After 60 more frames the weights have settled by distance from slot 3: 0.25 on it, 0.7 one
    // place away, 1.0 at two places and 0.85 at four.
    frames(60);
    EXPECT_NEAR(slot(3).bounceScaleCurrent, 0.25, 1e-3);
    EXPECT_NEAR(slot(4).bounceScaleCurrent, 0.7, 1e-3);
    EXPECT_NEAR(slot(5).bounceScaleCurrent, 1.0, 1e-3);
    EXPECT_NEAR(slot(7).bounceScaleCurrent, 0.85, 1e-3);
    EXPECT_GT(m_seen[QStringLiteral("i4")].bounces, 30) << "a moving slot is told every frame";
    EXPECT_LE(slot(3).lastBounceOffset, 0.35 * 48 * 1 * 0.25 + 1e-9);

    // Without a nearest slot the weights stay where they are.
    const double kept = slot(4).bounceScaleCurrent;
    m_coordinator.clearNearestSlot();
    frames(3);
    EXPECT_DOUBLE_EQ(slot(4).bounceScaleCurrent, kept);
}

TEST_F(WaveBounceStyleTest, the_wave_ends_at_once_at_a_scale_of_one) {
    start(MagnificationStyle::wave, BounceMotion::hop, 1);
    m_coordinator.updatePointerPosition(100);
    frames(1);
    EXPECT_FALSE(m_coordinator.hasBounceActivity());
    framesUntilIdle();
    EXPECT_FALSE(m_coordinator.frameClock().isRunning());
}

TEST_F(WaveBounceStyleTest, a_hop_rises_while_hovered_and_fades_after_and_two_hops_run_side_by_side) {
    start(MagnificationStyle::bounce);
    m_coordinator.updatePointerPosition(24);
    // A start time above 0 marks a running hop; 0 means none.
    ASSERT_GT(slot(0).hopStartTime, 0);
    frames(20);
    EXPECT_GT(slot(0).hopEnvelope, 0.9);
    const int deliveries = m_seen[QStringLiteral("i0")].bounces;
    EXPECT_LE(deliveries, 20) << "at most one delivery a frame";
    EXPECT_EQ(slot(0).lastBounceRotation, 0) << "hops never turn";

    m_coordinator.updatePointerPosition(24 + 52);
    EXPECT_FALSE(slot(0).hopSustained);
    EXPECT_TRUE(slot(1).hopSustained);
    frames(10);
    EXPECT_LT(slot(0).hopEnvelope, 0.9) << "the first fades";
    EXPECT_GT(slot(0).hopStartTime, 0) << "but still moves";
    m_coordinator.updatePointerPosition(24 + 52 * 7);
    // Both fade out; the activity ends only with the last of them.
    int guard = 0;
    // The guard ends the loop after 600 frames, so a hop that fails to finish cannot hang the
    // test.
    while ((slot(0).hopStartTime > 0 || slot(1).hopStartTime > 0) && guard++ < 600) {
        frames(1);
        // Asked again after the frame, because that frame may have ended the last hop, and then
        // activity is no longer required.
        if (slot(0).hopStartTime > 0 || slot(1).hopStartTime > 0) {
            ASSERT_TRUE(m_coordinator.hasBounceActivity());
        }
    }
    EXPECT_EQ(slot(0).lastBounceOffset, 0);
    EXPECT_EQ(m_seen[QStringLiteral("i1")].offset, 0) << "a finished hop lands at rest";
}

TEST_F(WaveBounceStyleTest, a_hop_at_a_scale_of_one_ends_on_its_first_fading_frame) {
    start(MagnificationStyle::bounce, BounceMotion::hop, 1);
    m_coordinator.updatePointerPosition(24);
    frames(2);
    m_coordinator.updatePointerPosition(24 + 52);
    frames(1);
    EXPECT_EQ(slot(0).hopStartTime, 0);
}

TEST_F(WaveBounceStyleTest, breathing_swells_the_hovered_icon_and_delivers_no_offsets) {
    start(MagnificationStyle::bounce, BounceMotion::breathe);
    m_coordinator.updatePointerPosition(24 + 52 * 2);
    double largest = 1;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // The pulse falls again after its crest, so the largest scale over the frames is kept
        // instead of the final one.
        largest = std::max(largest, slot(2).lastScale);
    }
    EXPECT_GT(largest, 1.3) << "half a period in, the pulse is near its crest";
    EXPECT_LE(largest, 1.6 + 1e-9);
    EXPECT_EQ(m_seen[QStringLiteral("i2")].bounces, 0);
    EXPECT_DOUBLE_EQ(slot(3).lastScale, 1) << "only the hovered icon breathes";
}

TEST_F(WaveBounceStyleTest, no_style_step_runs_while_paused_and_ease_to_rest_lands_the_bounce) {
    start(MagnificationStyle::bounce);
    m_coordinator.updatePointerPosition(24);
    frames(12);
    ASSERT_GT(std::abs(slot(0).lastBounceOffset), 0.01);
    m_coordinator.pause(MagnificationCoordinator::PauseReason::dragReorder);
    const double envelope = slot(0).hopEnvelope;
    frames(3);
    EXPECT_DOUBLE_EQ(slot(0).hopEnvelope, envelope);
    // Works although the coordinator is still paused: the icon is told an offset of 0 and the hop
    // is cleared without another frame.
    m_coordinator.easeToRest();
    EXPECT_EQ(m_seen[QStringLiteral("i0")].offset, 0);
    EXPECT_EQ(slot(0).hopStartTime, 0);
    EXPECT_FALSE(m_coordinator.hasBounceActivity());
}

} // namespace
} // namespace quayline
