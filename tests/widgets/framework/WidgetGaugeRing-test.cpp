/*
 * Renders the gauge ring and the progress bar into images and checks chosen pixels and the
 * rectangles they compute. Both take a progress value, and the shared table runs the same values
 * through the two, so they must agree on what counts as empty, partial and full. The remaining
 * tests cover the faint track and the limits of the drawn area.
 */
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetProgressBar.h"

#include "KitViewPixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

struct ProgressCase {
    const char* name;
    // May lie outside 0 to 1 or be no number at all; the table covers these cases too.
    double progress;
    // Whether the arc covers the points 1/8, 3/8, 5/8 and 7/8 of the turn from 12 o'clock, clockwise.
    std::array<bool, 4> arcAt;
    // The filled part of the bar's width, from 0 to 1.
    double barShare;
};

// GoogleTest finds this by its name and signature and prints the row's name in failure messages.
void PrintTo(const ProgressCase& row, std::ostream* os) {
    *os << row.name;
}

class ProgressViews : public ::testing::TestWithParam<ProgressCase> {};

// A 60-point ring with a 6-point line: the stroke runs along a circle of radius 27 about (30, 30).
QPointF onRing(double turn) {
    const double angle = turn * 2 * M_PI;
    // Image y grows downwards, hence the minus: turn 0 gives (30, 3) at the top and a quarter turn
    // gives (57, 30) on the right.
    return {30 + 27 * std::sin(angle), 30 - 27 * std::cos(angle)};
}

TEST_P(ProgressViews, the_ring_runs_clockwise_from_the_top_and_the_bar_fills_from_the_leading_end) {
    // The last value is the track's opacity; at 0 just the arc can colour the samples.
    const WidgetGaugeRing ring{GetParam().progress, 6, Qt::red, 0};
    const QImage drawn = test::render(QSize(60, 60), [&](QPainter& painter, const QRectF& rect) {
        ring.paint(painter, rect, test::lightPalette());
    });
    for (int eighth = 0; eighth < 4; ++eighth) {
        // Samples sit in the middle of each quarter, well away from where an arc of 0, 0.5 or 1
        // ends. Half covers 1/8 and 3/8 but not 5/8.
        const QPointF point = onRing((2 * eighth + 1) / 8.0);
        EXPECT_EQ(test::isMostly(drawn.pixelColor(point.toPoint()), Qt::red), GetParam().arcAt[size_t(eighth)])
            << "at " << (2 * eighth + 1) << "/8 of the turn";
    }

    const WidgetProgressBar bar{GetParam().progress, Qt::red, 4};
    const QRectF frame(10, 0, 200, 20);
    EXPECT_EQ(bar.track(frame), QRectF(10, 8, 200, 4)) << "full width, centred on the height";
    // Half of 200 gives a fill of 100, starting at the track's own left edge of 10.
    EXPECT_EQ(bar.filled(frame), QRectF(10, 8, 200 * GetParam().barShare, 4));
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressViews,
                         ::testing::Values(ProgressCase{"Empty", 0, {false, false, false, false}, 0},
                                           ProgressCase{"Half", 0.5, {true, true, false, false}, 0.5},
                                           ProgressCase{"Full", 1, {true, true, true, true}, 1},
                                           ProgressCase{"AboveOneIsFull", 1.4, {true, true, true, true}, 1},
                                           ProgressCase{"BelowZeroIsEmpty", -0.2, {false, false, false, false}, 0},
                                           ProgressCase{"NotANumberIsEmpty", NAN, {false, false, false, false}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetGaugeRingTest, the_track_is_a_full_faint_circle_and_the_stroke_stays_inside_the_frame) {
    const WidgetGaugeRing ring{0.25, 6, Qt::red, 0.5};
    const QImage drawn = test::render(QSize(60, 80), [&](QPainter& painter, const QRectF& rect) {
        ring.paint(painter, rect, test::lightPalette());
    });
    // The largest square in 60 by 80 has side 60 and starts at y = 10; insetting it by half the
    // line, 3, gives (3, 13) and a side of 54.
    EXPECT_EQ(ring.circle(QRectF(0, 0, 60, 80)), QRectF(3, 13, 54, 54)) << "the largest circle, centred";
    // The track left of the centre: black at half opacity.
    const QColor track = drawn.pixelColor(3, 40);
    EXPECT_NEAR(track.alpha(), 128, 20);
    EXPECT_LT(track.red(), 40);
    EXPECT_TRUE(test::isMostly(drawn.pixelColor(57, 40), Qt::red)) << "a quarter reaches 3 o'clock";
    // The stroke reaches 3 beyond the circle's top at 13, so it starts at y = 10 and row 8 stays
    // clear.
    EXPECT_GT(drawn.pixelColor(30, 10).alpha(), 0) << "the stroke's outer edge";
    EXPECT_EQ(drawn.pixelColor(30, 8).alpha(), 0) << "nothing outside the fitted circle";
}

TEST(WidgetProgressBarTest, draws_a_faint_track_under_the_tinted_share) {
    // Centred in a height of 10, a thickness of 6 covers y from 2 to 8, which leaves row 0 empty.
    // Half of the width puts x = 25 in the fill and x = 75 on the bare track.
    const WidgetProgressBar bar{0.5, Qt::red, 6};
    const QImage drawn = test::render(QSize(100, 10), [&](QPainter& painter, const QRectF& rect) {
        bar.paint(painter, rect, test::lightPalette());
    });
    EXPECT_TRUE(test::isMostly(drawn.pixelColor(25, 5), Qt::red));
    const QColor track = drawn.pixelColor(75, 5);
    EXPECT_NEAR(track.alpha(), int(0.15 * 255), 6);
    EXPECT_EQ(drawn.pixelColor(50, 0).alpha(), 0) << "the bar is its thickness high";
}

} // namespace
} // namespace quayline
