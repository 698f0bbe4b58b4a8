/*
 * Checks, on a simulated desktop with virtual time, how a stack of child panels is placed, shown,
 * resized, moved and closed. The geometry suites call static functions with plain rectangles; the
 * others drive one stack through a test host, which takes each presentation and reports content
 * sizes back. A child is presented hidden, becomes visible with its first usable size, is ready a
 * turn later, and leaves the records before its exit has finished playing. Tests therefore report
 * a size and let the virtual scheduler run before they look at the later states.
 */
#include "panelhost/ChildPanelStack.h"

#include "panelhost/ChildPanelOwners.h"
#include "panelhost/ChildPanelTestHost.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelTrackingHost.h"
#include "core/FreedMemoryRelease.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <map>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Placement = ChildPanelStack::Placement;

// Rows of the placement rule. Frames are screen coordinates, y upwards.
struct PlacementCase {
    // Doubles as the gtest parameter name, so it must be unique in the suite and made only of
    // letters, digits and underscores.
    const char* name;
    DockPosition side;
    QSizeF size;
    // The child opens beside the source, while its height is taken from the panel. The two differ
    // from depth 1 on, where the source is the child before and the panel is still the main one.
    QRectF source;
    QRectF panel;
    QRectF area; // the area for children, already cut at the dock
    // Height of a row above the panel's bottom edge, on which the child is centred; empty aligns
    // the child with the panel's edge instead.
    std::optional<double> rowOffset;
    // The side chosen earlier for this child, true for left; empty lets the placement choose by
    // the room there is.
    std::optional<bool> trailsLeft;
    // The frame and the side taken, where the side stays empty as long as the child has no width
    // to judge by.
    Placement expected;
};

class ChildPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ChildPlacementTest, places_the_child_beside_its_source_inside_the_area) {
    const PlacementCase& c = GetParam();
    // The whole placement is compared, so a right frame with a wrong remembered side fails too.
    EXPECT_EQ(ChildPanelStack::placeChild(c.side, c.size, c.source, c.panel, c.area, c.rowOffset, c.trailsLeft),
              c.expected);
}

// A bottom dock's main panel spans x 300...600, y 100...300; its children's area starts 8 points below it.
const QRectF bottomPanel(300, 100, 300, 200);
const QRectF bottomArea(0, 92, 1000, 688);
// Ends at x 950, so a child beside it starts at 954 and has 992 - 954 = 38 points on the right: 30
// fits there and 300 does not.
const QRectF nearRightEdge(650, 100, 300, 200);

