/*
 * Checks the mask that fades the ends of the dock's content while leaving room for magnified
 * icons. The layout cases compare numbers: fade distances and the masked rectangle for different
 * dock edges, extras, taskbar mode and expansion. The rendering tests then read alpha values from
 * an image, and one compares the painter's result with the pixels that fill() writes directly. A
 * last test covers when a change of ease session is animated. Positions are in the content's own
 * coordinates, so a negative one lies before or above the content.
 */
#include "dock/bar/ElasticContentMask.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace quayline;

// The default configuration has magnification off and a factor of 1, so that fades and expansion
// can be tested without headroom.
ElasticContentMask floatingBottom(DockMagnificationConfig config = {48, 1, false, MagnificationStyle::scale},
                                  bool bounce = false) {
    ElasticContentMask mask;
    mask.position = DockPosition::bottom;
    mask.config = config;
    mask.enableBounceAnimation = bounce;
    return mask;
}

struct LayoutCase {
    const char* name;
    ElasticContentMask mask;
    QSizeF content;
    // How far the mask grows at the leading and at the trailing end, along the dock.
    ElasticContentMask::Expansion expansion;
    double fade;
    double leadingFade;
    double trailingFade;
    QRectF masked; // in the content's coordinates
};

class ElasticContentMaskLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ElasticContentMaskLayout, frame_stretch_offset_and_fades_follow_the_magnification) {
    const LayoutCase& c = GetParam();
    const auto layout = c.mask.layout(c.content, c.expansion);
    // The layout is optional, and everything below dereferences it, so the test must stop here
    // when there is none.
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ(layout->mask.fadeDistance, c.fade);
    EXPECT_DOUBLE_EQ(*layout->mask.leadingFadeDistance, c.leadingFade);
    EXPECT_DOUBLE_EQ(*layout->mask.trailingFadeDistance, c.trailingFade);
    const QRectF masked = layout->maskedRect();
    // The edges come out of a stretch, so they are compared with a small tolerance.
    EXPECT_NEAR(masked.left(), c.masked.left(), 1e-9);
    EXPECT_NEAR(masked.top(), c.masked.top(), 1e-9);
    EXPECT_NEAR(masked.right(), c.masked.right(), 1e-9);
    EXPECT_NEAR(masked.bottom(), c.masked.bottom(), 1e-9);
}

// Works on its own copy, so one base mask can serve several cases.
ElasticContentMask with(ElasticContentMask mask, DockPosition position, bool leading, bool trailing,
                        bool taskbar = false) {
    mask.position = position;
    mask.hasLeadingExtras = leading;
    mask.hasTrailingExtras = trailing;
    mask.isTaskbar = taskbar;
    return mask;
}

// The icon size times one less than the factor gives a headroom of 48 × (2 - 1) = 48.
const DockMagnificationConfig scale2{48, 2, true, MagnificationStyle::scale};

