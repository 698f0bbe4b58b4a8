/*
 * Tests a step progress bar, from the fraction it computes to the pixels it paints. The filled
 * share is the current step over the total less one, and the fill width is that share of the
 * widget's width. An animated bar approaches a new width over time, which a simulated clock
 * drives.
 */
#include "tunewell/SettingsProgressBar.h"

#include "SettingsSearchSimClock.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

struct FillCase {
    int totalSteps;
    int currentStep;
    double fraction;
};

class SettingsProgressBarTest : public testing::TestWithParam<FillCase> {};

TEST_P(SettingsProgressBarTest, fills_the_share_of_its_width_that_the_step_has_reached) {
    const FillCase& c = GetParam();
    EXPECT_DOUBLE_EQ(SettingsProgressBar::fraction(c.totalSteps, c.currentStep), c.fraction);
    SettingsProgressBar bar(c.totalSteps, c.currentStep, Qt::blue, Qt::gray, 6, 3, false);
    bar.resize(300, 6);
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 300 * c.fraction);
}

// Step 1 of 4 gives 1 / 3. Totals of 0 and 1 leave no step to divide by and count as full. The
// fraction is not clamped: step 4 of 3 gives 4 / 2 = 2, a fill of 600 on a bar 300 wide.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsProgressBarTest,
                         testing::Values(FillCase{4, 1, 1.0 / 3}, FillCase{4, 0, 0}, FillCase{4, 3, 1},
                                         FillCase{0, 0, 1}, FillCase{1, 0, 1}, FillCase{3, 4, 2}));

TEST(SettingsProgressBarTest, draws_the_fill_over_the_track_and_jumps_when_not_animated) {
    test::SettingsSearchSimClock clock;
    SettingsProgressBar bar(5, 0, Qt::blue, Qt::gray, 6, 0, false);
    bar.resize(400, 6);
    EXPECT_EQ(bar.height(), 6);
    bar.setCurrentStep(2);
    // Step 2 of 5 is 2 / 4 of 400, so x = 100 below lies in the fill and x = 300 on the bare
    // track.
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 200);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar.render(&image);
    EXPECT_EQ(image.pixelColor(100, 3), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(300, 3), QColor(Qt::gray));

    SettingsProgressBar springing(5, 0, Qt::blue, Qt::gray, 6, 0, true);
    springing.resize(400, 6);
    springing.setCurrentStep(4);
    EXPECT_LT(springing.fillWidth(), 400); // still on its way
    clock.advance(std::chrono::seconds(1));
    EXPECT_DOUBLE_EQ(springing.fillWidth(), 400);
}

} // namespace
} // namespace tunewell
