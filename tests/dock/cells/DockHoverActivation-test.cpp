/*
 * Drives a hover control through enters, leaves, scrolls and destruction in virtual time, and
 * checks when its two callbacks run. Each fixture test steps the simulated desktop to just before
 * and just after a delay, so both the waiting and the firing are seen. Scroll suppression is
 * reached through static functions rather than through the control, so two controls in one test
 * share it. The tests at the end need no fixture: one checks style and tooltip values, the other
 * the delayed clearing of a status label.
 */
#include "dock/cells/DockHoverActivation.h"

#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/DockIconHoverState.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// A control with the dock's delays (0.035 s in, 0.06 s out) on virtual time, counting its callbacks.
class DockHoverActivationTest : public ::testing::Test {
protected:
    std::unique_ptr<DockHoverActivation> control(DockIconHoverState& state, int& activated, int& deactivated,
                                                 const QString& key = QStringLiteral("settingsButton")) {
        // The inputs hold a pointer to the state and references to the counters, so whatever the
        // caller passes must outlive the returned control.
        DockHoverActivation::Inputs in;
        in.hoverState = &state;
        in.suppressionScope = QStringLiteral("settingsButtonHover");
        in.suppressionKey = key;
        in.onActivate = [&activated] { ++activated; };
        in.onDeactivate = [&deactivated] { ++deactivated; };
        return std::make_unique<DockHoverActivation>(desktop.platform().scheduler(), std::move(in));
    }
    void scroll(double seconds) {
        // The end of the suppression is an absolute time, so the length is added to mediaNow(). It
        // is set first, because the flush is scheduled for it.
        DockIconHoverSuppression::setSuppressUntil(DockIconHoverSuppression::mediaNow() + seconds);
        DockIconHoverSuppression::scheduleResumeFlush();
    }

    platform::sim::SimDesktop desktop;
    // Declared after the desktop whose clock and scheduler it is given, and so destroyed before
    // it.
    std::unique_ptr<DockIconHoverSuppression::Installation> installation =
        DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
    DockIconHoverState hover;
    int activated = 0;
    int deactivated = 0;
    // Must stay the last member: its initializer uses the state and counters above, and its
    // destruction can still call onDeactivate, which writes to one of them.
    std::unique_ptr<DockHoverActivation> activation = control(hover, activated, deactivated);
};

TEST_F(DockHoverActivationTest, a_pass_shorter_than_the_entry_delay_does_nothing) {
    activation->hoverChanged(true);
    desktop.advance(20ms);
    activation->hoverChanged(false);
    // The leave came at 20 ms, with the 35 ms entry step still pending. A full second would expose
    // an entry step that had survived it.
    desktop.advance(1s);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(deactivated, 0);
}

TEST_F(DockHoverActivationTest, lights_after_the_entry_delay_and_stays_lit_across_a_short_exit) {
    activation->hoverChanged(true);
    desktop.advance(30ms);
    EXPECT_FALSE(hover.isHovered());
    desktop.advance(10ms);
    EXPECT_TRUE(hover.isHovered());
    activation->hoverChanged(false);
    // 40 ms is inside the 60 ms exit delay, so the new enter calls off the exit. The control never
    // went dark, and the activation count stays at 1.
    desktop.advance(40ms);
    activation->hoverChanged(true);
    desktop.advance(1s);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 0);
    activation->hoverChanged(false);
    // The exit delay counts from this second leave: still lit after 55 ms, dark after 65 ms.
    desktop.advance(55ms);
    EXPECT_TRUE(hover.isHovered());
    desktop.advance(10ms);
    EXPECT_FALSE(hover.isHovered());
    EXPECT_EQ(deactivated, 1);
}

TEST_F(DockHoverActivationTest, an_enter_while_the_row_scrolls_waits_for_the_scroll_to_end) {
    scroll(0.2);
    activation->hoverChanged(true);
    // Longer than the 35 ms entry delay but inside the 200 ms scroll, so only the suppression can
    // be holding the activation back.
    desktop.advance(100ms);
    EXPECT_EQ(activated, 0);
    desktop.advance(150ms);
    EXPECT_EQ(activated, 1) << "activated when the suppression ended";
    activation->hoverChanged(false);
    desktop.advance(55ms);
    EXPECT_EQ(deactivated, 0);
    desktop.advance(10ms);
    EXPECT_EQ(deactivated, 1) << "the leave goes through the exit step as usual";
}

