/*
 * Checks the geometry, colours and motion of two step indicators, a plain row of dots and a
 * labelled one with connectors, through the rectangles and colours they report rather than through
 * rendered pixels. Both take a step index counted from 0, an active and an inactive colour, and
 * sizes; the last argument turns animation on. Cases that pass false there read the result at
 * once, while the animated one advances a simulated clock instead of waiting.
 */
#include "tunewell/SettingsStepIndicator.h"

#include "support/AppearancePalettes.h"
#include "tunewell/SettingsAppearance.h"

#include "SettingsSearchSimClock.h"

#include <gtest/gtest.h>

namespace tunewell {
namespace {

const QColor active = QColor(0x35, 0x84, 0xe4);
const QColor inactive = QColor(0xcc, 0xcc, 0xcc);

TEST(SettingsStepIndicatorTest, marks_the_steps_done_and_the_current_one_and_enlarges_only_the_current) {
    SettingsStepIndicator dots(4, 1, active, inactive, 8, 6, false);
    EXPECT_EQ(dots.dotColor(0), active);
    EXPECT_EQ(dots.dotColor(1), active);
    EXPECT_EQ(dots.dotColor(2), inactive);
    EXPECT_EQ(dots.dotColor(3), inactive);
    EXPECT_DOUBLE_EQ(dots.dotRect(1).width(), 8 * 1.2);
    for (int other : {0, 2, 3})
        EXPECT_DOUBLE_EQ(dots.dotRect(other).width(), 8);
    // The enlarged dot keeps its place in the row: centres stay dotSize + spacing apart.
    for (int index = 1; index < 4; ++index)
        EXPECT_DOUBLE_EQ(dots.dotRect(index).center().x() - dots.dotRect(index - 1).center().x(), 14);
    // The dots and gaps take 4 * 8 + 3 * 6 = 50, and the growth of the enlarged dot adds 1.6, so
    // 51.6 is rounded up to 52.
    EXPECT_EQ(dots.sizeHint().width(), int(std::ceil(4 * 8 + 3 * 6 + 8 * 0.2)));
}

TEST(SettingsStepIndicatorTest, zero_steps_draw_nothing_and_a_step_past_the_end_marks_every_dot) {
    SettingsStepIndicator none(0, 0, active, inactive, 8, 6, false);
    EXPECT_LE(none.sizeHint().width(), 2);
    SettingsStepIndicator one(1, 0, active, inactive, 8, 6, false);
    EXPECT_EQ(one.dotColor(0), active);
    // Step 7 lies beyond the last index, 2. It is accepted, and since 0, 1 and 2 are all below it,
    // the three dots count as done.
    SettingsStepIndicator past(3, 7, active, inactive, 8, 6, false);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(past.dotColor(index), active);
}

TEST(SettingsStepIndicatorTest, not_animated_a_change_of_step_shows_at_once_and_animated_it_travels) {
    // Declared before the indicators, so it is destroyed after them.
    test::SettingsSearchSimClock clock;
    SettingsStepIndicator jumping(4, 0, active, inactive, 8, 6, false);
    jumping.setCurrentStep(2);
    EXPECT_EQ(jumping.dotColor(2), active);
    EXPECT_DOUBLE_EQ(jumping.dotRect(2).width(), 8 * 1.2);
    EXPECT_DOUBLE_EQ(jumping.dotRect(0).width(), 8);

    SettingsStepIndicator springing(4, 0, active, inactive, 8, 6, true);
    springing.setCurrentStep(2);
    EXPECT_EQ(springing.currentStep(), 2);
    // currentStep() already gives the target while the colour lags behind, so the drawn state must
    // not be read as the step.
    EXPECT_NE(springing.dotColor(2), active); // still on its way
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(springing.dotColor(2), active);
}

TEST(SettingsLabeledStepIndicatorTest, joins_its_steps_with_connectors_active_up_to_the_current_step) {
    SettingsLabeledStepIndicator steps({"Choose", "Arrange", "Style", "Done"}, 1, active, inactive, 10, false);
    steps.setPalette(quayline::test::appearancePalette(quayline::test::Appearance::light));
    steps.resize(700, steps.sizeHint().height());
    EXPECT_EQ(steps.dotColor(1), active);
    EXPECT_EQ(steps.dotColor(2), inactive);
    // The current dot grows by a factor of 1.3 here, from 10 to 13, against 1.2 in the plain row.
    EXPECT_DOUBLE_EQ(steps.dotRect(1).width(), 13);
    EXPECT_DOUBLE_EQ(steps.dotRect(0).width(), 10);
    EXPECT_EQ(steps.connectorColor(0), active);
    EXPECT_EQ(steps.connectorColor(1), inactive);
    EXPECT_EQ(steps.connectorColor(2), inactive);
    const QPalette palette = steps.palette();
    EXPECT_EQ(steps.labelColor(0), primaryColor(palette));
    EXPECT_EQ(steps.labelColor(1), primaryColor(palette));
    EXPECT_EQ(steps.labelColor(2), primaryColor(palette, 0.76));
    // Seven flexible pieces share the width: columns and connectors alternate.
    EXPECT_DOUBLE_EQ(steps.connectorRect(0).width(), 100);
    EXPECT_DOUBLE_EQ(steps.connectorRect(0).left(), 100);
    // Each piece is 700 / 7 = 100 wide. The last column is the seventh piece, from 600 to 700, so
    // its dot is centred at 650.
    EXPECT_DOUBLE_EQ(steps.dotRect(3).center().x(), 650);
    EXPECT_DOUBLE_EQ(steps.connectorRect(0).height(), 2);
    // The line sits 10 points above the middle: it is centred together with the 20 points below it.
    EXPECT_DOUBLE_EQ(steps.connectorRect(0).top() + 11, steps.height() / 2.0);
}

} // namespace
} // namespace tunewell
