/*
 * Verifies the outline of a dock bar whose inner edge swells into a crest, and the measurements of
 * the larger surface around it. The shape is described in local coordinates with the inner edge at
 * the top, and a transform turns it towards the dock's side of the screen. Most checks ask whether
 * points lie inside the finished path and compare the answer with the height function. The metrics
 * supply the headroom and end pads, which extend the surface beyond the resting bar.
 */
#include "dock/magnification/LiquidCrestBarShape.h"

#include "dock/magnification/LiquidCrestDockBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace quayline {
namespace {

// A 600 × 64 bar with 30 points of headroom and 60 points of pad at each end (bottom dock, local = rect).
constexpr double head = 30;
constexpr double pad = 60;
constexpr double barLength = 600;
constexpr double barHeight = 64;
// That makes 720 x 94 in all, in which the resting bar fills x from 60 to 660 and y from 30 to 94.
const QRectF surface(0, 0, barLength + 2 * pad, barHeight + head);

// Amplitude, ripple wavelength, end growths and dock position keep their defaults, so a test sets
// the ones it studies.
LiquidCrestBarShape restShape() {
    LiquidCrestBarShape shape;
    shape.cornerRadius = 16;
    shape.crestHalfWidth = 130;
    shape.crossHeadroom = head;
    shape.lateralPad = pad;
    shape.crestCenter = surface.width() / 2;
    return shape;
}

// Where the outline's interior edge is at local axis coordinate x: the first y (from the interior side) that
// lies inside, to a hundredth of a point.
double edgeAt(const QPainterPath& path, double x) {
    double outside = surface.top() - 1;
    double inside = surface.bottom() - 0.01;
    // The bisection needs its lower end inside the path. Where the bar has no material the result
    // is NaN, which fails EXPECT_NEAR instead of passing by chance.
    if (!path.contains(QPointF(x, inside))) return std::numeric_limits<double>::quiet_NaN();
    // About 95 points are halved until 0.01 is left, some 14 steps. This relies on the outline
    // being crossed once between the two ends.
    while (inside - outside > 0.01) {
        const double mid = (inside + outside) / 2;
        (path.contains(QPointF(x, mid)) ? inside : outside) = mid;
    }
    return inside;
}

TEST(LiquidCrestBarShape, at_rest_the_bar_is_the_offered_rounded_rectangle_with_a_straight_interior_edge) {
    const LiquidCrestBarShape shape = restShape();
    const QPainterPath path = shape.path(surface);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), pad, 1e-6);
    EXPECT_NEAR(bounds.right(), pad + barLength, 1e-6);
    EXPECT_NEAR(bounds.top(), head, 1e-6);
    EXPECT_NEAR(bounds.bottom(), surface.bottom(), 1e-6);
    // The samples begin and end one radius in, past the corner arcs, where the edge has to be
    // flat.
    for (double x = pad + 16; x <= pad + barLength - 16; x += 37)
        EXPECT_NEAR(edgeAt(path, x), head, 0.02) << x;
    // The corners are cut round.
    EXPECT_FALSE(path.contains(QPointF(pad + 1, head + 1)));
    // (61, 31) is about 21 points from the arc's centre at (76, 46), beyond the radius of 16. This
    // point is straight above that centre and 15 points away, so it is inside.
    EXPECT_TRUE(path.contains(QPointF(pad + 16, head + 1)));
}

