/*
 * Checks the effect that bends a window's picture into a dock icon, from geometry to pixels. A
 * GenieEffect gives the quadrilateral of a band of the window at a progress, which is 1 when
 * collapsed; genieTransform turns it into a map, and a GenieLayer cuts the picture into strips
 * that hold one such map per keyframe. Strips have to be configured before they are read or
 * painted, and a play has to be started before later moments are asked for. The drawing tests
 * paint into images and compare them with references or expected colours, also for clipped, turned
 * and half opaque painters and for frames of extreme size.
 */
#include "dock/magnification/GenieEffect.h"
#include "dock/magnification/GenieLayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace quayline {
namespace {

using Edge = GenieEffect::Edge;

constexpr double tolerance = 1e-6;

void expectNear(const QPointF& actual, const QPointF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// A 40 × 40 icon flush with the given edge of a 1920 × 1080 display: at the bottom 1040 + 40 =
// 1080, at the right 1880 + 40 = 1920.
QRectF iconFor(Edge edge) {
    switch (edge) {
    case Edge::bottom:
        return {500, 1040, 40, 40};
    case Edge::top:
        return {500, 0, 40, 40};
    case Edge::left:
        return {0, 500, 40, 40};
    case Edge::right:
        return {1880, 500, 40, 40};
    }
    return {};
}

// A 600 × 400 window clear of all four edges. GenieScene has a function of the same name for a
// smaller display, and tests built on that class get that one, because names in a base class hide
// those of the namespace.
GenieEffect effectFor(Edge edge) {
    return GenieEffect{QRectF(300, 200, 600, 400), iconFor(edge), edge, 0.4};
}

class GenieEdgeTest : public ::testing::TestWithParam<Edge> {};

// Looks at the strips as configured, before a play, when their transform is the starting pose. The
// image's pixels stay unset because geometry alone is read.
TEST_P(GenieEdgeTest, at_the_start_every_strip_lies_on_its_band_of_the_window) {
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(GetParam()), false);
    const QRectF source = effectFor(GetParam()).source;
    // With the dock at the bottom or top the window is cut into rows as wide as itself, otherwise
    // into columns as high as itself.
    const bool along = GetParam() == Edge::bottom || GetParam() == Edge::top;
    // Starts null, and uniting a null rectangle with another gives the other, so the origin does
    // not slip into the hull.
    QRectF covered;
    for (const GenieLayer::Strip& strip : layer.strips()) {
        EXPECT_TRUE(strip.transform.isAffine());
        const QRectF placed = strip.transform.mapRect(QRectF(QPointF(0, 0), strip.size));
        if (along)
            EXPECT_NEAR(placed.width(), source.width(), tolerance);
        else
            EXPECT_NEAR(placed.height(), source.height(), tolerance);
        covered |= placed;
    }
    expectNear(covered.topLeft(), source.topLeft());
    expectNear(covered.bottomRight(), source.bottomRight());
}

// At progress 1 a band collapses onto a line through the icon's centre. For the bottom icon that
// is y = 1040 + 20 = 1060 from x = 500 to 540, the same for the first, a middle and the last tenth
// of the window.
TEST_P(GenieEdgeTest, collapsed_every_strip_has_no_thickness_on_the_end_line_between_the_icon_edges) {
    const GenieEffect effect = effectFor(GetParam());
    const QRectF icon = effect.target;
    for (double from : {0.0, 0.5, 0.9}) {
        const GenieEffect::Quad quad = effect.quad(from, from + 0.1, 1);
        const QRectF box = QPolygonF({quad[0], quad[1], quad[2], quad[3]}).boundingRect();
        if (GetParam() == Edge::bottom || GetParam() == Edge::top) {
            EXPECT_NEAR(box.height(), 0, tolerance);
            EXPECT_NEAR(box.left(), icon.left(), tolerance);
            EXPECT_NEAR(box.right(), icon.right(), tolerance);
            EXPECT_NEAR(box.top(), icon.center().y(), tolerance);
        } else {
            EXPECT_NEAR(box.width(), 0, tolerance);
            EXPECT_NEAR(box.top(), icon.top(), tolerance);
            EXPECT_NEAR(box.bottom(), icon.bottom(), tolerance);
            EXPECT_NEAR(box.left(), icon.center().x(), tolerance);
        }
    }
}

TEST_P(GenieEdgeTest, a_reversed_play_starts_collapsed_and_ends_on_the_window_frame) {
    const GenieEffect effect = effectFor(GetParam());
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effect, true);
    layer.playGenie(true, 10.0);
    const GenieLayer::Strip& strip = layer.strips().front();
    ASSERT_EQ(strip.keyframes.size(), std::size_t(GenieLayer::keyframeCount));
    const QRectF own(QPointF(0, 0), strip.size);
    // Keyframes are stored in the order they are shown, so a reversed play has the collapsed pose,
    // progress 1, at index 0.
    EXPECT_EQ(strip.keyframes.front(), genieTransform(effect.quad(strip.from, strip.to, 1), own.width(), own.height()));
    EXPECT_EQ(strip.transform, strip.keyframes.back());
    const QRectF last = strip.keyframes.back().mapRect(own);
    EXPECT_TRUE(effect.source.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(last));
    // The play starts at 10.0 and takes half a second for 60 steps, 120 a second: 0.25 s gives 30.
    // Past the end the index stays at 60 instead of running on to 120.
    EXPECT_EQ(layer.keyframeAt(10.0), 0);
    EXPECT_EQ(layer.keyframeAt(10.25), 30);
    EXPECT_EQ(layer.keyframeAt(11.0), 60);
    // The end itself counts as finished: 10.0 + 0.5 = 10.5.
    EXPECT_TRUE(layer.isFinished(10.5));
    EXPECT_FALSE(layer.isFinished(10.49));
}

