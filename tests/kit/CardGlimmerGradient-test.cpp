#include "kit/CardGlimmerGradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(CardGlimmerGradientTest, is_one_shared_white_sweep_bright_at_the_corners_and_clear_in_the_middle) {
    EXPECT_EQ(&cardGlimmerGradient(), &cardGlimmerGradient());
    const QGradientStops stops = cardGlimmerGradient().stops();
    ASSERT_EQ(stops.size(), 13);
    EXPECT_EQ(stops.first().first, 0);
    EXPECT_EQ(stops.last().first, 1);
    for (const auto& [location, colour] : stops)
        EXPECT_EQ(colour.rgb(), QColor(Qt::white).rgb()) << location;

    // Drawn over black across a square: the top-leading corner at 0.72, the middle clear, the far corner at 0.6.
    QImage image(101, 101, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(image.rect(), cardGlimmerGradient());
    painter.end();
    EXPECT_NEAR(image.pixelColor(0, 0).red(), 0.72 * 255, 3);
    EXPECT_NEAR(image.pixelColor(50, 50).red(), 0, 3);
    EXPECT_NEAR(image.pixelColor(100, 100).red(), 0.6 * 255, 3);
    EXPECT_NEAR(image.pixelColor(100, 0).red(), 0, 3); // the other diagonal lies on the middle line
    const QLinearGradient spread = cardGlimmerGradientFor(QRectF(10, 20, 30, 40));
    EXPECT_EQ(spread.start(), QPointF(10, 20));
    EXPECT_EQ(spread.finalStop(), QPointF(40, 60));
    EXPECT_EQ(spread.stops(), stops);
}

} // namespace
} // namespace quayline
