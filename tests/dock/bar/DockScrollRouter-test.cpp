/*
 * Covers the path of a scroll event over the dock: which events the tracker claims, and where the
 * router sends them. The router offers an event to an installed overlay, to the icon row of a side
 * dock or to a fallback called the shelf here; returning false leaves the event to others. Its
 * timing comes from the simulated clock, so the run of wheel steps held by the icon row can be
 * measured exactly. Recorders log each receiver in order, so a test sees both the decision and who
 * was asked on the way.
 */
#include "dock/bar/DockScrollRouter.h"

#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/ScrollWheelTracker.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

// Builds an event with no phase set, which is what makes it a wheel step rather than a gesture.
// The pointer's y of 50 is half the window height of 100, so it is the same distance from top and
// bottom.
ScrollEvent wheelStep(double dx, double dy, bool inverted = false) {
    ScrollEvent event;
    event.scrollingDeltaX = dx;
    event.scrollingDeltaY = dy;
    event.isDirectionInvertedFromDevice = inverted;
    event.windowHeight = 100;
    event.locationInWindow = QPointF(20, 50);
    return event;
}

// Momentum events are built with phase none and the momentum phase set, so the two never overlap
// in these tests.
ScrollEvent gestureEvent(ScrollPhase phase, double dx, double dy, ScrollPhase momentum = ScrollPhase::none) {
    ScrollEvent event = wheelStep(dx, dy);
    event.phase = phase;
    event.momentumPhase = momentum;
    return event;
}

class DockScrollRouterTest : public ::testing::Test {
protected:
    // Declared before the router, which takes its clock from this desktop during construction.
    SimDesktop m_desktop;
    DockScrollRouter m_router{m_desktop.platform().clock()};
    QStringList m_received;
    QList<ScrollInput> m_inputs;

    DockScrollRouter::Fallback shelf() {
        return [this](const ScrollInput& input) {
            m_received.append("shelf");
            m_inputs.append(input);
        };
    }
    // The accepts flag matters only for a selective handler: the full handler returns nothing and
    // so cannot decline. A selective one that declines still logs the input, which shows that it
    // was asked before the event moved on.
    void installOverlay(bool selective, bool accepts, bool acceptsWheelFallback = false) {
        if (selective) {
            m_router.setSelectiveOverlayHandler([this, accepts](const ScrollInput& input) {
                m_received.append(accepts ? "overlay" : "declined");
                m_inputs.append(input);
                return accepts;
            });
        } else {
            m_router.setOverlayHandler([this](const ScrollInput& input) {
                m_received.append("overlay");
                m_inputs.append(input);
            });
        }
        m_router.setOverlayOwner(QStringLiteral("shelfPage"));
        m_router.setOverlayAcceptsWheelFallback(acceptsWheelFallback);
    }
};

enum class Overlay { none, full, selectiveAccepting, selectiveDeclining };

// The consumed flag and the received list are independent: momentum under an overlay is consumed
// with an empty list, and a declined event without a fallback is not consumed although the overlay
// was asked.
struct RouteCase {
    const char* label;
    Overlay overlay;
    bool hasFallback;
    ScrollEvent event;
    DockPosition position;
    bool consumed;
    QStringList received;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RouteCase; failures then print the label instead of the raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.label;
}

class DockScrollRouting : public DockScrollRouterTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DockScrollRouting, each_event_goes_to_exactly_one_receiver) {
    const RouteCase& c = GetParam();
    // Any kind but full installs a selective handler, and only selectiveAccepting makes it return
    // true.
    if (c.overlay != Overlay::none)
        installOverlay(c.overlay != Overlay::full, c.overlay == Overlay::selectiveAccepting);
    EXPECT_EQ(m_router.route(c.event, c.position, c.hasFallback ? shelf() : DockScrollRouter::Fallback()), c.consumed);
    EXPECT_EQ(m_received, c.received);
}