// The gap to the source is 4 points: 600 + 4 = 604 on the right, 650 - 4 - 300 = 346 on the left.
// A top dock aligns upper edges, 700 - 150 = 550. A row at 180 puts the centre at 100 + 180 = 280
// and the bottom at 280 - 75 = 205. A row at 240 in the panel at y 500 would put the child's top
// at 815, so it is held at 772 and starts at 622. A child 700 high exceeds the usable 672 and
// keeps its bottom at 92 + 8 = 100.
INSTANTIATE_TEST_SUITE_P(Sides, ChildPlacementTest,
                         ::testing::Values(PlacementCase{"bottom_dock_opens_right_with_bottoms_aligned",
                                                         DockPosition::bottom,
                                                         {200, 150},
                                                         bottomPanel,
                                                         bottomPanel,
                                                         bottomArea,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{604, 100, 200, 150}, false}},
                                           PlacementCase{"bottom_dock_without_room_on_the_right_opens_left",
                                                         DockPosition::bottom,
                                                         {300, 150},
                                                         nearRightEdge,
                                                         nearRightEdge,
                                                         bottomArea,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{346, 100, 300, 150}, true}},
                                           PlacementCase{"a_side_once_left_stays_left_when_the_child_narrows",
                                                         DockPosition::bottom,
                                                         {50, 150},
                                                         nearRightEdge,
                                                         nearRightEdge,
                                                         bottomArea,
                                                         std::nullopt,
                                                         true,
                                                         {{596, 100, 50, 150}, true}},
                                           PlacementCase{"a_narrow_child_near_the_edge_fits_on_the_right",
                                                         DockPosition::bottom,
                                                         {30, 150},
                                                         nearRightEdge,
                                                         nearRightEdge,
                                                         bottomArea,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{954, 100, 30, 150}, false}},
                                           PlacementCase{"no_width_yet_goes_right_and_leaves_the_side_open",
                                                         DockPosition::bottom,
                                                         {0, 0},
                                                         nearRightEdge,
                                                         nearRightEdge,
                                                         bottomArea,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{954, 100, 0, 0}, std::nullopt}},
                                           PlacementCase{"right_of_the_area_it_is_pulled_back_8_points_inside",
                                                         DockPosition::bottom,
                                                         {400, 150},
                                                         {500, 100, 300, 200},
                                                         {500, 100, 300, 200},
                                                         bottomArea,
                                                         std::nullopt,
                                                         false,
                                                         {{592, 100, 400, 150}, false}},
                                           PlacementCase{"top_dock_aligns_the_tops",
                                                         DockPosition::top,
                                                         {200, 150},
                                                         {300, 500, 300, 200},
                                                         {300, 500, 300, 200},
                                                         {0, 50, 1000, 658},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{604, 550, 200, 150}, false}},
                                           PlacementCase{"right_dock_always_opens_left_with_the_source_bottom",
                                                         DockPosition::right,
                                                         {200, 150},
                                                         {600, 200, 300, 200},
                                                         {600, 200, 300, 200},
                                                         {0, 50, 908, 730},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{396, 200, 200, 150}, true}},
                                           PlacementCase{"left_dock_always_opens_right",
                                                         DockPosition::left,
                                                         {200, 150},
                                                         {100, 200, 300, 200},
                                                         {100, 200, 300, 200},
                                                         {92, 50, 908, 730},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{404, 200, 200, 150}, false}},
                                           PlacementCase{"a_row_centres_the_child_on_itself",
                                                         DockPosition::bottom,
                                                         {200, 150},
                                                         bottomPanel,
                                                         bottomPanel,
                                                         bottomArea,
                                                         180.0,
                                                         std::nullopt,
                                                         {{604, 205, 200, 150}, false}},
                                           PlacementCase{"a_row_near_the_top_pushes_it_8_points_below_the_top",
                                                         DockPosition::bottom,
                                                         {200, 150},
                                                         {300, 500, 300, 250},
                                                         {300, 500, 300, 250},
                                                         bottomArea,
                                                         240.0,
                                                         std::nullopt,
                                                         {{604, 622, 200, 150}, false}},
                                           PlacementCase{"taller_than_the_room_it_keeps_8_points_above_the_bottom",
                                                         DockPosition::bottom,
                                                         {200, 700},
                                                         bottomPanel,
                                                         bottomPanel,
                                                         bottomArea,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {{604, 100, 200, 700}, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Room is what remains after the 4 point gap to the source and the 8 points at the area's edge.
// The floor of 100 means that the returned width can exceed the real room.
TEST(ChildPanelWidth, is_the_room_on_the_side_the_dock_leaves_and_never_below_100) {
    const QRectF area(0, 92, 1000, 688);
    // A bottom dock may use either side and gets the wider one: 650 - 4 - 8 = 638 on the left
    // against 38 on the right.
    EXPECT_EQ(ChildPanelStack::availableWidth(DockPosition::bottom, {650, 100, 300, 200}, area), 638);
    // Here the right side wins: 992 - 404 = 588 against 100 - 12 = 88 on the left.
    EXPECT_EQ(ChildPanelStack::availableWidth(DockPosition::bottom, {100, 100, 300, 200}, area), 588);
    EXPECT_EQ(ChildPanelStack::availableWidth(DockPosition::right, {650, 100, 300, 200}, area), 638);
    // A left dock opens only to the right, where 38 points remain, so the floor of 100 applies
    // although the left side has 638.
    EXPECT_EQ(ChildPanelStack::availableWidth(DockPosition::left, {650, 100, 300, 200}, area), 100);
}

// A 1000 x 800 screen whose panel area is y 50...780, with a bottom dock's panel at x 300...600, y 100...300. The
// content's wrapper is left out: a test reports sizes as it would.
class ChildPanelStackTest : public ::testing::Test {
protected:
    // Static because it is called while the members are still being initialised, to build the
    // host.
    static platform::DisplayInfo screen() {
        platform::DisplayInfo s;
        s.name = QStringLiteral("Built-in");
        s.frame = {0, 0, 1000, 800};
        s.visibleFrame = {0, 50, 1000, 730};
        s.isMain = true;
        return s;
    }
    ChildPanelStackTest() {
        // Must be set before a child is presented, since depth 0 is placed beside this frame. A
        // test that needs another panel position changes it before its first open.
        host.panelFrame = bottomPanel;
        desktop.addDisplay(host.screen);
    }
    ~ChildPanelStackTest() override {
        // Closes without exits, then runs the work left for the next turn while the stack, owners,
        // host and desktop all still exist. Members are destroyed only after this body.
        stack.closeAllChildPanelsNow();
        desktop.settle();
    }

    // Opens a child at the depth and gives it its first size; returns its content.
    QWidget* open(int depth, QSizeF size = {200, 150}, QVariant owner = {}, std::optional<double> rowY = {},
                  bool retain = false) {
        auto* content = new QWidget;
        // The content has no parent here and passes to the stack, which also disposes of it when
        // it refuses the depth. The returned pointer is therefore good only if the child was
        // accepted.
        stack.presentChildPanel(depth, retain, rowY, owner, content);
        // A refused presentation leaves no record and so has nothing to size. The size report is
        // what makes the window visible, and the settle after it lets the child become ready.
        if (stack.record(depth)) host.report(depth, size);
        desktop.settle();
        return content;
    }
    // Gives the window's current frame, which lags behind the record's target frame during a move.
    // The depth must have a record, as there is no check for null.
    QRectF frameOf(int depth) const { return stack.record(depth)->window->frame(); }

    // The order of these members matters: the stack is built from the desktop's platform, the host
    // and the owners, so it comes last and is destroyed first.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    test::ChildPanelTestHost host{desktop.platform(), screen()};
    ChildPanelOwners owners;
    ChildPanelStack stack{desktop.platform(), host, owners};
};

TEST_F(ChildPanelStackTest, a_child_maps_only_with_its_first_real_size_then_becomes_ready_a_turn_later) {
    // Calls the stack directly because the open helper would report a size and settle, skipping
    // the states looked at here.
    stack.presentChildPanel(0, false, std::nullopt, {}, new QWidget);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_FALSE(stack.isChildPanelVisible(0));
    EXPECT_EQ(stack.visibleChildPanelWindows(), std::nullopt) << "none visible is no list, not an empty one";
    const ChildPanelPresentation& given = host.presentations.at(0);
    // The width is the room to the right of the panel, 992 - 604 = 388, which is below the limit
    // of 400.
    EXPECT_EQ(given.maxSize, QSizeF(388, 400)) << "at most the room beside the panel and 400 wide";
    EXPECT_EQ(given.scaleAnchor, QPointF(0, 0.5));
    // Below 1 x 1 the content has no size yet: its entrance must not play on an unmapped window.
    for (const QSizeF none : {QSizeF(0, 0), QSizeF(200, 0.5)})
        host.report(0, none);
    desktop.settle();
    EXPECT_FALSE(stack.isChildPanelVisible(0));
    EXPECT_FALSE(stack.record(0)->presentationState->isPresentationReady());

    host.report(0, {200, 150});
    // Refers to the stack's own record, so it holds only while this child stays open and no other
    // is presented in its place.
    const ChildPanelRecord& child = *stack.record(0);
    EXPECT_TRUE(stack.isChildPanelVisible(0));
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 150));
    // The backing is a separate window, so its frame and visibility have to be checked beside
    // those of the child's own window.
    EXPECT_EQ(child.backgroundAttachment->backgroundWindow()->frame(), frameOf(0));
    EXPECT_TRUE(child.backgroundAttachment->backgroundWindow()->isVisible());
    EXPECT_FALSE(child.presentationState->isPresentationReady()) << "not inside the size report";
    desktop.settle();
    EXPECT_TRUE(child.presentationState->isPresentationReady());
    EXPECT_EQ(stack.visibleChildPanelWindows(), QList<QWidget*>{child.window.get()});
}

