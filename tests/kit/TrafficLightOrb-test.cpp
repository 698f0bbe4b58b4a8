#include "kit/CardGlimmerGradient.h"
#include "kit/PanelPalette.h"
#include "kit/PreviewActionTrafficLightGlyph.h"
#include "kit/TrafficLightOrb.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

void expectRgbNear(const QColor& actual, double r, double g, double b, double a = 1) {
    EXPECT_NEAR(actual.redF(), r, 1e-4);
    EXPECT_NEAR(actual.greenF(), g, 1e-4);
    EXPECT_NEAR(actual.blueF(), b, 1e-4);
    EXPECT_NEAR(actual.alphaF(), a, 1e-4);
}

// Each channel moves by the factor of its distance to the strongest one, clamped, the opacity kept; a colour
// outside sRGB stays as it is.
TEST(ShiftedTowardStrongestChannelTest, moves_channels_towards_the_largest_within_range) {
    const QColor colour = QColor::fromRgbF(0.8f, 0.2f, 0.4f, 0.5f);
    expectRgbNear(PanelPalette::shiftedTowardStrongestChannel(colour, 0.5), 0.8, 0.5, 0.6, 0.5);
    expectRgbNear(PanelPalette::shiftedTowardStrongestChannel(colour, -0.16), 0.8, 0.104, 0.336, 0.5);
    expectRgbNear(PanelPalette::shiftedTowardStrongestChannel(colour, -2), 0.8, 0, 0, 0.5);
    expectRgbNear(PanelPalette::shiftedTowardStrongestChannel(colour, 3), 0.8, 1, 1, 0.5);
    expectRgbNear(PanelPalette::shiftedTowardStrongestChannel(QColor::fromHsvF(0, 1, 1), 0.5), 1, 0.5, 0.5);
    const QColor wide = QColor::fromRgbF(1.2f, 0.2f, -0.1f);
    EXPECT_EQ(PanelPalette::shiftedTowardStrongestChannel(wide, 0.5), wide);
}

// An 18-point glyph: a 13-point symbol box on a 13.5005-point orb with a rim of about 0.964; a 5-point orb still
// has half a point of rim.
TEST(TrafficLightOrbTest, sizes_the_orb_and_its_rim_from_the_glyph) {
    const double symbol = 18 * PreviewActionTrafficLightGlyph::symbolFraction;
    EXPECT_NEAR(symbol, 13, 1e-9);
    EXPECT_NEAR(symbol * PreviewActionTrafficLightGlyph::orbFraction, 13.5005, 1e-9);
    EXPECT_NEAR(TrafficLightOrb::rimWidth(13.5005), 0.9643, 1e-4);
    EXPECT_EQ(TrafficLightOrb::rimWidth(5), 0.5);
}

// The body runs from the base shifted by -0.16 at a quarter of the height to +0.16 at three quarters, under a
// white rim bright at the top and clear at the sides; the vertical rim shares the card glimmer's stops.
TEST(TrafficLightOrbTest, shades_the_body_under_a_vertical_rim) {
    const TrafficLightOrb orb{QColor::fromRgbF(0.9f, 0.3f, 0.25f), 80};
    expectRgbNear(orb.topColor(), 0.9, 0.204, 0.146);
    expectRgbNear(orb.bottomColor(), 0.9, 0.396, 0.354);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    orb.paint(painter, {50, 50});
    painter.end();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_TRUE(near(image.pixelColor(50, 30), orb.topColor()));
    EXPECT_TRUE(near(image.pixelColor(50, 70), orb.bottomColor()));
    EXPECT_TRUE(near(image.pixelColor(50, 50), orb.base));
    EXPECT_GT(image.pixelColor(50, 10).green(), orb.topColor().green() + 60); // the rim's top, white at 0.72
    EXPECT_TRUE(near(image.pixelColor(11, 50), orb.base));                    // the rim is clear at mid height
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));

    const QLinearGradient rim = verticalRimGradientFor(QRectF(10, 20, 30, 40));
    EXPECT_EQ(rim.start(), QPointF(25, 20));
    EXPECT_EQ(rim.finalStop(), QPointF(25, 60));
    EXPECT_EQ(rim.stops(), cardGlimmerGradient().stops());
}

} // namespace
} // namespace quayline
