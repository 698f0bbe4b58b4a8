/*
 * Checks how many bars a level lights and where the bars lie. The lit count is the level's share
 * of the bars rounded up, and bar 0 lights first, so a vertical meter has to place it at the
 * bottom.
 */
#include "widgets/audio/MediaLevelBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quayline::MediaLevelBars;

struct LitCase {
    double level;
    int bars;
    int lit;
};

class MediaLevelBarsLit : public ::testing::TestWithParam<LitCase> {};

TEST_P(MediaLevelBarsLit, lights_the_ceiling_of_the_share) {
    EXPECT_EQ((MediaLevelBars{GetParam().level, GetParam().bars, Qt::green, Qt::Horizontal}.litCount()),
              GetParam().lit);
}

// 0.01 of 16 bars is 0.16, which already lights one. Levels past either end, a NaN level and a
// meter of no bars must still give a count between 0 and the number of bars.
INSTANTIATE_TEST_SUITE_P(Levels, MediaLevelBarsLit,
                         ::testing::Values(LitCase{0, 16, 0}, LitCase{0.01, 16, 1}, LitCase{0.5, 6, 3},
                                           LitCase{1.0, 6, 6}, LitCase{1.7, 6, 6}, LitCase{-0.3, 6, 0},
                                           LitCase{0.5, 0, 0},
                                           LitCase{std::numeric_limits<double>::quiet_NaN(), 6, 0}));

TEST(MediaLevelBars, a_vertical_meter_fills_from_the_bottom) {
    const MediaLevelBars bars{0.5, 6, Qt::green, Qt::Vertical};
    const std::vector<QRectF> rects = bars.barRects(QRectF(0, 0, 10, 70));
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_DOUBLE_EQ(rects.front().bottom(), 70); // position 0, lit first
    EXPECT_DOUBLE_EQ(rects.back().top(), 0);
    EXPECT_DOUBLE_EQ(rects[0].top() - rects[1].bottom(), MediaLevelBars::spacing);
    EXPECT_TRUE((MediaLevelBars{0.5, 0, Qt::green, Qt::Vertical}.barRects(QRectF(0, 0, 10, 70)).empty()));
}

} // namespace
