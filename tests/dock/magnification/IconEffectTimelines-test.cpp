/*
 * Checks the timing formulas behind an icon's bounce, wiggle, quit pulse and crossfade, then the
 * per-icon object that decides which bounce or wiggle is running. The formulas take elapsed time
 * and, except for the crossfade, a speed: twice the speed reaches the same point in half the time.
 * The tracks remember when a movement began and are asked for its state at an absolute time passed
 * in, so the tests advance a plain number instead of waiting. Stopping a bounce in the air leads
 * through a settling to a wiggle, and the change must not make the icon jump.
 */
#include "dock/magnification/IconEffectTimelines.h"
#include "dock/magnification/IconEffectTracks.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quayline {
namespace {

using namespace IconEffectTimelines;

// Where a point of a `size` icon lands under the pose: turned about the centre, then moved.
QPointF posed(const WigglePose& pose, const QSizeF& size, const QPointF& point) {
    // QTransform turns about the origin, so the point is taken relative to the centre first and
    // put back after.
    const QPointF centre(size.width() / 2, size.height() / 2);
    QTransform rotation;
    rotation.rotateRadians(pose.angle);
    return rotation.map(point - centre) + centre + QPointF(pose.tx, pose.ty);
}

TEST(TimingCurveTest, the_three_curves_meet_their_ends_and_bend_the_way_they_are_named) {
    for (const TimingCurve& curve : {easeInOutCurve, easeInCurve, easeOutCurve}) {
        EXPECT_DOUBLE_EQ(curve.value(0), 0);
        EXPECT_DOUBLE_EQ(curve.value(1), 1);
        // Times outside [0, 1] clamp to the ends, so an early or late time cannot push the value
        // past them.
        EXPECT_DOUBLE_EQ(curve.value(-3), 0);
        EXPECT_DOUBLE_EQ(curve.value(7), 1);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double value = curve.value(i / 100.0);
            // The slack of 1e-12 allows for rounding in a curve that must not run backwards.
            EXPECT_GE(value, previous - 1e-12);
            previous = value;
        }
    }
    EXPECT_NEAR(easeInOutCurve.value(0.5), 0.5, 1e-6); // symmetric
    // The share covered in the first quarter of the time equals the share left for the last
    // quarter.
    EXPECT_NEAR(easeInOutCurve.value(0.25) + easeInOutCurve.value(0.75), 1, 1e-6);
    EXPECT_LT(easeInCurve.value(0.5), 0.35);
    EXPECT_GT(easeOutCurve.value(0.5), 0.65);
    // The curves' midpoints (curve parameter 0.5) lie at x = 0.6575 for the ease-in and 0.3425 for the ease-out.
    EXPECT_NEAR(easeInCurve.value(0.6575), 0.5, 1e-6);
    // 0.3425 is 1 - 0.6575: the ease-out is the ease-in turned half round, so both reach 0.5 at
    // mirrored times.
    EXPECT_NEAR(easeOutCurve.value(0.3425), 0.5, 1e-6);
}

struct BounceCase {
    const char* name;
    double elapsed;
    double speed;
    double expected; // share of the peak
};

class LaunchBounceTimeline : public ::testing::TestWithParam<BounceCase> {};

// Elapsed time is scaled by the speed and folded into cycles of 0.6 seconds, 0.3 up and 0.3 down.
// For example, 0.3 seconds at half speed is 0.15 seconds of motion, which is half-way up.
TEST_P(LaunchBounceTimeline, rises_for_a_third_of_a_second_falls_as_long_and_repeats_for_thirty_two) {
    const BounceCase& c = GetParam();
    EXPECT_NEAR(launchBounce(c.elapsed, c.speed, -7.2), -7.2 * c.expected, 1e-6) << c.name;
}

