/*
 * Drives the hover life of a dock icon on a virtual clock and counts what the icon reports. An
 * enter waits for a commit delay before the icon counts as hovered, and a leave waits 0.06 s
 * before it ends; the tests advance to either side of these moments. Some call the icon's handlers
 * directly, others send pointer events through a router over a small node tree. A shared
 * coordinator, a frame registry or a scroll suppression is added where a rule reaches beyond one
 * icon.
 */
#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "support/TemporarySettingsStore.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using Kind = DockIconState;

// One icon with counters for what it reports.
struct Probe {
    int activated = 0;
    int deactivated = 0;
    int taps = 0;
    int longPresses = 0;
};

class DockIconHoverTest : public ::testing::Test {
protected:
    DockIcon::Inputs inputs(const QString& id, Probe& probe) {
        DockIcon::Inputs in;
        in.id = id;
        in.name = id;
        in.state = Kind::running;
        in.iconSize = 48;
        // The delay most tests count on; those that need an immediate hover or a sweep replace it.
        in.hoverCommitDelay = 0.1;
        in.onTap = [&probe] { ++probe.taps; };
        in.onHoverActivated = [&probe] { ++probe.activated; };
        in.onHoverDeactivated = [&probe] { ++probe.deactivated; };
        return in;
    }
    double now() const { return std::chrono::duration<double>(desktop.platform().clock().monotonicNow()).count(); }
    // On a whole nanosecond of the clock, so that the flush finds the window closed when it runs.
    double deadlineIn(std::chrono::nanoseconds wait) const {
        // Seconds on the same monotonic clock that the suppression is installed with, so both
        // sides compare like with like.
        return std::chrono::duration<double>(desktop.platform().clock().monotonicNow() + wait).count();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(DockIconHoverTest, an_ordinary_hover_activates_after_the_delay_and_survives_a_short_exit) {
    Probe probe;
    DockIcon icon(desktop.platform(), inputs(QStringLiteral("a"), probe));
    icon.handleHover(true);
    desktop.advance(50ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    // 110 ms after the enter, past the delay of 0.1 s.
    desktop.advance(60ms);
    EXPECT_TRUE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.activated, 1);
    ASSERT_TRUE(icon.tooltipRequest());
    EXPECT_EQ(icon.tooltipRequest()->anchorId, QStringLiteral("a"));

    // Back within 0.06 s: still active, nothing reported again.
    icon.handleHover(false);
    desktop.advance(40ms);
    icon.handleHover(true);
    // Waits well past the 0.06 s, so an exit that the return had failed to cancel would show up
    // here.
    desktop.advance(200ms);
    EXPECT_TRUE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.activated, 1);
    EXPECT_EQ(probe.deactivated, 0);

    icon.handleHover(false);
    desktop.advance(50ms);
    EXPECT_TRUE(icon.hoverState().isHovered());
    // 70 ms after the leave; at 50 ms the icon still had to count as hovered.
    desktop.advance(20ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.deactivated, 1);
    EXPECT_FALSE(icon.tooltipRequest());
}

TEST_F(DockIconHoverTest, leaving_before_the_entry_delay_never_activates) {
    Probe probe;
    DockIcon icon(desktop.platform(), inputs(QStringLiteral("a"), probe));
    icon.handleHover(true);
    desktop.advance(50ms);
    icon.handleHover(false);
    // An entry left pending would fire in this time. As the hover was never activated, there is no
    // end to report either.
    desktop.advance(500ms);
    EXPECT_EQ(probe.activated, 0);
    EXPECT_EQ(probe.deactivated, 0);
}

TEST_F(DockIconHoverTest, a_fast_sweep_holds_each_icon_back_for_at_least_016_seconds) {
    MagnificationCoordinator coordinator(desktop.platform());
    Probe pa, pb, pc;
    auto make = [&](const QString& id, Probe& probe) {
        auto in = inputs(id, probe);
        // Much shorter than the 0.16 s a sweep imposes, so the wait seen on the third icon cannot
        // be its own delay.
        in.hoverCommitDelay = 0.02;
        // Each icon sees a single entry, so a sweep can be recognised only through what the three
        // have in common.
        in.magnificationCoordinator = &coordinator;
        return std::make_unique<DockIcon>(desktop.platform(), in);
    };
    auto a = make(QStringLiteral("a"), pa);
    auto b = make(QStringLiteral("b"), pb);
    auto c = make(QStringLiteral("c"), pc);
    a->handleHover(true);
    desktop.advance(10ms);
    // Left after 10 ms, before even the short delay of 20 ms has passed, so the first icon never
    // activates; the second goes the same way.
    a->handleHover(false);
    b->handleHover(true);
    desktop.advance(10ms);
    b->handleHover(false);
    c->handleHover(true); // the third entry inside 0.14 s
    // 100 ms is five times the icon's own delay, and still nothing. At 170 ms the longer wait of
    // 0.16 s is over.
    desktop.advance(100ms);
    EXPECT_FALSE(c->hoverState().isHovered());
    desktop.advance(70ms);
    EXPECT_TRUE(c->hoverState().isHovered());
    EXPECT_EQ(pa.activated, 0);
    EXPECT_EQ(pb.activated, 0);
}

TEST_F(DockIconHoverTest, activating_a_second_icon_deactivates_the_first_at_once) {
    MagnificationCoordinator coordinator(desktop.platform());
    Probe pa, pb;
    auto ia = inputs(QStringLiteral("a"), pa);
    auto ib = inputs(QStringLiteral("b"), pb);
    // Without a delay each activation happens inside handleHover, so the test can look at both
    // icons without moving the clock.
    ia.hoverCommitDelay = ib.hoverCommitDelay = 0;
    ia.magnificationCoordinator = ib.magnificationCoordinator = &coordinator;
    DockIcon a(desktop.platform(), ia);
    DockIcon b(desktop.platform(), ib);
    a.handleHover(true);
    EXPECT_TRUE(a.hoverState().isHovered());
    b.handleHover(true);
    EXPECT_TRUE(b.hoverState().isHovered());
    // The first icon has had no leave event and no time has passed: the second activation ended it
    // directly, without the 0.06 s exit step.
    EXPECT_FALSE(a.hoverState().isHovered());
    EXPECT_EQ(pa.deactivated, 1);
    // The first icon's own exit later reports nothing more.
    a.handleHover(false);
    desktop.advance(200ms);
    EXPECT_EQ(pa.deactivated, 1);
}

// A pointer position in the window and whether an entry made there commits. The icon covers 10 to
// 58, so with four points of slack the range is 6 to 62: 7 and 61 activate, 5 and 63 do not.
struct SlackCase {
    double pointerX;
    bool activates;
};

class DockIconPointerSlack : public DockIconHoverTest, public ::testing::WithParamInterface<SlackCase> {};

TEST_P(DockIconPointerSlack, the_entry_commits_only_within_four_points_of_the_icon) {
    QWidget window;
    // Away from the screen's origin, so mixing up window and screen coordinates would change the
    // outcome.
    window.move(100, 200);
    DockFrameRegistry registry(desktop.platform());
    registry.setWindow(&window);
    // Registered under the same identifier as the icon's inputs, which is how the icon's frame is
    // found.
    registry.setFrame(QStringLiteral("a"), QRectF(10, 0, 48, 48));
    Probe probe;
    DockIcon::Environment environment;
    environment.frameRegistry = &registry;
    DockIcon icon(desktop.platform(), inputs(QStringLiteral("a"), probe), environment);
    // The simulated pointer is set in screen coordinates while the frame is in the window's, hence
    // the origin added to each position.
    const QPointF origin = window.mapToGlobal(QPointF(0, 0));
    desktop.input().setPointerPosition(origin + QPointF(GetParam().pointerX, 24));
    icon.handleHover(true);
    // Past the 0.1 s delay: the pointer's position decides now, not the time.
    desktop.advance(150ms);
    EXPECT_EQ(icon.hoverState().isHovered(), GetParam().activates);
    EXPECT_EQ(probe.activated, GetParam().activates ? 1 : 0);
    // A reset gate takes the next entry afresh.
    if (!GetParam().activates) {
        desktop.input().setPointerPosition(origin + QPointF(30, 24));
        // The refused entry is first closed with a leave, so that the next enter begins a new
        // hover instead of repeating the old one.
        icon.handleHover(false);
        icon.handleHover(true);
        desktop.advance(150ms);
        EXPECT_TRUE(icon.hoverState().isHovered());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DockIconPointerSlack,
                         ::testing::Values(SlackCase{30, true}, SlackCase{61, true}, SlackCase{63, false},
                                           SlackCase{7, true}, SlackCase{5, false}));

// Through the bar, the entry commits where the bar's events last put the pointer: the server is not asked
// (here it would answer with a pointer far away), and an icon moved away from under a still pointer is left.
TEST_F(DockIconHoverTest, the_entry_commits_where_the_bars_events_last_put_the_pointer) {
    QWidget window;
    window.move(100, 200);
    DockFrameRegistry registry(desktop.platform());
    registry.setWindow(&window);
    registry.setFrame(QStringLiteral("a"), QRectF(10, 0, 48, 48));
    // Far outside the icon: an entry that asked the desktop for the pointer would be refused.
    desktop.input().setPointerPosition(QPointF(900, 700));
    DockNode root;
    root.setFrame(QRectF(0, 0, 200, 60));
    Probe probe;
    DockIcon::Environment environment;
    environment.frameRegistry = &registry;
    auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), inputs(QStringLiteral("a"), probe), environment);
    // The node's frame matches the one in the registry, and its size is the one the icon chose for
    // itself.
    icon.setFrame(QRectF(QPointF(10, 0), icon.frame().size()));
    DockNodePointerRouter router(root);
    router.move({30, 20});
    desktop.advance(150ms);
    EXPECT_TRUE(icon.hoverState().isHovered());

