/*
 * Checks a small line chart in two stages: the points computed from its values and the pixels
 * painted from them. Values are spread evenly across the width and scaled against a given top or,
 * without one, the largest value. Painting is checked by sampling single pixels of a rendered
 * image, with and without the fill under the line.
 */
#include "widgets/framework/WidgetSparkline.h"

#include "KitViewPixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

struct SparklineCase {
    const char* name;
    std::vector<double> values;
    std::optional<double> maxValue;
    QList<QPointF> expected; // in a 100 × 40 frame with a 2-point line
};

void PrintTo(const SparklineCase& row, std::ostream* os) {
    *os << row.name;
}

class WidgetSparklinePoints : public ::testing::TestWithParam<SparklineCase> {};

TEST_P(WidgetSparklinePoints, spread_the_values_over_the_frame_half_a_line_in_from_top_and_bottom) {
    const WidgetSparkline line{GetParam().values, GetParam().maxValue, Qt::red, 2, false};
    EXPECT_EQ(line.points(QRectF(0, 0, 100, 40)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WidgetSparklinePoints,
    ::testing::Values(SparklineCase{"OneValueDrawsNothing", {5}, std::nullopt, {}},
                      SparklineCase{"ScaledToTheLargest", {0, 10}, std::nullopt, {{0, 39}, {100, 1}}},
                      SparklineCase{"ScaledToTheGivenTop", {0, 5, 20}, 10.0, {{0, 39}, {50, 20}, {100, 1}}},
                      SparklineCase{"AllZeroLiesAtTheBottom", {0, 0}, std::nullopt, {{0, 39}, {100, 39}}},
                      SparklineCase{"NotANumberCountsAsTheTop", {NAN, 4, 2}, std::nullopt,
                                    {{0, 1}, {50, 1}, {100, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetSparklineTest, a_filled_line_fades_its_area_from_top_to_bottom) {
    // Both values equal the largest, so the line runs flat along the top and the fill covers the
    // whole height below it.
    const WidgetSparkline line{{10, 10}, std::nullopt, Qt::red, 2, true};
    const QImage drawn = test::render(QSize(100, 40), [&](QPainter& painter, const QRectF& rect) {
        line.paint(painter, rect);
    });
    EXPECT_TRUE(test::isMostly(drawn.pixelColor(50, 1), Qt::red)) << "the line along the top";
    const int high = drawn.pixelColor(50, 5).alpha();
    const int low = drawn.pixelColor(50, 37).alpha();
    // Just under the line the fill has about 0.32 of full opacity, an alpha near 82; close to the
    // bottom it must be almost gone but not yet zero.
    EXPECT_NEAR(high, 0.32 * 255, 12);
    EXPECT_LT(low, 16);
    EXPECT_GT(low, 0);

    const QImage plain = test::render(QSize(100, 40), [&](QPainter& painter, const QRectF& rect) {
        WidgetSparkline{{10, 10}, std::nullopt, Qt::red, 2, false}.paint(painter, rect);
    });
    EXPECT_EQ(plain.pixelColor(50, 20).alpha(), 0) << "nothing under an unfilled line";
}

} // namespace
} // namespace quayline
