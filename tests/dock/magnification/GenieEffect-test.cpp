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

GenieEffect effectFor(Edge edge) {
    return GenieEffect{QRectF(300, 200, 600, 400), iconFor(edge), edge, 0.4};
}

class GenieEdgeTest : public ::testing::TestWithParam<Edge> {};

TEST_P(GenieEdgeTest, at_the_start_every_strip_lies_on_its_band_of_the_window) {
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(GetParam()), false);
    const QRectF source = effectFor(GetParam()).source;
    const bool along = GetParam() == Edge::bottom || GetParam() == Edge::top;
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
    EXPECT_EQ(strip.keyframes.front(), genieTransform(effect.quad(strip.from, strip.to, 1), own.width(), own.height()));
    EXPECT_EQ(strip.transform, strip.keyframes.back());
    const QRectF last = strip.keyframes.back().mapRect(own);
    EXPECT_TRUE(effect.source.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(last));
    EXPECT_EQ(layer.keyframeAt(10.0), 0);
    EXPECT_EQ(layer.keyframeAt(10.25), 30);
    EXPECT_EQ(layer.keyframeAt(11.0), 60);
    EXPECT_TRUE(layer.isFinished(10.5));
    EXPECT_FALSE(layer.isFinished(10.49));
}

INSTANTIATE_TEST_SUITE_P(Edges, GenieEdgeTest, ::testing::Values(Edge::bottom, Edge::top, Edge::left, Edge::right));

TEST(GenieEffectTest, a_window_close_to_the_icon_still_travels_48_points_past_its_near_side) {
    // The icon's centre line lies inside the window: the end line moves 48 points below the window instead.
    const GenieEffect effect{QRectF(100, 100, 200, 200), QRectF(150, 250, 40, 40), Edge::bottom, 0.4};
    const GenieEffect::Quad collapsed = effect.quad(0, 0.1, 1);
    EXPECT_NEAR(collapsed[0].y(), 348, tolerance);
    EXPECT_NEAR(collapsed[3].y(), 348, tolerance);
}

TEST(GenieEffectTest, the_window_is_cut_into_one_strip_per_five_points_between_8_and_96) {
    for (const auto& [height, strips] : {std::pair{40.0, 8}, {1000.0, 96}, {300.0, 60}}) {
        const GenieEffect effect{QRectF(0, 0, 500, height), QRectF(0, 1000, 40, 40), Edge::bottom, 0.4};
        EXPECT_EQ(effect.stripCount(), strips) << height;
    }
    const GenieEffect sideways{QRectF(0, 0, 300, 40), QRectF(1000, 0, 40, 40), Edge::right, 0.4};
    EXPECT_EQ(sideways.stripCount(), 60);
}

TEST(GenieEffectTest, the_strip_nearest_the_dock_shows_the_side_of_the_image_nearest_the_dock) {
    GenieLayer layer;
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::left), false);
    EXPECT_NEAR(layer.strips().back().imageRect.x(), 0, tolerance);
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::top), false);
    EXPECT_NEAR(layer.strips().back().imageRect.y(), 0, tolerance);
    layer.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::bottom), false);
    EXPECT_NEAR(layer.strips().back().imageRect.bottom(), 400, tolerance);
}

TEST(GenieEffectTest, a_skewed_quadrilateral_maps_the_strip_corners_onto_it) {
    const GenieEffect::Quad quad = {QPointF(10, 10), QPointF(110, 20), QPointF(90, 60), QPointF(30, 50)};
    const QTransform transform = genieTransform(quad, 50, 8);
    EXPECT_FALSE(transform.isAffine());
    expectNear(transform.map(QPointF(0, 0)), quad[0]);
    expectNear(transform.map(QPointF(50, 0)), quad[1]);
    expectNear(transform.map(QPointF(50, 8)), quad[2]);
    expectNear(transform.map(QPointF(0, 8)), quad[3]);
}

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
        EXPECT_NEAR(pixels, stripsArea, bounds.width() + bounds.height()) << "at " << time;
    }
}

TEST(GenieLayerTest, drawn_at_the_start_the_strips_reproduce_the_window_and_collapsed_they_leave_it_empty) {
    QImage window(200, 100, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::red);
    {
        QPainter painter(&window);
        painter.fillRect(QRect(0, 50, 200, 50), Qt::blue);
    }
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
    other.configureStrips(QImage(600, 400, QImage::Format_ARGB32_Premultiplied), effectFor(Edge::bottom), false);
    other.playGenie(false, 0);
    EXPECT_NE(other.poseAt(0.2), layer.poseAt(0.2));
}

} // namespace
} // namespace quayline