TEST_F(ChildPanelStackTest, a_size_reported_while_the_content_is_wrapped_places_the_child) {
    // Makes the host report from inside the wrapping call, before presentChildPanel returns. The
    // record must already be able to take a size at that point, or the child's only report would
    // be lost and it would stay hidden.
    host.reportWhileWrapping = QSizeF(200, 150);
    stack.presentChildPanel(0, false, std::nullopt, {}, new QWidget);
    // There is no settle before this check: the window has to be visible when the call returns.
    EXPECT_TRUE(stack.isChildPanelVisible(0));
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 150)) << "not the provisional frame";
}

TEST_F(ChildPanelStackTest, each_depth_opens_beside_the_one_before_and_stacks_above_it) {
    open(0);
    // Depth 1 starts at 604 + 200 + 4 = 808 and ends at 958, inside the limit of 992.
    open(1, {150, 120});
    // To the right of depth 1 it would span 962...1082, past 992, so it goes left to 808 - 4 - 120
    // = 684. There it overlaps depth 0, which is why the stacking depth of the window matters.
    open(2, {120, 100});
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 150));
    EXPECT_EQ(frameOf(1), QRectF(808, 100, 150, 120));
    EXPECT_EQ(frameOf(2), QRectF(684, 100, 120, 100)) << "no room right of depth 1: left of it";
    EXPECT_EQ(stack.record(2)->trailsLeft, true);
    EXPECT_EQ(stack.record(2)->window->depth(), 2);
    // The union of the visible children: x from 604 to depth 1's right edge at 958 gives 354, and
    // depth 0 is the tallest with 150. Depth 2 lies within it.
    EXPECT_EQ(stack.visibleChildPanelsFrame(), QRectF(604, 100, 354, 150));
    const auto windows = stack.visibleChildPanelWindows();
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->size(), 3);
    EXPECT_EQ(windows->at(1), stack.record(1)->window.get()) << "by depth";
}