// The fade is 0.15 of the icon size but at least 10: 100 gives 15. Bouncing adds that same 0.15 as
// headroom, 85 + 15 = 100 in the wave cases. Extras make their end hard and push it out by 7,
// except on a taskbar, which adds no pad and fades once expanded. At the left edge pad and
// expansion add up: it starts at -(7 + 5) = -12, is 300 + 12 = 312 long, and 60 + 48 = 108 wide.
// Headroom points away from the screen edge, so it moves the origin only for bottom and right
// docks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElasticContentMaskLayout,
    ::testing::Values(
        LayoutCase{"NoMagnificationNoBounce", floatingBottom(), {300, 60}, {}, 10, 10, 10, {0, 0, 300, 60}},
        // 0.15 × 48 = 7.2 is below 10; headroom 48 + 7.2 above a bottom dock.
        LayoutCase{"Scale2WithBounce", floatingBottom(scale2, true), {300, 60}, {}, 10, 10, 10, {0, -55.2, 300, 115.2}},
        LayoutCase{"WaveAt100",
                   floatingBottom({100, 1.5, true, MagnificationStyle::wave}),
                   {300, 60},
                   {},
                   15,
                   15,
                   15,
                   {0, -85, 300, 145}},
        LayoutCase{"WaveAt100Bouncing",
                   floatingBottom({100, 1.5, true, MagnificationStyle::wave}, true),
                   {300, 60},
                   {},
                   15,
                   15,
                   15,
                   {0, -100, 300, 160}},
        LayoutCase{"LeadingExtrasPadAndHardEdge",
                   with(floatingBottom({48, 2, false, MagnificationStyle::scale}), DockPosition::bottom, true, false),
                   {300, 60},
                   {},
                   10,
                   0,
                   10,
                   {-7, 0, 307, 60}},
        LayoutCase{
            "TaskbarHardWhileNotExpanded",
            with(floatingBottom({48, 2, false, MagnificationStyle::scale}), DockPosition::bottom, true, false, true),
            {300, 60},
            {},
            10,
            0,
            10,
            {0, 0, 300, 60}},
        LayoutCase{
            "TaskbarFadesOnceExpanded",
            with(floatingBottom({48, 2, false, MagnificationStyle::scale}), DockPosition::bottom, true, false, true),
            {300, 60},
            {12, 0},
            10,
            10,
            10,
            {0, 0, 300, 60}},
        LayoutCase{
            "ExpansionStretchesAlongTheDock", floatingBottom(), {300, 60}, {20, 10}, 10, 10, 10, {-20, 0, 330, 60}},
        LayoutCase{"TopReachesDown",
                   with(floatingBottom(scale2), DockPosition::top, false, false),
                   {300, 60},
                   {5, 5},
                   10,
                   10,
                   10,
                   {-5, 0, 310, 108}},
        LayoutCase{"LeftReachesRight",
                   with(floatingBottom(scale2), DockPosition::left, true, false),
                   {60, 300},
                   {5, 0},
                   10,
                   0,
                   10,
                   {0, -12, 108, 312}},
        LayoutCase{"RightReachesLeft",
                   with(floatingBottom(scale2), DockPosition::right, false, true),
                   {60, 300},
                   {0, 5},
                   10,
                   10,
                   0,
                   {-48, 0, 108, 312}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ElasticContentMaskTest, content_under_a_point_is_not_masked) {
    // Too small in either direction is enough: the first is half a point long, the second has no
    // height.
    EXPECT_FALSE(floatingBottom().layout({0.5, 60}, {}));
    EXPECT_FALSE(floatingBottom().layout({300, 0}, {}));
}

// The mask of a bottom dock painted into an image with a margin of 40 around the content.
QImage renderMask(const ElasticContentMask& mask, QSizeF content, ElasticContentMask::Expansion expansion) {
    // With 40 added on each side, content position x lies in column 40 + x, and masking outside
    // the content stays visible too.
    QImage image((content + QSizeF(80, 80)).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(40, 40);
    mask.paint(painter, content, expansion);
    return image;
}

TEST(ElasticContentMaskTest, both_ends_fade_over_the_fade_distance_on_a_smooth_step) {
    const QImage image = renderMask(floatingBottom(), {300, 60}, {});
    // Row 70 is 30 points into the content, the middle of its height of 60.
    auto alphaAt = [&](int x) { return image.pixelColor(40 + x, 70).alpha(); };
    EXPECT_LE(alphaAt(0), 10);
    // Pixel 5 is sampled at its centre, 5.5 of 10 points in. The smooth step of 0.55 is 3 × 0.3025
    // - 2 × 0.166 ≈ 0.575, and 255 times that is about 147. Pixel 294 is its mirror image, 300 -
    // 294.5 = 5.5 points from the end.
    EXPECT_NEAR(alphaAt(5), 147, 25); // 255 × smooth-step(0.55)
    EXPECT_LT(alphaAt(2), alphaAt(5));
    EXPECT_EQ(alphaAt(10), 255);
    EXPECT_EQ(alphaAt(150), 255);
    EXPECT_NEAR(alphaAt(294), 147, 25);
    EXPECT_LE(alphaAt(299), 10);
    // Nothing beyond the content without headroom, pads or expansion.
    EXPECT_EQ(image.pixelColor(40 + 150, 39).alpha(), 0);
    EXPECT_EQ(image.pixelColor(39, 70).alpha(), 0);
}

TEST(ElasticContentMaskTest, an_end_with_fixed_content_is_hard_and_the_mask_reaches_the_headroom) {
    ElasticContentMask mask = floatingBottom({48, 2, true, MagnificationStyle::scale});
    mask.hasLeadingExtras = true;
    const QImage image = renderMask(mask, {300, 60}, {});
    // Starts 7 points before the content, opaque at once; reaches 48 points above it.
    EXPECT_EQ(image.pixelColor(40 - 7, 70).alpha(), 255);
    EXPECT_EQ(image.pixelColor(40 - 8, 70).alpha(), 0);
    EXPECT_EQ(image.pixelColor(40 + 150, 40 - 47).alpha(), 255);
    EXPECT_LE(image.pixelColor(40 + 299, 70).alpha(), 10);
}

TEST(ElasticContentMaskTest, the_expansion_moves_the_faded_ends_outward) {
    // The content's 300 points become 300 + 20 + 10 = 330. The fades are stretched as well, from
    // 10 to 11 points, which is why the first opaque stretch begins at -9.
    const QImage image = renderMask(floatingBottom(), {300, 60}, {20, 10});
    // Stretched by 1.1: the leading fade runs from -20 to -9, the trailing from 299 to 310.
    EXPECT_LE(image.pixelColor(40 - 20, 70).alpha(), 10);
    EXPECT_EQ(image.pixelColor(40 - 8, 70).alpha(), 255);
    EXPECT_EQ(image.pixelColor(40 + 0, 70).alpha(), 255);
    EXPECT_EQ(image.pixelColor(40 + 298, 70).alpha(), 255);
    EXPECT_LE(image.pixelColor(40 + 309, 70).alpha(), 10);
}

// What a faded end's image takes: the mask written pixel by pixel at a density of 2, stretched, with a hard end. A
// short bar, because the painted gradient looks its positions up in a table of 1024 along the whole length.
TEST(ElasticContentMaskTest, written_pixels_match_the_painted_mask) {
    ElasticContentMask mask = floatingBottom({48, 1.5, true, MagnificationStyle::scale});
    mask.hasTrailingExtras = true;
    const QSizeF content(60, 40);
    const ElasticContentMask::Expansion expansion{6, 3};
    QImage painted(((content + QSizeF(80, 80)) * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.translate(40, 40);
        mask.paint(painter, content, expansion);
    }
    QImage written(painted.size(), QImage::Format_ARGB32_Premultiplied);
    // QTransform products apply the left factor first: content is moved by 40 and then doubled, so
    // its origin lands on pixel 80, just as with the painter calls above. The target starts out
    // uninitialised, so fill() has to write every pixel, including those outside the mask.
    mask.fill(written, written.size(), QTransform::fromTranslate(40, 40) * QTransform::fromScale(2, 2), content,
              expansion);
    // Keeps the largest difference in alpha over the whole image, so a single stray pixel is
    // enough to fail.
    int worst = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(painted.pixel(x, y)) - qAlpha(written.pixel(x, y))));
    EXPECT_LE(worst, 4);
    // Content under a point: everything shows.
    mask.fill(written, written.size(), QTransform(), QSizeF(0.5, 60), expansion);
    EXPECT_EQ(written.pixel(3, 3), qRgba(255, 255, 255, 255));
}

TEST(ElasticContentMaskTest, only_a_new_ease_session_animates_at_the_global_speed) {
    // The two numbers are the old and the new session; when they are equal there is nothing to
    // animate.
    EXPECT_FALSE(ElasticContentMask::animation(3, 3, 1));
    EXPECT_EQ(ElasticContentMask::animation(3, 4, 1), (ElasticContentMask::Spring{0.28, 1, 1}));
    EXPECT_EQ(ElasticContentMask::animation(3, 4, 2)->speed, 2);
    // A new session alone is not enough: at this speed no animation is returned.
    EXPECT_FALSE(ElasticContentMask::animation(3, 4, 3.99));
    // Like every other animation of the dock, a speed that is not positive plays at 1.
    for (const double speed : {0.0, -2.0, std::nan("")})
        EXPECT_EQ(ElasticContentMask::animation(3, 4, speed), (ElasticContentMask::Spring{0.28, 1, 1})) << speed;
}

} // namespace