INSTANTIATE_TEST_SUITE_P(Edges, GenieEdgeTest, ::testing::Values(Edge::bottom, Edge::top, Edge::left, Edge::right));

TEST(GenieEffectTest, a_window_close_to_the_icon_still_travels_48_points_past_its_near_side) {
    // The icon's centre line lies inside the window: the end line moves 48 points below the window instead.
    const GenieEffect effect{QRectF(100, 100, 200, 200), QRectF(150, 250, 40, 40), Edge::bottom, 0.4};
    const GenieEffect::Quad collapsed = effect.quad(0, 0.1, 1);
    // The window ends at y = 300, and 300 + 48 = 348, while the icon's centre line is at 250 + 20
    // = 270. Corners 0 and 3 are the two ends of the strip's thickness, so equal heights mean it
    // is flat.
    EXPECT_NEAR(collapsed[0].y(), 348, tolerance);
    EXPECT_NEAR(collapsed[3].y(), 348, tolerance);
}

TEST(GenieEffectTest, the_window_is_cut_into_one_strip_per_five_points_between_8_and_96) {
    // 40 / 5 gives 8, 1000 / 5 gives 200 and is capped at 96, 300 / 5 gives 60. The first entry
    // names the pair type, which the braces after it take over.
    for (const auto& [height, strips] : {std::pair{40.0, 8}, {1000.0, 96}, {300.0, 60}}) {
        const GenieEffect effect{QRectF(0, 0, 500, height), QRectF(0, 1000, 40, 40), Edge::bottom, 0.4};
        EXPECT_EQ(effect.stripCount(), strips) << height;
    }
    // With the dock at a side the width counts: 300 / 5 = 60, where the height of 40 would give 8.
    const GenieEffect sideways{QRectF(0, 0, 300, 40), QRectF(1000, 0, 40, 40), Edge::right, 0.4};
    EXPECT_EQ(sideways.stripCount(), 60);
}

TEST(GenieEffectTest, the_strip_nearest_the_dock_shows_the_side_of_the_image_nearest_the_dock) {
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::left), false);
    // Strips run from the far side towards the dock, so the last one is the nearest. imageRect is
    // in pixels of the 600 × 400 picture: for a dock at the left its x is 0, for one at the bottom
    // its lower edge is 400.
    EXPECT_NEAR(layer.strips().back().imageRect.x(), 0, tolerance);
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::top), false);
    EXPECT_NEAR(layer.strips().back().imageRect.y(), 0, tolerance);
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::bottom), false);
    EXPECT_NEAR(layer.strips().back().imageRect.bottom(), 400, tolerance);
}