TEST_F(ChildPanelStackTest, a_depth_without_its_parent_level_opens_nothing) {
    open(0);
    // A QPointer turns null when its widget is deleted, which shows that the refused content was
    // destroyed within the call, as nothing is settled before the check.
    QPointer<QWidget> content = new QWidget;
    stack.presentChildPanel(2, false, std::nullopt, {}, content);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_TRUE(content.isNull()) << "the stack took the content and let it go";
    stack.presentChildPanel(-1, false, std::nullopt, {}, new QWidget);
    // Depth 1 has its parent level by now, so the absent screen is the only reason left for the
    // next presentation to be refused.
    host.hasScreen = false;
    stack.presentChildPanel(1, false, std::nullopt, {}, new QWidget);
    EXPECT_EQ(stack.count(), 1);
    // Queries accept depths outside the stack and answer false, so callers need no range check
    // first.
    EXPECT_FALSE(stack.isChildPanelVisible(5));
    EXPECT_FALSE(stack.isChildPanelVisible(-1));
}

TEST_F(ChildPanelStackTest, presenting_at_a_depth_closes_it_and_every_deeper_one_at_once) {
    open(0, {200, 150}, QStringLiteral("row-a"));
    open(1, {150, 120}, QStringLiteral("row-b"));
    open(2, {120, 100}, QStringLiteral("row-c"));
    // The old windows may be hidden or already deleted once the new child is open. Guarded
    // pointers let the checks below accept both.
    QPointer<ChildPanelWindow> replaced = stack.record(0)->window.get();
    QPointer<ChildPanelWindow> deeper = stack.record(2)->window.get();

    open(0, {250, 150}, QStringLiteral("row-d"));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_TRUE(replaced.isNull() || !replaced->isVisible());
    EXPECT_TRUE(deeper.isNull() || !deeper->isVisible());
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 250, 150));
    // The owners of depths 1 and 2 must go together with their windows, or a row would still count
    // as having an open child.
    EXPECT_EQ(owners.byDepth(), (std::map<int, QVariant>{{0, QStringLiteral("row-d")}}));
    EXPECT_TRUE(stack.isChildPanelOpen(0, QStringLiteral("row-d")));
    EXPECT_FALSE(stack.isChildPanelOpen(0, QStringLiteral("row-a")));
    EXPECT_FALSE(stack.isChildPanelOpen(0, QVariant()));
}