TEST(LiquidCrestBarShape, the_crest_is_a_raised_cosine_of_its_amplitude_over_its_half_width) {
    LiquidCrestBarShape shape = restShape();
    shape.crestAmplitude = 24;
    const double c = shape.crestCenter;
    EXPECT_DOUBLE_EQ(shape.crestHeight(c), 24);
    // 65 is half of the half-width of 130, where a raised cosine stands at half its height.
    EXPECT_NEAR(shape.crestHeight(c + 65), 12, 1e-9);
    EXPECT_NEAR(shape.crestHeight(c - 130), 0, 1e-9);
    EXPECT_DOUBLE_EQ(shape.crestHeight(c + 200), 0) << "no ripple without a wavelength";
    const QPainterPath path = shape.path(surface);
    EXPECT_NEAR(edgeAt(path, c), head - 24, 0.05);
    EXPECT_NEAR(edgeAt(path, c + 65), head - 12, 0.3); // between two samples
    EXPECT_NEAR(edgeAt(path, c + 140), head, 0.02);
    // A crest higher than the headroom stops at the surface's edge.
    shape.crestAmplitude = 50;
    // Without the limit the tip would lie at y = -20, since 50 exceeds the headroom of 30 by 20.
    EXPECT_NEAR(edgeAt(shape.path(surface), c), 0, 0.05);
}

TEST(LiquidCrestBarShape, near_an_end_the_edge_blends_into_85_percent_of_the_crest_there_and_the_corner_rises) {
    LiquidCrestBarShape shape = restShape();
    shape.crestAmplitude = 20;
    const double x0 = pad + 16; // the left corner arc ends here
    shape.crestCenter = x0 + 20;
    // The crest's centre is 20 points further in, so its height here is about 18.9. The end height
    // is then about 16.0, and the raised edge starts near y = 14.
    const double eL = 0.85 * shape.crestHeight(x0);
    // A small end height would leave the raised and the resting corner too close to tell apart
    // below.
    ASSERT_GT(eL, 10);
    const QPainterPath path = shape.path(surface);
    EXPECT_NEAR(edgeAt(path, x0 + 0.01), head - eL, 0.05);
    // Half way into the blend the edge is half way (by the smooth step) from the end height to the profile.
    const double u = x0 + 28;
    // The 28 points are half of the 56 over which the edge blends. The profile at u is about 19.8
    // high, so the expected height is about 17.9.
    const double expected = eL + (shape.crestHeight(u) - eL) * 0.5;
    EXPECT_NEAR(edgeAt(path, u), head - expected, 0.3);
    // The left side runs up to the raised corner; the far end's corner stays at rest.
    // (0.3 points in, a corner of radius 16 starts about 3 points above where the side ends.)
    const double left = pad + 0.3;
    const double right = pad + barLength - 0.3;
    // The corner's arc meets the left side at about y = 30, against y = 46 at the resting right
    // end.
    EXPECT_TRUE(path.contains(QPointF(left, head - eL + 16 - 2)));
    EXPECT_FALSE(path.contains(QPointF(left, head - eL + 16 - 4)));
    EXPECT_TRUE(path.contains(QPointF(right, head + 16 - 2)));
    EXPECT_FALSE(path.contains(QPointF(right, head + 16 - 4)));
}

struct RadiusCase {
    const char* name;
    double cornerRadius;
    double leadingGrowth;
    double trailingGrowth;
    double shortenBy; // of the bar's length
    double expected;
};

class LiquidCrestCornerRadius : public ::testing::TestWithParam<RadiusCase> {};