TEST(GenieEffectTest, a_skewed_quadrilateral_maps_the_strip_corners_onto_it) {
    const GenieEffect::Quad quad = {QPointF(10, 10), QPointF(110, 20), QPointF(90, 60), QPointF(30, 50)};
    const QTransform transform = genieTransform(quad, 50, 8);
    // The side from corner 0 to 1 runs along (100, 10) and the one from 3 to 2 along (60, 10). An
    // affine map keeps parallel sides parallel, so it takes a projective one to meet all four
    // corners.
    EXPECT_FALSE(transform.isAffine());
    expectNear(transform.map(QPointF(0, 0)), quad[0]);
    expectNear(transform.map(QPointF(50, 0)), quad[1]);
    expectNear(transform.map(QPointF(50, 8)), quad[2]);
    expectNear(transform.map(QPointF(0, 8)), quad[3]);
}

// Shoelace sum: the cross products of neighbouring corners add up to twice the area, so a 2 × 1
// rectangle sums to 4 and gives 2. The sign depends on the turning direction, hence std::abs at
// the callers. The modulo closes the polygon; where the last point already repeats the first, that
// step adds 0.
double signedArea(const QPolygonF& polygon) {
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

// The cover without a compositing manager is cut to this one outline per frame instead of every strip's.
TEST_P(GenieEdgeTest, the_outline_is_exactly_the_union_of_the_strips_at_every_step_of_the_play) {
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    GenieLayer layer;
    layer.configureStrips(image, effectFor(GetParam()), false);
    layer.playGenie(false, 0);
    for (const double time : {0.0, 0.1, 0.2, 0.3, 0.42, 0.49}) {
        const int keyframe = layer.keyframeAt(time);
        double stripsArea = 0;
        QRectF stripsBounds;
        for (const GenieLayer::Strip& strip : layer.strips()) {
            const QPolygonF own =
                strip.keyframes[std::size_t(keyframe)].map(QPolygonF(QRectF(QPointF(0, 0), strip.size)));
            // An overlap between strips would count twice here and make the sum larger than the
            // outline's area.
            stripsArea += std::abs(signedArea(own));
            stripsBounds |= own.boundingRect();
        }
        const QPolygonF outline = layer.outlineAt(time);
        EXPECT_NEAR(std::abs(signedArea(outline)), stripsArea, 1e-6 * stripsArea) << "at " << time;
        const QRectF bounds = outline.boundingRect();
        EXPECT_NEAR(bounds.left(), stripsBounds.left(), tolerance);
        EXPECT_NEAR(bounds.top(), stripsBounds.top(), tolerance);
        EXPECT_NEAR(bounds.right(), stripsBounds.right(), tolerance);
        EXPECT_NEAR(bounds.bottom(), stripsBounds.bottom(), tolerance);
        // Its pixels: as many as it covers, give or take the pixels its edges pass through.
        double pixels = 0;
        for (const QRect& rect : layer.coverAt(time))
            pixels += double(rect.width()) * rect.height();
        // At time 0 the window covers 600 × 400 = 240000 pixels, and the allowance is 600 + 400 =
        // 1000.
        EXPECT_NEAR(pixels, stripsArea, bounds.width() + bounds.height()) << "at " << time;
    }
}

TEST(GenieLayerTest, drawn_at_the_start_the_strips_reproduce_the_window_and_collapsed_they_leave_it_empty) {
    QImage window(200, 100, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::red);
    {
        // The painter has its own block so that it has ended before the image is handed on.
        QPainter painter(&window);
        painter.fillRect(QRect(0, 50, 200, 50), Qt::blue);
    }
    // The window spans y = 50 to 150, so its colours meet at y = 100; the samples at 99 and 101
    // hold that border to a pixel.
    const GenieEffect effect{QRectF(100, 50, 200, 100), QRectF(180, 560, 40, 40), Edge::bottom, 0.4};
    GenieLayer layer;
    layer.configureStrips(window, effect, false);
    QImage screen(400, 600, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        layer.paint(painter, 0);
    }
    EXPECT_EQ(screen.pixelColor(150, 70), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(250, 130), QColor(Qt::blue));
    EXPECT_EQ(screen.pixelColor(200, 99), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(200, 101), QColor(Qt::blue));

    // Up to here the strips were painted in their configured pose. Now they have keyframes, and
    // 1.0 s lies past the half second of the play, so the last one is shown.
    layer.playGenie(false, 0);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        layer.paint(painter, 1.0);
    }
    EXPECT_EQ(screen.pixelColor(150, 70), QColor(Qt::white));
    EXPECT_TRUE(layer.boundsAt(1.0).contains(QPointF(200, 580)));
    EXPECT_FALSE(layer.boundsAt(1.0).intersects(QRectF(100, 50, 200, 100)));
}

