/*
 * Checks how a slot's raw scale, nudge, tilt and bounce values become the render values that are
 * drawn. An update stores the raw values at once, but the render values follow when a value has
 * moved past its step from what was last drawn, or when the update is forced. Signal spies count
 * the announcements, so a spy is created or cleared just before the calls it should measure. Reset
 * takes both sets back to rest and starts a new ease session.
 */
#include "dock/magnification/MagnificationTransforms.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace quayline {
namespace {

struct Published {
    double scale, nudge, tilt;
};

struct UpdateCase {
    const char* label;
    // Also what must still be drawn when the second update is not published.
    Published start; // forced in first
    Published next;
    bool force;
    bool published;
};

// gtest finds this through the argument's namespace, so it has to stay beside UpdateCase; a
// failure then shows the label and not raw bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.label;
}

class TransformUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(TransformUpdate, render_values_follow_only_past_their_steps_or_when_forced) {
    const UpdateCase& c = GetParam();
    MagnificationTransforms transforms;
    // Forced, so that the render values equal the start exactly, however close to rest it is.
    transforms.update(c.start.scale, c.start.nudge, c.start.tilt, true);
    // Created after the first update, so that it counts just the second.
    QSignalSpy redraws(&transforms, &MagnificationTransforms::renderChanged);

    transforms.update(c.next.scale, c.next.nudge, c.next.tilt, c.force);

    EXPECT_DOUBLE_EQ(transforms.scale(), c.next.scale) << "raw values always absorb the update";
    EXPECT_DOUBLE_EQ(transforms.nudge(), c.next.nudge);
    EXPECT_DOUBLE_EQ(transforms.tilt(), c.next.tilt);
    // The three render values move together or not at all.
    const Published drawn = c.published ? c.next : c.start;
    EXPECT_DOUBLE_EQ(transforms.renderScale(), drawn.scale);
    EXPECT_DOUBLE_EQ(transforms.renderNudge(), drawn.nudge);
    EXPECT_DOUBLE_EQ(transforms.renderTilt(), drawn.tilt);
    // One redraw signal for an update, even when the forced case changes all three values.
    EXPECT_EQ(redraws.count(), c.published ? 1 : 0);
}

// The cases bracket the steps without touching them: scale between 0.004 and 0.006, nudge and tilt
// between 0.09 and 0.11. Once the nudge passes its step, a scale change of 0.001 is drawn with it.
INSTANTIATE_TEST_SUITE_P(
    Steps, TransformUpdate,
    ::testing::Values(UpdateCase{"scale_below_step", {1.3, 0, 0}, {1.304, 0, 0}, false, false},
                      UpdateCase{"scale_past_step", {1.3, 0, 0}, {1.306, 0, 0}, false, true},
                      UpdateCase{"nudge_below_step", {1, 2, 0}, {1, 2.09, 0}, false, false},
                      UpdateCase{"nudge_past_step_carries_small_scale", {1, 2, 0}, {1.001, 2.11, 0}, false, true},
                      UpdateCase{"tilt_below_step", {1, 0, 5}, {1, 0, 4.91}, false, false},
                      UpdateCase{"tilt_past_step", {1, 0, 5}, {1, 0, 4.89}, false, true},
                      UpdateCase{"forced_below_every_step", {1.3, 2, 5}, {1.301, 2.01, 5.01}, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MagnificationTransformsTest, a_scale_creeping_in_small_steps_is_published_once_the_sum_passes_the_step) {
    MagnificationTransforms transforms;
    transforms.update(1.3, 0, 0, true);
    QSignalSpy scales(&transforms, &MagnificationTransforms::renderScaleChanged);
    QSignalSpy nudges(&transforms, &MagnificationTransforms::renderNudgeChanged);
    transforms.update(1.304, 0, 0);
    EXPECT_DOUBLE_EQ(transforms.renderScale(), 1.3);
    // Just 0.002 from the previous raw value but 0.006 from the drawn 1.3. Measuring from the raw
    // value would let a slow creep go undrawn.
    transforms.update(1.306, 0, 0);
    EXPECT_DOUBLE_EQ(transforms.renderScale(), 1.306);
    // Stops here on a wrong count, since the next line reads the first recorded signal.
    ASSERT_EQ(scales.count(), 1);
    EXPECT_DOUBLE_EQ(scales.at(0).at(0).toDouble(), 1.306);
    EXPECT_EQ(nudges.count(), 0) << "an unchanged render value stays silent";
}

TEST(MagnificationTransformsTest, bounce_values_follow_past_their_step_and_always_land_on_zero) {
    MagnificationTransforms transforms;
    QSignalSpy offsets(&transforms, &MagnificationTransforms::renderBounceOffsetChanged);
    QList<double> drawn;
    // 0.2 is drawn, 0.16 is 0.04 from it and is held back, and 0.12 is 0.08 from it and is drawn,
    // which makes two signals.
    for (double offset : {0.2, 0.16, 0.12}) {
        transforms.updateBounce(offset, 0);
        drawn << transforms.renderBounceOffset();
    }
    EXPECT_EQ(drawn, (QList<double>{0.2, 0.2, 0.12}));
    EXPECT_EQ(offsets.count(), 2);

    transforms.updateBounce(0.03, 3);
    ASSERT_DOUBLE_EQ(transforms.renderBounceOffset(), 0.03);
    // A move of 0.03 is below the step, as 0.04 was above, yet zero is drawn. Without that
    // exception an icon would come to rest slightly off its place.
    transforms.updateBounce(0, 3.02);
    EXPECT_DOUBLE_EQ(transforms.renderBounceOffset(), 0) << "a bounce ends exactly at rest";
    EXPECT_DOUBLE_EQ(transforms.renderBounceRotation(), 3) << "rotation follows its own step";
}

TEST(MagnificationTransformsTest, reset_returns_to_rest_and_always_announces_a_new_ease_session) {
    MagnificationTransforms transforms;
    QSignalSpy sessions(&transforms, &MagnificationTransforms::easeSessionChanged);
    QSignalSpy scales(&transforms, &MagnificationTransforms::renderScaleChanged);
    QSignalSpy offsets(&transforms, &MagnificationTransforms::renderBounceOffsetChanged);

    // Nothing has been updated yet, so the session number must rise even though no render value
    // changes.
    transforms.reset();
    EXPECT_EQ(transforms.easeSession(), 1);
    EXPECT_EQ(sessions.count(), 1);
    EXPECT_EQ(scales.count(), 0) << "at rest only the ease session moves";
    EXPECT_EQ(offsets.count(), 0);

    transforms.update(1.5, 12, 3, false);
    transforms.updateBounce(4, 2);
    // The updates above have emitted signals of their own; clearing leaves those of the reset to
    // count.
    scales.clear();
    offsets.clear();
    transforms.reset();
    EXPECT_EQ(transforms.easeSession(), 2);
    EXPECT_EQ(scales.count(), 1);
    EXPECT_EQ(offsets.count(), 1);
    EXPECT_DOUBLE_EQ(transforms.scale(), 1);
    EXPECT_DOUBLE_EQ(transforms.renderNudge(), 0);
    EXPECT_DOUBLE_EQ(transforms.renderTilt(), 0);
    EXPECT_DOUBLE_EQ(transforms.renderBounceRotation(), 0);
}

} // namespace
} // namespace quayline