// The labels become the test names, so they must be unique and hold only letters, digits and
// underscores. In the last case the overlay is skipped because installOverlay() leaves the wheel
// fallback off by default.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockScrollRouting,
    ::testing::Values(
        RouteCase{"no_overlay_goes_to_the_shelf",
                  Overlay::none,
                  true,
                  wheelStep(0, 2),
                  DockPosition::bottom,
                  true,
                  {"shelf"}},
        RouteCase{
            "no_overlay_no_fallback_passes", Overlay::none, false, wheelStep(0, 2), DockPosition::bottom, false, {}},
        RouteCase{
            "overlay_takes_everything", Overlay::full, true, wheelStep(0, 2), DockPosition::bottom, true, {"overlay"}},
        RouteCase{"overlay_swallows_momentum_unseen",
                  Overlay::full,
                  true,
                  gestureEvent(ScrollPhase::none, 0, 2, ScrollPhase::changed),
                  DockPosition::bottom,
                  true,
                  {}},
        RouteCase{"selective_swallows_momentum_unseen",
                  Overlay::selectiveAccepting,
                  true,
                  gestureEvent(ScrollPhase::none, 0, 2, ScrollPhase::changed),
                  DockPosition::bottom,
                  true,
                  {}},
        RouteCase{"selective_accepts",
                  Overlay::selectiveAccepting,
                  true,
                  gestureEvent(ScrollPhase::changed, 0, 3),
                  DockPosition::bottom,
                  true,
                  {"overlay"}},
        RouteCase{"declined_falls_to_the_shelf",
                  Overlay::selectiveDeclining,
                  true,
                  gestureEvent(ScrollPhase::changed, 0, 3),
                  DockPosition::bottom,
                  true,
                  {"declined", "shelf"}},
        RouteCase{"declined_without_fallback_passes",
                  Overlay::selectiveDeclining,
                  false,
                  gestureEvent(ScrollPhase::changed, 0, 3),
                  DockPosition::bottom,
                  false,
                  {"declined"}},
        RouteCase{"vertical_wheel_on_side_dock_skips_an_overlay_not_asking",
                  Overlay::full,
                  true,
                  wheelStep(0, 2),
                  DockPosition::left,
                  true,
                  {"shelf"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct DeltaCase {
    DockPosition position;
    bool inverted;
    double cross;
    double lateral;
};

class DockScrollDeltas : public ::testing::TestWithParam<DeltaCase> {};

// The same finger movement (dx 3, dy 5) seen by each dock edge.
TEST_P(DockScrollDeltas, cross_delta_points_away_from_the_dock_edge) {
    const DeltaCase& c = GetParam();
    const ScrollEvent event = wheelStep(3, 5, c.inverted);
    EXPECT_EQ(ScrollInput::crossDelta(event, c.position), c.cross);
    EXPECT_EQ(ScrollInput::lateralDeltaOf(event, c.position), c.lateral);
}

// Bottom and top take dy as the cross delta, right and left take dx, and top and left flip its
// sign. Inversion then negates both values: left turns (3, 5) into cross -3 and lateral 5, and
// inverted into 3 and -5.
INSTANTIATE_TEST_SUITE_P(
    Edges, DockScrollDeltas,
    ::testing::Values(DeltaCase{DockPosition::bottom, false, 5, 3}, DeltaCase{DockPosition::top, false, -5, 3},
                      DeltaCase{DockPosition::right, false, 3, 5}, DeltaCase{DockPosition::left, false, -3, 5},
                      DeltaCase{DockPosition::bottom, true, -5, -3}, DeltaCase{DockPosition::left, true, 3, -5}));

TEST_F(DockScrollRouterTest, side_dock_wheel_stays_with_a_scrollable_icon_row_then_runs_out_after_the_run) {
    m_router.iconRowViewportFrame = QRectF(0, 0, 60, 100); // the pointer (20, 50 from the top) is inside
    // The row can scroll towards its start, with 40 points hidden there, so the step is left to
    // the row and the shelf hears nothing.
    m_router.iconRowScrollEdges = {true, false, 40, 0};
    EXPECT_FALSE(m_router.route(wheelStep(0, 1), DockPosition::right, shelf())) << "the row scrolls toward its start";
    EXPECT_TRUE(m_received.isEmpty());

    // The row can no longer move that way, yet steps keep going to it while the run lasts. This
    // keeps one long spin of the wheel from spilling over into the shelf as soon as the row hits
    // its end.
    m_router.iconRowScrollEdges = {false, true, 0, 40}; // reached its start
    m_desktop.advance(500ms);
    EXPECT_FALSE(m_router.route(wheelStep(0, 1), DockPosition::right, shelf())) << "still in the run";
    m_desktop.advance(500ms);
    EXPECT_FALSE(m_router.route(wheelStep(0, 1), DockPosition::right, shelf())) << "each pass-through extends it";
    // The step before came 1000 ms after the first but only 500 ms after the last one passed
    // through, and was still held. A pause of 610 ms ends the run, so the limit lies between those
    // two pauses.
    m_desktop.advance(610ms);
    EXPECT_TRUE(m_router.route(wheelStep(0, 1), DockPosition::right, shelf()));
    ASSERT_EQ(m_inputs.size(), 1);
    // For a vertical step on a side dock, dy itself becomes the delta and its negative the lateral
    // delta; the plain cross delta would be 0 here, since dx is 0.
    EXPECT_EQ(m_inputs[0].delta, 1);
    EXPECT_EQ(m_inputs[0].lateralDelta, -1);

    m_router.iconRowScrollEdges = {false, false, 0, 0};
    EXPECT_TRUE(m_router.route(wheelStep(0, -1), DockPosition::right, shelf())) << "a row that cannot scroll";
    // With an empty frame the pointer cannot be inside the row, so the scrollable edges set next
    // have no effect and the shelf gets the step.
    m_router.iconRowViewportFrame = QRectF();
    m_router.iconRowScrollEdges = {true, true, 9, 9};
    EXPECT_TRUE(m_router.route(wheelStep(0, -1), DockPosition::right, shelf())) << "no frame yet";
}

TEST_F(DockScrollRouterTest, side_dock_wheel_reaches_an_overlay_that_asks_for_it) {
    installOverlay(true, false, true);
    m_router.iconRowViewportFrame = QRectF(0, 0, 60, 100);
    m_router.iconRowScrollEdges = {true, true, 9, 9};
    // A declined step does not go straight to the shelf: the icon row under the pointer can
    // scroll, so it keeps the event and route() returns false.
    EXPECT_FALSE(m_router.route(wheelStep(0, 2), DockPosition::left, shelf())) << "declined, then the icon row";
    EXPECT_EQ(m_received, QStringList{"declined"});
    // Replaces the selective handler but leaves the wheel fallback switched on by
    // installOverlay(). The full overlay now takes the step ahead of the icon row, which could
    // still scroll.
    m_router.setOverlayHandler([this](const ScrollInput& input) {
        m_received.append("full");
        m_inputs.append(input);
    });
    EXPECT_TRUE(m_router.route(wheelStep(0, 2, true), DockPosition::left, shelf()));
    EXPECT_EQ(m_received.back(), "full");
    EXPECT_EQ(m_inputs.back().delta, -2) << "inverted";
}

TEST_F(DockScrollRouterTest, clear_overlay_respects_its_owner) {
    installOverlay(false, true);
    m_router.setOverlayBlocksScroll(true);
    // An owner that does not match must leave the overlay in place, so a late clean-up by a former
    // owner cannot remove its successor. A matching one also resets the scroll block and the
    // owner, and the result tells whether anything was removed.
    EXPECT_FALSE(m_router.clearOverlay(QStringLiteral("stale")));
    EXPECT_TRUE(m_router.hasOverlay());
    EXPECT_TRUE(m_router.clearOverlay(QStringLiteral("shelfPage")));
    EXPECT_FALSE(m_router.hasOverlay());
    EXPECT_FALSE(m_router.overlayBlocksScroll());
    EXPECT_TRUE(m_router.overlayOwner().isEmpty());
    installOverlay(true, true);
    EXPECT_TRUE(m_router.clearOverlay(std::nullopt)) << "without an owner any overlay goes";
    EXPECT_FALSE(m_router.clearOverlay(std::nullopt)) << "nothing was installed";
}

// The tracker's picks, fed to a recorder.
class ScrollWheelTrackerTest : public ::testing::Test {
protected:
    ScrollWheelTracker m_tracker{nullptr};
    QList<ScrollEvent> m_delivered;

    void SetUp() override { configure(DockPosition::bottom, true); }
    // Sets position, fallback and receiver in one call. The recorder returns true for every event,
    // so a false from offer() comes from the tracker's own choice.
    void configure(DockPosition position, bool fallback) {
        m_tracker.update(position, fallback, [this](const ScrollEvent& event) {
            m_delivered.append(event);
            return true;
        });
    }
    bool offer(const ScrollEvent& event) { return m_tracker.handle(event, true); }
};

// The choice is made on the first event and kept: 4 along against 1 across leaves the gesture
// alone, and the later 9 across does not win it back. A tie such as 2 and 2 is left alone too.
TEST_F(ScrollWheelTrackerTest, a_gesture_started_along_the_dock_is_left_whole_with_its_momentum) {
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::began, 4, 1)));
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::changed, 0, 9))) << "turning across later changes nothing";
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::ended, 0, 0)));
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::none, 0, 3, ScrollPhase::changed)));
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::began, 2, 2))) << "equal movement is not owned";
    EXPECT_TRUE(m_delivered.isEmpty());
}