// A dock edge, a device pixel ratio and a moment of the play: bending (0.15 s) or sliding (0.35 s).
struct DrawnCase {
    Edge edge;
    double dpr;
    double time;
};

// A display and a window with a picture that shows where each row of it went, for a dock at any edge.
class GenieScene {
protected:
    // Smooth waves across and down, and a slope in blue: a row drawn a third of a pixel off its place, turned
    // or mirrored shows, while two ways of filtering the same place agree.
    static QImage picture(double dpr) {
        QImage image((QSizeF(400, 300) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        // Swings between 1 and 255 over 32 pixels, so it fits a byte without clipping. Its
        // steepest step is 127 × 2π / 32, about 25 from one pixel to the next, the figure behind
        // the limit in the row-by-row test.
        const auto wave = [](int at) { return int(std::lround(127.5 + 127 * std::sin(at * 2 * M_PI / 32))); };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(wave(x), wave(y), 255 * (x + y) / (image.width() + image.height())));
        return image;
    }
    static GenieEffect effectFor(Edge edge) {
        const QRectF window(200, 150, 400, 300);
        switch (edge) {
        case Edge::bottom:
            return {window, QRectF(380, 560, 40, 40), edge, 0.4};
        case Edge::top:
            return {window, QRectF(380, 0, 40, 40), edge, 0.4};
        case Edge::left:
            return {window, QRectF(0, 280, 40, 40), edge, 0.4};
        case Edge::right:
            return {window, QRectF(760, 280, 40, 40), edge, 0.4};
        }
        return {};
    }
    // The ratio lets a painter work in points while pixel() counts device pixels: at 2, the point
    // (10, 10) is the pixel (20, 20). Cleared to transparent, so alpha tells what was painted.
    static QImage display(double dpr) {
        QImage image((QSizeF(800, 600) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        return image;
    }
};

class GenieDrawnTest : public ::testing::TestWithParam<DrawnCase>, protected GenieScene {};

TEST_P(GenieDrawnTest, drawn_row_by_row_the_strips_show_what_their_projective_maps_show) {
    const DrawnCase drawn = GetParam();
    const QImage window = picture(drawn.dpr);
    GenieLayer layer;
    layer.configureStrips(window, effectFor(drawn.edge), false);
    layer.playGenie(false, 0);
    QImage shown = display(drawn.dpr);
    {
        QPainter painter(&shown);
        layer.paint(painter, drawn.time);
    }
    // Each strip through its own projective map, its edges hard: a pixel is the strip's when its centre is.
    QImage expected = display(drawn.dpr);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const int keyframe = layer.keyframeAt(drawn.time);
        for (const GenieLayer::Strip& strip : layer.strips()) {
            // Replaces the former strip's map instead of adding to it.
            painter.setTransform(strip.keyframes[std::size_t(keyframe)]);
            painter.drawImage(QRectF(QPointF(0, 0), strip.size), window, strip.imageRect);
        }
    }
    // Compared where the strips cover a pixel and its neighbours whole; the softened sides may differ.
    int compared = 0;
    int worst = 0;
    // True where the pixel and its eight neighbours are fully opaque in the reference. The loops
    // below keep one pixel away from the border, which holds these reads inside the image.
    const auto inside = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qAlpha(expected.pixel(x + dx, y + dy)) != 255) return false;
        return true;
    };
    for (int y = 1; y < expected.height() - 1; y += 2)
        for (int x = 1; x < expected.width() - 1; x += 2) {
            if (!inside(x, y)) continue;
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            ++compared;
        }
    // Without this, a reference that covered nothing would pass with a worst difference of 0.
    EXPECT_GT(compared, 1000);
    // Qt filters each strip within its own band, the rows across the bands' edges: there the two differ by up
    // to half a picture row, half of the steepest step between rows (25). A row off by one, mirrored or
    // turned differs by far more.
    EXPECT_LE(worst, 16);
}

