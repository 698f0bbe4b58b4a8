#include "dock/bar/ProfileEditFrameResolver.h"

#include <gtest/gtest.h>

#include <map>

namespace quayline {
namespace {

// Three cells of 48 with spacing 10 (pitch 58) on a drop area 400 long; coordinates along the bar are the
// same whichever edge the bar is on.
struct ResolverFixture {
    DockPosition position;
    bool whitespace = false;
    std::map<int, double> cellStarts{{0, 5}, {1, 63}, {2, 121}};
    QPointF areaOrigin{200, 30};

    QRectF along(double start, double length, double acrossStart, double acrossLength) const {
        return isHorizontal(position) ? QRectF(start, acrossStart, length, acrossLength)
                                      : QRectF(acrossStart, start, acrossLength, length);
    }
    ProfileEditFrameResolver resolver() const {
        ProfileEditFrameResolver r;
        r.dockPosition = position;
        r.iconSize = 48;
        r.spacing = 10;
        r.itemCount = int(cellStarts.size());
        r.includesDropAreaWhitespace = whitespace;
        const QRectF area = along(0, 400, 0, 58).translated(areaOrigin);
        r.dropAreaFrame = [area] { return std::optional<QRectF>(area); };
        r.itemFrame = [this](int index) -> std::optional<QRectF> {
            const auto found = cellStarts.find(index);
            if (found == cellStarts.end()) return std::nullopt;
            return along(found->second, 48, 5, 48).translated(areaOrigin);
        };
        return r;
    }
    QPointF location(double a) const { return isHorizontal(position) ? QPointF(a, 29) : QPointF(29, a); }
    // The slot a location along the bar gives, or none when the resolver does not accept it.
    std::optional<int> slotAt(double a, std::optional<int> previous = std::nullopt) const {
        const ProfileEditFrameResolver r = resolver();
        const auto frames = r.localItemFrames(*r.dropAreaFrame());
        if (!r.accepts(previous, frames, location(a))) return std::nullopt;
        return r.slot(previous, frames, location(a));
    }
};

struct SlotCase {
    double along;
    bool whitespace;
    std::optional<int> slot;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << "along=" << c.along << (c.whitespace ? " whitespace" : "")
        << " slot=" << (c.slot ? std::to_string(*c.slot) : "rejected");
}

class DropPointToSlot : public testing::TestWithParam<std::tuple<DockPosition, SlotCase>> {};

TEST_P(DropPointToSlot, maps_a_drop_point_on_the_pinned_area_to_its_insertion_slot) {
    const auto& [position, c] = GetParam();
    ResolverFixture fixture{position, c.whitespace};
    EXPECT_EQ(fixture.slotAt(c.along), c.slot);
}

INSTANTIATE_TEST_SUITE_P(
    BottomLeftRight, DropPointToSlot,
    testing::Combine(testing::Values(DockPosition::bottom, DockPosition::left, DockPosition::right),
                     testing::Values(
                         // Before the first cell, down to half a pitch before it.
                         SlotCase{-24, false, 0}, SlotCase{-25, false, std::nullopt}, SlotCase{20, false, 0},
                         // Past a cell's centre the slot moves behind it; on the centre itself too.
                         SlotCase{40, false, 1}, SlotCase{87, false, 2}, SlotCase{144, false, 2},
                         SlotCase{146, false, 3},
                         // Beyond the last centre, within one pitch of its end: after the last cell.
                         SlotCase{227, false, 3}, SlotCase{228, false, std::nullopt},
                         // The bar's whitespace takes drops up to the end of the drop area.
                         SlotCase{228, true, 3}, SlotCase{400, true, 3}, SlotCase{401, true, std::nullopt},
                         SlotCase{-1, true, std::nullopt}, SlotCase{0, true, 0})));

TEST(ProfileEditFrameResolver, an_empty_pinned_list_takes_the_whole_drop_area_as_slot_zero) {
    ResolverFixture fixture{DockPosition::bottom, true};
    fixture.cellStarts.clear();
    ProfileEditFrameResolver r = fixture.resolver();
    r.leadingDropOutset = 12;
    for (double a : {-12.0, 0.0, 57.0, 250.0, 400.0}) {
        EXPECT_TRUE(r.accepts(std::nullopt, {}, fixture.location(a))) << a;
        EXPECT_EQ(r.slot(std::nullopt, {}, fixture.location(a)), 0) << a;
    }
    EXPECT_FALSE(r.accepts(std::nullopt, {}, fixture.location(-12.5)));
    EXPECT_FALSE(r.accepts(std::nullopt, {}, fixture.location(400.5)));
}

TEST(ProfileEditFrameResolver, cells_with_the_same_centre_are_ordered_by_index_and_thin_frames_count_as_missing) {
    ResolverFixture fixture{DockPosition::bottom};
    fixture.cellStarts = {{0, 63}, {1, 5}, {2, 63}};
    ProfileEditFrameResolver r = fixture.resolver();
    const auto frames = r.localItemFrames(*r.dropAreaFrame());
    EXPECT_EQ(r.frameSlot(frames, 40), 0); // centres 87 (index 0) and 87 (index 2): index 0 first

    r.itemFrame = [&](int index) -> std::optional<QRectF> {
        if (index == 1) return QRectF(210, 35, 1, 48); // one point wide
        return fixture.resolver().itemFrame(index);
    };
    const auto withThin = r.localItemFrames(*r.dropAreaFrame());
    ASSERT_EQ(withThin.size(), 2u);
    EXPECT_EQ(withThin[0].index, 0);
    EXPECT_EQ(withThin[1].index, 2);
}

TEST(ProfileEditFrameResolver, without_frames_a_previewed_slot_holds_while_the_location_stays_in_its_window) {
    ResolverFixture fixture{DockPosition::bottom};
    fixture.cellStarts.clear();
    ProfileEditFrameResolver r = fixture.resolver();
    r.itemCount = 5;
    for (double a : {174.0, 190.0, 232.0}) // [3 x 58, 4 x 58]
        EXPECT_EQ(r.slot(3, {}, fixture.location(a)), 3) << a;
    // Past the window the preview's gap is taken out: 240 - 58 rounds to slot 3 again, 300 - 58 to slot 4.
    EXPECT_EQ(r.slot(3, {}, fixture.location(240)), 3);
    EXPECT_EQ(r.slot(3, {}, fixture.location(300)), 4);
    EXPECT_EQ(r.slot(std::nullopt, {}, fixture.location(240)), 4);

    // Measured frames decide first.
    ResolverFixture measured{DockPosition::bottom};
    const ProfileEditFrameResolver withFrames = measured.resolver();
    const auto frames = withFrames.localItemFrames(*withFrames.dropAreaFrame());
    EXPECT_EQ(withFrames.slot(0, frames, measured.location(40)), 1);
}

TEST(ProfileEditFrameResolver, a_dragged_cell_resolves_from_its_centre_moved_along_the_bar_only) {
    ResolverFixture fixture{DockPosition::left};
    const ProfileEditFrameResolver r = fixture.resolver();
    // A running app's cell below the pinned ones, dragged up by 200 and sideways by 500 (ignored).
    const QRectF cell = fixture.along(250, 48, 5, 48).translated(fixture.areaOrigin);
    EXPECT_EQ(r.slotForDraggedFrame(std::nullopt, cell, QSizeF(500, -200)), 1); // centre 274 - 200 = 74
    EXPECT_EQ(r.slotForDraggedFrame(std::nullopt, cell, QSizeF(0, 0)), std::nullopt);
    ProfileEditFrameResolver noArea = r;
    noArea.dropAreaFrame = [] { return std::optional<QRectF>(); };
    EXPECT_EQ(noArea.slotForDraggedFrame(std::nullopt, cell, QSizeF(0, -200)), std::nullopt);
}

} // namespace
} // namespace quayline