// A replaced child's wrapper lives on through its exit and may still report sizes: they are not the new child's.
TEST_F(ChildPanelStackTest, a_replaced_child_in_its_exit_no_longer_sizes_the_child_at_its_depth) {
    open(0);
    // Copied by value because the callback has to remain callable here after its child has been
    // dismissed and replaced.
    const std::function<void(const QSizeF&)> oldReport = host.presentations.at(0).onSizeChange;
    // Dismissing with the exit leaves the old child alive while a new one takes its depth. A
    // callback that looked up its child by depth alone would now resize the wrong one.
    stack.dismissChildPanels(true, 0);
    open(0, {250, 150});
    oldReport({120, 300});
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 250, 150));
    // A wrongly accepted report would start a move instead of changing the frame at once, so the
    // frame alone would not reveal it.
    EXPECT_FALSE(stack.isMoving(0));
    desktop.advance(1s); // past the old child's exit
    // By now the old child has ended its exit, so the callback must also do nothing when its child
    // is gone.
    oldReport({120, 300});
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 250, 150));
}

TEST_F(ChildPanelStackTest, a_child_without_an_owner_is_open_only_for_no_owner) {
    open(0, {200, 150}, QStringLiteral("row-a"));
    // Replaces an owned child with one that has no owner: the depth's entry has to be removed, not
    // kept or filled with an invalid value.
    open(0);
    EXPECT_TRUE(owners.byDepth().empty());
    // An invalid QVariant matches only when a child is open without an owner, so it cannot be used
    // to ask whether just anything is open at the depth.
    EXPECT_TRUE(stack.isChildPanelOpen(0, QVariant()));
    EXPECT_FALSE(stack.isChildPanelOpen(0, QStringLiteral("row-a")));
    EXPECT_FALSE(stack.isChildPanelOpen(1, QVariant())) << "nothing open there";
}

struct ExitCase {
    const char* name;
    double speed;
    PanelPresentationStyle style;
    std::optional<std::chrono::milliseconds> exit; // none: closed inside the call; 0: on the next turn
};

class ChildPanelExitTest : public ChildPanelStackTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ChildPanelExitTest, dismissing_from_a_depth_plays_the_exit_and_keeps_the_levels_above) {
    const ExitCase& c = GetParam();
    // Speed and style are written before the children open, so the whole life of each child runs
    // under the case's settings.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), c.speed);
    SettingsStore::write(SettingsKeys::panelPresentationStyle(), c.style);
    open(0, {200, 150}, QStringLiteral("row-a"));
    open(1, {150, 120}, QStringLiteral("row-b"));
    open(2, {120, 100}, QStringLiteral("row-c"));
    // A plain pointer is enough because depth 0 stays open. The objects of the deeper levels are
    // freed during the test and need guarded pointers.
    PanelPresentationState* kept = stack.record(0)->presentationState.get();
    QPointer<ChildPanelWindow> first = stack.record(1)->window.get();
    QPointer<ChildPanelWindow> second = stack.record(2)->window.get();
    QPointer<PanelPresentationState> leaving = stack.record(1)->presentationState.get();