TEST_P(GenieDrawnTest, the_shadow_falls_beside_and_below_the_window_never_over_it_and_fades_within_its_reach) {
    const DrawnCase drawn = GetParam();
    GenieLayer layer;
    QImage window = picture(drawn.dpr);
    // A white window on a white display: whatever darkness shade() finds is shadow.
    window.fill(Qt::white);
    const GenieEffect effect = effectFor(drawn.edge);
    layer.configureStrips(window, effect, false);
    QImage shown = display(drawn.dpr);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        layer.paint(painter, 0);
    }
    const QRectF frame = effect.source;
    // Takes points and gives 0 for white, up to 255 for black. Flooring picks the pixel that holds
    // the point: x = 599.75 is pixel 599 at ratio 1 and pixel 1199 at ratio 2, the window's last
    // column in both.
    const auto shade = [&](double x, double y) {
        return 255 - qRed(shown.pixel(int(std::floor(x * drawn.dpr)), int(std::floor(y * drawn.dpr))));
    };
    // The window itself, to its last pixel.
    EXPECT_EQ(shade(frame.left() + 0.25, frame.top() + 0.25), 0);
    EXPECT_EQ(shade(frame.right() - 0.25, frame.bottom() - 0.25), 0);
    // Beneath it, deepest near its side and fading out within 20 points of its offset outline.
    const double below = frame.bottom() + GenieLayer::shadowOffset.y();
    EXPECT_GT(shade(frame.center().x(), frame.bottom() + 5), 60);
    EXPECT_GT(shade(frame.center().x(), below), shade(frame.center().x(), below + 8));
    EXPECT_GT(shade(frame.center().x(), below + 8), 0);
    EXPECT_EQ(shade(frame.center().x(), below + 21), 0);
    // Beside it on both sides alike, and nothing above it: it falls 15 points down.
    EXPECT_GT(shade(frame.left() - 3.5, frame.center().y()), 20);
    // At ratio 1 both samples fall in the fourth pixel outside the window, 196 and 603. At ratio 2
    // they are the seventh and the eighth, a difference the allowance of 4 has to absorb.
    EXPECT_NEAR(shade(frame.left() - 3.5, frame.center().y()), shade(frame.right() + 3.5, frame.center().y()), 4);
    EXPECT_EQ(shade(frame.left() - 21, frame.center().y()), 0);
    // The outline starts at 150 + 15 = 165 and the shadow reaches 20 further up, to 145; the
    // sample at 144 lies just above.
    EXPECT_EQ(shade(frame.center().x(), frame.top() - 6), 0);
}

// Indexed by the edge's value, so the names must stand in the order of GenieEffect::Edge.
std::string edgeName(Edge edge) {
    static const char* const edges[] = {"bottom", "top", "left", "right"};
    return edges[int(edge)];
}

// GoogleTest takes letters, digits and underscores in a test name, so the ratio goes in as tenths:
// the right edge at 1.5 and 0.15 s gives right_at_15_tenths_bending.
std::string nameOf(const ::testing::TestParamInfo<DrawnCase>& info) {
    return edgeName(info.param.edge) + "_at_" + std::to_string(int(info.param.dpr * 10)) + "_tenths_" +
           (info.param.time < 0.2 ? "bending" : "sliding");
}

INSTANTIATE_TEST_SUITE_P(Rows, GenieDrawnTest,
                         ::testing::Values(DrawnCase{Edge::bottom, 1, 0.15}, DrawnCase{Edge::bottom, 2, 0.35},
                                           DrawnCase{Edge::top, 1, 0.35}, DrawnCase{Edge::left, 1, 0.15},
                                           DrawnCase{Edge::left, 2, 0.35}, DrawnCase{Edge::right, 1, 0.35},
                                           DrawnCase{Edge::right, 1.5, 0.15}),
                         nameOf);

// A painter cut to a rectangle away from the display's corner draws there exactly what an uncut one draws, and
// nothing elsewhere: rows that run down the display are cut in row space at the rectangle's own place. The
// window reaches to the display's bottom so that its shadow would run off the pixels.
struct ClippedCase {
    Edge edge;
    double dpr;
    QRect clip; // points
};

class GenieClippedTest : public ::testing::TestWithParam<ClippedCase>, protected GenieScene {};

