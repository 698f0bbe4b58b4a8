/*
 * Lays out a PositionAwareStack on each of the four dock edges and compares the frames of its
 * children, and its own frame, with exact numbers. The parameterised test calls the layout once
 * for a fixed edge; the last test turns the dock from bottom to left and expects the children to
 * move without another call to layoutChildren.
 */
#include "dock/bar/PositionAwareStack.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct StackCase {
    const char* name;
    DockPosition position;
    std::vector<QRectF> expected;
    QSizeF extent;
};

class PositionAwareStackTest : public ::testing::TestWithParam<StackCase> {};

// Three children, the middle one hidden, of 40×20 and 30×30: they run along the dock, 6 apart, centred across.
TEST_P(PositionAwareStackTest, runs_along_the_dock_and_centres_across_it) {
    PositionAwareStack stack(QStringLiteral("section"), GetParam().position, 6);
    stack.setFrame({5, 5, 0, 0});
    DockNode& first = stack.emplaceChild<DockNode>();
    first.setFrame({0, 0, 40, 20});
    DockNode& hidden = stack.emplaceChild<DockNode>();
    hidden.setFrame({0, 0, 99, 99});
    // The hidden 99×99 child must add neither its size nor a spacing; counted, it would push the
    // last child along and enlarge the stack.
    hidden.setHidden(true);
    DockNode& last = stack.emplaceChild<DockNode>();
    last.setFrame({0, 0, 30, 30});
    stack.layoutChildren();
    EXPECT_EQ(first.frame(), GetParam().expected[0]);
    EXPECT_EQ(last.frame(), GetParam().expected[1]);
    EXPECT_EQ(stack.frame(), QRectF(QPointF(5, 5), GetParam().extent));
}

// At the bottom 40 + 6 + 30 = 76 and the first child sits (30 - 20) / 2 = 5 down; at the left 20 +
// 6 + 30 = 56 and the last sits (40 - 30) / 2 = 5 in.
INSTANTIATE_TEST_SUITE_P(
    Edges, PositionAwareStackTest,
    ::testing::Values(
        StackCase{"bottom", DockPosition::bottom, {QRectF(0, 5, 40, 20), QRectF(46, 0, 30, 30)}, {76, 30}},
        StackCase{"top", DockPosition::top, {QRectF(0, 5, 40, 20), QRectF(46, 0, 30, 30)}, {76, 30}},
        StackCase{"left", DockPosition::left, {QRectF(0, 0, 40, 20), QRectF(5, 26, 30, 30)}, {40, 56}},
        StackCase{"right", DockPosition::right, {QRectF(0, 0, 40, 20), QRectF(5, 26, 30, 30)}, {40, 56}}),
    [](const auto& info) { return info.param.name; });

TEST(PositionAwareStackTurnTest, turning_the_dock_relays_the_children) {
    PositionAwareStack stack(QStringLiteral("section"), DockPosition::bottom, 4);
    DockNode& a = stack.emplaceChild<DockNode>();
    a.setFrame({0, 0, 10, 10});
    DockNode& b = stack.emplaceChild<DockNode>();
    b.setFrame({0, 0, 10, 10});
    stack.layoutChildren();
    EXPECT_EQ(b.frame().topLeft(), QPointF(14, 0));
    stack.setPosition(DockPosition::left);
    EXPECT_EQ(b.frame().topLeft(), QPointF(0, 14));
}

} // namespace
} // namespace quayline