// The claim outlasts the gesture's own end, since momentum follows it, and is dropped when the
// momentum ends. The five deliveries are the five claimed events, including the sideways one and
// the one without movement.
TEST_F(ScrollWheelTrackerTest, a_gesture_started_across_the_dock_is_claimed_until_its_momentum_ends) {
    EXPECT_TRUE(offer(gestureEvent(ScrollPhase::began, 1, 4)));
    EXPECT_TRUE(offer(gestureEvent(ScrollPhase::changed, 9, 0)));
    EXPECT_TRUE(offer(gestureEvent(ScrollPhase::ended, 0, 0)));
    EXPECT_TRUE(offer(gestureEvent(ScrollPhase::none, 0, 3, ScrollPhase::began)));
    EXPECT_TRUE(offer(gestureEvent(ScrollPhase::none, 0, 3, ScrollPhase::ended)));
    EXPECT_FALSE(offer(gestureEvent(ScrollPhase::none, 0, 3, ScrollPhase::changed))) << "momentum is over";
    EXPECT_EQ(m_delivered.size(), 5);
    EXPECT_FALSE(m_tracker.handle(gestureEvent(ScrollPhase::began, 1, 4), false)) << "another window";
}

// On a bottom dock a step must move mainly across it. A side dock with the fallback takes vertical
// steps as well, but not an empty one; without it, 2 against 1 sideways is claimed and a purely
// vertical step is not.
TEST_F(ScrollWheelTrackerTest, wheel_steps_across_the_dock_or_any_on_a_side_dock_with_the_fallback) {
    EXPECT_TRUE(offer(wheelStep(0, 1)));
    EXPECT_FALSE(offer(wheelStep(1, 0)));
    configure(DockPosition::left, true);
    EXPECT_TRUE(offer(wheelStep(0, 1)));
    EXPECT_FALSE(offer(wheelStep(0, 0)));
    configure(DockPosition::left, false);
    EXPECT_FALSE(offer(wheelStep(0, 1))) << "mostly vertical on a side dock without the fallback";
    EXPECT_TRUE(offer(wheelStep(2, 1)));
}

// A parked change is found by its channel and its item together, so cancelling with either one
// different leaves it in place. After the matching cancel, resume() has nothing to run and the
// counter stays at 0.
TEST(DockIconHoverSuppressionTest, an_item_cancels_only_its_own_parked_change) {
    int ran = 0;
    DockIconHoverSuppression::defer("dockIconVisual", "a", [&] { ++ran; });
    DockIconHoverSuppression::cancelDeferredResume("dockIconVisual", "b");
    DockIconHoverSuppression::cancelDeferredResume("appIconInteraction", "a");
    EXPECT_TRUE(DockIconHoverSuppression::hasDeferredResume("dockIconVisual"));
    DockIconHoverSuppression::cancelDeferredResume("dockIconVisual", "a");
    EXPECT_FALSE(DockIconHoverSuppression::hasDeferredResume("dockIconVisual"));
    DockIconHoverSuppression::resume("dockIconVisual");
    EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace quayline
