#include "core/ScaledFont.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ScaleCase {
    const char* name;
    double points; // the base's size in points, or 0 where it is set in pixels
    int pixels;
    double factor;
    double wantPoints; // -1 where the result stays in pixels
    int wantPixels;    // -1 where the result stays in points
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledFontTest : public ::testing::TestWithParam<ScaleCase> {};

int pointSizeWarnings = 0;

void countingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("size <= 0"))) ++pointSizeWarnings;
}

// The size keeps its unit, scales by the factor and never drops below one, with no complaint from Qt.
TEST_P(ScaledFontTest, scales_in_the_unit_the_size_was_set_in) {
    const ScaleCase& c = GetParam();
    QFont base;
    if (c.points > 0)
        base.setPointSizeF(c.points);
    else
        base.setPixelSize(c.pixels);
    pointSizeWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countingHandler);
    const QFont font = quayline::scaledFont(base, c.factor);
    qInstallMessageHandler(previous);
    EXPECT_EQ(pointSizeWarnings, 0);
    if (c.wantPoints > 0) EXPECT_DOUBLE_EQ(font.pointSizeF(), c.wantPoints);
    if (c.wantPixels > 0) {
        EXPECT_EQ(font.pixelSize(), c.wantPixels);
        EXPECT_LT(font.pointSizeF(), 0); // still a pixel font
    }
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledFontTest,
                         ::testing::Values(ScaleCase{"points_smaller", 12, 0, 0.85, 10.2, -1},
                                           ScaleCase{"points_larger", 10, 0, 1.1, 11, -1},
                                           ScaleCase{"points_tiny_factor", 12, 0, 0.001, 1, -1},
                                           ScaleCase{"points_zero_factor", 12, 0, 0, 1, -1},
                                           ScaleCase{"points_negative_factor", 12, 0, -2, 1, -1},
                                           ScaleCase{"points_nan_factor", 12, 0, notANumber, 1, -1},
                                           ScaleCase{"pixels_smaller", 0, 20, 0.85, -1, 17},
                                           ScaleCase{"pixels_rounded", 0, 13, 1.1, -1, 14},
                                           ScaleCase{"pixels_tiny_factor", 0, 20, 0.01, -1, 1},
                                           ScaleCase{"pixels_zero_factor", 0, 20, 0, -1, 1},
                                           ScaleCase{"pixels_nan_factor", 0, 20, notANumber, -1, 1},
                                           ScaleCase{"pixels_huge_factor", 0, 20, 1e300, -1, 10000}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A size taken from an empty or inverted rectangle still gives a font Qt accepts.
TEST(FontAtPixels, keeps_a_computed_size_at_least_one_pixel) {
    const QFont base;
    EXPECT_EQ(quayline::fontAtPixels(base, 14.6).pixelSize(), 15);
    EXPECT_EQ(quayline::fontAtPixels(base, 0).pixelSize(), 1);
    EXPECT_EQ(quayline::fontAtPixels(base, -8).pixelSize(), 1);
    EXPECT_EQ(quayline::fontAtPixels(base, notANumber).pixelSize(), 1);
}

} // namespace
