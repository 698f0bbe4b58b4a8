/*
 * Checks a badge's arithmetic and then its painted look. A badge is built from a count, an icon
 * size, a text size and a render scale, and its fields stay writable, so several tests change one
 * badge in place and read its measures again. The shown text decides the text width, the text
 * width decides the capsule's size, and the last test paints badges into an image and counts
 * pixels by colour.
 */
#include "dock/icon/DockIconBadge.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace quayline;

// Expected measures for one pair of icon size and text size. The numbers fit a font of 0.23 of the
// icon, raised to the text size, held to 0.32 of the icon and at least 6, and a diameter that is
// the larger of 0.36 of the icon and the font plus 4. Icon 48 with text 30 takes text 18, so font
// 15.36 and diameter 19.36, as 0.36 * 48 = 17.28 is less.
struct BadgeMeasures {
    double iconSize;
    double textSize;
    double font;
    double diameter;
};

class DockIconBadgeMeasures : public testing::TestWithParam<BadgeMeasures> {};

TEST_P(DockIconBadgeMeasures, font_and_diameter_follow_the_icon_and_the_clamped_text_size) {
    const BadgeMeasures m = GetParam();
    const DockIconBadge badge{1, m.iconSize, m.textSize, 1};
    EXPECT_NEAR(badge.fontSize(), m.font, 1e-9);
    EXPECT_NEAR(badge.diameter(), m.diameter, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DockIconBadgeMeasures,
                         testing::Values(BadgeMeasures{48, 11, 11.04, 17.28}, BadgeMeasures{16, 11, 6, 10},
                                         BadgeMeasures{128, 11, 29.44, 46.08},
                                         // Text sizes outside 9...18 act as the nearest bound.
                                         BadgeMeasures{48, 4, 11.04, 17.28}, BadgeMeasures{48, 30, 15.36, 19.36},
                                         BadgeMeasures{64, 30, 18, 23.04}, BadgeMeasures{16, 30, 6, 10}));

TEST(DockIconBadgeTest, text_width_grows_with_each_character_past_the_first) {
    DockIconBadge badge{7, 48, 11, 1};
    // One character takes the diameter less 5, 17.28 - 5, because 0.72 of the font, 7.9488, is
    // narrower. From two characters on the width is 7.9488 for each, and 100 counts as the three
    // of "99+".
    EXPECT_NEAR(badge.textWidth(), 12.28, 1e-9);
    badge.count = 42;
    EXPECT_NEAR(badge.textWidth(), 15.8976, 1e-9);
    badge.count = 100;
    EXPECT_NEAR(badge.textWidth(), 23.8464, 1e-9);
    badge.iconSize = 16;
    badge.count = 1;
    EXPECT_NEAR(badge.textWidth(), 5, 1e-9);
    badge.count = -5; // the minus sign is a character
    EXPECT_NEAR(badge.textWidth(), 8.64, 1e-9);
}

TEST(DockIconBadgeTest, counts_past_99_read_99_plus_and_zero_and_negatives_show_as_they_are) {
    const auto text = [](std::optional<qint64> count) { return DockIconBadge{count, 48, 11, 1}.text(); };
    EXPECT_EQ(text(99), QStringLiteral("99"));
    EXPECT_EQ(text(100), QStringLiteral("99+"));
    EXPECT_EQ(text(std::numeric_limits<qint64>::max()), QStringLiteral("99+"));
    EXPECT_EQ(text(0), QStringLiteral("0"));
    EXPECT_EQ(text(-3), QStringLiteral("-3"));
    EXPECT_EQ(text(std::nullopt), QString());
}

TEST(DockIconBadgeTest, the_capsule_is_at_least_the_diameter_and_widens_only_past_one_digit) {
    const DockIconBadge one{5, 48, 11, 1};
    EXPECT_NEAR(one.size().width(), 17.28, 1e-9);
    EXPECT_NEAR(one.size().height(), 17.28, 1e-9);
    const DockIconBadge three{500, 48, 11, 1};
    // The 5 is added around the text. For one digit 12.28 + 5 gives back the diameter, which is
    // why that capsule is a circle.
    EXPECT_NEAR(three.size().width(), 23.8464 + 5, 1e-9);
    EXPECT_NEAR(three.size().height(), 17.28, 1e-9);

    const DockIconBadge dot{std::nullopt, 48, 11, 1};
    EXPECT_NEAR(dot.size().width(), 0.6 * 17.28, 1e-9);
    EXPECT_EQ(dot.size().width(), dot.size().height());
}

TEST(DockIconBadgeTest, a_render_scale_below_one_draws_as_one_and_above_scales_every_measure) {
    DockIconBadge badge{12, 48, 11, 0.5};
    const QSizeF atHalf = badge.size();
    badge.renderScale = 1;
    EXPECT_EQ(badge.size(), atHalf);
    badge.renderScale = 2;
    EXPECT_NEAR(badge.size().width(), 2 * atHalf.width(), 1e-9);
    EXPECT_NEAR(badge.size().height(), 2 * atHalf.height(), 1e-9);
}

// Red, opaque pixels: the capsule's body.
int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha bound leaves out the faint shadow and the soft edge, the green and blue
            // bounds leave out the white digits.
            if (c.alpha() > 240 && c.red() > 230 && c.green() < 90 && c.blue() < 80) ++red;
        }
    return red;
}

TEST(DockIconBadgeTest, draws_a_red_capsule_with_white_text_or_a_smaller_red_dot_with_a_shadow_below) {
    const auto draw = [](const DockIconBadge& badge) {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        badge.paint(painter, QRectF(0, 0, 60, 60));
        return image;
    };
    const QImage counted = draw({8, 48, 11, 1});
    const QImage dot = draw({std::nullopt, 48, 11, 1});
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (const QColor c = counted.pixelColor(x, y); c.green() > 160 && c.blue() > 150) ++white;
    EXPECT_GT(white, 4) << "the count in white";
    EXPECT_GT(redPixels(counted), redPixels(dot));
    EXPECT_GT(redPixels(dot), 40);
    // The shadow falls below: under the dot there is faint black, above it less.
    const int below = dot.pixelColor(30, 30 + int(0.3 * 17.28) + 2).alpha();
    // Both samples lie 7 pixels from the middle row, at 37 and 23, outside the dot's radius of
    // 5.184, so the shadow is measured and not the dot.
    const int above = dot.pixelColor(30, 30 - int(0.3 * 17.28) - 2).alpha();
    EXPECT_GT(below, above);
    EXPECT_LT(below, 120);
}

} // namespace