    // Attached after the opens, so it counts only the dismissal. Closing two depths must give one
    // signal, not one for each.
    QSignalSpy ownersChanged(&owners, &ChildPanelOwners::byDepthChanged);
    stack.dismissChildPanels(true, 1);
    // The records are gone as soon as the call returns, although the windows may still be playing
    // their exit. Count and owners therefore describe what is open, not what is still on screen.
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(owners.byDepth(), (std::map<int, QVariant>{{0, QStringLiteral("row-a")}}));
    EXPECT_EQ(ownersChanged.count(), 1);
    EXPECT_FALSE(kept->dismissing());
    // With no exit at all this block is skipped, and the checks after it require the windows to be
    // hidden already, with no time passed.
    if (c.exit) {
        ASSERT_FALSE(leaving.isNull());
        EXPECT_TRUE(leaving->dismissing());
        // Stops 1 ms before the end to pin the duration from both sides. A zero exit has no such
        // moment, so there the windows are checked right after the call, and settling runs the
        // next turn.
        if (*c.exit > 0ms) desktop.advance(*c.exit - 1ms);
        EXPECT_TRUE(first->isVisible() && second->isVisible()) << "still playing the exit";
        if (*c.exit > 0ms)
            desktop.advance(1ms);
        else
            desktop.settle();
    }
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_TRUE(second.isNull() || !second->isVisible());
    // Hiding and freeing are separate steps, and this turn gives deferred deletion the chance to
    // run.
    desktop.settle();
    EXPECT_TRUE(first.isNull() && second.isNull()) << "freed with their records";
    EXPECT_TRUE(stack.isChildPanelVisible(0));
    // Dismissing an empty range is allowed and must not signal a change, so the count stays at 1.
    stack.dismissChildPanels(true, 1); // nothing there
    EXPECT_EQ(ownersChanged.count(), 1);
}

// Speed divides the exit of 240 ms, so speed 2 gives 120 ms. Speed 4 gives zero rather than 60 ms,
// but still ends on the next turn, whereas the instant style closes inside the call.
INSTANTIATE_TEST_SUITE_P(Speeds, ChildPanelExitTest,
                         ::testing::Values(ExitCase{"speed_1", 1, PanelPresentationStyle::scale, 240ms},
                                           ExitCase{"speed_2", 2, PanelPresentationStyle::fade, 120ms},
                                           ExitCase{"instant_style", 1, PanelPresentationStyle::instant, std::nullopt},
                                           ExitCase{"speed_4", 4, PanelPresentationStyle::scale, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChildPanelStackTest, closing_all_at_once_empties_the_owners_and_always_tells) {
    open(0);
    open(1);
    // Both children were opened without owners, so the map is already empty. The signal still has
    // to come, unlike in a dismissal that finds nothing to close.
    QSignalSpy ownersChanged(&owners, &ChildPanelOwners::byDepthChanged);
    stack.closeAllChildPanelsNow();
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(ownersChanged.count(), 1);
    // With no visible child there is no frame at all, which callers can tell apart from an empty
    // rectangle.
    EXPECT_EQ(stack.visibleChildPanelsFrame(), std::nullopt);
}

TEST_F(ChildPanelStackTest, size_changes_of_a_point_are_ignored_and_larger_ones_move_it_over_035_seconds) {
    open(0, {200, 150});
    // Both dimensions differ by exactly 1, the largest change that is ignored. The window keeps
    // 200 x 150 and no move starts.
    host.report(0, {201, 149});
    EXPECT_FALSE(stack.isMoving(0));
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 150));

    host.report(0, {200, 250});
    EXPECT_TRUE(stack.isMoving(0));
    // The record takes the target at once while the window is animated towards it, so the two
    // differ until the move ends.
    EXPECT_EQ(stack.record(0)->frame, QRectF(604, 100, 200, 250)) << "heading there";
    desktop.advance(50ms);
    // Only bounds are checked, which leaves the easing curve free to change.
    const double halfway = frameOf(0).height();
    EXPECT_GT(halfway, 150);
    EXPECT_LT(halfway, 250);
    // The backing must follow in each step of the move, not just at its end, or it would show
    // beside the child's edges.
    EXPECT_EQ(stack.record(0)->backgroundAttachment->backgroundWindow()->frame(), frameOf(0));
    // Reaches 330 ms, still short of 350; the next 40 ms lead to 370, past the end.
    desktop.advance(280ms);
    EXPECT_TRUE(stack.isMoving(0));
    desktop.advance(40ms);
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 250));
    EXPECT_FALSE(stack.isMoving(0));
    // The one trim of the memory a hidden window freed runs, and then nothing more.
    desktop.advance(FreedMemoryRelease::delay);
    EXPECT_EQ(desktop.scheduler().nextDueTime(), std::nullopt) << "nothing ticks once it is there";
}

