/*
 * Exercises the node tree that draws the dock and receives its pointer input: painting order, hit
 * testing, pointer routing, cached layers and partial repaints. The tests build small trees of
 * helper nodes that fill rectangles, log events or count their paints, then render into an image
 * and compare pixels, or drive a DockNodePointerRouter and compare the log. Geometry is chosen so
 * that positions can be worked out by hand: a node's frame places it in its parent, and its own
 * transform applies about its origin before that placement. Several tests rely on changes to a
 * node being reported upwards, either as an area to repaint or as a changed painted extent.
 */
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/bar/DockNodePointerRouter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quayline {
namespace {

using Kind = DockPointerEvent::Kind;

// Fills its bounds and records what reaches it.
class ProbeNode final : public DockNode {
public:
    // The journal is borrowed and has to outlive the node. Probes share one journal, so the order
    // of entries also shows the order of events between nodes, such as a leave before an enter.
    ProbeNode(QString identifier, QColor colour, std::vector<QString>* journal, bool takesPress = true)
        : DockNode(std::move(identifier))
        , m_colour(colour)
        , m_journal(journal)
        , m_takesPress(takesPress) {}

    void paint(QPainter& painter) const override { painter.fillRect(bounds(), m_colour); }
    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override {
        // Indexed by the numeric value of the event kind, so this list has to stay in the order of
        // DockPointerEvent::Kind, and a kind added there needs a name here.
        static const char* const names[] = {"press", "release", "move", "enter", "leave", "double", "wheel"};
        // Positions are logged as the node receives them, in its own coordinates: root x 120 reads
        // as 20 in a node placed at x 100.
        m_journal->push_back(identifier() + ":" + names[int(event.kind)] +
                             QStringLiteral("@%1,%2").arg(event.position.x()).arg(event.position.y()));
        // A press can be refused, which lets a test check who gets it next; all other kinds are
        // reported as handled.
        return event.kind != Kind::press || m_takesPress;
    }

private:
    QColor m_colour;
    std::vector<QString>* m_journal;
    bool m_takesPress;
};

class DockNodeTest : public ::testing::Test {
protected:
    DockNodeTest() {
        m_root.setFrame({0, 0, 200, 50});
        // Requested areas are joined into one bounding rectangle. A test that wants the effect of
        // a single change clears m_dirty first, since adding nodes may already have filled it.
        m_root.setUpdateHook([this](const QRectF& area) { m_dirty = m_dirty.united(area); });
    }

    // The parent owns the new node and the reference is borrowed from it, so it ends with the
    // node's removal from the tree. Without a parent the node goes under the root.
    ProbeNode& add(const QString& id, const QRectF& frame, QColor colour = Qt::red, DockNode* parent = nullptr) {
        auto& node = (parent ? *parent : m_root).emplaceChild<ProbeNode>(id, colour, &m_journal);
        node.setFrame(frame);
        return node;
    }

    // Starts from a clear image and sets no clip, so alpha 0 in the result means that no node drew
    // there.
    QImage render() const {
        QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_root.paintTree(painter);
        return image;
    }

    DockNode m_root;
    std::vector<QString> m_journal;
    QRectF m_dirty;
};

TEST_F(DockNodeTest, children_paint_in_z_order_and_hits_go_to_the_topmost) {
    ProbeNode& low = add("low", {10, 10, 40, 30}, Qt::red);
    add("high", {30, 10, 40, 30}, Qt::blue);
    // The nodes overlap from x 30 to 50. Pixel 40 lies in both and shows the order, while pixel 60
    // lies in the blue one alone.
    low.setZValue(1); // now above its later sibling
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(40, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::blue));
    EXPECT_EQ(m_root.nodeAt({40, 20}), &low);
    // The root itself covers this point, but a plain node does not accept the pointer, so the hit
    // test finds nothing.
    EXPECT_EQ(m_root.nodeAt({150, 20}), nullptr);
}

TEST_F(DockNodeTest, a_scaled_node_paints_and_hits_where_it_lands_and_reports_its_area) {
    ProbeNode& icon = add("icon", {100, 10, 20, 20});
    // Forgets the area reported while the node was being added, so the check below sees what the
    // transform alone requested.
    m_dirty = {};
    // Scaling about the node's top-left corner stretches it from 20 × 20 to x 100–140 and y 10–50.
    // The probe point (135, 45) lies in that area but outside the unscaled frame, and root (120,
    // 30) maps back to (20 / 2, 20 / 2) = (10, 10).
    icon.setTransform(QTransform::fromScale(2, 2));
    EXPECT_EQ(icon.rootFrame(), QRectF(100, 10, 40, 40));
    EXPECT_TRUE(m_dirty.contains(QRectF(100, 10, 40, 40)));
    EXPECT_EQ(render().pixelColor(135, 45), QColor(Qt::red));
    EXPECT_EQ(m_root.nodeAt({135, 45}), &icon);
    EXPECT_EQ(icon.mapFromRoot({120, 30}), QPointF(10, 10));
}

TEST_F(DockNodeTest, a_clipping_parent_hides_what_lies_outside_it) {
    ProbeNode& row = add("row", {0, 0, 100, 50}, Qt::transparent);
    row.setClipsChildren(true);
    // Spans x 80 to 140 in a row that ends at 100. Point 90 is inside both; at 120 the child must
    // be neither drawn nor hit.
    add("inside", {80, 0, 60, 50}, Qt::green, &row);
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(90, 20), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(120, 20).alpha(), 0);
    EXPECT_EQ(m_root.nodeAt({120, 20}), nullptr);
}