TEST_F(DockHoverActivationTest, a_leave_while_the_row_scrolls_drops_the_hover_at_once) {
    activation->hoverChanged(true);
    desktop.advance(50ms);
    ASSERT_TRUE(hover.isHovered());
    scroll(0.2);
    activation->hoverChanged(true); // parked
    activation->hoverChanged(false);
    // No time has passed since the leave, so during a scroll the 60 ms exit step is skipped.
    EXPECT_FALSE(hover.isHovered());
    EXPECT_EQ(deactivated, 1);
    desktop.advance(1s);
    EXPECT_EQ(activated, 1) << "the parked activation was forgotten";
    EXPECT_FALSE(DockIconHoverSuppression::hasDeferredResume(QStringLiteral("settingsButtonHover")));
}

TEST_F(DockHoverActivationTest, a_control_that_goes_away_while_lit_deactivates_once_and_cancels_its_steps) {
    activation->hoverChanged(true);
    desktop.advance(50ms);
    activation->hoverChanged(false); // exit step pending
    // The destructor has to report the deactivation itself, since the pending exit step goes with
    // the control. If that step still ran, the count would reach 2.
    activation.reset();
    EXPECT_EQ(deactivated, 1);
    desktop.advance(1s);
    EXPECT_EQ(deactivated, 1);
}

TEST_F(DockHoverActivationTest, controls_sharing_a_scope_keep_one_deferred_resume) {
    DockIconHoverState otherHover;
    int otherActivated = 0, otherDeactivated = 0;
    auto other = control(otherHover, otherActivated, otherDeactivated, QStringLiteral("profileButton"));
    // Both controls use one scope with different keys, and a scope holds a single deferred resume,
    // so the last enter wins.
    scroll(0.2);
    activation->hoverChanged(true);
    other->hoverChanged(true);       // replaces the first one's
    activation->hoverChanged(false); // not its key: the other's stays
    desktop.advance(300ms);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(otherActivated, 1);
}

TEST(DockHoverStylingTest, an_active_control_is_styled_as_hovered_and_a_disabled_pill_stays_hidden) {
    const DockHoverIconStyle style{true, Qt::gray, Qt::white, 30};
    // The control counts as on although the hover argument is false, because the style's first
    // value is true; the color is then white, the second of the two.
    EXPECT_TRUE(style.isOn(false));
    EXPECT_EQ(style.color(false), QColor(Qt::white));
    DockHoverTooltipAnchor anchor;
    anchor.name = QStringLiteral("Settings");
    anchor.isEnabled = false;
    EXPECT_FALSE(anchor.tooltip(true, {}));
    anchor.isEnabled = true;
    anchor.isMagnified = [] { return true; };
    ASSERT_TRUE(anchor.tooltip(true, {}));
    EXPECT_TRUE(anchor.tooltip(true, {})->isMagnified);
    EXPECT_FALSE(anchor.tooltip(false, {}));
}

TEST(DockHoverStatusStateTest, moving_to_a_neighbour_never_shows_an_empty_label) {
    platform::sim::SimDesktop desktop;
    DockHoverStatusState state(desktop.platform().scheduler());
    int emptied = 0;
    // Counts the change signals that arrive while no id is set, which is how a flicker between two
    // labels would show.
    QObject::connect(&state, &DockHoverStatusState::itemIDChanged, [&] { emptied += !state.itemID(); });
    state.show(QStringLiteral("a"), QStringLiteral("Alpha"));
    state.clear(QStringLiteral("a"), false);
    desktop.advance(50ms);
    // Comes while the delayed clear of "a" is pending. That clear must not take effect later and
    // wipe "b".
    state.show(QStringLiteral("b"), QStringLiteral("Beta"));
    desktop.advance(1s);
    EXPECT_EQ(state.itemName(), QStringLiteral("Beta"));
    EXPECT_EQ(emptied, 0);

    state.clear(QStringLiteral("a"), true); // a stale id
    EXPECT_EQ(state.itemID(), QStringLiteral("b"));
    state.clear(QStringLiteral("b"), false);
    // The label outlasts 60 ms and is gone by 80 ms, and its id and name go together.
    desktop.advance(60ms);
    EXPECT_EQ(state.itemID(), QStringLiteral("b"));
    desktop.advance(20ms);
    EXPECT_FALSE(state.itemID());
    EXPECT_FALSE(state.itemName());
}

} // namespace