    // Leaves the icon and waits past the exit step, so that the next move starts a new entry.
    router.move({150, 20});
    desktop.advance(150ms);
    ASSERT_FALSE(icon.hoverState().isHovered());
    router.move({30, 20});
    // The icon moves away during the entry delay while the pointer stays at 30, now 70 points left
    // of the icon's edge and far outside the slack. The entry must therefore be judged when it
    // commits, not when it began.
    icon.setFrame(QRectF(QPointF(100, 0), icon.frame().size()));
    desktop.advance(150ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.activated, 1);
}

TEST_F(DockIconHoverTest, hover_to_activate_fires_once_unless_a_button_is_held_or_the_icon_was_clicked) {
    Probe probe;
    auto in = inputs(QStringLiteral("a"), probe);
    in.hoverToActivate = true;
    in.hoverActivateDelay = 0.3;
    in.onLongPress = [&probe] { ++probe.longPresses; };
    DockIcon icon(desktop.platform(), in);
    icon.handleHover(true);
    // The activation delay follows the hover delay: 0.1 + 0.3 = 0.4 s, so nothing yet at 300 ms,
    // and one call by 450 ms.
    desktop.advance(300ms);
    EXPECT_EQ(probe.longPresses, 0);
    desktop.advance(150ms);
    EXPECT_EQ(probe.longPresses, 1);
    // The pointer has not left, so the same hover must not fire again.
    desktop.advance(1s);
    EXPECT_EQ(probe.longPresses, 1);

    // A new hover with the button held: nothing.
    icon.handleHover(false);
    // Longer than the 0.06 s exit step, so the next enter is a new hover and not a return to the
    // old one.
    desktop.advance(100ms);
    desktop.input().setButtonsPressed(true);
    icon.handleHover(true);
    desktop.advance(1s);
    EXPECT_EQ(probe.longPresses, 1);
    desktop.input().setButtonsPressed(false);

    // A click in the hover: nothing either.
    icon.handleHover(false);
    desktop.advance(100ms);
    icon.handleHover(true);
    // The icon is hovered by now, but 150 ms is still short of the 0.4 s, so the click comes while
    // the activation is pending.
    desktop.advance(150ms);
    icon.handleTap();
    EXPECT_EQ(probe.taps, 1);
    desktop.advance(1s);
    EXPECT_EQ(probe.longPresses, 1);
}