// The hit test of an icon's card without a path: it agrees with the path Qt would fill, corners included, wherever
// a point is not within a hair of the outline. Radii past half a side are cut as the path cuts them.
struct RoundedRectCase {
    const char* name;
    QRectF rect;
    double radius;
};

class RoundedRectHits : public ::testing::TestWithParam<RoundedRectCase> {};

TEST_P(RoundedRectHits, agree_with_the_filled_path) {
    const RoundedRectCase& c = GetParam();
    QPainterPath path;
    path.addRoundedRect(c.rect, c.radius, c.radius);
    QPainterPathStroker hair;
    // The stroke reaches 0.05 to each side of the outline. Points in that band are skipped,
    // because there the path's curve approximation and the direct calculation may round to
    // different answers.
    hair.setWidth(0.1);
    const QPainterPath outline = hair.createStroke(path);
    int compared = 0;
    // The step is no fraction of a whole unit, so the samples hit edges and corners at many
    // different offsets. Starting 2 units outside also tests points that must be rejected.
    for (double y = c.rect.top() - 2; y <= c.rect.bottom() + 2; y += 0.37)
        for (double x = c.rect.left() - 2; x <= c.rect.right() + 2; x += 0.37) {
            const QPointF point(x, y);
            if (outline.contains(point)) continue;
            ++compared;
            ASSERT_EQ(DockNode::roundedRectContains(c.rect, c.radius, point), path.contains(point)) << x << ", " << y;
        }
    // Guards against a loop that skips nearly everything and passes without comparing. Even the
    // smallest shape, 30 × 20, offers about 92 × 65 samples before the outline is left out.
    EXPECT_GT(compared, 1000);
}

