#include "dock/magnification/MagnificationLayerHostView.h"
#include "dock/magnification/MagnificationLayerReflection.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace quayline {
namespace {

using Host = MagnificationLayerHostView;

// A square that paints itself red; `lift` points of its own motion away from a bottom edge, as a launch bounce.
class RedHost : public Host {
public:
    using Host::Host;
    double lift = 0;
    void paint(QPainter& painter) const override { painter.fillRect(bounds(), Qt::red); }
    void lifted(double by) {
        lift = by;
        refreshTransform();
    }

protected:
    QTransform composedTransform(const QTransform& layer) const override {
        return layer * QTransform::fromTranslate(0, -lift);
    }
    double contentLift() const override { return lift; }
};

struct ShapeCase {
    const char* name;
    DockPosition position;
    QPointF farEdgeLandsAt;  // where the icon's side away from the screen edge lands in the copy
    QPointF nearEdgeLandsAt; // and its side towards the screen edge
    double opaqueAt;
    double clearAt;
    QRectF painted;      // the layer's painted extent
    double bounceOffset; // of the copy for a lift of 8
};

class MagnificationLayerReflectionShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
};

TEST_P(MagnificationLayerReflectionShape, mirrors_the_icon_about_its_screen_edge_side_and_fades_over_the_floor) {
    const ShapeCase& c = GetParam();
    Host host(m_desktop.platform());
    host.setFrame(QRectF(0, 0, 64, 64));
    host.setReflection(MagnificationLayerReflection{.opacity = 0.45, .foreshortening = 0.7, .floor = 22}, c.position);
    ASSERT_TRUE(host.reflectionShape());
    const Host::ReflectionShape& shape = *host.reflectionShape();
    const bool horizontal = isHorizontal(c.position);
    const bool edgeAtLarger = c.position == DockPosition::bottom || c.position == DockPosition::right;
    const QPointF far = horizontal ? QPointF(32, edgeAtLarger ? 0 : 64) : QPointF(edgeAtLarger ? 0 : 64, 32);
    const QPointF near = horizontal ? QPointF(32, edgeAtLarger ? 64 : 0) : QPointF(edgeAtLarger ? 64 : 0, 32);
    const auto close = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9; };
    EXPECT_TRUE(close(shape.instance.map(far), c.farEdgeLandsAt));
    EXPECT_TRUE(close(shape.instance.map(near), c.nearEdgeLandsAt)); // touching the icon's edge
    EXPECT_DOUBLE_EQ(shape.opaqueAt, c.opaqueAt);
    EXPECT_DOUBLE_EQ(shape.clearAt, c.clearAt);
    EXPECT_EQ(host.paintedBounds(), c.painted);
    EXPECT_DOUBLE_EQ(host.reflectionBounceOffset(8), c.bounceOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MagnificationLayerReflectionShape,
    ::testing::Values(ShapeCase{"Bottom", DockPosition::bottom, {32, 108.8}, {32, 64}, 64, 86, {0, 0, 64, 86}, 16},
                      ShapeCase{"Top", DockPosition::top, {32, -44.8}, {32, 0}, 0, -22, {0, -22, 64, 86}, -16},
                      ShapeCase{"Left", DockPosition::left, {-44.8, 32}, {0, 32}, 0, -22, {-22, 0, 86, 64}, -16},
                      ShapeCase{"Right", DockPosition::right, {108.8, 32}, {64, 32}, 64, 86, {0, 0, 86, 64}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

class MagnificationLayerReflectionTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    RedHost m_host{m_desktop.platform()};

    QImage paintOnce() const {
        QImage image(100, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setTransform(QTransform::fromTranslate(m_host.frame().x(), m_host.frame().y()));
        painter.setTransform(m_host.transform(), true);
        m_host.paintTree(painter);
        return image;
    }
    // The reflection's alpha, 0 ... 1, `below` points under the icon's resting bottom edge.
    double alphaBelow(const QImage& image, double below) const {
        const QColor pixel = image.pixelColor(int(m_host.frame().center().x()), int(m_host.frame().bottom() + below));
        return pixel.alphaF();
    }
};

TEST_F(MagnificationLayerReflectionTest, a_shown_copy_fades_from_its_opacity_to_nothing_over_the_floor) {
    m_host.setFrame(QRectF(20, 10, 48, 48));
    m_host.setReflection(dockIconReflection(true, 48), DockPosition::bottom);
    const QImage image = paintOnce();
    image.save(QStringLiteral("reflection-bottom.png"));
    EXPECT_NEAR(alphaBelow(image, 0.5), 0.45 * (1 - 0.5 / 17), 0.02);
    EXPECT_NEAR(alphaBelow(image, 8.5), 0.45 * (1 - 8.5 / 17), 0.02);
    EXPECT_EQ(alphaBelow(image, 17.5), 0);
    EXPECT_EQ(image.pixelColor(44, 62).red(), 255); // the copy is of the icon
    EXPECT_EQ(alphaBelow(image, -1), 1);            // and the icon itself unchanged

    // Without a reflection: nothing below, and the layer draws within its bounds again.
    m_host.setReflection(std::nullopt, DockPosition::bottom);
    EXPECT_FALSE(m_host.reflectionShape());
    EXPECT_EQ(m_host.paintedBounds(), m_host.bounds());
    EXPECT_EQ(alphaBelow(paintOnce(), 0.5), 0);
}

TEST_F(MagnificationLayerReflectionTest, a_lifted_icon_keeps_its_copy_mirrored_about_the_resting_edge) {
    m_host.setFrame(QRectF(20, 10, 48, 48));
    m_host.setReflection(dockIconReflection(true, 48), DockPosition::bottom);
    m_host.lifted(5);
    EXPECT_DOUBLE_EQ(m_host.currentReflectionOffset(), 10);
    const QImage image = paintOnce();
    EXPECT_EQ(alphaBelow(image, -5.5), 1); // the icon's bottom is 5 points up
    EXPECT_EQ(alphaBelow(image, -2.5), 0); // the gap, 5 points either side of the resting edge
    EXPECT_EQ(alphaBelow(image, 2.5), 0);
    // The copy starts 5 points below, faded as far as the mask moved up with the icon: 10.5 of 17 points.
    EXPECT_NEAR(alphaBelow(image, 5.5), 0.45 * (1 - 10.5 / 17), 0.02);
    // Magnified twice, the lift stays in points of the bar: the copy moves by half as much in the icon's own.
    m_host.applyTransform(Host::Icon{.scale = 2, .dockPosition = DockPosition::bottom}, false);
    EXPECT_DOUBLE_EQ(m_host.currentReflectionOffset(), 5);
}

TEST_F(MagnificationLayerReflectionTest, moving_the_layer_makes_neither_raster_again) {
    m_host.setFrame(QRectF(20, 10, 48, 48));
    m_host.setReflection(dockIconReflection(true, 48), DockPosition::bottom);
    paintOnce();
    const quint64 renders = m_host.layerRenderCount();
    m_host.applyTransform(Host::Icon{.scale = 1.4, .nudge = 3, .dockPosition = DockPosition::bottom}, false);
    const QImage image = paintOnce();
    EXPECT_EQ(m_host.layerRenderCount(), renders);
    // The copy grew with the icon, about the same edge: 1.4 times as deep.
    EXPECT_NEAR(alphaBelow(image, 1.4 * 8.5), 0.45 * (1 - 8.5 / 17), 0.03);
}

TEST_F(MagnificationLayerReflectionTest, a_size_of_zero_keeps_the_last_shape_and_a_tiny_floor_counts_as_one_point) {
    m_host.setReflection(MagnificationLayerReflection{.floor = 0.2}, DockPosition::bottom);
    EXPECT_FALSE(m_host.reflectionShape()); // no size yet
    m_host.setFrame(QRectF(0, 0, 40, 40));
    ASSERT_TRUE(m_host.reflectionShape());
    EXPECT_DOUBLE_EQ(m_host.reflectionShape()->clearAt, 41);
    m_host.setFrame(QRectF(0, 0, 0, 0));
    ASSERT_TRUE(m_host.reflectionShape());
    EXPECT_DOUBLE_EQ(m_host.reflectionShape()->opaqueAt, 40);
}

struct RowCase {
    const char* name;
    bool reflectiveShelf;
    double iconSize;
    std::optional<double> floor; // none: no reflection
};

class DockIconReflectionRule : public ::testing::TestWithParam<RowCase> {};

TEST_P(DockIconReflectionRule, gives_the_row_its_reflection_while_the_shelf_reflects) {
    const RowCase& c = GetParam();
    const auto reflection = dockIconReflection(c.reflectiveShelf, c.iconSize);
    ASSERT_EQ(reflection.has_value(), c.floor.has_value());
    if (!reflection) return;
    EXPECT_DOUBLE_EQ(reflection->opacity, 0.45);
    EXPECT_DOUBLE_EQ(reflection->foreshortening, 0.7);
    EXPECT_DOUBLE_EQ(reflection->floor, *c.floor);
}

INSTANTIATE_TEST_SUITE_P(Rows, DockIconReflectionRule,
                         ::testing::Values(RowCase{"Off", false, 48, std::nullopt}, RowCase{"Default", true, 48, 17},
                                           RowCase{"HalfRoundsUp", true, 50, 18}, RowCase{"AtLeastSix", true, 10, 6},
                                           RowCase{"NotANumber", true, std::numeric_limits<double>::quiet_NaN(), 6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