TEST_F(ChildPanelStackTest, at_speed_4_a_size_change_moves_the_child_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    open(0, {200, 150});
    // Nothing advances the clock after this report, so the new frame has to be set within the
    // call.
    host.report(0, {200, 250});
    EXPECT_FALSE(stack.isMoving(0));
    EXPECT_EQ(frameOf(0), QRectF(604, 100, 200, 250));
}

TEST_F(ChildPanelStackTest, a_child_that_had_to_open_left_keeps_opening_left_as_it_narrows) {
    host.panelFrame = nearRightEdge;
    open(0, {300, 150});
    EXPECT_EQ(frameOf(0), QRectF(346, 100, 300, 150));
    // The right edge stays at 646, 4 points from the panel: 646 - 50 = 596. The remembered side
    // keeps the child from jumping across the panel during a resize.
    host.report(0, {50, 150});
    // Longer than the 350 ms move, so the frame checked next is the final one.
    desktop.advance(400ms);
    EXPECT_EQ(frameOf(0), QRectF(596, 100, 50, 150));
}

TEST_F(ChildPanelStackTest, a_child_that_retains_its_frame_still_covers_what_it_covered_after_shrinking) {
    // The last argument asks the stack to retain the largest area covered, here 200 x 300, for the
    // combined frame.
    open(0, {200, 300}, {}, std::nullopt, true);
    EXPECT_EQ(stack.visibleChildPanelsFrame(), QRectF(604, 100, 200, 300));
    host.report(0, {200, 200});
    desktop.advance(400ms);
    EXPECT_EQ(frameOf(0).height(), 200);
    EXPECT_EQ(stack.visibleChildPanelsFrame(), QRectF(604, 100, 200, 300));
    EXPECT_EQ(stack.visibleChildPanelFrames(), QList<QRectF>{frameOf(0)}) << "the windows themselves shrank";
}

TEST_F(ChildPanelStackTest, a_row_of_the_main_panel_keeps_its_child_centred_when_the_panel_moves) {
    // The row is given in screen coordinates but kept as an offset, 250 - 100 = 150. The child's
    // bottom is then 250 - 50 = 200.
    open(0, {200, 100}, {}, 250.0); // 150 above the panel's bottom edge
    EXPECT_EQ(frameOf(0), QRectF(604, 200, 200, 100));
    open(1, {150, 80});
    EXPECT_EQ(frameOf(1), QRectF(808, 100, 150, 80)) << "bottom-aligned with the main panel, beside depth 0";

    host.panelFrame = QRectF(200, 120, 300, 200);
    // A move without animation places the whole chain in order: depth 0 goes to 500 + 4 = 504 and
    // depth 1 to 504 + 200 + 4 = 708. The row is now at 120 + 150 = 270, so depth 0 starts at 220.
    stack.placeChildPanels(host.panelFrame, false);
    EXPECT_EQ(frameOf(0), QRectF(504, 220, 200, 100));
    EXPECT_EQ(frameOf(1), QRectF(708, 120, 150, 80));
    // The captured footprint has to move along, otherwise the combined frame would still cover the
    // place the child has left.
    EXPECT_EQ(stack.record(1)->footprint.capturedFrame, frameOf(1));

    host.panelFrame = QRectF(300, 120, 300, 200);
    // Depth 1 must be placed from where depth 0 is heading, not from where it is: 604 + 200 + 4 =
    // 808, while depth 0's starting x of 504 would give 708.
    stack.placeChildPanels(host.panelFrame, true);
    EXPECT_TRUE(stack.isMoving(0) && stack.isMoving(1));
    desktop.advance(400ms);
    EXPECT_EQ(frameOf(0), QRectF(604, 220, 200, 100));
    EXPECT_EQ(frameOf(1), QRectF(808, 120, 150, 80));
}