TEST_F(DockIconHoverTest, scrolling_out_of_view_clears_the_hover) {
    Probe probe;
    DockIcon icon(desktop.platform(), inputs(QStringLiteral("a"), probe));
    icon.handleHover(true);
    desktop.advance(150ms);
    ASSERT_TRUE(icon.hoverState().isHovered());
    // Ends the hover inside the call: the checks follow without the clock moving, so the exit step
    // is not waited for.
    icon.handleScrollVisibility(false);
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.deactivated, 1);
    EXPECT_FALSE(icon.tooltipRequest());
}

TEST_F(DockIconHoverTest, hover_while_the_row_scrolls_waits_and_resumes_only_if_still_there) {
    // Held to the end of the test, as the static calls below work through what was installed with
    // this desktop's clock and scheduler.
    auto installation = DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
    Probe probe;
    DockIcon icon(desktop.platform(), inputs(QStringLiteral("a"), probe));
    DockIconHoverSuppression::setSuppressUntil(deadlineIn(160ms));
    // The flush is what wakes a waiting icon once the window closes, so it is scheduled along with
    // the deadline.
    DockIconHoverSuppression::scheduleResumeFlush();
    icon.handleHover(true);
    desktop.advance(100ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    // 200 ms in all. The window closes at 160 ms, and the icon is hovered only 40 ms later, so the
    // resume does not start the 0.1 s delay over again.
    desktop.advance(100ms);
    EXPECT_TRUE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.activated, 1);

    // Leaving during a suppression deactivates at once and drops the pending resume.
    DockIconHoverSuppression::setSuppressUntil(deadlineIn(160ms));
    icon.handleHover(false);
    // No time has passed since the leave: while suppressed, the exit step is skipped.
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.deactivated, 1);
    icon.handleHover(true);
    // The second enter is taken back before the flush, so the flush finds nothing to resume and
    // the count stays at one.
    icon.handleHover(false);
    DockIconHoverSuppression::scheduleResumeFlush();
    desktop.advance(300ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.activated, 1);
}