// 32 seconds is not a whole number of cycles: 53 of them end at 31.8, so at 31.95 the icon is
// half-way up once more, and at 32 the bounce is cut off in the air and reads 0. The names become
// test names, so they have to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchBounceTimeline,
                         ::testing::Values(BounceCase{"Before", -0.1, 1, 0}, BounceCase{"Start", 0, 1, 0},
                                           BounceCase{"Top", 0.3, 1, 1}, BounceCase{"HalfWayUp", 0.15, 1, 0.5},
                                           BounceCase{"HalfWayDown", 0.45, 1, 0.5}, BounceCase{"Landed", 0.6, 1, 0},
                                           BounceCase{"SecondTop", 0.9, 1, 1}, BounceCase{"DoubleSpeedTop", 0.15, 2, 1},
                                           BounceCase{"HalfSpeedQuarter", 0.3, 0.5, 0.5},
                                           BounceCase{"LastRepeatPart", 31.95, 1, 0.5}, BounceCase{"Over", 32.0, 1, 0},
                                           BounceCase{"OverAtDoubleSpeed", 16.0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// This suite has its own name because GoogleTest does not allow plain tests and tests with a
// fixture class in one suite.
TEST(LaunchBounceTimelineTest, moves_away_from_each_screen_edge_and_settles_home_with_an_ease_in) {
    // Qt's y grows downwards and x to the right, so moving away from the bottom or right edge is
    // negative.
    EXPECT_EQ(outwardOffset(DockPosition::bottom, 8), -8);
    EXPECT_EQ(outwardOffset(DockPosition::top, 8), 8);
    EXPECT_EQ(outwardOffset(DockPosition::left, 8), 8);
    EXPECT_EQ(outwardOffset(DockPosition::right, 8), -8);
    EXPECT_NEAR(launchBounceDuration(1), 32, 1e-5);

    EXPECT_DOUBLE_EQ(bounceSettleTime(1), 0.26);
    EXPECT_DOUBLE_EQ(bounceSettleTime(2), 0.13);
    EXPECT_DOUBLE_EQ(bounceSettle(0, 1, -5), -5);
    EXPECT_DOUBLE_EQ(bounceSettle(0.26, 1, -5), 0);
    // Ease-in: slow to leave, so past the middle of the time it is still more than half-way up.
    EXPECT_LT(bounceSettle(0.13, 1, -5), -2.5);
    // At speed 2 the settling takes 0.13 seconds, so what was the middle at speed 1 is now the
    // end.
    EXPECT_DOUBLE_EQ(bounceSettle(0.13, 2, -5), 0);
}

struct WiggleCase {
    DockPosition position;
    double degrees;
    QPointF pivot; // the corner that stays, in a 60 x 40 icon
};

class WigglePoseTest : public ::testing::TestWithParam<WiggleCase> {};

// A pose is a turn about the centre plus a shift, and the shift has to undo what the turn does to
// the pivot. At the bottom, -5 degrees takes (0, 40) to about (1.86, 42.54), so tx and ty come to
// about -1.86 and -2.54.
TEST_P(WigglePoseTest, turns_five_degrees_about_the_corner_on_the_screen_edge_side) {
    // The sides differ so that mixing up width and height would miss the pivot.
    const QSizeF size(60, 40);
    const WigglePose pose = wigglePose(GetParam().position, size);
    EXPECT_NEAR(pose.angle * 180 / std::numbers::pi, GetParam().degrees, 1e-9);
    const QPointF stays = posed(pose, size, GetParam().pivot);
    EXPECT_NEAR(stays.x(), GetParam().pivot.x(), 1e-9);
    EXPECT_NEAR(stays.y(), GetParam().pivot.y(), 1e-9);
    // The opposite corner does move.
    const QPointF opposite(60 - GetParam().pivot.x(), 40 - GetParam().pivot.y());
    // The diagonal is about 72 points, so 5 degrees move its far end some 6.3 points. Without this
    // check a pose that does nothing would keep the pivot too.
    EXPECT_GT(QLineF(posed(pose, size, opposite), opposite).length(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WigglePoseTest,
                         ::testing::Values(WiggleCase{DockPosition::bottom, -5, {0, 40}},
                                           WiggleCase{DockPosition::top, 5, {0, 0}},
                                           WiggleCase{DockPosition::left, -5, {0, 0}},
                                           WiggleCase{DockPosition::right, 5, {60, 0}}));

TEST(WiggleTimelineTest, eases_out_for_0_16_seconds_then_springs_back_and_is_gone_when_it_settles) {
    const double settle = wiggleSpringSettlingDuration();
    // Damping 14, stiffness 320, mass 1 decays as e^(-7t): within a thousandth after about a second.
    EXPECT_GT(settle, 0.85);
    EXPECT_LT(settle, 1.05);
    EXPECT_DOUBLE_EQ(wiggleDuration(), 0.16 + settle);
    EXPECT_DOUBLE_EQ(wiggleProgress(-0.01, 1), 0);
    EXPECT_DOUBLE_EQ(wiggleProgress(0, 1), 0);
    EXPECT_GT(wiggleProgress(0.08, 1), 0.5); // ease-out: more than half-way at half the time
    EXPECT_NEAR(wiggleProgress(0.16, 1), 1, 1e-9);
    EXPECT_NEAR(wiggleProgress(0.1599, 1), 1, 1e-3); // no jump where the spring takes over
    // The spring overshoots through rest once on its way back.
    double lowest = 1;
    for (double t = 0.16; t < wiggleDuration(); t += 0.005)
        lowest = std::min(lowest, wiggleProgress(t, 1));
    // The damping ratio is 14 / (2 x sqrt(320)), about 0.39 and well below 1, so the spring swings
    // to the other side before it settles.
    EXPECT_LT(lowest, -0.05);
    // At its full duration the wiggle reads exactly 0, without the small remainder a decaying
    // spring still has.
    EXPECT_DOUBLE_EQ(wiggleProgress(wiggleDuration(), 1), 0);
    EXPECT_NEAR(wiggleProgress(0.08, 2), 1, 1e-9); // the group plays at the animation speed
}

TEST(QuitPulseTimelineTest, dips_to_0_9_with_an_ease_in_then_springs_back_to_1) {
    EXPECT_DOUBLE_EQ(quitPulseScale(0, 1, 1), 1);
    EXPECT_GT(quitPulseScale(0.07, 1, 1), 0.95); // ease-in: most of the dip comes late
    EXPECT_NEAR(quitPulseScale(0.14, 1, 1), 0.9, 1e-9);
    double highest = 0;
    // Sampling starts at the bottom of the dip, where the spring takes over.
    for (double t = 0.14; t < quitPulseDuration(1); t += 0.005)
        highest = std::max(highest, quitPulseScale(t, 1, 1));
    EXPECT_GT(highest, 1.0); // damping 0.75 overshoots a little
    // The spring travels 0.1, and a damping ratio of 0.75 overshoots by about 3 percent of that,
    // so the peak is near 1.003.
    EXPECT_LT(highest, 1.01);
    EXPECT_DOUBLE_EQ(quitPulseScale(quitPulseDuration(1), 1, 1), 1);
    EXPECT_NEAR(quitPulseScale(0.07, 2, 1), 0.9, 1e-9);
    // A pulse that replaces another starts from where the icon is.
    EXPECT_DOUBLE_EQ(quitPulseScale(0, 1, 0.95), 0.95);
    // The dip aims at 0.9 whatever the starting scale, so this one covers 0.05 in the same 0.14
    // seconds.
    EXPECT_NEAR(quitPulseScale(0.14, 1, 0.95), 0.9, 1e-9);
}

TEST(CrossfadeTimelineTest, eases_in_and_out_over_its_duration_and_a_zero_duration_is_done) {
    EXPECT_DOUBLE_EQ(crossfadeProgress(0, 0.15), 0);
    EXPECT_NEAR(crossfadeProgress(0.075, 0.15), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(crossfadeProgress(0.15, 0.15), 1);
    // Dividing 0 by 0 would give no number, so a duration of zero has to count as finished at
    // once.
    EXPECT_DOUBLE_EQ(crossfadeProgress(0, 0), 1);
}

// ---- the tracks an icon's layer keeps ----

class IconEffectTracksTest : public ::testing::Test {
protected:
    // Both helpers read now and size when called, so a test changes these members first and then
    // acts.
    void bounce(bool active, double speed = 1) {
        tracks.setLaunchBounce(active, DockPosition::bottom, 8, now, speed, size);
    }
    void trigger(int value, double speed = 1) {
        tracks.noteWiggleTrigger(value, DockPosition::bottom, now, speed, size);
    }

    IconEffectTracks tracks;
    QSizeF size{48, 48};
    // Starting away from 0 exposes an offset computed from the absolute time instead of from the
    // stored start.
    double now = 100;
};

TEST_F(IconEffectTracksTest, a_bounce_keeps_its_first_amplitude_and_ignores_a_second_start) {
    bounce(true);
    now += 0.3;
    EXPECT_DOUBLE_EQ(tracks.bounceOffset(now), -8);
    // The phase is kept as well as the amplitude: 0.9 seconds after the first start is the second
    // top, while a restart here would have the icon back on the ground after 0.6.
    tracks.setLaunchBounce(true, DockPosition::bottom, 20, now, 1, size);
    now += 0.6;
    EXPECT_DOUBLE_EQ(tracks.bounceOffset(now), -8);
    EXPECT_TRUE(tracks.isMoving(now));
}

TEST_F(IconEffectTracksTest, stopping_in_the_air_settles_for_0_26_seconds_and_then_wiggles) {
    bounce(true);
    now += 0.15;
    const double inTheAir = tracks.bounceOffset(now);
    EXPECT_NEAR(inTheAir, -4, 1e-6);
    bounce(false);
    EXPECT_DOUBLE_EQ(tracks.bounceOffset(now), inTheAir); // no jump
    EXPECT_FALSE(tracks.isLaunchBounceActive());
    now += 0.2;
    EXPECT_EQ(tracks.wiggle(now), WigglePose()); // waits for the landing
    EXPECT_LT(tracks.bounceOffset(now), 0);
    now += 0.06;
    EXPECT_DOUBLE_EQ(tracks.bounceOffset(now), 0);
    // The wiggle counts from the landing, so its peak comes 0.26 + 0.16 seconds after the stop.
    now += 0.16;
    EXPECT_NEAR(tracks.wiggle(now).angle, -5 * std::numbers::pi / 180, 1e-9);
    now += wiggleDuration();
    EXPECT_FALSE(tracks.isMoving(now));
}

// With no height to settle from, the wiggle starts at the stop itself and peaks 0.16 seconds
// later.
TEST_F(IconEffectTracksTest, stopping_on_the_ground_wiggles_at_once) {
    bounce(true);
    now += 0.6; // landed
    bounce(false);
    EXPECT_FALSE(tracks.hasBounce(now));
    now += 0.16;
    EXPECT_NEAR(tracks.wiggle(now).angle, -5 * std::numbers::pi / 180, 1e-9);
}

TEST_F(IconEffectTracksTest, wiggle_triggers_play_on_each_change_after_the_first_and_never_over_a_bounce) {
    int wiggles = 0;
    // The first 3 sets the value to compare with and the repeats change nothing, which leaves 4
    // and 5. The 5 seconds between calls outlast a wiggle of a little over one, so each start is
    // seen from rest.
    for (int value : {3, 3, 4, 4, 5}) {
        const bool before = tracks.hasWiggle(now);
        trigger(value);
        wiggles += !before && tracks.hasWiggle(now);
        now += 5;
    }
    EXPECT_EQ(wiggles, 2);

    IconEffectTracks bouncing;
    bouncing.setLaunchBounce(true, DockPosition::bottom, 8, now, 1, size);
    // Five calls a second apart stay well inside the 32 seconds of the bounce, so each change
    // finds it running.
    for (int value : {3, 3, 4, 4, 5}) {
        bouncing.noteWiggleTrigger(value, DockPosition::bottom, now, 1, size);
        EXPECT_FALSE(bouncing.hasWiggle(now));
        now += 1;
    }
}

TEST_F(IconEffectTracksTest, at_speed_4_a_start_only_sets_the_flag_and_a_stop_only_clears_it) {
    // The first value does not play, so it takes two calls to get a wiggle going.
    trigger(0);
    trigger(1);
    ASSERT_TRUE(tracks.hasWiggle(now));
    bounce(true, 4);
    EXPECT_TRUE(tracks.isLaunchBounceActive());
    EXPECT_FALSE(tracks.isMoving(now)); // the running wiggle is gone too, and no bounce began
    bounce(false, 4);
    EXPECT_FALSE(tracks.isLaunchBounceActive());
    EXPECT_FALSE(tracks.isMoving(now));
    // A second later nothing has begun either: the stop left no wiggle waiting for its turn.
    now += 1;
    EXPECT_FALSE(tracks.isMoving(now));
}

TEST_F(IconEffectTracksTest, a_bounce_started_at_speed_1_and_stopped_at_speed_4_ends_at_once_without_a_wiggle) {
    bounce(true);
    now += 0.15;
    // The speed at the stop decides, not the one at the start: the 4 points of height are dropped
    // at once instead of settled.
    bounce(false, 4);
    EXPECT_DOUBLE_EQ(tracks.bounceOffset(now), 0);
    EXPECT_FALSE(tracks.isMoving(now));
}

TEST_F(IconEffectTracksTest, a_zero_sized_icon_does_not_wiggle) {
    // One side of zero is enough. The second trigger is a change and would start a wiggle at a
    // normal size.
    size = QSizeF(0, 48);
    trigger(1);
    trigger(2);
    EXPECT_FALSE(tracks.hasWiggle(now));
}

} // namespace
} // namespace quayline
