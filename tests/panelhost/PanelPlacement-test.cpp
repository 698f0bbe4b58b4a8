/*
 * Checks the geometry functions that place a panel beside the dock: its window frame, its largest
 * size, the area left for child panels, the shift along the dock, and the move of an open panel
 * when its anchor changes. The broad functions are tested by tables: request() builds a plain
 * request for one of four docks, with() alters a copy, and a parameterised test compares the
 * result with the frame, size or move in the row. The smaller functions have plain tests with
 * direct calls. The dock, icon and screen numbers are shared, so changing one shifts the expected
 * values of many rows.
 */
#include "panelhost/PanelPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quayline {
namespace {

// 1440 x 900 with a 25-point menu band: the visible frame ends at 875. Bottom-left origin throughout.
platform::DisplayInfo builtIn(const QRectF& visibleFrame = {0, 0, 1440, 875}) {
    // The full frame stays 1440 x 900 whatever visible frame is passed, so a row can shrink or
    // raise the usable area alone. A row with a visible frame of 100 x 90 still has the large
    // screen around it, which shows that its limit is taken from the visible frame.
    platform::DisplayInfo screen;
    screen.name = QStringLiteral("Built-in");
    screen.frame = {0, 0, 1440, 900};
    screen.visibleFrame = visibleFrame;
    return screen;
}

// The background of a dock on each side, and an icon on it.
struct Dock {
    DockPosition side;
    // Reaches 8 or 9 points further towards the middle of the screen than the icon does: 74
    // against 66 for the bottom dock. That difference lets a row tell from which of the two edges
    // the gap was measured.
    QRectF background;
    QRectF icon;
};
// The bottom and top docks share an icon mid x of 528, the left and right docks an icon mid y of
// 428. A 300 x 200 panel centred on them starts at x 378 or at y 328, so these two numbers recur
// throughout the tables.
const Dock bottomDock{DockPosition::bottom, {400, 4, 640, 70}, {500, 10, 56, 56}};
const Dock topDock{DockPosition::top, {400, 801, 640, 70}, {500, 810, 56, 56}};
const Dock leftDock{DockPosition::left, {4, 200, 70, 500}, {10, 400, 56, 56}};
const Dock rightDock{DockPosition::right, {1366, 200, 70, 500}, {1374, 400, 56, 56}};

// Leaves the live flag, the gap, the clamp inset, the dock style and the free positioner at their
// defaults, so the plain rows also pin those defaults. The default gap shows as 4: the bottom
// background ends at 74 and the panel starts at 78.
PanelPlacementRequest request(const Dock& dock, QSizeF content = {300, 200}) {
    PanelPlacementRequest request;
    request.anchorPosition = dock.side;
    request.contentSize = content;
    request.anchorRect = dock.icon;
    request.screen = builtIn();
    request.dockBackgroundFrame = dock.background;
    return request;
}

struct FrameCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters,
    // digits and underscores.
    const char* name;
    PanelPlacementRequest request;
    QRectF frame;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter of
// a failing row. Without it the raw bytes of the struct would be printed.
void PrintTo(const FrameCase& row, std::ostream* out) {
    *out << row.name;
}

class PanelFrameTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PanelFrameTable, places_the_window) {
    // Qt compares QRectF values approximately, so rounding noise in the sums does not fail a row,
    // while a shift of a tenth of a point does.
    EXPECT_EQ(panelFrame(GetParam().request), GetParam().frame);
}

// Takes the request by value, so the change touches this copy and the result can be used directly
// inside a table row. The callable gets the copy by reference and whatever it returns is ignored.
template <typename Change> PanelPlacementRequest with(PanelPlacementRequest request, Change change) {
    change(request);
    return request;
}

