/*
 * Checks the mask that fades both ends of a strip, from the numbers up to the pixels. Fade
 * distances become fractions of the strip's length, the fractions become gradient stops, and the
 * stops are either painted or written straight into an image. The tests follow each stage,
 * including the cap at half the length and the case without a fade, and then compare the two ways
 * of drawing. The last one checks that the bar's own mask reports just the ends that fade.
 */
#include "dock/bar/ElasticContentMask.h"
#include "kit/FeatheredEdgeMask.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace quayline {
namespace {

// The mask painted over a 200 × 20 strip, read back as alpha along its middle.
QImage painted(const FeatheredEdgeMask& mask, QSizeF size = {200, 20}) {
    // Premultiplied and cleared first, so the alpha read back is the mask's alone.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mask.paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Distances are in points; the expected fractions are of a strip 200 long.
struct CapCase {
    const char* name;
    double leading;
    double trailing;
    double leadingFraction;
    double trailingFraction;
};

class FeatheredEdgeMaskCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(FeatheredEdgeMaskCap, each_fade_is_capped_at_half_the_length_on_its_own) {
    const CapCase& c = GetParam();
    FeatheredEdgeMask mask;
    mask.leadingFadeDistance = c.leading;
    mask.trailingFadeDistance = c.trailing;
    // A distance of 20 over 200 gives 0.1, and 300 would give 1.5 but is held at 0.5.
    const FeatheredEdgeMask::Fractions f = mask.fractions(200);
    EXPECT_DOUBLE_EQ(f.leading, c.leadingFraction);
    EXPECT_DOUBLE_EQ(f.trailing, c.trailingFraction);
    // The bands must agree with the fractions: at 0.2 the trailing band starts at 200 - 40 = 160,
    // and a fraction of 0 leaves it without width at the far end.
    const auto [leadingBand, trailingBand] = mask.fadedBands(QRectF(0, 0, 200, 20));
    EXPECT_DOUBLE_EQ(leadingBand.width(), 200 * c.leadingFraction);
    EXPECT_DOUBLE_EQ(trailingBand.left(), 200 - 200 * c.trailingFraction);
}

// A fade of 0.1 point, 0.0005 of the length, counts as none.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FeatheredEdgeMaskCap,
    ::testing::Values(CapCase{"both_short", 20, 40, 0.1, 0.2},
                      // Shared in proportion, 300 and 100 would become 150 and 50: the short one keeps its length.
                      CapCase{"one_over_long", 300, 40, 0.5, 0.2}, CapCase{"both_over_long", 300, 250, 0.5, 0.5},
                      CapCase{"one_zero", 0, 40, 0, 0.2}, CapCase{"negligible", 0.1, 0.1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeatheredEdgeMask, an_over_long_fade_fades_half_the_strip_and_leaves_the_other_end_its_own_length) {
    FeatheredEdgeMask mask;
    mask.leadingFadeDistance = 300;
    mask.trailingFadeDistance = 40;
    const QImage image = painted(mask);
    EXPECT_LT(qAlpha(image.pixel(0, 10)), 10);
    // The leading fade takes 100 points instead of 300, so pixel 50 is about halfway up the ramp
    // and pixel 100 is already opaque. The trailing fade begins at 160, which makes 159 the last
    // full pixel before it.
    EXPECT_LT(qAlpha(image.pixel(50, 10)), 200);
    EXPECT_EQ(qAlpha(image.pixel(100, 10)), 255);
    EXPECT_EQ(qAlpha(image.pixel(159, 10)), 255);
    EXPECT_LT(qAlpha(image.pixel(199, 10)), 10);
}

TEST(FeatheredEdgeMask, no_fade_or_no_length_fills_opaque_white) {
    FeatheredEdgeMask mask;
    mask.fadeDistance = 0;
    // Having no stops stands for "fully visible" and not for "nothing to draw": painting then
    // fills with opaque white, so the content shows whole.
    EXPECT_EQ(mask.stops(200).count, 0u);
    const QImage image = painted(mask);
    EXPECT_EQ(image.pixel(0, 10), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(199, 10), qRgba(255, 255, 255, 255));
    mask.fadeDistance = 10;
    // A strip without length takes the same way out even though a fade is set, as fractions of a
    // zero length would mean dividing by zero.
    EXPECT_EQ(mask.stops(0).count, 0u);
}

TEST(FeatheredEdgeMask, the_ends_fall_to_one_less_their_fade_opacity_over_eleven_stops_each) {
    FeatheredEdgeMask mask;
    mask.fadeDistance = 20;
    mask.leadingFadeOpacity = 0.6;
    mask.trailingFadeOpacity = 2; // clamped to 1
    const FeatheredEdgeMask::Stops found = mask.stops(200);
    // Stops the test on a wrong count, since the checks below index up to 22.
    ASSERT_EQ(found.count, 23u);
    const auto& stops = found.at;
    // Positions run from 0 to 1 along the strip. Both fades cover 20 / 200 = 0.1, so the leading
    // ramp fills indexes 0 to 10 and the trailing one begins at 0.9. The ends fall to 1 - 0.6 =
    // 0.4 and, with the opacity clamped to 1, to 0.
    EXPECT_DOUBLE_EQ(stops[0].first, 0);
    EXPECT_DOUBLE_EQ(stops[0].second, 0.4);
    EXPECT_DOUBLE_EQ(stops[10].first, 0.1);
    EXPECT_DOUBLE_EQ(stops[10].second, 1);
    EXPECT_DOUBLE_EQ(stops[11].first, 0.9);
    EXPECT_DOUBLE_EQ(stops[11].second, 1);
    EXPECT_DOUBLE_EQ(stops[22].first, 1);
    EXPECT_DOUBLE_EQ(stops[22].second, 0);
    // Halfway along a ramp the smooth step is at a half.
    EXPECT_DOUBLE_EQ(stops[5].second, 1 - 0.5 * 0.6);
}

TEST(FeatheredEdgeMask, animating_stores_both_distances_never_below_zero) {
    FeatheredEdgeMask mask;
    mask.fadeDistance = 12;
    // With neither end set, both distances read as the common 12, so an animation starts from what
    // is in effect.
    EXPECT_EQ(mask.animatableData(), (FeatheredEdgeMask::AnimatableData{12, 12, 1, 1}));
    // An animation that overshoots can pass below zero, so -3 is stored as 0. The values go to the
    // two ends separately and take precedence over the common distance from then on.
    mask.setAnimatableData({-3, 7, 0.5, 0.25});
    EXPECT_EQ(mask.leadingFadeDistance, 0.0);
    EXPECT_EQ(mask.trailingFadeDistance, 7.0);
    EXPECT_DOUBLE_EQ(mask.leadingFadeOpacity, 0.5);
    EXPECT_DOUBLE_EQ(mask.trailingFadeOpacity, 0.25);
}

// Written pixel by pixel, the mask looks as the gradient paints it: along either axis, stretched onto a rectangle
// that starts and ends inside pixels, with one over-long fade and an edge response above 1.
TEST(FeatheredEdgeMask, written_pixels_match_the_painted_gradient) {
    // A horizontal and a vertical dock cover both axes; sizes and rectangles below are the same
    // with x and y swapped.
    for (const DockPosition position : {DockPosition::bottom, DockPosition::left}) {
        SCOPED_TRACE(int(position));
        const bool horizontal = isHorizontal(position);
        FeatheredEdgeMask mask;
        mask.position = position;
        mask.leadingFadeDistance = 14;
        mask.trailingFadeDistance = 90; // over half of the 120-point rest length
        mask.trailingFadeOpacity = 0.7;
        mask.edgeResponse = 1.8;
        const QSizeF rest = horizontal ? QSizeF(120, 30) : QSizeF(30, 120);
        // Stretches 120 points to 151.3, about 1.26 times. None of its edges falls on a whole
        // pixel, so partly covered pixels are compared as well.
        const QRectF placed = horizontal ? QRectF(3.4, 2.6, 151.3, 24.5) : QRectF(2.6, 3.4, 24.5, 151.3);
        QImage painted(horizontal ? QSize(160, 30) : QSize(30, 160), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            // Moves before scaling, so that the offset itself is not stretched.
            painter.translate(placed.topLeft());
            painter.scale(placed.width() / rest.width(), placed.height() / rest.height());
            mask.paint(painter, QRectF(QPointF(0, 0), rest));
        }
        QImage written(painted.size(), QImage::Format_ARGB32_Premultiplied);
        // Starts opaque red, so that a pixel left unwritten would give itself away: its alpha of
        // 255 is wrong outside the rectangle, where 0 is expected.
        written.fill(Qt::red);
        // Takes the rest length apart from the placed rectangle, because fades are measured before
        // the stretch: 90 is capped at 60, half of 120, and not at half of 151.3.
        mask.fill(written, written.size(), horizontal ? rest.width() : rest.height(), placed);
        int worst = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb a = painted.pixel(x, y);
                const QRgb b = written.pixel(x, y);
                EXPECT_EQ(qRed(b), qAlpha(b)); // premultiplied white
                worst = std::max(worst, std::abs(qAlpha(a) - qAlpha(b)));
            }
        // The gradient looks its positions up in a table of 1024: a few levels apart where the ramp is steepest.
        EXPECT_LE(worst, 4);
        EXPECT_EQ(qAlpha(written.pixel(0, 0)), 0); // outside the placed rectangle
    }
}

TEST(ElasticContentMask, only_the_faded_ends_of_the_bar_mask_need_an_image) {
    ElasticContentMask mask;
    mask.position = DockPosition::bottom;
    mask.config = {48, 1.5, true, MagnificationStyle::scale};
    mask.hasTrailingExtras = true;
    // Uses the same content and expansion as the bands below, so that the two results can be
    // compared.
    const auto layout = mask.layout(QSizeF(400, 60), {10, 0});
    ASSERT_TRUE(layout);
    const std::vector<QRectF> bands = mask.fadedBands(QSizeF(400, 60), {10, 0});
    // A hard edge at the fixed trailing content: one band, at the leading end, stretched with the mask.
    ASSERT_EQ(bands.size(), 1u);
    const QRectF masked = layout->maskedRect();
    EXPECT_DOUBLE_EQ(bands[0].left(), masked.left());
    EXPECT_DOUBLE_EQ(bands[0].top(), masked.top());
    EXPECT_DOUBLE_EQ(bands[0].height(), masked.height());
    // The band is as wide as the fade after stretching, not before; cut to the plain fade
    // distance, it would miss the last part of the ramp.
    EXPECT_NEAR(bands[0].width(), mask.fadeDistance() * layout->stretch, 1e-9);
}

} // namespace
} // namespace quayline
