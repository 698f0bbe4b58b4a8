/*
 * Checks the geometry of a layout that sets a small accessory along one edge of a primary widget.
 * Static `size` and `place` are tested as plain arithmetic, first from a table and then without an
 * accessory. A further test puts real widgets into the layout and follows its size hint, its count
 * of measurements and the final geometry through a series of changes.
 */
#include "widgets/framework/EdgeAccessoryLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// One arrangement with a gap of 4; `name` becomes the test's suffix, so it may hold only letters,
// digits and underscores.
struct PlacementCase {
    const char* name;
    EdgeAccessoryLayout::Edge edge;
    bool reserves;
    QSizeF accessory;
    QSizeF size;    // for a 40 × 30 primary
    QRectF primary; // in bounds of that size at the origin
    QPointF accessoryCentre;
};

class EdgeAccessoryPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(EdgeAccessoryPlacement, grows_by_the_strip_and_centres_the_accessory_in_it) {
    const PlacementCase& row = GetParam();
    const QSizeF size = EdgeAccessoryLayout::size(row.edge, 4, row.reserves, {40, 30}, row.accessory);
    EXPECT_EQ(size, row.size);
    // The bounds are the size just computed, so the two functions must agree on the thickness of
    // the strip.
    const auto placement = EdgeAccessoryLayout::place(row.edge, 4, row.reserves, QRectF({0, 0}, size), row.accessory);
    EXPECT_EQ(placement.primary, row.primary);
    EXPECT_EQ(placement.accessory.center(), row.accessoryCentre);
}

using Edge = EdgeAccessoryLayout::Edge;
// A reserved strip is as thick as the larger of gap and accessory: 2 wide gives 40 + 4 = 44, 10
// wide gives 40 + 10 = 50. Across the strip the longer item decides, so a 40 tall accessory
// stretches the primary from 30 to 40. Without reserved space the size stays 40 × 30 and the
// accessory's centre lies half a gap outside, at -2 or 30 + 2 = 32.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EdgeAccessoryPlacement,
    ::testing::Values(PlacementCase{"leading_narrow", Edge::leading, true, {2, 10}, {44, 30}, {4, 0, 40, 30}, {2, 15}},
                      PlacementCase{"leading_wide", Edge::leading, true, {10, 10}, {50, 30}, {10, 0, 40, 30}, {5, 15}},
                      PlacementCase{"top", Edge::top, true, {20, 2}, {40, 34}, {0, 4, 40, 30}, {20, 2}},
                      PlacementCase{"trailing", Edge::trailing, true, {6, 40}, {46, 40}, {0, 0, 40, 40}, {43, 20}},
                      PlacementCase{
                          "bottom_floating", Edge::bottom, false, {20, 2}, {40, 30}, {0, 0, 40, 30}, {20, 32}},
                      PlacementCase{
                          "leading_floating", Edge::leading, false, {6, 6}, {40, 30}, {0, 0, 40, 30}, {-2, 15}},
                      PlacementCase{"top_wide_accessory", Edge::top, true, {60, 8}, {60, 38}, {0, 8, 60, 30}, {30, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeAccessoryLayoutTest, measures_once_per_change_and_never_gives_a_negative_primary) {
    QWidget host;
    // The host owns the layout, and widgets added to it become the host's children, so nothing is
    // deleted by hand.
    auto* layout = new EdgeAccessoryLayout(Edge::leading, 4, true, &host);
    EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
    auto* primary = new QWidget;
    primary->setFixedSize(40, 30);
    layout->addWidget(primary);
    EXPECT_EQ(layout->sizeHint(), QSize(40, 30)); // one item: the primary's size
    auto* accessory = new QWidget;
    accessory->setFixedSize(2, 10);
    layout->addWidget(accessory);
    // Taken after the earlier hints have already measured, so only differences from here on count.
    const int before = layout->measurements();
    EXPECT_EQ(layout->sizeHint(), QSize(44, 30));
    EXPECT_EQ(layout->sizeHint(), QSize(44, 30));
    EXPECT_EQ(layout->measurements(), before + 1);
    // This change and the two after it each cost one measurement when the hint is next asked for,
    // which with the first makes four.
    layout->setGap(12);
    EXPECT_EQ(layout->sizeHint(), QSize(52, 30));
    layout->setReservesAccessorySpace(false);
    EXPECT_EQ(layout->sizeHint(), QSize(40, 30)) << "floating: the primary's size alone";
    primary->setFixedSize(50, 30);
    EXPECT_EQ(layout->sizeHint(), QSize(50, 30)) << "a new primary size is measured again";
    EXPECT_EQ(layout->measurements(), before + 4);
    // With a gap of 12 the accessory's centre is at x = -6, so its 2 pixel width starts at -7; 10
    // tall in 30 starts at y = 10.
    layout->setGeometry({0, 0, 50, 30});
    EXPECT_EQ(accessory->geometry(), QRect(-7, 10, 2, 10)) << "half a gap outside the primary, outside the container";

    // Bounds thinner than the strip: no room, never a negative width or height.
    EXPECT_EQ(EdgeAccessoryLayout::place(Edge::leading, 4, true, {0, 0, 3, 30}, QSizeF(2, 10)).primary.width(), 0);
    // In both cases the strip of 4 exceeds the 3 available, and the -1 left over is raised to 0.
    EXPECT_EQ(EdgeAccessoryLayout::place(Edge::top, 4, true, {0, 0, 30, 3}, QSizeF(10, 2)).primary.height(), 0);
}

TEST(EdgeAccessoryLayoutTest, a_lone_primary_fills_the_bounds_unless_space_is_reserved) {
    // Measuring adds no strip when there is no accessory, even with space reserved, whereas
    // placing below still takes 4 from the width.
    EXPECT_EQ(EdgeAccessoryLayout::size(Edge::leading, 4, true, {40, 30}, std::nullopt), QSizeF(40, 30));
    EXPECT_EQ(EdgeAccessoryLayout::place(Edge::leading, 4, false, {0, 0, 40, 30}, std::nullopt).primary,
              QRectF(0, 0, 40, 30));
    EXPECT_EQ(EdgeAccessoryLayout::place(Edge::leading, 4, true, {0, 0, 40, 30}, std::nullopt).primary,
              QRectF(4, 0, 36, 30))
        << "the strip is at least the gap, accessory or not";
    EXPECT_TRUE(EdgeAccessoryLayout::place(Edge::leading, 4, true, {0, 0, 40, 30}, std::nullopt).accessory.isEmpty());
}

} // namespace
} // namespace quayline
