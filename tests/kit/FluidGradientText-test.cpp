/*
 * Paints gradient text into a transparent 300 × 30 image and judges it by its pixels: where the
 * outermost solid columns lie and which colours they carry. The painter's pen is green, a colour
 * found in none of the gradients, so green ink means that no gradient was applied. The direction
 * tests run once per layout direction and compare the ink with the box, while the truncation test
 * also asks for the fitted string itself.
 */
#include "kit/FluidGradientText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Spans x from 10 to 290 in an image 300 wide, which leaves 10 transparent pixels on either side
// where ink that escapes the box would show.
constexpr QRectF box(10, 0, 280, 30);

QImage paintText(const FluidGradientText& text, Qt::LayoutDirection direction,
                 Qt::TextElideMode truncation = Qt::ElideRight) {
    QImage image(300, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    // The truncation test repeats this size and weight to measure its string, so change both
    // together.
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::green);
    text.paint(painter, box, truncation, direction);
    return image;
}

// The columns holding solid ink, and the colours at the outermost ones.
struct Ink {
    int left = -1;
    int right = -1;
    QColor atLeft;
    QColor atRight;
};

Ink ink(const QImage& image) {
    Ink ink;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // Skips the faint pixels of antialiased edges, whose colour is rounded by
            // premultiplied storage.
            if (c.alpha() < 200) continue;
            // Columns run left to right, so the first solid pixel fixes the left end and every
            // later one moves the right end.
            if (ink.left < 0) ink.left = x, ink.atLeft = c;
            ink.right = x, ink.atRight = c;
        }
    return ink;
}

class FluidGradientTextDirection : public ::testing::TestWithParam<Qt::LayoutDirection> {};

TEST_P(FluidGradientTextDirection, sits_on_the_leading_edge_with_the_first_colour_there) {
    const bool rightToLeft = GetParam() == Qt::RightToLeft;
    const Ink drawn = ink(paintText({QStringLiteral("Mail"), {QColor(Qt::red), QColor(Qt::blue)}}, GetParam()));
    // A blank image leaves left at -1, which would pass the left-to-right position checks below,
    // as -1 is less than 16.
    ASSERT_GE(drawn.left, 0);
    if (rightToLeft) {
        EXPECT_GE(drawn.right, box.right() - 6);
        EXPECT_GT(drawn.left, box.center().x()) << "a short text stays at the right edge";
    } else {
        EXPECT_LE(drawn.left, box.left() + 6);
        EXPECT_LT(drawn.right, box.center().x());
    }
    const QColor leading = rightToLeft ? drawn.atRight : drawn.atLeft;
    const QColor trailing = rightToLeft ? drawn.atLeft : drawn.atRight;
    EXPECT_GT(leading.red(), leading.blue());
    EXPECT_GT(trailing.blue(), trailing.red());
}

TEST_P(FluidGradientTextDirection, without_colours_keeps_the_pen_and_one_colour_is_a_plain_fill) {
    const Ink plain = ink(paintText({QStringLiteral("Mail"), {}}, GetParam()));
    EXPECT_EQ(plain.atLeft, QColor(Qt::green));
    EXPECT_EQ(plain.atRight, QColor(Qt::green));
    const Ink single = ink(paintText({QStringLiteral("Mail"), {QColor(Qt::red)}}, GetParam()));
    EXPECT_EQ(single.atLeft, QColor(Qt::red));
    EXPECT_EQ(single.atRight, QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Directions, FluidGradientTextDirection,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

TEST(FluidGradientTextTest, a_long_text_is_truncated_inside_its_rectangle_and_the_gradient_spans_what_is_shown) {
    const FluidGradientText text{QStringLiteral("A very long title of a window that does not fit at all, not even close"),
                                 {QColor(Qt::red), QColor(Qt::blue)}};
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    // Eliding in the middle keeps the end of the title, so the right edge that is checked for blue
    // carries a letter.
    const QString shown = text.fitted(font, box.width(), Qt::ElideMiddle);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown), box.width());
    const Ink drawn = ink(paintText(text, Qt::LeftToRight, Qt::ElideMiddle));
    EXPECT_GE(drawn.left, box.left());
    EXPECT_LE(drawn.right, box.right());
    EXPECT_GT(drawn.atRight.blue(), 200) << "the last colour reaches the end of the shown text";
    // A negative width gives an empty string, not a lone ellipsis.
    EXPECT_TRUE(text.fitted(font, -5, Qt::ElideRight).isEmpty());
}

} // namespace
} // namespace quayline