TEST_P(GenieClippedTest, a_cut_painter_draws_exactly_the_uncut_pixels_inside_its_cut_and_none_outside) {
    const ClippedCase& row = GetParam();
    GenieEffect effect = effectFor(row.edge);
    // 330 + 270 = 600, the display's lower edge, so the shadow's offset and reach would carry it
    // beyond the last row.
    effect.source = QRectF(200, 330, 400, 270);
    GenieLayer layer;
    layer.configureStrips(picture(row.dpr), effect, false);
    layer.playGenie(false, 0);
    for (const double time : {0.0, 0.15, 0.35}) {
        QImage whole = display(row.dpr);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            layer.paint(painter, time);
        }
        QImage cut = display(row.dpr);
        cut.fill(Qt::white);
        {
            QPainter painter(&cut);
            painter.setClipRect(row.clip);
            layer.paint(painter, time);
        }
        // The cut is given in points and compared in pixels: at ratio 2, (300, 420, 500, 180)
        // becomes (600, 840, 1000, 360).
        const QRect inside = QTransform::fromScale(row.dpr, row.dpr).mapRect(QRectF(row.clip)).toAlignedRect();
        int differing = 0;
        int drawn = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x) {
                // Outside the cut the white fill has to survive; inside it the pixel has to equal
                // the uncut one without any allowance.
                const QRgb expected = inside.contains(x, y) ? whole.pixel(x, y) : qRgb(255, 255, 255);
                if (cut.pixel(x, y) != expected) ++differing;
                if (inside.contains(x, y) && expected != qRgb(255, 255, 255)) ++drawn;
            }
        EXPECT_EQ(differing, 0) << "at " << time << " s";
        // Two blank images would also agree, so enough pixels inside the cut must show something.
        EXPECT_GT(drawn, 1000) << "at " << time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, GenieClippedTest,
                         ::testing::Values(ClippedCase{Edge::left, 1, QRect(150, 320, 500, 280)},
                                           ClippedCase{Edge::right, 1, QRect(450, 350, 350, 250)},
                                           ClippedCase{Edge::right, 2, QRect(300, 420, 500, 180)}),
                         [](const ::testing::TestParamInfo<ClippedCase>& info) {
                             return edgeName(info.param.edge) + "_at_" + std::to_string(int(info.param.dpr)) + "x";
                         });

// An opaque picture covers what is below, in place and on the way through the canvas of a painter at part
// opacity: as a capture gives it (0xff in every fourth byte, set there) and as one that leaves that byte 0.
class GenieOpaquePictureTest : public ::testing::TestWithParam<Edge> {};

TEST_P(GenieOpaquePictureTest, an_opaque_picture_covers_what_is_below) {
    QImage window(200, 100, QImage::Format_RGB32);
    window.fill(QColor(0x20, 0x40, 0x80));
    // copy() gives this image pixels of its own, so clearing the top bytes below leaves the first
    // picture as it is.
    QImage unset = window.copy();
    for (int y = 0; y < unset.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(unset.scanLine(y));
        for (int x = 0; x < unset.width(); ++x)
            line[x] &= 0x00ffffffu;
    }
    const GenieEffect effect = GenieEffect{QRectF(200, 150, 200, 100), iconFor(GetParam()), GetParam(), 0.4};
    for (const QImage& picture : {window, unset})
        for (const double opacity : {1.0, 0.5}) {
            GenieLayer layer;
            layer.configureStrips(picture, effect, false);
            QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
            screen.fill(Qt::white);
            {
                QPainter painter(&screen);
                painter.setOpacity(opacity);
                layer.paint(painter, 0);
            }
            const QColor shown = screen.pixelColor(300, 200);
            // Half the colour over white: (0x20 + 255) / 2 = 143.5, which is 0x8f or 0x90
            // depending on rounding, hence the allowance of 1.
            const QColor expected = opacity == 1.0 ? QColor(0x20, 0x40, 0x80) : QColor(0x8f, 0x9f, 0xbf);
            EXPECT_NEAR(shown.red(), expected.red(), 1) << "at opacity " << opacity;
            EXPECT_NEAR(shown.green(), expected.green(), 1) << "at opacity " << opacity;
            EXPECT_NEAR(shown.blue(), expected.blue(), 1) << "at opacity " << opacity;
        }
    // Copies of a QImage share their pixels until one of them writes, so this shows that the layer
    // did not fill in the byte in the caller's data.
    EXPECT_EQ(reinterpret_cast<const quint32*>(unset.constScanLine(0))[0] >> 24, 0u)
        << "the picture handed in is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Edges, GenieOpaquePictureTest, ::testing::Values(Edge::bottom, Edge::left),
                         [](const ::testing::TestParamInfo<Edge>& info) { return edgeName(info.param); });

// A dock edge and a window frame from another process that reaches a billion points off the 600 × 600 display
// across that edge, with a point it covers on the display and one beside it.
struct FarCase {
    Edge edge;
    QRectF icon;
    QRectF frame;
    QPoint inside;
    QPoint beside;
};