TEST_F(DockIconHoverTest, pointer_input_through_the_router_taps_and_hovers) {
    Probe probe;
    DockNode root;
    root.setFrame(QRectF(0, 0, 200, 60));
    auto in = inputs(QStringLiteral("a"), probe);
    in.hoverCommitDelay = 0;
    auto& icon = root.emplaceChild<DockIcon>(desktop.platform(), in);
    icon.setFrame(QRectF(QPointF(10, 0), icon.frame().size()));
    DockNodePointerRouter router(root);
    // With no delay the hover is already in place when the move returns.
    router.move({30, 20});
    EXPECT_TRUE(icon.hoverState().isHovered());
    router.press({30, 20}, Qt::LeftButton);
    // Held down between press and release; the tap itself is counted after the release.
    EXPECT_TRUE(icon.pressBindings().isPressed);
    router.release({30, 20}, Qt::LeftButton);
    // Lets pending work run before the taps are read.
    desktop.settle();
    EXPECT_EQ(probe.taps, 1);
    router.move({150, 20});
    desktop.advance(100ms);
    EXPECT_FALSE(icon.hoverState().isHovered());
    EXPECT_EQ(probe.deactivated, 1);
}

TEST_F(DockIconHoverTest, an_icon_that_goes_away_while_hovered_reports_the_end_and_leaves_no_work) {
    Probe probe;
    auto in = inputs(QStringLiteral("a"), probe);
    in.hoverToActivate = true;
    in.onLongPress = [&probe] { ++probe.longPresses; };
    auto icon = std::make_unique<DockIcon>(desktop.platform(), in);
    icon->handleHover(true);
    desktop.advance(150ms);
    // The leave starts the 0.06 s exit step, and the icon is destroyed while that step is still
    // waiting.
    icon->handleHover(false);
    icon.reset();
    // Destruction has to report the end itself, since the exit step will not get to.
    EXPECT_EQ(probe.deactivated, 1);
    // Time enough for a forgotten exit or activation task to fire, which would raise a counter or
    // reach into an icon that no longer exists.
    desktop.advance(2s);
    EXPECT_EQ(probe.longPresses, 0);
    EXPECT_EQ(probe.deactivated, 1);
}

// The icon's hover timings on the virtual clock: its entry delay, the 0.06 s exit step and a return inside it.
struct TimingStep {
    bool hovering;
    int waitMs; // after the event
};

// A sequence of events under a given entry delay, with the two report counts and the hover state
// expected at its end.
struct TimingCase {
    const char* name;
    double entryDelay;
    std::vector<TimingStep> steps;
    int activated;
    int deactivated;
    bool hovered;
};

class DockIconHoverTimings : public DockIconHoverTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(DockIconHoverTimings, follow_the_gate) {
    const TimingCase& c = GetParam();
    Probe probe;
    auto in = inputs(QStringLiteral("a"), probe);
    in.hoverCommitDelay = c.entryDelay;
    DockIcon icon(desktop.platform(), in);
    for (const TimingStep& step : c.steps) {
        // The wait comes after the event, so a step of {true, 99} is looked at 99 ms into its
        // entry.
        icon.handleHover(step.hovering);
        desktop.advance(std::chrono::milliseconds(step.waitMs));
    }
    EXPECT_EQ(probe.activated, c.activated);
    EXPECT_EQ(probe.deactivated, c.deactivated);
    EXPECT_EQ(icon.hoverState().isHovered(), c.hovered);
}

// The waits lie one millisecond to either side of a limit, 99 and 101 around 0.1 s, 59 and 61
// around 0.06 s, so no case depends on what happens exactly at it. In TwoEntersAreOne the check
// comes 110 ms after the first enter but 60 ms after the second; the icon is hovered, so a
// repeated enter does not restart the delay.
INSTANTIATE_TEST_SUITE_P(
    Table, DockIconHoverTimings,
    ::testing::Values(TimingCase{"JustBeforeTheEntryDelay", 0.1, {{true, 99}}, 0, 0, false},
                      TimingCase{"JustAfterTheEntryDelay", 0.1, {{true, 101}}, 1, 0, true},
                      TimingCase{"APassShorterThanTheDelay", 0.1, {{true, 50}, {false, 500}}, 0, 0, false},
                      TimingCase{"NoDelayActivatesAtOnce", 0, {{true, 0}}, 1, 0, true},
                      TimingCase{"JustBeforeTheExitStep", 0, {{true, 10}, {false, 59}}, 1, 0, true},
                      TimingCase{"JustAfterTheExitStep", 0, {{true, 10}, {false, 61}}, 1, 1, false},
                      TimingCase{"BackInsideTheExitDelay", 0, {{true, 10}, {false, 40}, {true, 500}}, 1, 0, true},
                      TimingCase{"TwoEntersAreOne", 0.1, {{true, 50}, {true, 60}}, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