// In the last case Qt limits the radius for each axis separately: 40 becomes 30 across and 12
// down, which makes the corners elliptical. A single limit of 12 for both axes would give a
// different shape.
INSTANTIATE_TEST_SUITE_P(Shapes, RoundedRectHits,
                         ::testing::Values(RoundedRectCase{"an_icon_card", {4, 2, 48, 48}, 11},
                                           RoundedRectCase{"square", {0, 0, 30, 20}, 0},
                                           RoundedRectCase{"a_pill", {10, 10, 60, 24}, 12},
                                           RoundedRectCase{"a_radius_past_half_the_height", {0, 0, 60, 24}, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockNodeTest, the_node_that_takes_a_press_gets_the_moves_and_the_release_wherever_the_pointer_goes) {
    add("a", {0, 0, 50, 50});
    add("b", {100, 0, 50, 50});
    DockNodePointerRouter router(m_root);
    router.move({10, 10});
    router.press({10, 10}, Qt::LeftButton);
    // The pointer is over b now, but a holds the press: it gets the move, and b hears nothing yet.
    router.move({120, 10}, Qt::LeftButton);
    router.release({120, 10}, Qt::LeftButton);
    // Hover changes after the release has been delivered: a is left first, then b is entered. The
    // leave reads 120 because a starts at x 0, the enter reads 20 because b starts at x 100.
    const std::vector<QString> expected{"a:enter@10,10",    "a:move@10,10",   "a:press@10,10", "a:move@120,10",
                                        "a:release@120,10", "a:leave@120,10", "b:enter@20,10"};
    EXPECT_EQ(m_journal, expected);
    EXPECT_EQ(router.hoveredNode()->identifier(), "b");
}

// A wheel turn that comes before the move onto its node (merged away on a busy loop) still goes where it happened.
TEST_F(DockNodeTest, a_wheel_turn_hovers_and_reaches_the_node_under_it_not_the_one_hovered_last) {
    add("a", {0, 0, 50, 50});
    add("b", {100, 0, 50, 50});
    DockNodePointerRouter router(m_root);
    router.move({10, 10});
    // The router was last told (10, 10), so it has to take the position from the wheel event
    // itself.
    const QPointF atB(120, 10);
    QWheelEvent turn(atB, atB, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(router.wheel(turn));
    // The hover change has to precede the wheel, so b is entered before it is asked to scroll. No
    // move is made up for b.
    const std::vector<QString> expected{"a:enter@10,10", "a:move@10,10", "a:leave@120,10", "b:enter@20,10",
                                        "b:wheel@20,10"};
    EXPECT_EQ(m_journal, expected);
    ASSERT_TRUE(router.hoveredNode());
    EXPECT_EQ(router.hoveredNode()->identifier(), "b");
}

TEST_F(DockNodeTest, a_press_no_child_takes_climbs_to_the_parent) {
    ProbeNode& cell = add("cell", {0, 0, 100, 50});
    add("badge", {0, 0, 20, 20}, Qt::red, &cell);
    // Created directly because add() cannot make a probe that refuses presses.
    auto& shy = cell.emplaceChild<ProbeNode>("shy", Qt::red, &m_journal, false);
    shy.setFrame({50, 0, 20, 20});
    DockNodePointerRouter router(m_root);
    // x 55 lies in shy (50 to 70) and outside the badge (0 to 20), so the press is offered to shy
    // first, refused, and then taken by the cell, which becomes the capturing node.
    EXPECT_TRUE(router.press({55, 5}, Qt::LeftButton));
    EXPECT_EQ(router.capturingNode(), &cell);
}

TEST_F(DockNodeTest, removing_a_held_node_lets_the_router_go_of_it) {
    ProbeNode& cell = add("cell", {0, 0, 50, 50});
    DockNodePointerRouter router(m_root);
    router.press({10, 10}, Qt::LeftButton);
    // The returned node is not kept, so it dies at the end of this statement. The router is not
    // told by the test, yet both of its node pointers must be cleared, or the next event would go
    // to a destroyed node.
    m_root.takeChild(&cell); // destroyed here
    EXPECT_EQ(router.capturingNode(), nullptr);
    EXPECT_EQ(router.hoveredNode(), nullptr);
    EXPECT_FALSE(router.release({10, 10}, Qt::LeftButton));
    router.move({10, 10});
    add("next", {0, 0, 50, 50});
    // The pointer has not moved since (10, 10). A node that appears beneath a resting pointer is
    // hovered through this call, which uses the last known position.
    router.refreshHover();
    EXPECT_EQ(router.hoveredNode()->identifier(), "next");
}

// A layer that draws a one-point-wide opaque column at x 4 in wide margins, like an icon in the room it keeps for
// what may reach past it.
class ColumnLayer final : public DockNode {
public:
    // Margins of 6 on each side make the layer's raster 28 × 28 points for a 16 × 16 frame, most
    // of it clear. The same 28 and the offset of -6 return in the second half of the test below.
    ColumnLayer() {
        setCachesLayer(true);
        setLayerMargins(QMarginsF(6, 6, 6, 6));
    }
    void paint(QPainter& painter) const override { painter.fillRect(QRectF(4, 2, 1, 12), Qt::blue); }
};

struct RasterCase {
    const char* name;
    double ratio;      // device pixels per point
    QTransform placed; // the layer's own transform
    bool copied;       // drawn pixel for pixel: only clear and opaque pixels
};

class LayerComposition : public ::testing::TestWithParam<RasterCase> {};

// The layer's pixels as drawn at a fractional position, and what the same raster drawn whole gives.
TEST_P(LayerComposition, a_layer_is_copied_onto_whole_pixels_unless_it_is_scaled_and_its_clear_room_is_not_drawn) {
    const RasterCase& c = GetParam();
    DockNode root;
    auto& layer = root.emplaceChild<ColumnLayer>();
    // The fractional position is deliberate: drawn exactly there, the column's edges would fall
    // between pixels and come out partly covered.
    layer.setFrame(QRectF(10.3, 5.2, 16, 16));
    layer.setTransform(c.placed);
    QImage device(int(60 * c.ratio), int(40 * c.ratio), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(c.ratio);
    device.fill(Qt::transparent);
    {
        // The painter has to be finished before the pixels are read, hence the extra scope.
        QPainter painter(&device);
        root.paintTree(painter);
    }
    int partial = 0;
    int opaque = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const int alpha = qAlpha(device.pixel(x, y));
            partial += alpha > 0 && alpha < 255;
            opaque += alpha == 255;
        }
    EXPECT_EQ(partial == 0, c.copied) << partial << " partly covered pixels";
    if (c.copied) {
        // The column covers 1 × 12 points, so at two pixels per point it is 2 × 24 = 48 = 2 · 2 ·
        // 12 opaque pixels. A smaller count would mean that snapping cut it.
        EXPECT_EQ(opaque, int(std::lround(c.ratio * c.ratio * 12))) << "the column, whole";
    }

    // Drawing the covered part alone shows exactly what drawing the whole raster does, scaled or not.
    QImage raster(int(28 * c.ratio), int(28 * c.ratio), QImage::Format_ARGB32_Premultiplied);
    raster.setDevicePixelRatio(c.ratio);
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        // Translucent on purpose: a pixel blended differently, or drawn twice, would change the
        // result, which an opaque block could hide.
        painter.fillRect(QRectF(10, 8, 3, 5), QColor(200, 30, 30, 180));
    }
    // Makes the static helpers reachable for the test; no object of this type is created.
    struct Exposed : DockNode {
        using DockNode::coveredPixels;
        using DockNode::drawRaster;
    };
    const QRect covered = Exposed::coveredPixels(raster);
    // At one pixel per point the 3 × 5 block plus its border is 5 × 7 = 35 pixels, against a limit
    // of 28 · 28 / 4 = 196. It shows that trimming really happens, since the comparison below
    // would also pass if the whole raster were returned.
    EXPECT_LT(covered.width() * covered.height(), raster.width() * raster.height() / 4);
    const auto draw = [&](const QRect& part) {
        device.fill(Qt::transparent);
        QPainter painter(&device);
        // Order matters: the node's transform comes first and the placement second, so scaling and
        // rotation act about the node's origin, as they do in the tree.
        painter.setTransform(c.placed * QTransform::fromTranslate(10.3, 5.2));
        Exposed::drawRaster(painter, QPointF(-6, -6), raster, part);
        painter.end();
        return device.copy();
    };
    // An empty rectangle asks for the whole raster. Equal images mean that the trimmed part loses
    // nothing at its edges, even when smoothing blends neighbouring pixels.
    EXPECT_EQ(draw(covered), draw(QRect()));
}

// A shift alone still counts as a copy: 10.3 + 3.37 = 13.67 points is 27.34 pixels at ratio 2 and
// gets snapped. So does a scale of 1.00005, which moves the far edge of a 28-point raster by less
// than 0.003 pixels. A real magnification or a rotation has to be resampled and leaves partly
// covered pixels.
INSTANTIATE_TEST_SUITE_P(Rasters, LayerComposition,
                         ::testing::Values(RasterCase{"AtRestOnePerPoint", 1, QTransform(), true},
                                           RasterCase{"AtRestTwoPerPoint", 2, QTransform(), true},
                                           RasterCase{"NudgedBySubpixels", 2, QTransform::fromTranslate(3.37, 0), true},
                                           RasterCase{"TailOfTheFallOff", 2, QTransform::fromScale(1.00005, 1.00005),
                                                      true},
                                           RasterCase{"Magnified", 2, QTransform::fromScale(1.37, 1.37), false},
                                           RasterCase{"Tilted", 1, QTransform().rotate(7), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels set in a clear raster, and the part coveredPixels must give back (one clear pixel around, within the
// raster).
struct CoveredCase {
    const char* name;
    QSize size;
    std::vector<QPoint> pixels;
    QRect covered;
};

class CoveredPixels : public ::testing::TestWithParam<CoveredCase> {};

TEST_P(CoveredPixels, give_the_part_that_is_not_clear_with_a_clear_pixel_around) {
    const CoveredCase& c = GetParam();
    QImage raster(c.size, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    // Alpha 1 is the faintest value that is not clear, so a search that ignores nearly clear
    // pixels would fail here.
    for (const QPoint& pixel : c.pixels)
        raster.setPixel(pixel, qRgba(0, 0, 0, 1));
    struct Exposed : DockNode {
        using DockNode::coveredPixels;
    };
    EXPECT_EQ(Exposed::coveredPixels(raster), c.covered);
    // Rows padded past the width (the stride of a QImage made over foreign bits) are read by their own length.
    QImage padded(c.size.width() + 3, c.size.height(), QImage::Format_ARGB32_Premultiplied);
    // The three extra pixels in each row are opaque white. If the search ran on past the row's
    // real width, it would find them and return too wide a part.
    padded.fill(Qt::white);
    for (int y = 0; y < raster.height(); ++y)
        std::copy_n(raster.constScanLine(y), raster.bytesPerLine(), padded.scanLine(y));
    // The view uses the bits of padded without copying them, so padded has to live as long as the
    // view. A row of 9 pixels is 36 bytes here, with a stride of 48.
    const QImage view(padded.constBits(), c.size.width(), c.size.height(), padded.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Exposed::coveredPixels(view), c.covered) << "read past a row";
}

// WidestRowLast has pixels in columns 2 to 9 and rows 1 to 5; one pixel more on each side gives
// columns 1 to 10 and rows 0 to 6, so QRect(1, 0, 10, 7). The border stops at the raster's edge:
// in LastColumnOnly, column 5 is the last of six, so only the left side grows. A fully clear
// raster gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Rasters, CoveredPixels,
    ::testing::Values(CoveredCase{"AllClear", QSize(9, 7), {}, QRect()},
                      CoveredCase{"OnePixelInside", QSize(9, 7), {{4, 3}}, QRect(3, 2, 3, 3)},
                      CoveredCase{"CornersReachTheEdges", QSize(9, 7), {{0, 0}, {8, 6}}, QRect(0, 0, 9, 7)},
                      // The widest row comes after narrower ones: the columns found first must widen later.
                      CoveredCase{"WidestRowLast", QSize(12, 8), {{5, 1}, {6, 2}, {2, 5}, {9, 5}}, QRect(1, 0, 10, 7)},
                      CoveredCase{"ClearRowsBetween", QSize(12, 8), {{3, 1}, {7, 6}}, QRect(2, 0, 7, 8)},
                      CoveredCase{"LastColumnOnly", QSize(6, 4), {{5, 2}}, QRect(4, 1, 2, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Draws its children itself, tinted, and leaves the normal pass out.
class TintingNode final : public DockNode {
public:
    void paint(QPainter& painter) const override {
        const QImage children = DockNodeLayer::renderChildren(*this, bounds(), 1);
        painter.drawImage(QPointF(0, 0), children);
        // SourceAtop colours what is already drawn and keeps its alpha, so the green takes the
        // shape of the children and leaves clear pixels clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(bounds(), Qt::green);
        // Leaves word on the painter for the tree walk that called paint. Without it the children
        // would be drawn a second time, over the tint.
        DockNodeLayer::skipChildren(painter);
    }
};

TEST_F(DockNodeTest, a_node_that_draws_its_children_itself_skips_their_pass_and_its_siblings_still_paint) {
    auto& tint = m_root.emplaceChild<TintingNode>();
    tint.setFrame({0, 0, 50, 50});
    add("tinted", {10, 10, 20, 20}, Qt::red, &tint);
    add("sibling", {60, 10, 20, 20}, Qt::blue);
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::green)) << "not painted over by the normal pass";
    // Inside the tinting node but outside its child: the fill covers the whole bounds, yet nothing
    // may appear here.
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(70, 20), QColor(Qt::blue)) << "nothing of the skip is left on the painter";
}

// Fills its bounds and counts its paints.
class CountingNode final : public DockNode {
public:
    void paint(QPainter& painter) const override {
        ++paints;
        painter.fillRect(bounds(), Qt::red);
    }
    // Mutable because paint() is const. Tests read it to learn whether the walk reached this node,
    // which pixels alone would not show.
    mutable int paints = 0;
};

// A leaf in two plain containers; a repaint's clip passes by the subtrees that draw nowhere in it, and reaches
// those whose leaves are placed, scaled or reflected into it from outside their parents' bounds.
struct ExtentCase {
    const char* name;
    QRectF leaf;            // in its container, which lies at 100, 0 (40 × 50) in a group at 0, 0 (200 × 50)
    QTransform transform;   // the leaf's own
    QMarginsF layerMargins; // none: the leaf is no layer
    QRect clip;
    bool painted;
};

class PaintedExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(PaintedExtent, a_repaint_walks_only_the_subtrees_that_draw_where_it_lies) {
    const ExtentCase& c = GetParam();
    DockNode root;
    root.setFrame({0, 0, 200, 50});
    auto& group = root.emplaceChild<DockNode>();
    group.setFrame({0, 0, 200, 50});
    auto& container = group.emplaceChild<DockNode>();
    container.setFrame({100, 0, 40, 50});
    auto& leaf = container.emplaceChild<CountingNode>();
    leaf.setFrame(c.leaf);
    leaf.setTransform(c.transform);
    // Null margins keep the leaf an ordinary node, so the same test body covers both kinds.
    if (!c.layerMargins.isNull()) {
        leaf.setCachesLayer(true);
        leaf.setLayerMargins(c.layerMargins);
    }
    QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The walk takes the area to repaint from the painter's clip; root, group and container draw
    // nothing themselves.
    painter.setClipRect(c.clip);
    root.paintTree(painter);
    EXPECT_EQ(leaf.paints > 0, c.painted);
}

// The untransformed leaf of the first cases lies at x 110–130, y 10–30 in the root. Magnified
// three times about its bottom centre, the lower leaf covers x 90–150 and y -10–50, so a clip from
// x 85 to 95 meets it although the container starts at 100. The bounced one moves to x 160–180,
// past the container's end at 140. With a bottom margin of 18 the layer reaches y 48 and meets a
// clip starting at 45; with 5 it ends at 35 and misses one starting at 40.
INSTANTIATE_TEST_SUITE_P(
    Subtrees, PaintedExtent,
    ::testing::Values(
        ExtentCase{"Inside", {10, 10, 20, 20}, {}, {}, {110, 10, 5, 5}, true},
        ExtentCase{"Elsewhere", {10, 10, 20, 20}, {}, {}, {0, 0, 60, 50}, false},
        ExtentCase{"InTheContainerButNotOnTheLeaf", {10, 10, 20, 20}, {}, {}, {100, 40, 40, 10}, false},
        // Magnified about its bottom edge, past the container's top and sides.
        ExtentCase{"MagnifiedPastItsParent",
                   {10, 30, 20, 20},
                   QTransform::fromTranslate(-10, -20) * QTransform::fromScale(3, 3) *
                       QTransform::fromTranslate(10, 20),
                   {},
                   {85, 0, 10, 10},
                   true},
        ExtentCase{
            "BouncedPastItsParent", {10, 10, 20, 20}, QTransform::fromTranslate(50, 0), {}, {165, 15, 5, 5}, true},
        // A layer draws into its margins, e.g. a reflection below it.
        ExtentCase{"InALayersMargins", {10, 10, 20, 20}, {}, {0, 0, 0, 18}, {115, 45, 5, 5}, true},
        ExtentCase{"PastALayersMargins", {10, 10, 20, 20}, {}, {0, 0, 0, 5}, {115, 40, 5, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain node moved by its transform takes along children that draw past its bounds: what a repaint of the
// requested areas leaves is what a whole repaint draws.
TEST_F(DockNodeTest, a_plain_node_moved_by_its_transform_repaints_where_its_children_drew_past_it) {
    DockNode& holder = m_root.emplaceChild<DockNode>();
    holder.setFrame({20, 20, 20, 20});
    // In the root the child covers x 5–55 and y 5–45, while its holder covers just 20–40 each way.
    // An area taken from the holder's own bounds would leave blue remains at the old place and an
    // incomplete child at the new one, 90 further right.
    add("past", {-15, -15, 50, 40}, Qt::blue, &holder);
    // Keeps the picture from before the move; only the requested area is redrawn on it below.
    QImage partial = render();
    m_dirty = QRectF();
    holder.setTransform(QTransform::fromTranslate(90, 0));
    ASSERT_FALSE(m_dirty.isEmpty());
    {
        QPainter painter(&partial);
        // The requested area has fractional coordinates, but clip and clearing work on whole
        // pixels, so both use the same converted rectangle.
        const QRect area = DockNode::repaintRect(m_dirty);
        painter.setClipRect(area);
        // Source mode replaces pixels, so filling with transparent really clears them; under
        // SourceOver that fill would change nothing. The mode is put back before the tree is
        // painted.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_root.paintTree(painter);
    }
    EXPECT_EQ(partial, render());
}

TEST_F(DockNodeTest, the_extent_a_repaint_tests_follows_moves_hides_and_new_children) {
    DockNode& container = m_root.emplaceChild<DockNode>();
    container.setFrame({0, 0, 50, 50});
    auto& leaf = container.emplaceChild<CountingNode>();
    leaf.setFrame({0, 0, 10, 10});
    // Paints into a throwaway image, since the tests below look at the paint counters and not at
    // pixels.
    const auto paintsIn = [this](const QRect& clip) {
        QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setClipRect(clip);
        m_root.paintTree(painter);
    };
    const QRect right(150, 0, 50, 50);
    // This first walk comes before the changes on purpose: an extent worked out now and kept must
    // be dropped by each of the later steps.
    paintsIn(right);
    EXPECT_EQ(leaf.paints, 0);
    // Brings the leaf to x 160–170, outside its container but within the clip from 150 to 200.
    leaf.setTransform(QTransform::fromTranslate(160, 0));
    paintsIn(right);
    EXPECT_EQ(leaf.paints, 1) << "moved in";
    leaf.setHidden(true);
    paintsIn(right);
    EXPECT_EQ(leaf.paints, 1);
    leaf.setHidden(false);
    // Added after earlier walks, so the container's extent has to grow for a child it did not have
    // then. The same repaint must pass by the leaf, which is visible again but still stands at x
    // 160.
    auto& late = container.emplaceChild<CountingNode>();
    late.setFrame({20, 20, 10, 10});
    paintsIn(QRect(0, 0, 40, 40));
    EXPECT_EQ(late.paints, 1);
    EXPECT_EQ(leaf.paints, 1) << "moved away from there";
    // The leaf is destroyed here and its reference must not be used again. What remains is the
    // late child at 20–30, so the extent has to shrink back from the right-hand area.
    container.takeChild(&leaf);
    EXPECT_FALSE(container.paintedExtent().intersects(QRectF(right)));
}

} // namespace
} // namespace quayline
