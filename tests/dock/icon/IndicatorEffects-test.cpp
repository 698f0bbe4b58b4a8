/*
 * Paints window dots and launching indicators onto small transparent images and reads the pixels
 * back: a run of covered pixels on one row counts as one mark. Each painter sits in an inner block
 * so that it has ended before its image is read. Number, spacing and shape are judged from pixels,
 * while the pulse's timing is checked through static functions of elapsed time and speed, with no
 * clock involved.
 */
#include "dock/icon/LaunchingIndicatorPulse.h"
#include "dock/icon/WindowCountDots.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

// The fill is needed because a QImage made from a size alone holds undefined pixels, and stray
// alpha would count as marks.
QImage canvas(int width = 60, int height = 60) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs of covered pixels along one line: their centres.
QList<double> blobsAlongRow(const QImage& image, int y) {
    QList<double> centres;
    int start = -1;
    // x runs one past the last column so that a run touching the right edge is closed too; testing
    // the width first keeps pixel() in range.
    for (int x = 0; x <= image.width(); ++x) {
        const bool covered = x < image.width() && qAlpha(image.pixel(x, y)) > 128;
        if (covered && start < 0) start = x;
        if (!covered && start >= 0) {
            // Here x is one past the run: pixels 21 to 24 end at x = 25 and give (21 + 25 - 1) / 2
            // = 22.5.
            centres.append((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

struct DotsCase {
    int count;
    int dots;
    bool plus;
};

class WindowCountDotsTest : public ::testing::TestWithParam<DotsCase> {};

TEST_P(WindowCountDotsTest, one_dot_per_window_up_to_three_then_a_plus) {
    QImage image = canvas(80, 20);
    {
        QPainter painter(&image);
        WindowCountDots{GetParam().count, Qt::red, DockPosition::bottom, 4, 3, false, false}.paint(painter, {40, 10});
    }
    const QList<double> blobs = blobsAlongRow(image, 10);
    ASSERT_EQ(blobs.size(), GetParam().dots + (GetParam().plus ? 1 : 0));
    const double length = WindowCountDots::length(GetParam().count, 4, 3);
    // Centred on 40, the row starts half its length to the left, and the first dot's centre lies 2
    // further in, half the dot size of 4.
    EXPECT_NEAR(blobs.front(), 40 - length / 2 + 2, 1.0);
}

// A count of 0 still shows one dot. From 4 on the plus adds one more mark: 10 windows expect 3 + 1
// = 4 marks.
INSTANTIATE_TEST_SUITE_P(Counts, WindowCountDotsTest,
                         ::testing::Values(DotsCase{0, 1, false}, DotsCase{1, 1, false}, DotsCase{2, 2, false},
                                           DotsCase{3, 3, false}, DotsCase{4, 3, true}, DotsCase{10, 3, true}));

TEST(WindowCountDotsLayoutTest, a_side_dock_stands_the_dots_and_the_plus_in_a_column) {
    QImage image = canvas(20, 80);
    {
        QPainter painter(&image);
        WindowCountDots{5, Qt::red, DockPosition::left, 4, 3, false, false}.paint(painter, {10, 40});
    }
    // The quarter turn makes column x = 10 of the 20 by 80 image row 10 of an 80 by 20 one, so the
    // row scanner can count the column: three dots and the plus.
    EXPECT_EQ(blobsAlongRow(image.transformed(QTransform().rotate(90)), 10).size(), 4);
    EXPECT_EQ(blobsAlongRow(image, 28).size(), 1) << "one dot across";
}

TEST(WindowCountDotsLayoutTest, the_plus_arms_reach_the_edges_at_their_thickness) {
    const QPainterPath plus = plusShape(QRectF(0, 0, 6, 6), 0.3);
    const QRectF bounds = plus.boundingRect();
    EXPECT_EQ(bounds, QRectF(0, 0, 6, 6));
    EXPECT_TRUE(plus.contains(QPointF(3, 0.1)));
    // 0.3 of the side 6 is 1.8, so the upright arm spans x 2.1 to 3.9: 3.85 is inside, and 3.95 is
    // outside at a height the crossbar doesn't reach.
    EXPECT_TRUE(plus.contains(QPointF(3.85, 3)));
    EXPECT_FALSE(plus.contains(QPointF(3.95, 0.5))) << "arms 1.8 points wide";
}

TEST(WindowCountDotsLayoutTest, outlined_dots_on_a_card_are_rings_without_the_dark_rim_but_with_the_shadow) {
    QImage image = canvas(40, 20);
    {
        QPainter painter(&image);
        // A dot of size 10 centred on (20, 10) spans x 15 to 25 and y 5 to 15, which places the
        // pixels sampled below.
        WindowCountDots{1, Qt::white, DockPosition::bottom, 10, 3, true, true}.paint(painter, {20, 10});
    }
    EXPECT_LT(qAlpha(image.pixel(20, 10)), 40) << "a ring: the middle stays clear";
    // pixelColor() undoes the premultiplication, so a half transparent white still reads as bright
    // red; pixel() would give red already scaled by alpha.
    const QColor rim = image.pixelColor(15, 10);
    EXPECT_GT(rim.alpha(), 100);
    EXPECT_GT(rim.red(), 150) << "white, not darkened by a rim";
    EXPECT_GT(qAlpha(image.pixel(20, 15)) + qAlpha(image.pixel(20, 16)), 0) << "the shadow half a point below";
}

struct PulseCase {
    double speed;
    double elapsed;
    double opacity;
};

class LaunchingPulseTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(LaunchingPulseTest, fades_to_a_quarter_and_back_and_ends_opaque) {
    EXPECT_NEAR(LaunchingIndicatorPulse::pulseOpacity(GetParam().elapsed, GetParam().speed), GetParam().opacity, 1e-3)
        << GetParam().speed << " " << GetParam().elapsed;
}

// At speed 1 the low point comes at 0.6 and full opacity again at 1.2. 31.8 is 26.5 such cycles,
// hence 0.25, and 32.1 is past the end, hence 1. Speed 2 halves the times.
INSTANTIATE_TEST_SUITE_P(Timeline, LaunchingPulseTest,
                         ::testing::Values(PulseCase{1, 0, 1}, PulseCase{1, 0.3, 0.625}, PulseCase{1, 0.6, 0.25},
                                           PulseCase{1, 1.2, 1}, PulseCase{1, 31.8, 0.25}, PulseCase{1, 32.1, 1},
                                           PulseCase{2, 0.3, 0.25}, PulseCase{2, 16.1, 1}, PulseCase{4, 0.3, 1},
                                           PulseCase{3.99, 0.3, 1}, PulseCase{3.98, 0.6 / 3.98, 0.25},
                                           // A damaged stored speed pulses as at 1.
                                           PulseCase{0, 0.6, 0.25}, PulseCase{0, 31.8, 0.25}, PulseCase{-1, 0.6, 0.25},
                                           PulseCase{std::nan(""), 0.6, 0.25}));

TEST(LaunchingPulseLengthTest, lasts_32_seconds_at_speed_one_half_at_two_and_not_at_all_at_four) {
    EXPECT_NEAR(LaunchingIndicatorPulse::duration(1), 32, 1e-4);
    EXPECT_NEAR(LaunchingIndicatorPulse::duration(2), 16, 1e-4);
    EXPECT_EQ(LaunchingIndicatorPulse::duration(4), 0);
    EXPECT_FALSE(LaunchingIndicatorPulse::isPulsing(0, 4));
    // NaN compares false with everything, so a plain "not above zero" check and a "below or equal
    // to zero" check treat it differently; it has its own entry for that reason.
    for (const double damaged : {0.0, -1.0, std::nan("")})
        EXPECT_NEAR(LaunchingIndicatorPulse::duration(damaged), 32, 1e-4) << damaged;
}

TEST(LaunchingPulseLayoutTest, three_dots_are_centred_seven_points_apart_and_no_dots_make_a_capsule) {
    QImage image = canvas(60, 20);
    {
        QPainter painter(&image);
        // Elapsed 0 is the opaque start of the pulse, which keeps the dots above the scanner's
        // alpha threshold.
        LaunchingIndicatorPulse{Qt::red, 3, 0, 3, 4, 3, true}.paint(painter, {30, 10}, 0, 1);
    }
    const QList<double> centres = blobsAlongRow(image, 10);
    ASSERT_EQ(centres.size(), 3);
    // Dots of 4 with gaps of 3 stand 7 apart. A dot over 21 to 25 covers pixels 21 to 24, centre
    // 22.5, so the tolerance must exceed half a pixel.
    EXPECT_NEAR(centres[0], 23, 0.75);
    EXPECT_NEAR(centres[1], 30, 0.75);
    EXPECT_NEAR(centres[2], 37, 0.75);

    QImage bar = canvas(60, 40);
    {
        QPainter painter(&bar);
        LaunchingIndicatorPulse{Qt::red, 0, 20, 3, 4, 3, false}.paint(painter, {30, 20}, 0, 1);
    }
    // Twenty long and centred on y = 20, the capsule runs from y 10 to 30: 12 is inside and 8 is
    // beyond its end.
    EXPECT_GT(qAlpha(bar.pixel(30, 12)), 128);
    EXPECT_EQ(qAlpha(bar.pixel(30, 8)), 0);
    EXPECT_EQ(qAlpha(bar.pixel(33, 20)), 0) << "3 points thick, standing";
}

} // namespace
} // namespace quayline