// The radius is cut to half the bar's height and half its length, both measured without headroom
// and pads. Grown ends count towards the length: 600 - 560 leaves 40 points, 6 and 4 more make 50,
// and the radius is 25.
TEST_P(LiquidCrestCornerRadius, stays_within_half_the_height_and_half_the_length) {
    const RadiusCase& row = GetParam();
    LiquidCrestBarShape shape = restShape();
    shape.cornerRadius = row.cornerRadius;
    shape.leadingGrowth = row.leadingGrowth;
    shape.trailingGrowth = row.trailingGrowth;
    const QRectF rect = surface.adjusted(0, 0, -row.shortenBy, 0);
    EXPECT_DOUBLE_EQ(shape.effectiveCornerRadius(rect), row.expected);
    const QRectF bounds = shape.path(rect).boundingRect();
    // One row has a bar length of -10. Even then the path must not run into NaN or infinity.
    EXPECT_TRUE(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
}

INSTANTIATE_TEST_SUITE_P(Rows, LiquidCrestCornerRadius,
                         ::testing::Values(RadiusCase{"AsAsked", 16, 0, 0, 0, 16},
                                           RadiusCase{"HalfTheHeight", 1000, 0, 0, 0, barHeight / 2},
                                           RadiusCase{"HalfTheLength", 1000, 0, 0, barLength - 40, 20},
                                           RadiusCase{"GrownEndsLengthenTheBar", 1000, 6, 4, barLength - 40, 25},
                                           RadiusCase{"NegativeIsZero", -5, 0, 0, 0, 0},
                                           RadiusCase{"NoLengthIsZero", 16, 0, 0, barLength + 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    DockPosition position;
    QPointF inward; // the direction into the screen
};

class LiquidCrestOrientation : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LiquidCrestOrientation, the_crest_points_into_the_screen) {
    const PositionCase& row = GetParam();
    LiquidCrestBarShape shape = restShape();
    shape.dockPosition = row.position;
    shape.crestAmplitude = 20;
    const bool horizontal = isHorizontal(row.position);
    // An origin away from (0, 0) shows whether the transform follows the rectangle. Left and right
    // docks swap the sides, because local x runs along the dock.
    const QRectF rect = horizontal ? QRectF(100, 200, surface.width(), surface.height())
                                   : QRectF(100, 200, surface.height(), surface.width());
    const QTransform orient = LiquidCrestBarShape::orientation(row.position, rect);
    const QPainterPath path = shape.path(rect);
    EXPECT_TRUE(rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(path.boundingRect()));
    const double c = shape.crestCenter;
    // These points lie half a point to either side of the expected tip, given in local coordinates
    // and mapped to the dock's side.
    EXPECT_TRUE(path.contains(orient.map(QPointF(c, head - 20 + 0.5))));
    EXPECT_FALSE(path.contains(orient.map(QPointF(c, head - 20 - 0.5))));
    // 200 points from the centre is beyond the crest's half-width of 130 but still on the bar, so
    // the edge is at rest there.
    EXPECT_FALSE(path.contains(orient.map(QPointF(c + 200, head - 0.5))));
    EXPECT_TRUE(path.contains(orient.map(QPointF(c + 200, head + 0.5))));
    // The tip lies on the interior side, towards the screen's inside.
    const QPointF tip = orient.map(QPointF(c, head - 20));
    const QPointF base = orient.map(QPointF(c, head));
    // Subtracting two mapped points cancels the transform's shift and leaves its direction: 20
    // points of local height have to point inward.
    const QPointF step = tip - base;
    EXPECT_NEAR(step.x(), row.inward.x() * 20, 1e-9);
    EXPECT_NEAR(step.y(), row.inward.y() * 20, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Positions, LiquidCrestOrientation,
                         ::testing::Values(PositionCase{"Bottom", DockPosition::bottom, {0, -1}},
                                           PositionCase{"Top", DockPosition::top, {0, 1}},
                                           PositionCase{"Left", DockPosition::left, {1, 0}},
                                           PositionCase{"Right", DockPosition::right, {-1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiquidCrestBarShape, the_ripple_lies_beside_the_crest_stays_on_the_bar_and_never_dips_below_the_edge) {
    LiquidCrestBarShape shape = restShape();
    shape.crestAmplitude = 20;
    shape.rippleWavelength = 58 * 2.2;
    const double lambda = shape.rippleWavelength;
    const double hw = shape.crestHalfWidth;
    double highest = 0;
    // With two centres 17 points apart, a ripple that travelled with the crest could not have its
    // zeros at the same places both times.
    for (double center : {300.0, 317.0}) {
        shape.crestCenter = center;
        for (double d = 1; d < 4.5; d += 0.01) {
            const double h = shape.crestHeight(center + d * hw);
            EXPECT_GE(h, 0) << d;
            // At four half-widths, 520 points from the centre, the ripple has ended: the height is
            // exactly 0, not merely small.
            if (d >= 4) EXPECT_EQ(h, 0) << d;
            // The crest ends at one half-width, so a maximum taken between 1.4 and 3 belongs to
            // the ripple alone.
            if (d > 1.4 && d < 3) highest = std::max(highest, h);
        }
        // Its nodes are fixed to the bar: wherever the crest is, the ripple is 0 at whole wavelengths.
        for (int k = 4; k <= 7; ++k)
            EXPECT_NEAR(shape.crestHeight(k * lambda), 0, 1e-9) << k;
    }
    // The lower bound shows that there is a ripple at all; the upper one is 4.8 points, 0.24 of
    // the crest's 20.
    EXPECT_GT(highest, 0.5);
    EXPECT_LT(highest, 0.24 * 20);
}

struct MetricsCase {
    const char* name;
    DockMagnificationConfig config;
    DockPosition position;
    double lateralPad;
    double crestHalfWidth;
};

class LiquidCrestMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(LiquidCrestMetrics, the_surface_overhangs_by_the_headroom_and_the_growth_pads) {
    const MetricsCase& row = GetParam();
    const QRectF offered(100, 300, 500, 64);
    // The metrics take the size as it lies on the screen, so left and right docks pass 64 x 500.
    const QSizeF size = isHorizontal(row.position) ? offered.size() : offered.size().transposed();
    const auto m = LiquidCrestDockBackground::metrics(row.config, row.position, size);
    EXPECT_DOUBLE_EQ(m.lateralPad, row.lateralPad);
    EXPECT_DOUBLE_EQ(m.crestHalfWidth, row.crestHalfWidth);
    // Icons of 48 points give a swell of 24 and a headroom of 30. At 80 points half the icon would
    // be 40, so the swell stops at 34 and the headroom is 40. The disabled row expects the same
    // swell as an enabled one.
    EXPECT_DOUBLE_EQ(m.maxSwell, std::min(34.0, row.config.iconSize / 2));
    EXPECT_DOUBLE_EQ(m.crossHeadroom, m.maxSwell + 6);
    const QRectF rect(offered.topLeft(), size);
    const QRectF s = LiquidCrestDockBackground::surfaceRect(row.position, rect, m.surfaceSize);
    // The screen-edge side is shared; the interior side overhangs by the headroom, the ends by the pad.
    switch (row.position) {
    case DockPosition::bottom:
        // QRectF::adjusted adds its arguments to left, top, right and bottom, so negative values
        // in the first two and positive ones in the last two enlarge the rectangle.
        EXPECT_EQ(s, rect.adjusted(-m.lateralPad, -m.crossHeadroom, m.lateralPad, 0));
        break;
    case DockPosition::top:
        EXPECT_EQ(s, rect.adjusted(-m.lateralPad, 0, m.lateralPad, m.crossHeadroom));
        break;
    case DockPosition::left:
        EXPECT_EQ(s, rect.adjusted(0, -m.lateralPad, m.crossHeadroom, m.lateralPad));
        break;
    case DockPosition::right:
        EXPECT_EQ(s, rect.adjusted(-m.crossHeadroom, -m.lateralPad, 0, m.lateralPad));
        break;
    }
}

// The disabled row keeps a scale of 1.6 and still expects the bare 24, so the flag alone has to
// switch the growth off. All four dock positions occur, so each branch of the switch above runs.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiquidCrestMetrics,
    ::testing::Values(
        MetricsCase{"Scale", {48, 1.6, true, MagnificationStyle::scale}, DockPosition::bottom, 0.6 * 48 + 24, 130},
        MetricsCase{"WaveIsWiderAndPadsMore",
                    {48, 1.6, true, MagnificationStyle::wave},
                    DockPosition::bottom,
                    0.6 * 48 + 0.35 * 48 + 24,
                    130 * 1.2},
        MetricsCase{
            "LargeIconsWidenTheCrest", {80, 2, true, MagnificationStyle::scale}, DockPosition::top, 104, 2.3 * 80},
        MetricsCase{"DisabledDoesNotGrow", {48, 1.6, false, MagnificationStyle::scale}, DockPosition::left, 24, 130},
        MetricsCase{"Right", {48, 1.6, true, MagnificationStyle::scale}, DockPosition::right, 0.6 * 48 + 24, 130}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
