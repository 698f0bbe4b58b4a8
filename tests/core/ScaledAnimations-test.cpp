/*
 * Runs one parameterised check of the animation speed rule: a designed duration goes through
 * scaledByGlobalSpeed, that result goes through withScaledAnimation at the same speed, and both
 * are compared with the design divided by the expected speed-up. The table holds speeds on both
 * sides of the point where animation is dropped, absent designs, and stored values that cannot
 * serve as a speed.
 */
#include "core/ScaledAnimations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using quayline::ScaledAnimations;

// `once` and `twice` are the speed-ups against the design after one pass of the rule and after an animation
// block scales the already-scaled animation again; absent means no animation.
struct SpeedCase {
    const char* name;
    double speed;
    std::optional<double> designed;
    std::optional<double> once;
    std::optional<double> twice;
};

class ScaledAnimationRule : public ::testing::TestWithParam<SpeedCase> {};

void expectPlaysAt(std::optional<double> actual, std::optional<double> designed, std::optional<double> speedUp) {
    // Presence must agree before either optional is dereferenced. A failed ASSERT_EQ leaves only
    // this helper, so the calling test goes on to its next check.
    ASSERT_EQ(actual.has_value(), speedUp.has_value());
    if (!speedUp) return;
    if (*speedUp == 1)
        EXPECT_EQ(*actual, *designed); // used as it is, not re-divided
    else
        EXPECT_DOUBLE_EQ(*actual, *designed / *speedUp);
}

TEST_P(ScaledAnimationRule, scales_once_and_again_inside_an_animation_block) {
    const SpeedCase& c = GetParam();
    const auto once = ScaledAnimations::scaledByGlobalSpeed(c.designed, c.speed);
    expectPlaysAt(once, c.designed, c.once);
    // The second pass starts from the first result, so speed-ups multiply: at speed 2, 0.35
    // becomes 0.175 and then 0.0875, a speed-up of 4.
    expectPlaysAt(ScaledAnimations::withScaledAnimation(once, c.speed), c.designed, c.twice);
    // Without a design the result is absent at speed 2 as well, so its absence says nothing about
    // whether that speed skips animation.
    if (!c.designed) return;
    // A skipped animation has a derived duration of 0, so an absent result is compared as 0.
    EXPECT_DOUBLE_EQ(ScaledAnimations::derivedDuration(*c.designed, c.speed), once.value_or(0));
    EXPECT_EQ(ScaledAnimations::skipsAnimation(c.speed), !once);
}

constexpr double designed = 0.35;

INSTANTIATE_TEST_SUITE_P(
    Speeds, ScaledAnimationRule,
    ::testing::Values(SpeedCase{"UnchangedAtOne", 1, designed, 1, 1},
                      SpeedCase{"AbsentAtThreePointNineNine", 3.99, designed, std::nullopt, std::nullopt},
                      SpeedCase{"AbsentAtFour", 4, designed, std::nullopt, std::nullopt},
                      SpeedCase{"FasterJustBelowTheCut", 3.98, designed, 3.98, 3.98 * 3.98},
                      SpeedCase{"TwiceAsLongAtHalf", 0.5, designed, 0.5, 0.25},
                      SpeedCase{"FourTimesFasterWhenScaledTwiceAtTwo", 2, designed, 2, 4},
                      SpeedCase{"AbsentStaysAbsentAtTwo", 2, std::nullopt, std::nullopt, std::nullopt},
                      SpeedCase{"AbsentStaysAbsentAtOne", 1, std::nullopt, std::nullopt, std::nullopt},
                      SpeedCase{"StoredZeroCountsAsOne", 0, designed, 1, 1},
                      SpeedCase{"StoredNegativeCountsAsOne", -1, designed, 1, 1},
                      SpeedCase{"StoredNaNCountsAsOne", std::nan(""), designed, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