class GenieFarTest : public ::testing::TestWithParam<FarCase> {};

TEST_P(GenieFarTest, a_window_reaching_far_off_the_display_is_drawn_and_cut_only_as_far_as_qt_and_x_can_reach) {
    const FarCase& row = GetParam();
    QImage window(200, 400, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::red);
    // With at most 96 strips, a billion points make each one over ten million long, far beyond the
    // 16-bit coordinates of X.
    const GenieEffect effect{row.frame, row.icon, row.edge, 0.4};
    GenieLayer layer;
    layer.configureStrips(window, effect, false);
    QImage screen(600, 600, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        layer.paint(painter, 0);
    }
    EXPECT_EQ(screen.pixelColor(row.inside), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(row.beside), QColor(Qt::white));
    // So is the cut without a compositing manager.
    const QRegion cover = layer.coverAt(0);
    EXPECT_TRUE(cover.contains(row.inside));
    EXPECT_FALSE(cover.contains(row.beside));
}

TEST(GenieLayerTest, a_turned_painter_draws_a_far_reaching_window_only_where_it_reaches) {
    QImage window(200, 400, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::red);
    const GenieEffect effect{QRectF(100, -5e8, 200, 1e9), QRectF(180, 560, 40, 40), Edge::bottom, 0.4};
    GenieLayer layer;
    layer.configureStrips(window, effect, false);
    QImage screen(600, 600, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        // A quarter turn about the display's centre: the window's column becomes a row.
        painter.translate(300, 300);
        painter.rotate(90);
        painter.translate(-300, -300);
        layer.paint(painter, 0);
    }
    // The turn takes (x, y) to (600 - y, x), so the window's columns 100 to 300 become rows 100 to
    // 300. The pixel (300, 200) comes from (200, 300) inside the window, and (300, 50) from (50,
    // 300) beside it.
    EXPECT_EQ(screen.pixelColor(300, 200), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(300, 50), QColor(Qt::white));
}

// Frames of 1e9 points still fit an int, which ends near 2.1e9; the last row's 2e300 fits no
// integer type. That row shares the bottom edge with the first, so its name needs the suffix to
// stay unique.
INSTANTIATE_TEST_SUITE_P(
    Edges, GenieFarTest,
    ::testing::Values(FarCase{Edge::bottom, {180, 560, 40, 40}, {100, -5e8, 200, 1e9}, {200, 300}, {50, 300}},
                      FarCase{Edge::top, {180, 0, 40, 40}, {100, -5e8, 200, 1e9}, {200, 300}, {50, 300}},
                      FarCase{Edge::left, {0, 280, 40, 40}, {-5e8, 100, 1e9, 200}, {300, 200}, {300, 50}},
                      FarCase{Edge::right, {560, 280, 40, 40}, {-5e8, 100, 1e9, 200}, {300, 200}, {300, 50}},
                      FarCase{Edge::bottom, {180, 560, 40, 40}, {-1e300, 100, 2e300, 200}, {200, 200}, {200, 50}}),
    [](const ::testing::TestParamInfo<FarCase>& info) {
        return edgeName(info.param.edge) + (info.param.frame.width() > 1e10 ? "_beyond_any_pixel_count" : "");
    });

TEST(GenieLayerTest, a_frame_computes_its_shape_once_for_the_cut_the_repaint_and_the_paint) {
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::bottom), false);
    layer.playGenie(false, 0);
    // 0.2 s and a hair later show the same keyframe: one shape serves both.
    const GenieLayer::Shape* shape = &layer.shapeAt(0.2);
    EXPECT_EQ(layer.poseAt(0.2), layer.poseAt(0.2004));
    EXPECT_EQ(&layer.shapeAt(0.2004), shape);
    EXPECT_EQ(layer.coverAt(0.2), shape->cover);
    EXPECT_EQ(layer.boundsAt(0.2), shape->bounds);
    EXPECT_NE(layer.poseAt(0.3), layer.poseAt(0.2));
    EXPECT_NE(layer.coverAt(0.3), layer.coverAt(0.2));
    // Another layer's poses never pass for this one's, at any address.
    GenieLayer other;
    // Same picture size, effect, start and moment as the first layer, so nothing but the layer
    // itself can set the two poses apart.
    other.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::bottom), false);
    other.playGenie(false, 0);
    EXPECT_NE(other.poseAt(0.2), layer.poseAt(0.2));
}

} // namespace
} // namespace quayline
