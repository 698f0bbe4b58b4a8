#include "dock/magnification/DockEdgeAnchor.h"

#include "dock/magnification/MagnificationLayerHostView.h"

#include <gtest/gtest.h>

#include <string>

namespace quayline {
namespace {

struct AnchorCase {
    const char* name;
    DockPosition position;
    QPointF anchor;
};

class DockEdgeAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

// Bounds away from the origin and taller than wide, so that a swapped axis or a side taken from the origin shows.
TEST_P(DockEdgeAnchorTest, is_the_middle_of_the_side_that_faces_the_screen_edge) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(dockEdgeAnchor(QRectF(10, 20, 40, 60), c.position), c.anchor);
    // A magnified layer grows about that point of its own bounds: it stays where it is.
    MagnificationLayerHostView::Icon icon;
    icon.scale = 2;
    icon.tilt = 12;
    icon.dockPosition = c.position;
    const QPointF anchor = dockEdgeAnchor(QRectF(0, 0, 40, 60), c.position);
    const QPointF moved = MagnificationLayerHostView::iconTransform(icon, QSizeF(40, 60)).map(anchor);
    EXPECT_NEAR(moved.x(), anchor.x(), 1e-9);
    EXPECT_NEAR(moved.y(), anchor.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Edges, DockEdgeAnchorTest,
                         ::testing::Values(AnchorCase{"Bottom", DockPosition::bottom, {30, 80}},
                                           AnchorCase{"Top", DockPosition::top, {30, 20}},
                                           AnchorCase{"Left", DockPosition::left, {10, 50}},
                                           AnchorCase{"Right", DockPosition::right, {50, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