TEST_F(ChildPanelStackTest, the_host_look_reaches_every_child_window_and_backing) {
    // Set before opening, since a new child takes the host's look as it is at that time; later
    // changes arrive through applyAppearance.
    host.look = platform::ColorScheme::light;
    open(0);
    EXPECT_EQ(stack.record(0)->window->appearance(), platform::ColorScheme::light);
    open(1);
    stack.applyAppearance(platform::ColorScheme::dark);
    for (int depth : {0, 1}) {
        EXPECT_EQ(stack.record(depth)->window->appearance(), platform::ColorScheme::dark);
        // The unchecked cast relies on this fixture's host supplying its test backing for each
        // child.
        EXPECT_EQ(static_cast<test::ChildPanelTestBacking&>(*stack.record(depth)->backgroundAttachment).colorScheme,
                  platform::ColorScheme::dark);
    }
}

// The host's side of the leave-to-dismiss tracking, with the children's zone taken from the stack.
struct StackTrackingHost final : PanelTrackingHost {
    // Keeps a reference, so the stack must outlive this host. In the test below the stack is a
    // fixture member and the host a local.
    explicit StackTrackingHost(const ChildPanelStack& children)
        : stack(children) {}
    // A panel that is always showing and has no drag in progress leaves the pointer's position as
    // the one thing that decides about dismissal.
    bool isShowingPanel() const override { return true; }
    bool mouseIsWithinPanel() const override { return within; }
    void setMouseIsWithinPanel(bool value) override { within = value; }
    bool isWindowDragActive() const override { return false; }
    bool isFileDragActive() const override { return false; }
    void setFileDragActive(bool) override {}
    bool shouldValidate() const override { return false; }
    // Both child queries forward to the live stack on each call, so the tracking sees children as
    // they open, move and close.
    std::optional<QRectF> visibleChildPanelsFrame() const override { return stack.visibleChildPanelsFrame(); }
    QList<QRectF> visibleChildPanelFrames() const override { return stack.visibleChildPanelFrames(); }

    const ChildPanelStack& stack;
    bool within = false;
};

// The main panel's dismissal container on the real tracking: moving from the panel into a child keeps it, leaving
// the child too dismisses it after the delay. The pointer is in logical pixels, y downwards from the screen's top.
TEST_F(ChildPanelStackTest, the_parent_stays_open_while_the_pointer_is_in_a_child) {
    // In seconds, and written before the container exists. The 1 s waits below are well past it.
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
    constexpr double screenHeight = 800;
    // Flips y for the simulated input: the screen point (450, 200) becomes (450, 600).
    const auto pointAt = [&](QPointF screenPoint) {
        desktop.input().warpPointer({screenPoint.x(), screenHeight - screenPoint.y()});
    };
    // This counter and the tracking host are declared before the container, so they outlive it; it
    // uses both, one through the callback and the other through a plain pointer.
    int dismissed = 0;
    StackTrackingHost tracking(stack);
    open(0); // at (604, 100) 200 x 150, beside the panel
    DismissalContainer::Inputs inputs;
    inputs.onDismiss = [&] { ++dismissed; };
    auto* content = new QWidget;
    content->setFixedSize(300, 200);
    DismissalContainer parent(desktop.platform(), std::move(inputs), content);
    parent.setTrackingHost(&tracking);
    parent.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // In a y-upwards frame QRectF::bottom(), which is y plus height, is the upper edge. The
    // window's top is thus 800 - 300 = 500, and it covers 500...700 downwards.
    parent.setGeometry(int(bottomPanel.x()), int(screenHeight - bottomPanel.bottom()), 300, 200);
    parent.show();
    pointAt({450, 200}); // in the panel
    desktop.advance(300ms);
    // An assertion that ends the test, because the check for no dismissal would prove nothing if
    // the pointer had never counted as inside.
    ASSERT_TRUE(tracking.within);

    // Lies within the child's x 604...804 and y 100...250. Waiting far longer than the delay shows
    // that the dismissal is not merely late.
    pointAt({700, 170}); // into the child
    desktop.advance(1s);
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(tracking.within);

    pointAt({700, 600}); // out of both
    desktop.advance(1s);
    // Exactly one call: the dismissal must not repeat while the pointer stays outside for the rest
    // of the second.
    EXPECT_EQ(dismissed, 1);
}

} // namespace
} // namespace quayline
