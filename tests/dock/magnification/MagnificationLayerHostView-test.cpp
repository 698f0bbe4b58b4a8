/*
 * Checks how an icon layer turns scale, nudge, tilt and bounce into a transform, when it springs
 * or jumps there, and how rarely it renders its raster again. The commits go through
 * applyTransform called directly, through a proxy, or from a coordinator by way of a container.
 * The virtual clock steps the springs and the delay after which a dense raster is dropped.
 * Painting into an image is what makes a raster, so the tests that count renders paint after a
 * change.
 */
#include "dock/magnification/MagnificationLayerHostView.h"

#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerProxy.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/MagnificationContentsScaleBoostable.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Host = MagnificationLayerHostView;

// A 48-point square that paints itself in one colour, counting its paints.
class SquareHost : public Host {
public:
    using Host::Host;
    QColor colour = Qt::red;
    mutable int paints = 0;
    void paint(QPainter& painter) const override {
        ++paints;
        painter.fillRect(bounds(), colour);
    }
};

class DensityChild : public DockNode, public MagnificationRenderDensityAdjustable {
public:
    std::vector<double> begun;
    int ended = 0;
    void beginMagnifiedDensity(double pixelsPerPoint) override { begun.push_back(pixelsPerPoint); }
    void endMagnifiedDensity() override { ++ended; }
};

class MagnificationLayerHostTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    SquareHost m_host{m_desktop.platform()};

    void SetUp() override { m_host.setFrame(QRectF(100, 10, 48, 48)); }
    Host::Icon icon(double scale, DockPosition position = DockPosition::bottom) {
        return Host::Icon{.scale = scale, .dockPosition = position};
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            m_desktop.advance(16ms);
    }
    QImage paintOnce(const QRectF& clip = {}) const {
        QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Set before the transforms, so the clip is in image pixels and not in the layer's own
        // coordinates.
        if (!clip.isEmpty()) painter.setClipRect(clip);
        // The host has no parent here, so its place in the image and its transform are set by
        // hand. The second call combines with the first, so the transform acts in the host's own
        // coordinates, inside the frame offset.
        painter.setTransform(QTransform::fromTranslate(m_host.frame().x(), m_host.frame().y()));
        painter.setTransform(m_host.transform(), true);
        m_host.paintTree(painter);
        return image;
    }
};

struct PivotCase {
    const char* name;
    DockPosition position;
    QPointF pivot;     // the middle of the side facing the screen edge, which stays put
    QPointF bouncedBy; // where 5 points of bounce move it
};

class MagnificationLayerHostPivot : public ::testing::TestWithParam<PivotCase> {};

TEST_P(MagnificationLayerHostPivot, scales_about_the_screen_edge_side_nudges_along_and_bounces_away_from_the_edge) {
    const PivotCase& c = GetParam();
    const QSizeF size(48, 48);
    const QTransform scaled = Host::iconTransform({.scale = 1.6, .dockPosition = c.position}, size);
    // For the bottom edge at 1.6 the point (24, 48) stays, the top left corner goes to (-14.4,
    // -28.8) and the width becomes 76.8.
    EXPECT_EQ(scaled.map(c.pivot), c.pivot);
    EXPECT_NEAR(scaled.mapRect(QRectF(QPointF(), size)).width(), 48 * 1.6, 1e-9);
    const QTransform moved =
        Host::iconTransform({.scale = 1.6, .nudge = 3, .bounceOffset = 5, .dockPosition = c.position}, size);
    const QPointF along = isHorizontal(c.position) ? QPointF(3, 0) : QPointF(0, 3);
    // Bottom: (24, 48) + (3, 0) + (0, -5) = (27, 43). Right: (48, 24) + (0, 3) + (-5, 0) = (43,
    // 27). Neither shift is scaled by the 1.6.
    EXPECT_EQ(moved.map(c.pivot), c.pivot + along + c.bouncedBy);
}