// Has the same mid x as the plain icon, 490 + 38 = 528, so a magnified row changes the distance
// from the dock and not the position along it. At namespace scope the lambdas in the tables can
// read it without a capture.
const QRectF magnifiedIcon(490, 10, 76, 90); // risen 26 points above the background's top
// The two edge icons have a mid x of 28 and 1420. A centred panel 300 wide would start at -122 or
// 1270, past one end of the 1440-wide area, so the clamp has to act.
const QRectF iconAtLeftEdge(0, 10, 56, 56);
const QRectF iconAtRightEdge(1400, 10, 40, 40);

// The origin is at the lower left, so top and right docks have to subtract the panel's own size as
// well as the gap: 801 - 4 - 200 = 597 and 1366 - 4 - 300 = 1062. Bottom and left docks add the
// gap to the background's far edge, 74 + 4 = 78.
INSTANTIATE_TEST_SUITE_P(
    Sides, PanelFrameTable,
    ::testing::Values(
        // Centred on the icon (mid x 528), the gap above the background's top (74), not the icon's (66).
        FrameCase{"bottom_above_the_background", request(bottomDock), {378, 78, 300, 200}},
        FrameCase{"bottom_without_a_background_above_the_icon",
                  with(request(bottomDock), [](auto& r) { r.dockBackgroundFrame = {}; }),
                  {378, 70, 300, 200}},
        FrameCase{"bottom_with_a_stored_gap",
                  with(request(bottomDock), [](auto& r) { r.dockAnchorPadding = 12; }),
                  {378, 86, 300, 200}},
        FrameCase{"top_below_the_background", request(topDock), {378, 597, 300, 200}},
        FrameCase{"left_beside_the_background", request(leftDock), {78, 328, 300, 200}},
        FrameCase{"right_beside_the_background", request(rightDock), {1062, 328, 300, 200}},
        // The height stops at the visible frame's top less 8: 875 - 74 - 4 - 8.
        FrameCase{
            "bottom_tall_content_stops_below_the_menu_band", request(bottomDock, {300, 2000}), {378, 78, 300, 789}}),
    [](const auto& info) { return std::string(info.param.name); });

