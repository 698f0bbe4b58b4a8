/*
 * Checks which colours dominantColors() picks from small synthetic images, and in what order. The
 * images come from filled(), some with a second colour painted over part of them, and each result
 * is compared in HSV by expectColors() or as plain greys by expectGreys(). An image with too few
 * hues still has to give the number of colours asked for, padded with variations of those found.
 * An image without usable colour gives greys instead.
 */
#include "core/DominantColors.h"

#include <gtest/gtest.h>

#include <QPainter>

using quayline::dominantColors;

namespace {

struct Hsv {
    double hue;
    double saturation;
    double value;
};

void expectColors(const QList<QColor>& colors, const QList<Hsv>& expected) {
    // A fatal failure returns from this helper only, which keeps the loop from reading past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(colors.size(), expected.size());
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const QColor hsv = colors.at(i).toHsv();
        // Qt reports hue -1 for a colour without hue, which counts as 0 here. Hues are fractions
        // of a turn, and the comparison does not wrap: 0.999 is not near 0.
        EXPECT_NEAR(std::max(hsv.hsvHueF(), 0.0f), expected.at(i).hue, 2e-3) << "colour " << i;
        EXPECT_NEAR(hsv.hsvSaturationF(), expected.at(i).saturation, 2e-3) << "colour " << i;
        EXPECT_NEAR(hsv.valueF(), expected.at(i).value, 2e-3) << "colour " << i;
        EXPECT_EQ(colors.at(i).alphaF(), 1.0f);
    }
}

void expectGreys(const QList<QColor>& colors, const QList<double>& levels) {
    ASSERT_EQ(colors.size(), levels.size());
    for (qsizetype i = 0; i < colors.size(); ++i) {
        EXPECT_NEAR(colors.at(i).redF(), levels.at(i), 2e-3) << "grey " << i;
        EXPECT_EQ(colors.at(i).redF(), colors.at(i).blueF());
        EXPECT_EQ(colors.at(i).redF(), colors.at(i).greenF());
    }
}

QImage filled(QColor color, QSize size = {64, 64}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(DominantColors, pure_red_gives_red_and_its_variations) {
    // The variations relate to the first colour: 0.616 is 0.7 times 0.88, 0.7332 is 0.78 times
    // 0.94, and the fourth shifts the hue by 0.04.
    expectColors(dominantColors(filled(Qt::red), 4),
                 {{0, 0.88, 0.94}, {0, 0.616, 0.97}, {0, 1.0, 0.7332}, {0.04, 0.7744, 0.97}});
    expectColors(dominantColors(filled(Qt::red), 1), {{0, 0.88, 0.94}});
}

TEST(DominantColors, equal_hues_keep_the_lower_band_first) {
    QImage image = filled(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is read. Half of the 64 columns gives both hues equal weight.
    QPainter(&image).fillRect(0, 0, 32, 64, Qt::red);
    expectColors(dominantColors(image, 4),
                 {{0, 0.88, 0.94}, {2.0 / 3, 0.88, 0.94}, {0, 0.616, 0.97}, {0, 1.0, 0.7332}});
}

TEST(DominantColors, hues_closer_than_the_minimum_distance_merge_into_the_heavier) {
    // Hues 0 and 20 degrees fall into adjacent bands less than 0.07 of a turn apart.
    QImage image = filled(QColor::fromHsvF(0, 1, 1));
    // 20 / 360 is 0.056, under the 0.07 minimum, and 16 of 64 rows make this hue the lighter one.
    // Unmerged, it would come second and miss the hue check below.
    QPainter(&image).fillRect(0, 0, 64, 16, QColor::fromHsvF(20.0f / 360, 1, 1));
    const auto colors = dominantColors(image, 3);
    ASSERT_EQ(colors.size(), 3);
    EXPECT_NEAR(colors.at(1).hsvHueF(), colors.at(0).hsvHueF(), 1e-3) << "padded with a variation of the first";
}

TEST(DominantColors, images_without_colour_give_greys) {
    expectGreys(dominantColors(filled(Qt::transparent), 2), {0.605, 0.785});
    expectGreys(dominantColors(filled(QColor(128, 128, 128)), 4), {0.5522, 0.7322, 0.3922, 0.6122});
    expectGreys(dominantColors(filled(QColor(128, 128, 128)), 1), {0.5522});
}

TEST(DominantColors, faint_pixels_count_for_nothing) {
    // Red at alpha 0.14 over transparency: neither a hue nor lightness for the grey fallback.
    expectGreys(dominantColors(filled(QColor(255, 0, 0, 35)), 2), {0.605, 0.785});
}

TEST(DominantColors, nothing_for_a_null_image_or_no_colours_asked) {
    EXPECT_TRUE(dominantColors(QImage(), 4).isEmpty());
    EXPECT_TRUE(dominantColors(filled(Qt::red), 0).isEmpty());
}

} // namespace