INSTANTIATE_TEST_SUITE_P(Edges, MagnificationLayerHostPivot,
                         ::testing::Values(PivotCase{"Bottom", DockPosition::bottom, {24, 48}, {0, -5}},
                                           PivotCase{"Top", DockPosition::top, {24, 0}, {0, 5}},
                                           PivotCase{"Left", DockPosition::left, {0, 24}, {5, 0}},
                                           PivotCase{"Right", DockPosition::right, {48, 24}, {-5, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MagnificationLayerHostTilt, projects_as_the_coordinator_measures_and_ignores_a_hundredth_of_a_degree) {
    const QSizeF size(48, 48);
    // Tilt and bounce rotation are both 0.005 degrees here, under the hundredth that counts, so
    // the result must equal that of a plain scale and stay affine.
    const QTransform still = Host::iconTransform(
        {.scale = 1.2, .tilt = 0.005, .bounceRotation = 0.005, .dockPosition = DockPosition::bottom}, size);
    EXPECT_EQ(still, Host::iconTransform({.scale = 1.2}, size)) << "neither rotation nor perspective";
    EXPECT_NE(still.type(), QTransform::TxProject);

    // The coordinator's displayed half extent of a tilted slot: X cos t / max(0.5, 1 - X sin t / 500), scaled.
    const double t = 20;
    const QTransform tilted = Host::iconTransform({.scale = 1.3, .tilt = t}, size);
    EXPECT_EQ(tilted.type(), QTransform::TxProject);
    const double radians = t * std::numbers::pi / 180;
    // At 20 degrees this is 22.553 / (1 - 0.01642) = 22.929, times 1.3 about 29.81. The divisor is
    // far above 0.5, so the lower bound is left out. The far side divides by 1.01642 instead and
    // comes to about 28.84.
    const double expected = 24 * std::cos(radians) / (1 - 24 * std::sin(radians) / 500) * 1.3;
    const QPointF pivot(24, 48);
    // The pivot stays put, so each distance from it is a displayed half extent. Which side comes
    // nearer depends on the sign of the tilt, so the larger one is compared.
    const double left = pivot.x() - tilted.map(QPointF(0, 48)).x();
    const double right = tilted.map(QPointF(48, 48)).x() - pivot.x();
    EXPECT_NEAR(std::max(left, right), expected, 1e-9);
    EXPECT_LT(std::min(left, right), expected) << "the far side is drawn smaller";
}

TEST_F(MagnificationLayerHostTest, a_transform_applied_without_a_size_waits_for_the_first_size) {
    // A host of its own, as the fixture's has its frame set in SetUp. Without a size there is no
    // pivot, so the icon is kept and the transform stays identity.
    SquareHost host(m_desktop.platform());
    host.applyTransform(icon(1.5), true);
    EXPECT_TRUE(host.transform().isIdentity());
    EXPECT_TRUE(std::holds_alternative<Host::Icon>(host.appliedTransform()));
    EXPECT_FALSE(host.appliedAnimated()) << "nothing was committed yet";
    host.setFrame(QRectF(0, 0, 48, 48));
    EXPECT_EQ(host.transform(), Host::iconTransform(icon(1.5), QSizeF(48, 48)));
    EXPECT_FALSE(host.isAnimating()) << "animated only when the last real commit was";

    // A new size moves the pivot with it; the same size again commits nothing.
    host.setFrame(QRectF(0, 0, 60, 48));
    // With the width at 60 the pivot moves from x 24 to x 30, so at 1.5 the left side lies at -15
    // instead of -12.
    EXPECT_EQ(host.transform(), Host::iconTransform(icon(1.5), QSizeF(60, 48)));
}

TEST_F(MagnificationLayerHostTest, an_animated_commit_springs_on_the_frame_clock_and_stops_at_rest) {
    m_host.applyTransform(icon(1.6), false);
    const QTransform magnified = m_host.transform();
    m_host.applyTransform(icon(1), true);
    EXPECT_EQ(m_host.transform(), magnified) << "the spring starts where the layer was";
    EXPECT_TRUE(m_host.isAnimating(Host::Key::magnificationRest));
    frames(6);
    const double partWay = m_host.transform().m11();
    EXPECT_LT(partWay, 1.6);
    EXPECT_GT(partWay, 1.0);
    // The same target again (animated or not) leaves the spring running.
    m_host.applyTransform(icon(1), false);
    EXPECT_TRUE(m_host.isAnimating());
    m_desktop.advance(1s);
    EXPECT_FALSE(m_host.isAnimating());
    EXPECT_TRUE(m_host.transform().isIdentity());
    EXPECT_EQ(m_desktop.platform().frameClock(QString()).clientCount(), 0) << "nothing ticks at rest";

    // Another target without animation jumps there.
    m_host.applyTransform(icon(1.6), true);
    // The jump has to cancel the spring started just before, or that would go on pulling the layer
    // to 1.6.
    m_host.applyTransform(icon(1.3), false);
    EXPECT_FALSE(m_host.isAnimating());
    EXPECT_EQ(m_host.transform(), Host::iconTransform(icon(1.3), QSizeF(48, 48)));

    // At this stored speed the animated request is not honoured, and appliedAnimated reports what
    // was done and not what was asked.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    m_host.applyTransform(icon(1), true);
    EXPECT_FALSE(m_host.isAnimating()) << "animations off: at once";
    EXPECT_FALSE(m_host.appliedAnimated());
    EXPECT_TRUE(m_host.transform().isIdentity());
}

TEST_F(MagnificationLayerHostTest, render_sync_draws_a_denser_raster_only_while_magnified_with_a_boost) {
    auto& child = m_host.emplaceChild<DensityChild>();
    m_host.setDevicePixelRatio(2);
    m_host.setContentsScaleBoost(1.0005);
    m_host.applyTransform(icon(1.6), false);
    EXPECT_FALSE(m_host.isRenderSyncActive()) << "a boost this small never starts it";

    m_host.setContentsScaleBoost(1.6);
    m_host.applyTransform(icon(1.001), false);
    EXPECT_FALSE(m_host.isRenderSyncActive()) << "1.001 is not magnified";
    m_host.applyTransform(icon(1.2), false);
    EXPECT_TRUE(m_host.isRenderSyncActive());
    EXPECT_DOUBLE_EQ(m_host.layerBoost(), 1.6);
    ASSERT_EQ(child.begun.size(), 1u);
    // The child gets the plain product 2 x 1.6 = 3.2, neither rounded up nor capped, unlike the
    // density the layer's raster is drawn at, which would be 3.
    EXPECT_DOUBLE_EQ(child.begun[0], 3.2);
    m_host.applyTransform(icon(1), false);
    EXPECT_FALSE(m_host.isRenderSyncActive());
    EXPECT_EQ(child.ended, 1);
    EXPECT_DOUBLE_EQ(m_host.layerBoost(), 1.6) << "the dense raster is kept a while";
    m_desktop.advance(std::chrono::milliseconds(int(MagnifiedDensityHold::releaseDelay * 1000)));
    EXPECT_DOUBLE_EQ(m_host.layerBoost(), 1);
}

TEST_F(MagnificationLayerHostTest, the_dense_raster_goes_half_a_second_after_the_last_time_magnification_ends) {
    m_host.setContentsScaleBoost(1.6);
    m_host.applyTransform(icon(1.2), false);
    m_host.applyTransform(icon(1), false);
    // The first end is at 0 ms and the second at 300 ms. At 600 ms only 300 have passed since the
    // second, so the raster stays. At 850 ms it is 550, past the half second.
    m_desktop.advance(300ms);
    m_host.applyTransform(icon(1.2), false);
    m_host.applyTransform(icon(1), false);
    m_desktop.advance(300ms);
    EXPECT_DOUBLE_EQ(m_host.layerBoost(), 1.6) << "half a second after the first end is too early";
    m_desktop.advance(250ms);
    EXPECT_DOUBLE_EQ(m_host.layerBoost(), 1);
}

// The product is rounded up, then capped at the larger of 3 and the layer's own density. 2 x 1.6 =
// 3.2 becomes 4 and is cut to 3, 1.5 x 1.6 = 2.4 becomes 3, and 4 x 2 = 8 is cut to 4. An infinite
// boost falls back to the plain density.
struct BoostedDensityCase {
    const char* name;
    double density; // where the layer is placed, pixels per point
    double boost;
    double expected;
};

class BoostedDensity : public ::testing::TestWithParam<BoostedDensityCase> {};

TEST_P(BoostedDensity, is_the_boosted_density_rounded_up_and_capped_at_three_or_the_screen_s) {
    EXPECT_DOUBLE_EQ(DockNode::boostedDensity(GetParam().density, GetParam().boost), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoostedDensity,
    ::testing::Values(BoostedDensityCase{"RetinaCappedAtThree", 2, 1.6, 3}, BoostedDensityCase{"OneX", 1, 1.6, 2},
                      BoostedDensityCase{"WholeProductNotRoundedUp", 2, 1.5, 3},
                      BoostedDensityCase{"ThreeXKeepsItsOwn", 3, 1.6, 3}, BoostedDensityCase{"FourX", 4, 2, 4},
                      BoostedDensityCase{"OneAndAHalfX", 1.5, 1.6, 3},
                      BoostedDensityCase{"InfiniteBoost", 2, std::numeric_limits<double>::infinity(), 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationLayerHostTest, a_pointer_sweeping_in_and_out_keeps_both_rasters_until_the_hold_lets_go) {
    m_host.setContentsScaleBoost(1.6);
    QImage device(400, 120, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2);
    const auto paintAt2x = [&] {
        device.fill(Qt::transparent);
        QPainter painter(&device);
        painter.setTransform(QTransform::fromTranslate(m_host.frame().x(), m_host.frame().y()));
        painter.setTransform(m_host.transform(), true);
        m_host.paintTree(painter);
    };
    // Renders the raster for rest at density 2. The dense one comes with the next paint, and from
    // then on both are kept, so the count stands at 2.
    paintAt2x();
    EXPECT_DOUBLE_EQ(m_host.drawnLayerDensity(), 2);
    m_host.applyTransform(icon(1.6), false);
    paintAt2x();
    EXPECT_DOUBLE_EQ(m_host.drawnLayerDensity(), 3) << "min(ceil(1.6 x 2), max(2, 3))";
    EXPECT_EQ(m_host.layerRenderCount(), 2u);
    for (int sweep = 0; sweep < 3; ++sweep) {
        m_host.applyTransform(icon(1), false);
        paintAt2x();
        // Each rest is 200 ms, shorter than the half-second hold. The three together exceed it, so
        // each new magnification has to start the hold afresh.
        m_desktop.advance(200ms);
        m_host.applyTransform(icon(1.4), false);
        paintAt2x();
    }
    EXPECT_EQ(m_host.layerRenderCount(), 2u) << "moving and magnifying render nothing again";

    m_host.applyTransform(icon(1), false);
    // Now the rest outlasts the hold. The paint at rest uses the raster of density 2 that was
    // kept, so the next magnified paint accounts for the third render.
    m_desktop.advance(600ms);
    paintAt2x();
    m_host.applyTransform(icon(1.4), false);
    paintAt2x();
    EXPECT_EQ(m_host.layerRenderCount(), 3u) << "only the dense raster, let go after the hold, is rendered again";
}

// Hosts its own drawing, which the boost hands its density.
class BoostableChild : public DockNode, public MagnificationContentsScaleBoostable {
public:
    std::vector<double> scales;
    void applyContentsScaleBoost(double scale) override { scales.push_back(scale); }
};

TEST_F(MagnificationLayerHostTest, the_boost_walk_reaches_conformers_but_not_what_lies_inside_them) {
    m_host.setDevicePixelRatio(2);
    // A plain node in between, which the walk has to pass through to find the conformer below it.
    auto& group = m_host.emplaceChild<DockNode>();
    auto& outer = group.emplaceChild<BoostableChild>();
    auto& inner = outer.emplaceChild<BoostableChild>();
    m_host.setContentsScaleBoost(1.5);
    // Density 2 x boost 1.5 = 3, handed over as soon as the boost is set, even with the layer at
    // rest.
    ASSERT_EQ(outer.scales, std::vector<double>{3.0});
    m_host.applyTransform(icon(1.3), false);
    EXPECT_EQ(outer.scales, (std::vector<double>{3.0, 3.0})) << "again when render sync starts";
    // The layer is magnified before and after, so render sync neither starts nor ends, and the
    // boost set next equals the one in place.
    m_host.applyTransform(icon(1.4), false);
    m_host.setContentsScaleBoost(1.5);
    EXPECT_EQ(outer.scales.size(), 2u) << "nothing changed, nothing walked";
    EXPECT_TRUE(inner.scales.empty()) << "the conformer handles its own content";
}

TEST_F(MagnificationLayerHostTest, the_raster_renders_again_on_content_changes_never_because_the_layer_moved) {
    m_host.setContentsScaleBoost(1.6);
    paintOnce();
    EXPECT_EQ(m_host.layerRenderCount(), 1u);
    for (double scale : {1.1, 1.2, 1.3}) {
        m_host.applyTransform(Host::Icon{.scale = scale, .nudge = scale * 4, .tilt = 3}, false);
        paintOnce();
    }
    EXPECT_EQ(m_host.layerRenderCount(), 2u) << "one dense raster for the whole magnification";
    EXPECT_EQ(m_host.paints, 2);
    m_host.setOpacity(0.5);
    paintOnce();
    EXPECT_EQ(m_host.layerRenderCount(), 2u) << "opacity is applied when the raster is composed";

    m_host.colour = Qt::blue;
    // The layer cannot see that the colour member changed, so update() has to tell it that the
    // raster is out of date.
    m_host.update();
    const QImage image = paintOnce();
    EXPECT_EQ(m_host.layerRenderCount(), 3u);
    // The middle of the square is mapped through the scale, nudge and tilt still in place, then
    // moved by the frame's corner, since the image is in the coordinates around the layer.
    const QColor centre =
        image.pixelColor((m_host.transform().map(QPointF(24, 24)) + m_host.frame().topLeft()).toPoint());
    EXPECT_GT(centre.blue(), 100);
    EXPECT_EQ(centre.red(), 0);

    // A child that moves changes the content.
    auto& child = m_host.emplaceChild<DockNode>();
    paintOnce();
    // Read after a paint that has taken in the new child, so that the one render counted next
    // comes from the child's frame changing.
    const quint64 before = m_host.layerRenderCount();
    child.setFrame(QRectF(2, 2, 4, 4));
    paintOnce();
    EXPECT_EQ(m_host.layerRenderCount(), before + 1);
}

struct PixelMoveCase {
    const char* name;
    double nudge;
    double scale;
    bool repaints;
};

class MagnificationLayerHostPixelMoves : public MagnificationLayerHostTest,
                                         public ::testing::WithParamInterface<PixelMoveCase> {};

// A layer on a bar at a fraction of a pixel, composed twice onto the bar's pixels, then moved: only a move that
// lands it on other pixels asks the bar for a repaint, and one that does not leaves the picture as it was.
TEST_P(MagnificationLayerHostPixelMoves, a_move_asks_for_a_repaint_only_when_the_copied_pixels_change) {
    const PixelMoveCase& c = GetParam();
    DockNode bar;
    bar.setFrame(QRectF(0, 0, 400, 120));
    auto& host = bar.emplaceChild<SquareHost>(m_desktop.platform());
    // An unscaled layer is copied onto whole pixels, and 100.3 lands on 100. A nudge of 0.1 gives
    // 100.4 and -0.2 gives 100.1, both still 100, while 0.3 gives 100.6 and lands on 101, and -1
    // gives 99.3 and lands on 99.
    host.setFrame(QRectF(100.3, 10, 48, 48));
    std::vector<QRectF> asked;
    bar.setUpdateHook([&asked](const QRectF& area) { asked.push_back(area); });
    const auto paint = [&bar] {
        QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        bar.paintTree(painter);
        return image;
    };
    paint();
    const QImage before = paint();
    // Setting the host up and painting may have asked for repaints, which must not count for the
    // move.
    asked.clear();

    host.applyTransform(Host::Icon{.scale = c.scale, .nudge = c.nudge}, false);
    EXPECT_EQ(!asked.empty(), c.repaints);
    EXPECT_EQ(paint() != before, c.repaints);
}

INSTANTIATE_TEST_SUITE_P(Moves, MagnificationLayerHostPixelMoves,
                         ::testing::Values(PixelMoveCase{"TenthOfAPointKeepsItsPixels", 0.1, 1, false},
                                           PixelMoveCase{"BackByAFifthKeepsThem", -0.2, 1, false},
                                           PixelMoveCase{"PastHalfAPixelMovesOne", 0.3, 1, true},
                                           PixelMoveCase{"AWholePointMovesOne", -1, 1, true},
                                           PixelMoveCase{"MagnifiedIsResampled", 0, 1.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationLayerHostTest, a_repaint_elsewhere_neither_renders_nor_composes_the_layer) {
    // The clip covers 300 to 350 across and the layer ends at 148, so no raster is made. The next
    // clip lies inside the layer, and the first render happens there.
    const QImage missed = paintOnce(QRectF(300, 0, 50, 50));
    EXPECT_EQ(m_host.layerRenderCount(), 0u);
    EXPECT_EQ(missed.pixelColor(124, 34).alpha(), 0);
    const QImage hit = paintOnce(QRectF(110, 20, 10, 10));
    EXPECT_EQ(m_host.layerRenderCount(), 1u);
    EXPECT_EQ(hit.pixelColor(115, 25), QColor(Qt::red));
}

TEST_F(MagnificationLayerHostTest, the_proxy_drops_values_without_a_host_and_lowers_the_nearest_layer_at_rest) {
    auto proxy = std::make_shared<MagnificationLayerProxy>();
    // The value is stored without a host, and takes effect once a host is attached and apply is
    // called.
    proxy->scale = 1.5;
    proxy->apply(false); // no host: nothing happens
    {
        SquareHost host(m_desktop.platform());
        host.setFrame(QRectF(0, 0, 48, 48));
        host.attachProxy(proxy, DockPosition::left);
        proxy->setNearest(true);
        proxy->apply(false);
        EXPECT_EQ(host.zValue(), MagnificationLayerProxy::nearestZ);
        EXPECT_EQ(host.transform(), Host::iconTransform(icon(1.5, DockPosition::left), QSizeF(48, 48)));
        proxy->easeToRest();
        EXPECT_EQ(host.zValue(), 0);
        EXPECT_FALSE(proxy->isNearest);
        EXPECT_TRUE(host.isAnimating(Host::Key::magnificationRest));
    }
    // The host ended with the block while the proxy lives on, so the proxy must not keep a pointer
    // to it. The apply that follows has to pass without a host again.
    EXPECT_EQ(proxy->hostView(), nullptr) << "the host let go";
    proxy->apply(true);
}

TEST_F(MagnificationLayerHostTest, a_container_on_the_layer_path_hands_each_frame_to_its_host) {
    MagnificationCoordinator coordinator(m_desktop.platform());
    coordinator.configure({.iconSize = 48, .maxScale = 1.6, .effectDistance = 150});
    std::vector<bool> nearest;
    MagnificationContainer container({.id = QStringLiteral("a"),
                                      .coordinator = &coordinator,
                                      .nearestSink = [&](bool value) { nearest.push_back(value); }});
    m_host.setFrame(QRectF(0, 0, 48, 48));
    m_host.attachProxy(container.layerProxy(), DockPosition::bottom);
    container.appear(QRectF(0, 0, 48, 48));
    // The middle of the 48-point frame, so the icon grows to the full 1.6.
    coordinator.updatePointerPosition(24);
    m_desktop.advance(500ms);
    EXPECT_NEAR(m_host.transform().m11(), 1.6, 1e-3);
    EXPECT_DOUBLE_EQ(container.transforms().renderScale(), 1) << "the flexible path is left alone";
    // One call with true, although many frames have run: the sink hears about changes and not
    // about frames.
    EXPECT_EQ(nearest, std::vector<bool>{true});
    EXPECT_EQ(m_host.zValue(), MagnificationLayerProxy::nearestZ);
    coordinator.easeToRest();
    EXPECT_TRUE(m_host.isAnimating()) << "the layer springs back";
    m_desktop.advance(1s);
    EXPECT_TRUE(m_host.transform().isIdentity());
    EXPECT_EQ(m_host.zValue(), 0);
}

} // namespace
} // namespace quayline