// Along the dock the panel is centred on the icon, then held between the area's low edge minus the
// inset and its high edge plus the inset minus the panel's length. For a width of 300 an inset of
// 10 allows -10 to 1150, and -10 allows 10 to 1130. When the bounds cross, the lower one wins: a
// width of 1424 with an inset of -20 gives 20 and -4, so the panel stands at 20.
INSTANTIATE_TEST_SUITE_P(
    Clamping, PanelFrameTable,
    ::testing::Values(FrameCase{"left_end",
                                with(request(bottomDock), [](auto& r) { r.anchorRect = iconAtLeftEdge; }),
                                {0, 78, 300, 200}},
                      FrameCase{"left_end_may_pass_by_a_positive_inset",
                                with(request(bottomDock),
                                     [](auto& r) {
                                         r.anchorRect = iconAtLeftEdge;
                                         r.crossAxisClampInset = 10;
                                     }),
                                {-10, 78, 300, 200}},
                      FrameCase{"left_end_keeps_a_negative_inset_away",
                                with(request(bottomDock),
                                     [](auto& r) {
                                         r.anchorRect = iconAtLeftEdge;
                                         r.crossAxisClampInset = -10;
                                     }),
                                {10, 78, 300, 200}},
                      FrameCase{"right_end",
                                with(request(bottomDock), [](auto& r) { r.anchorRect = iconAtRightEdge; }),
                                {1140, 78, 300, 200}},
                      FrameCase{"right_end_may_pass_by_a_positive_inset",
                                with(request(bottomDock),
                                     [](auto& r) {
                                         r.anchorRect = iconAtRightEdge;
                                         r.crossAxisClampInset = 10;
                                     }),
                                {1150, 78, 300, 200}},
                      FrameCase{"right_end_keeps_a_negative_inset_away",
                                with(request(bottomDock),
                                     [](auto& r) {
                                         r.anchorRect = iconAtRightEdge;
                                         r.crossAxisClampInset = -10;
                                     }),
                                {1130, 78, 300, 200}},
                      // 1424 wide (the area less 16) in room for 1400: the left bound wins, the panel is not centred.
                      FrameCase{"wider_than_the_room_stands_at_the_lower_bound",
                                with(request(bottomDock, {1500, 200}), [](auto& r) { r.crossAxisClampInset = -20; }),
                                {20, 78, 1424, 200}},
                      FrameCase{"left_dock_bottom_end_with_the_inset",
                                with(request(leftDock),
                                     [](auto& r) {
                                         // On a left dock the inset works along y. An icon mid y
                                         // of 28 would put the 200-high panel at -72, and the
                                         // inset of 10 lets it go down to -10.
                                         r.anchorRect = {10, 0, 56, 56};
                                         r.crossAxisClampInset = 10;
                                     }),
                                {78, -10, 300, 200}},
                      FrameCase{"left_dock_top_end_without_the_inset",
                                with(request(leftDock),
                                     [](auto& r) {
                                         // An icon mid y of 888 would put the panel at 788. The
                                         // upper bound is the visible frame's 875, not the
                                         // screen's 900, so it stops at 875 - 200 = 675.
                                         r.anchorRect = {10, 860, 56, 56};
                                     }),
                                {78, 675, 300, 200}},
                      // Across the dock the inset plays no part: the panel keeps inside the area.
                      FrameCase{"right_dock_wide_panel_keeps_inside_across_the_dock",
                                with(request(rightDock, {1500, 200}), [](auto& r) { r.crossAxisClampInset = 30; }),
                                {0, 328, 1424, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// While live, the gap starts at whichever edge reaches further out, the background's or the
// icon's: an icon top of 100 gives 104 on the bottom dock. When not live, the icon still sets the
// centre, but its height is ignored as long as there is a background.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PanelFrameTable,
    ::testing::Values(
        // Following the magnified icon: centred on it, and pushed out by it only while the dock magnifies live.
        FrameCase{"magnified_icon_while_live",
                  with(request(bottomDock),
                       [](auto& r) {
                           r.anchorRect = magnifiedIcon;
                           r.live = true;
                       }),
                  {378, 104, 300, 200}},
        FrameCase{"magnified_icon_below_the_background_top_while_live",
                  with(request(bottomDock),
                       [](auto& r) {
                           // The icon's top at 70 stays under the background's 74, so the panel
                           // keeps to 78 and does not sink to 74. The mid x of 570 still moves it
                           // along the dock to 420.
                           r.anchorRect = {540, 10, 60, 60};
                           r.live = true;
                       }),
                  {420, 78, 300, 200}},
        FrameCase{"magnified_icon_not_live_keeps_the_background_gap",
                  with(request(bottomDock), [](auto& r) { r.anchorRect = magnifiedIcon; }),
                  {378, 78, 300, 200}},
        FrameCase{"left_dock_magnified_while_live",
                  with(request(leftDock),
                       [](auto& r) {
                           // Outwards is to the right here: the icon ends at 10 + 90 = 100, and
                           // the gap makes it 104. The mid y stays 390 + 38 = 428, so the panel
                           // does not move along the dock.
                           r.anchorRect = {10, 390, 90, 76};
                           r.live = true;
                       }),
                  {104, 328, 300, 200}},
        FrameCase{"top_dock_magnified_while_live",
                  with(request(topDock),
                       [](auto& r) {
                           // Outwards is downwards here: the icon's lower edge at 780 passes the
                           // background's 801, which gives 780 - 4 - 200 = 576.
                           r.anchorRect = {490, 780, 76, 90};
                           r.live = true;
                       }),
                  {378, 576, 300, 200}},
        FrameCase{"right_dock_magnified_while_live",
                  with(request(rightDock),
                       [](auto& r) {
                           // The icon's left edge at 1340 lies further in than the background's
                           // 1366, which gives 1340 - 4 - 300 = 1036.
                           r.anchorRect = {1340, 390, 90, 76};
                           r.live = true;
                       }),
                  {1036, 328, 300, 200}},
        // A free positioner's frame is taken as it is: no clamp, no maximum.
        FrameCase{"free_positioner",
                  with(request(bottomDock, {3000, 20}),
                       [](auto& r) {
                           r.freePositioner = [](const QSizeF& size, const platform::DisplayInfo& screen) {
                               // The size handed in is the unreduced content size: 3000 comes back
                               // although the ordinary limit is 1424. The origin lies outside the
                               // screen on both axes, so a clamp on either one would change the
                               // result.
                               return QRectF(QPointF(screen.frame.right() + 10, -10), size);
                           };
                       }),
                  {1450, -10, 3000, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    PanelPlacementRequest request;
    // The largest size the panel may take, not the one it has. The content is 300 x 200 in all
    // these rows and plays no part in the limit.
    QSizeF size;
};

void PrintTo(const SizeCase& row, std::ostream* out) {
    *out << row.name;
}

class MaxPanelSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MaxPanelSizeTable, limits_the_panel) {
    EXPECT_EQ(maxPanelSize(GetParam().request), GetParam().size);
}

// A taskbar of 40 at the bottom: the visible frame starts above it.
const QRectF aboveTaskbar(0, 40, 1440, 835);

// The width is the visible frame's less 16, and a side dock's own thickness is not taken off. For
// bottom and top docks the height runs from the dock to the far end of the visible frame, less the
// gap of 4 and a margin of 8: 875 - 74 - 12 and 801 - 12 both give 789. For the left dock the
// height loses 16 like the width, 875 - 16 = 859.
INSTANTIATE_TEST_SUITE_P(Sizes, MaxPanelSizeTable,
                         ::testing::Values(SizeCase{"bottom_from_the_background_top", request(bottomDock), {1424, 789}},
                                           SizeCase{"bottom_from_the_area_bottom_without_background",
                                                    with(request(bottomDock),
                                                         [](auto& r) {
                                                             r.dockBackgroundFrame = {};
                                                             // Without a background the height is counted from
                                                             // the visible frame's lower edge at 40: 875 - 40 -
                                                             // 12 = 823.
                                                             r.screen = builtIn(aboveTaskbar);
                                                         }),
                                                    {1424, 823}},
                                           // A taskbar dock's panels may reach the screen's bottom edge.
                                           SizeCase{"taskbar_style_reaches_the_screen_bottom",
                                                    with(request(bottomDock),
                                                         [](auto& r) {
                                                             r.dockBackgroundFrame = {};
                                                             r.screen = builtIn(aboveTaskbar);
                                                             // This style counts from the screen's lower edge at
                                                             // 0, which wins back the taskbar's 40 points: 875 -
                                                             // 12 = 863.
                                                             r.dockStyle = DockStyle::taskbar;
                                                         }),
                                                    {1424, 863}},
                                           SizeCase{"top_to_the_background_bottom", request(topDock), {1424, 789}},
                                           SizeCase{"left_and_right_the_area_less_16", request(leftDock), {1424, 859}},
                                           SizeCase{"never_below_100_on_a_tiny_screen",
                                                    with(request(bottomDock),
                                                         [](auto& r) {
                                                             r.dockBackgroundFrame = {};
                                                             // The usual sums would give 84 x 78. Both are raised
                                                             // to 100, so the limit can be larger than the
                                                             // visible frame itself.
                                                             r.screen = builtIn({0, 0, 100, 90});
                                                         }),
                                                    {100, 100}},
                                           SizeCase{"free_positioner_the_visible_frame_less_16_without_lower_limit",
                                                    with(request(bottomDock),
                                                         [](auto& r) {
                                                             // Both directions lose 16, giving 84 x 74, and
                                                             // neither the gap nor the dock's background counts.
                                                             // The lower limit of 100 is skipped too. The
                                                             // positioner's presence selects this rule; the
                                                             // rectangle it returns does not enter the result.
                                                             r.screen = builtIn({0, 0, 100, 90});
                                                             r.freePositioner = [](const QSizeF& size,
                                                                                   const platform::DisplayInfo&) {
                                                                 return QRectF(QPointF(), size);
                                                             };
                                                         }),
                                                    {84, 74}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The visible frame is cut on the dock's side, 8 points outside the panel's edge, and its other
// three sides stay. For the bottom dock that is 78 - 8 = 70, leaving 875 - 70 = 805. For the top
// dock the panel's upper edge at 797 plus 8 gives a height of 805 from 0.
TEST(PanelPlacement, child_panels_use_the_area_up_to_8_beyond_the_panels_dock_side_edge) {
    EXPECT_EQ(childPanelArea(request(bottomDock), {378, 78, 300, 200}), QRectF(0, 70, 1440, 805));
    EXPECT_EQ(childPanelArea(request(topDock), {378, 597, 300, 200}), QRectF(0, 0, 1440, 805));
    EXPECT_EQ(childPanelArea(request(leftDock), {78, 328, 300, 200}), QRectF(70, 0, 1370, 875));
    EXPECT_EQ(childPanelArea(request(rightDock), {1062, 328, 300, 200}), QRectF(0, 0, 1370, 875));
    // The cut at 892 lies above the visible frame's top at 875. The height would be -17 and is
    // raised to 0, so callers do not get an inverted rectangle.
    EXPECT_EQ(childPanelArea(request(bottomDock), {378, 900, 300, 200}), QRectF(0, 892, 1440, 0))
        << "never a negative height";
    // A freely placed panel has no dock side, so nothing is cut and the whole visible frame comes
    // back.
    PanelPlacementRequest free = request(bottomDock);
    free.freePositioner = [](const QSizeF& size, const platform::DisplayInfo&) { return QRectF(QPointF(), size); };
    EXPECT_EQ(childPanelArea(free, {378, 78, 300, 200}), QRectF(0, 0, 1440, 875));
}

TEST(PanelPlacement, content_sizes_that_wobble_by_a_point_or_less_are_ignored_except_the_first) {
    // A current size of 0 x 0 means that none has been taken yet, so whatever arrives is accepted,
    // even another 0 x 0.
    EXPECT_TRUE(takesContentSize({0, 0}, {300, 200}));
    EXPECT_TRUE(takesContentSize({0, 0}, {0, 0}));
    // Each direction is compared by itself: changes of exactly 1 in both are still ignored, while
    // 1.5 in either one is enough.
    EXPECT_FALSE(takesContentSize({300, 200}, {301, 199}));
    EXPECT_TRUE(takesContentSize({300, 200}, {301.5, 200}));
    EXPECT_TRUE(takesContentSize({300, 200}, {300, 198.5}));
    EXPECT_FALSE(takesContentSize({300, 0}, {300, 0})) << "zero in one direction only is no first size";
}

TEST(PanelPlacement, the_cross_axis_shift_is_the_anchor_centres_offset_in_content_coordinates) {
    // Bottom and top: x rightwards; left and right: y downwards, so an anchor above the panel centre is negative.
    EXPECT_EQ(crossAxisShift(DockPosition::bottom, {378, 78, 300, 200}, {512, 10, 56, 56}), 12);
    // The panel's mid x is 528 and the anchor's is 480 + 28 = 508, hence -20.
    EXPECT_EQ(crossAxisShift(DockPosition::top, {378, 597, 300, 200}, {480, 810, 56, 56}), -20);
    // The sign is turned against the screen's upward y: the panel's mid y is 428, the anchor's
    // 468, and 428 - 468 = -40. Anchor minus panel, as used for bottom and top, would point the
    // wrong way here.
    EXPECT_EQ(crossAxisShift(DockPosition::left, {78, 328, 300, 200}, {10, 440, 56, 56}), -40);
    EXPECT_EQ(crossAxisShift(DockPosition::right, {1062, 328, 300, 200}, {1374, 380, 56, 56}), 20);

    // The panel pushed inside the visible frame: the shift is taken from where the window system would keep it.
    const QRectF constrained = constrainedToScreen({-122, 78, 300, 200}, builtIn().visibleFrame);
    EXPECT_EQ(constrained, QRectF(0, 78, 300, 200));
    EXPECT_EQ(constrainedToScreen({1300, 800, 300, 200}, builtIn().visibleFrame), QRectF(1140, 675, 300, 200));
    // The upper bounds would be 1440 - 2000 = -560 and 875 - 2000 = -1125, both below the lower
    // bounds of 0. The size is kept; only the origin is moved.
    EXPECT_EQ(constrainedToScreen({1300, 800, 2000, 2000}, builtIn().visibleFrame), QRectF(0, 0, 2000, 2000))
        << "larger than the screen: the lower edges win";
}

TEST(PanelPlacement, the_stored_shift_changes_only_by_more_than_half_a_point_and_never_with_a_free_positioner) {
    // Designated initialisers must follow the order in which the struct declares its members, so
    // reordering them there stops this from compiling.
    CrossAxisShiftUpdate update{.anchorPosition = DockPosition::bottom,
                                .panelFrame = {378, 78, 300, 200},
                                .anchorRect = {512, 10, 56, 56},
                                .followsMagnifiedAnchor = true};
    EXPECT_EQ(crossAxisShiftToStore(update), 12);
    // The computed shift is 12, which is 0.4 from 11.6 and 0.6 from the 11.4 tried next, one on
    // each side of the half-point threshold. An empty result means that the stored value stays.
    update.stored = 11.6;
    EXPECT_EQ(crossAxisShiftToStore(update), std::nullopt);
    update.stored = 11.4;
    EXPECT_EQ(crossAxisShiftToStore(update), 12);
    // Not following the magnified icon: the unmagnified anchor of the show counts.
    update.followsMagnifiedAnchor = false;
    // The magnified anchor still has its mid x at 540, so a result of 0 shows that the base
    // anchor, centred on 528, was used in its place.
    update.baseAnchorRect = QRectF(500, 10, 56, 56);
    update.stored = 12;
    EXPECT_EQ(crossAxisShiftToStore(update), 0);
    // The stored 12 is far from the computed 0, so it is this flag alone that holds the update
    // back.
    update.hasFreePositioner = true;
    EXPECT_EQ(crossAxisShiftToStore(update), std::nullopt);
}

TEST(PanelPlacement, the_magnified_anchor_comes_from_the_coordinator_only_while_the_panel_follows_it) {
    std::optional<QString> askedKey;
    // Records the key it is asked for and widens the base, so a result taken from the lookup can
    // be told from the base: 500 - 10 = 490, 56 + 20 = 76 wide, 56 + 40 = 96 high.
    const MagnifiedFrameLookup coordinator = [&](const QString& key, const QRectF& base) -> std::optional<QRectF> {
        askedKey = key;
        return base.adjusted(-10, 0, 10, 40);
    };
    // A lookup that finds nothing is not the same as an empty function: the first falls back to
    // the base rectangle, the second gives no anchor at all.
    const MagnifiedFrameLookup goneCoordinator = [](const QString&, const QRectF&) { return std::optional<QRectF>(); };
    const std::optional<QString> key = QStringLiteral("app-3");
    const std::optional<QRectF> base = QRectF(500, 10, 56, 56);
    EXPECT_EQ(magnifiedAnchorRect(true, coordinator, key, base), QRectF(490, 10, 76, 96));
    EXPECT_EQ(askedKey, key);
    EXPECT_EQ(magnifiedAnchorRect(false, coordinator, key, base), std::nullopt);
    EXPECT_EQ(magnifiedAnchorRect(true, {}, key, base), std::nullopt) << "no lookup";
    EXPECT_EQ(magnifiedAnchorRect(true, goneCoordinator, key, base), base) << "the coordinator is gone";
    // The lookup takes a plain key and rectangle, so both optionals must hold a value before it
    // can be asked.
    EXPECT_EQ(magnifiedAnchorRect(true, coordinator, std::nullopt, base), std::nullopt);
    EXPECT_EQ(magnifiedAnchorRect(true, coordinator, key, std::nullopt), std::nullopt);
}

struct MoveCase {
    const char* name;
    PanelPlacementRequest request;
    // Where the open window stands before the move. Zero width and height stand for a window that
    // has not been given a size yet.
    QRectF windowFrame;
    bool hasScreen;
    // Permits an animation but does not force one: a live dock still moves the panel without it.
    bool acceptsAnchorAnimations;
    PanelAnchorMove move;
};

void PrintTo(const MoveCase& row, std::ostream* out) {
    *out << row.name;
}

class AnchorMoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(AnchorMoveTable, moves_the_open_panel) {
    const MoveCase& row = GetParam();
    EXPECT_EQ(anchorMove(row.request, row.windowFrame, row.hasScreen, row.acceptsAnchorAnimations), row.move);
}

using Action = PanelAnchorMove::Action;
PanelPlacementRequest following(QRectF icon, bool live) {
    // A local called request would hide the function inside its own initialiser, so it needs
    // another name here.
    PanelPlacementRequest r = request(bottomDock);
    r.anchorRect = icon;
    r.live = live;
    return r;
}

// The frame wanted for the new anchor is compared with the window's present one: an icon mid x of
// 628 gives 478, which is 100 away from 378, so the window moves. The icon at 500.4 gives 378.4,
// too small a change, and the default PanelAnchorMove stands for staying. A zero-size window that
// lacks a content size or a screen is put on the icon's centre, (600 + 28, 10 + 28), without
// animation.
INSTANTIATE_TEST_SUITE_P(Moves, AnchorMoveTable,
                         ::testing::Values(
                             // Frame by frame while the dock magnifies live: no animation, whatever the entrance did.
                             MoveCase{"live_magnification_follows_without_animation",
                                      following(magnifiedIcon, true),
                                      QRectF(378, 78, 300, 200),
                                      true,
                                      true,
                                      {Action::move, {378, 104, 300, 200}, false}},
                             MoveCase{"half_a_point_or_less_stays",
                                      following({500.4, 10, 56, 56}, true),
                                      QRectF(378, 78, 300, 200),
                                      true,
                                      true,
                                      {}},
                             MoveCase{"an_anchor_moved_after_the_entrance_animates",
                                      following({600, 10, 56, 56}, false),
                                      QRectF(378, 78, 300, 200),
                                      true,
                                      true,
                                      {Action::move, {478, 78, 300, 200}, true}},
                             MoveCase{"before_the_entrance_moves_at_once",
                                      following({600, 10, 56, 56}, false),
                                      QRectF(378, 78, 300, 200),
                                      true,
                                      false,
                                      {Action::move, {478, 78, 300, 200}, false}},
                             MoveCase{"before_the_first_size_the_zero_window_recentres",
                                      with(following({600, 10, 56, 56}, false), [](auto& r) { r.contentSize = {}; }),
                                      QRectF(528, 38, 0, 0),
                                      true,
                                      true,
                                      {Action::recentre, {628, 38, 0, 0}, false}},
                             MoveCase{"without_a_screen_only_the_zero_window_recentres",
                                      following({600, 10, 56, 56}, false),
                                      QRectF(528, 38, 0, 0),
                                      false,
                                      true,
                                      {Action::recentre, {628, 38, 0, 0}, false}},
                             MoveCase{"without_a_size_a_sized_window_stays",
                                      with(following({600, 10, 56, 56}, false), [](auto& r) { r.contentSize = {}; }),
                                      QRectF(378, 78, 300, 200),
                                      true,
                                      true,
                                      {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
