/*
 * Checks where DockContentLayout puts the dock's row and its optional shelf at each screen edge.
 * Counted from the edge inwards come the shelf, a chin of 8 and the row, and their thicknesses add
 * up to the size across the dock. The parameterised test feeds plain sizes to place and
 * sizeThatFits, while the last test lets arrange move real nodes.
 */
#include "dock/bar/DockContentLayout.h"

#include "dock/bar/DockNode.h"

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

struct PlacementCase {
    const char* name;
    DockPosition position;
    QSizeF row;
    std::optional<QSizeF> shelf; // what the shelf answers to its proposal
    QSizeF size;
    // Both origins are relative to the top left of the bounds; the test adds the bounds' own
    // offset.
    QPointF rowOrigin;
    std::optional<QPointF> shelfOrigin;
};

class DockContentLayoutPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DockContentLayoutPlacement, the_chin_lies_between_the_row_and_the_screen_edge_with_the_shelf_beyond_it) {
    const PlacementCase& c = GetParam();
    const DockContentLayout layout{c.position, 8};
    std::optional<double> proposedWidth;
    std::optional<double> proposedHeight;
    DockContentLayout::ShelfSizing shelf;
    // Without a shelf the callback stays default-constructed, which is how the layout learns that
    // there is none.
    if (c.shelf)
        shelf = [&](std::optional<double> w, std::optional<double> h) {
            proposedWidth = w;
            proposedHeight = h;
            return *c.shelf;
        };
    // The bounds start away from (0, 0), so a placement that forgot their offset would fail, and
    // they exceed all the contents, so a size taken from them would fail too.
    const DockContentLayout::Placement placed = layout.place(QRectF(10, 20, 500, 500), c.row, shelf);
    EXPECT_EQ(placed.size, c.size);
    // Must agree with place. The size depends on the shelf's answer, so the shelf is asked again
    // and the proposals checked below are those of the latest call.
    EXPECT_EQ(layout.sizeThatFits(c.row, shelf), c.size);
    EXPECT_EQ(placed.row, QRectF(c.rowOrigin + QPointF(10, 20), c.row));
    ASSERT_EQ(placed.shelf.has_value(), c.shelfOrigin.has_value());
    if (!c.shelfOrigin) return;
    EXPECT_EQ(placed.shelf->topLeft(), *c.shelfOrigin + QPointF(10, 20));
    // The shelf is proposed the row's length and is free across the dock.
    if (isHorizontal(c.position)) {
        EXPECT_EQ(proposedWidth, c.row.width());
        EXPECT_FALSE(proposedHeight);
        // The shelf keeps only its answered thickness and is stretched along the dock: an answer
        // of 120 by 40 beside a row 300 long becomes 300 by 40.
        EXPECT_EQ(placed.shelf->size(), QSizeF(c.row.width(), c.shelf->height()));
    } else {
        EXPECT_FALSE(proposedWidth);
        EXPECT_EQ(proposedHeight, c.row.height());
        EXPECT_EQ(placed.shelf->size(), QSizeF(c.shelf->width(), c.row.height()));
    }
}

// With a shelf at the bottom the height is 60 + 8 + 40 = 108 and the shelf starts at 60 + 8 = 68.
// At the top the order is mirrored, so the shelf starts at 0 and the row at 40 + 8 = 48.
INSTANTIATE_TEST_SUITE_P(
    Edges, DockContentLayoutPlacement,
    ::testing::Values(
        PlacementCase{"bottom", DockPosition::bottom, {300, 60}, std::nullopt, {300, 68}, {0, 0}, std::nullopt},
        PlacementCase{"top", DockPosition::top, {300, 60}, std::nullopt, {300, 68}, {0, 8}, std::nullopt},
        PlacementCase{"left", DockPosition::left, {60, 300}, std::nullopt, {68, 300}, {8, 0}, std::nullopt},
        PlacementCase{"right", DockPosition::right, {60, 300}, std::nullopt, {68, 300}, {0, 0}, std::nullopt},
        PlacementCase{
            "bottomShelf", DockPosition::bottom, {300, 60}, QSizeF(120, 40), {300, 108}, {0, 0}, QPointF(0, 68)},
        PlacementCase{"topShelf", DockPosition::top, {300, 60}, QSizeF(120, 40), {300, 108}, {0, 48}, QPointF(0, 0)},
        PlacementCase{"leftShelf", DockPosition::left, {60, 300}, QSizeF(30, 90), {98, 300}, {38, 0}, QPointF(0, 0)},
        PlacementCase{"rightShelf", DockPosition::right, {60, 300}, QSizeF(30, 90), {98, 300}, {0, 0}, QPointF(68, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockContentLayoutTest, arranging_a_node_places_its_row_and_shelf_and_sizes_the_host) {
    DockNode host;
    host.setFrame(QRectF(5, 5, 0, 0));
    DockNode& row = host.emplaceChild<DockNode>(QStringLiteral("row"));
    DockNode& shelf = host.emplaceChild<DockNode>(QStringLiteral("shelf"));
    row.setFrame(QRectF(0, 0, 60, 300));
    shelf.setFrame(QRectF(0, 0, 30, 300));
    DockContentLayout{DockPosition::left, 8}.arrange(host);
    EXPECT_EQ(shelf.frame(), QRectF(0, 0, 30, 300));
    EXPECT_EQ(row.frame(), QRectF(38, 0, 60, 300));
    // The host keeps its position and takes the width 30 + 8 + 60 = 98. The children's frames are
    // relative to the host, so its (5, 5) does not appear in them.
    EXPECT_EQ(host.frame(), QRectF(5, 5, 98, 300));
}

} // namespace
} // namespace quayline
