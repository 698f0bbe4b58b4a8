/*
 * Pins down the per-icon hover and press state and the DockIconViewStates store that keeps it by
 * item id. A state starts at rest, a static rule derives the pressed look from it and the
 * displayed panel, and stateFor creates a state on first request. When the item list changes,
 * retainOnly drops the states of ids not named; the tests check that a staying icon keeps the same
 * hover objects and that a leaving one has its scheduled work cancelled. The tests run on virtual
 * time, so delays pass without real waiting.
 */
#include "dock/icon/DockIconViewState.h"

#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;

TEST(DockIconViewStateTest, a_new_icon_starts_at_rest) {
    platform::sim::VirtualScheduler scheduler(std::make_shared<platform::sim::VirtualTime>());
    const DockIconViewState state(scheduler);
    EXPECT_FALSE(state.isPressed);
    EXPECT_FALSE(state.didLongPress);
    EXPECT_FALSE(state.hoverActivated);
    EXPECT_TRUE(state.isScrollVisible);
    EXPECT_TRUE(state.suppressWiggle);
    EXPECT_FALSE(state.isLaunchBouncing);
    EXPECT_EQ(state.wiggleSession, 0);
    EXPECT_EQ(state.quitPulseScale, 1.0);
    EXPECT_EQ(state.dotClusterSize, 0);
    EXPECT_EQ(state.wiggleCooldownUntil->value, 0);
    EXPECT_FALSE(state.longPressTask || state.hoverWorkItem || state.quitPulseTask);
    EXPECT_FALSE(state.hoverState->isHovered());
    EXPECT_FALSE(state.nearestSignal->value());
    EXPECT_FALSE(state.hoverEntryWork->isPending());
    EXPECT_FALSE(state.hoverDeactivateWork->isPending());
    // Entry and deactivation need separate work boxes: with a shared one, scheduling or cancelling
    // the one would disturb the other.
    EXPECT_NE(state.hoverEntryWork, state.hoverDeactivateWork);
    EXPECT_EQ(state.hoverSession->generation(), 0);
    EXPECT_FALSE(state.hoverSession->isEntryPending() || state.hoverSession->isActive() ||
                 state.hoverSession->isExitPending());
    // Two states built on the same scheduler must still differ here, so the value may not be a
    // constant shared between icons.
    EXPECT_NE(DockIconViewState(scheduler).labelTransition, state.labelTransition);
}

struct PressedCase {
    const char* name;
    bool isPressed;
    bool didLongPress;
    std::optional<QString> displayedPanel;
    bool looksPressed;
};

// The look is off only when a press became a long press and the displayed panel carries the icon's
// own id. With "app.alpha" pressed and long pressed, panel "app.alpha" gives false, while
// "app.beta" or no panel gives true.
class DockIconPressedLook : public ::testing::TestWithParam<PressedCase> {};

TEST_P(DockIconPressedLook, shows_while_pressed_unless_its_own_long_press_panel_is_displayed) {
    platform::sim::VirtualScheduler scheduler(std::make_shared<platform::sim::VirtualTime>());
    DockIconViewState state(scheduler);
    state.isPressed = GetParam().isPressed;
    state.didLongPress = GetParam().didLongPress;
    EXPECT_EQ(DockIconViewState::isPressedAppearance(state, QStringLiteral("app.alpha"), GetParam().displayedPanel),
              GetParam().looksPressed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockIconPressedLook,
    ::testing::Values(PressedCase{"NotPressed", false, false, std::nullopt, false},
                      PressedCase{"NotPressedOwnPanel", false, true, QStringLiteral("app.alpha"), false},
                      PressedCase{"Pressed", true, false, std::nullopt, true},
                      PressedCase{"PressedOwnPanelWithoutLongPress", true, false, QStringLiteral("app.alpha"), true},
                      PressedCase{"LongPressNoPanel", true, true, std::nullopt, true},
                      PressedCase{"LongPressOwnPanel", true, true, QStringLiteral("app.alpha"), false},
                      PressedCase{"LongPressOtherPanel", true, true, QStringLiteral("app.beta"), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockIconViewStatesTest, rebuilding_the_item_list_keeps_the_hover_objects_of_icons_that_stay) {
    platform::sim::VirtualScheduler scheduler(std::make_shared<platform::sim::VirtualTime>());
    DockIconViewStates states(scheduler);
    DockIconViewState& kept = states.stateFor(QStringLiteral("a"));
    kept.hoverSession->hoverChanged(true, 0.1, 0.06); // entry pending, generation 1
    // These copies keep the first objects alive, so a recreated state could not pass the
    // comparisons below by reusing a freed address.
    const auto hover = kept.hoverState;
    const auto entry = kept.hoverEntryWork;
    const auto deactivate = kept.hoverDeactivateWork;
    const auto session = kept.hoverSession;
    states.stateFor(QStringLiteral("b"));

    // The list may name ids that have no state yet, as "c" here.
    states.retainOnly({QStringLiteral("a"), QStringLiteral("c")});
    EXPECT_FALSE(states.contains(QStringLiteral("b")));
    DockIconViewState& again = states.stateFor(QStringLiteral("a"));
    EXPECT_EQ(again.hoverState, hover);
    EXPECT_EQ(again.hoverEntryWork, entry);
    EXPECT_EQ(again.hoverDeactivateWork, deactivate);
    EXPECT_EQ(again.hoverSession, session);
    EXPECT_EQ(again.hoverSession->generation(), 1);
    // An identity that comes back after leaving starts over.
    EXPECT_EQ(states.stateFor(QStringLiteral("b")).hoverSession->generation(), 0);
}

// Six callbacks are queued, five for "gone" and one for "stays". Without the cancelling, ran would
// end at 6 instead of 1.
TEST(DockIconViewStatesTest, an_icon_that_leaves_the_item_list_takes_its_pending_work_with_it) {
    using namespace std::chrono_literals;
    platform::sim::VirtualScheduler scheduler(std::make_shared<platform::sim::VirtualTime>());
    scheduler.takeControl();
    DockIconViewStates states(scheduler);
    int ran = 0;
    const auto work = [&] { return scheduler.scheduleAfter(100ms, [&] { ++ran; }); };
    DockIconViewState& leaving = states.stateFor(QStringLiteral("gone"));
    leaving.longPressTask = work();
    leaving.hoverWorkItem = work();
    leaving.quitPulseTask = work();
    leaving.hoverEntryWork->schedule(0.1, [&] { ++ran; });
    // This extra handle outlives the state, so merely destroying the state would leave the box and
    // its callback alive; removal has to cancel the work explicitly.
    const auto deactivate = leaving.hoverDeactivateWork;
    deactivate->schedule(0.1, [&] { ++ran; });
    states.stateFor(QStringLiteral("stays")).longPressTask = work();

    states.retainOnly({QStringLiteral("stays")});
    // Checked before time advances, since afterwards the box could be empty simply because its
    // callback had run.
    EXPECT_FALSE(deactivate->isPending()) << "a shared work box still held elsewhere is emptied";
    scheduler.advance(1s);
    EXPECT_EQ(ran, 1) << "only the icon that stays keeps its work";
}

} // namespace
