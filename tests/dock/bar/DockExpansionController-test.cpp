/*
 * Drives a DockExpansionController with made-up scroll input on a simulated desktop and checks the
 * state it settles in, the progress it publishes, its haptics and its log lines. The fixture sets
 * up logging and haptics before each test, and its helpers build the fluid gestures and wheel
 * steps that go in through handleScroll(). A gesture is decided when it ends, by the progress
 * reached, while wheel steps add up and are judged as they come. Timed rules are checked by
 * advancing the simulated clock, not by waiting.
 */
#include "dock/bar/DockExpansionController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace std::chrono_literals;
using platform::HapticPattern;
using platform::sim::SimDesktop;
using quayline::DockExpansionController;
using quayline::ScrollInput;
using quayline::ScrollPhase;
using State = DockExpansionController::ExpansionState;

namespace quayline {
namespace {

// Members are built in the order they are declared and destroyed in reverse, so the temporary
// settings exist before the desktop, and the desktop outlives the controller that was given its
// scheduler.
class DockExpansionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Debug mode goes on before the logger is installed and starts observing, because
        // expansionLog() is compared with the complete list of lines a test should produce.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
        DebugLogger::startObserving();
        // HapticFeedback is given a bare pointer to an object that belongs to m_desktop, so
        // TearDown() puts null in its place before the members are destroyed.
        HapticFeedback::install(&m_desktop.platform().hapticFeedback());
        ASSERT_TRUE(m_desktop.settle());
    }
    void TearDown() override {
        HapticFeedback::install(nullptr);
        DebugLogger::uninstall();
    }

    static ScrollInput gesture(ScrollPhase phase, double delta = 0) {
        ScrollInput input;
        input.device = ScrollInput::Device::fluidGesture;
        input.phase = phase;
        input.delta = delta;
        return input;
    }
    static ScrollInput wheel(double delta) {
        ScrollInput input;
        input.device = ScrollInput::Device::wheel;
        input.delta = delta;
        return input;
    }
    void swipe(const QList<double>& deltas, bool scrollToOpen = true) {
        m_controller.handleScroll(gesture(ScrollPhase::began), scrollToOpen);
        for (double delta : deltas)
            m_controller.handleScroll(gesture(ScrollPhase::changed, delta), scrollToOpen);
        m_controller.handleScroll(gesture(ScrollPhase::ended), scrollToOpen);
    }
    QList<HapticPattern> haptics() const {
        return static_cast<platform::sim::SimHapticFeedback&>(m_desktop.platform().hapticFeedback()).performed();
    }
    QStringList expansionLog() { return quayline::test::debugLogLines(m_desktop, QStringLiteral("[Expansion]")); }

    test::TemporarySettingsStore m_settings;
    SimDesktop m_desktop;
    DockExpansionController m_controller{m_desktop.platform().scheduler()};
};

struct SwipeCase {
    const char* label;
    State initial;
    // Positive deltas push toward opening and negative ones toward closing; a travel of 25 makes a
    // progress of 1.
    QList<double> deltas;
    bool fileTray;
    bool scrollToOpen;
    State expected;
    const char* logLine;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SwipeCase; without it a failing row would be printed as raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.label;
}

class DockExpansionSwipe : public DockExpansionControllerTest, public ::testing::WithParamInterface<SwipeCase> {};

// setState() must leave no log line of its own, as the whole log has to equal the one line the
// swipe gives.
TEST_P(DockExpansionSwipe, release_decides_by_the_progress_reached) {
    const SwipeCase& c = GetParam();
    SettingsStore::write(SettingsKeys::enableFileTray(), c.fileTray);
    m_controller.setState(c.initial);
    swipe(c.deltas, c.scrollToOpen);
    EXPECT_EQ(m_controller.state(), c.expected);
    EXPECT_FALSE(m_controller.isGestureActive());
    EXPECT_EQ(m_controller.internalProgress(), 0) << "the gesture is cleared";
    if (c.logLine)
        EXPECT_EQ(expansionLog(), QStringList{QString::fromLatin1(c.logLine)});
    else
        EXPECT_TRUE(expansionLog().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockExpansionSwipe,
    ::testing::Values(SwipeCase{"exactly_the_trigger_opens",
                                State::expanded,
                                {21.25},
                                true,
                                true,
                                State::superExpanded,
                                "[Expansion] stateChanged - gesture completed: superExpanded"},
                      SwipeCase{"just_below_stays_closed",
                                State::expanded,
                                {21},
                                true,
                                true,
                                State::expanded,
                                "[Expansion] gestureCancelled - progress=0.84 threshold not reached"},
                      SwipeCase{"small_first_step_fixes_no_direction",
                                State::expanded,
                                {1, 20.25},
                                true,
                                true,
                                State::expanded,
                                "[Expansion] gestureCancelled - progress=0.81 threshold not reached"},
                      SwipeCase{"reversing_keeps_progress_and_direction",
                                State::expanded,
                                {15, -30, 7},
                                true,
                                true,
                                State::superExpanded,
                                "[Expansion] stateChanged - gesture completed: superExpanded"},
                      SwipeCase{"file_tray_off_ignores_opening",
                                State::expanded,
                                {40},
                                false,
                                true,
                                State::expanded,
                                "[Expansion] gestureCancelled - progress=0.00 threshold not reached"},
                      SwipeCase{"scroll_to_open_off_ignores_opening",
                                State::expanded,
                                {40},
                                true,
                                false,
                                State::expanded,
                                "[Expansion] gestureCancelled - progress=0.00 threshold not reached"},
                      SwipeCase{"closing_works_with_opening_off",
                                State::superExpanded,
                                {-40},
                                false,
                                false,
                                State::expanded,
                                "[Expansion] stateChanged - gesture completed: expanded"},
                      SwipeCase{"open_shelf_ignores_opening_swipe",
                                State::superExpanded,
                                {40},
                                true,
                                true,
                                State::superExpanded,
                                "[Expansion] gestureCancelled - progress=0.00 threshold not reached"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DockExpansionControllerTest, progress_is_capped_and_published_in_steps_with_one_haptic_per_gesture) {
    QSignalSpy published(&m_controller, &DockExpansionController::gestureProgressChanged);
    m_controller.handleScroll(gesture(ScrollPhase::began), true);
    m_controller.handleScroll(gesture(ScrollPhase::changed, 2), true);   // 0.08: published
    m_controller.handleScroll(gesture(ScrollPhase::changed, 0.5), true); // 0.10: not yet
    EXPECT_NEAR(m_controller.gestureProgress(), 0.08, 1e-9);
    EXPECT_NEAR(m_controller.internalProgress(), 0.10, 1e-9);
    // The step is measured from the last published value: 3.5 / 25 = 0.14 lies 0.06 above 0.08,
    // while 0.10 lay only 0.02 above it.
    m_controller.handleScroll(gesture(ScrollPhase::changed, 1), true); // 0.14: published
    EXPECT_NEAR(m_controller.gestureProgress(), 0.14, 1e-9);
    EXPECT_EQ(published.count(), 2);
    // Another 50 would bring the progress to 53.5 / 25 = 2.14, but the cap holds it at 1.2. The
    // trigger is passed on the way and gives one alignment tick, not one for each event beyond it.
    for (int i = 0; i < 5; ++i)
        m_controller.handleScroll(gesture(ScrollPhase::changed, 10), true);
    EXPECT_DOUBLE_EQ(m_controller.internalProgress(), 1.2);
    EXPECT_EQ(haptics(), QList<HapticPattern>{HapticPattern::alignment});
    m_controller.handleScroll(gesture(ScrollPhase::ended), true);
    EXPECT_EQ(haptics(), (QList<HapticPattern>{HapticPattern::alignment, HapticPattern::levelChange}));
    EXPECT_TRUE(m_controller.isTransitioning());
    m_desktop.advance(200ms);
    EXPECT_FALSE(m_controller.isTransitioning());

    swipe({-25}); // closing: a new gesture ticks again
    EXPECT_EQ(m_controller.state(), State::expanded);
    EXPECT_EQ(haptics().count(HapticPattern::alignment), 2);
}

// A pause ends a run of wheel steps somewhere above 300 ms and within 450 ms: steps 450 ms apart
// do not add up, steps 300 ms apart do.
TEST_F(DockExpansionControllerTest, three_wheel_steps_open_only_within_the_reset_time) {
    for (int i = 0; i < 3; ++i) {
        m_controller.handleScroll(wheel(1), true);
        EXPECT_TRUE(m_desktop.advance(450ms));
    }
    EXPECT_EQ(m_controller.state(), State::expanded);
    EXPECT_FALSE(m_controller.isGestureActive());

    // This run takes 600 ms in all, longer than the reset time, and still opens, because each step
    // starts the wait afresh.
    m_controller.handleScroll(wheel(1), true);
    EXPECT_TRUE(m_controller.isGestureActive());
    m_desktop.advance(300ms);
    m_controller.handleScroll(wheel(1), true);
    m_desktop.advance(300ms);
    m_controller.handleScroll(wheel(1), true);
    EXPECT_EQ(m_controller.state(), State::superExpanded);
    EXPECT_EQ(m_controller.mouseScrollAccumulator(), 0);
    EXPECT_EQ(expansionLog(), QStringList{"[Expansion] expand - manual"});

    m_controller.handleScroll(wheel(2), true); // the wrong way only builds a sum
    m_controller.handleScroll(wheel(-2), true);
    m_controller.handleScroll(wheel(-3), true);
    EXPECT_EQ(m_controller.state(), State::expanded);
}

// The directions differ: a step toward opening that is not allowed clears the sum, while one
// toward closing is still added.
TEST_F(DockExpansionControllerTest, wheel_toward_opening_with_scroll_to_open_off_clears_the_run) {
    m_controller.handleScroll(wheel(2), false);
    EXPECT_EQ(m_controller.mouseScrollAccumulator(), 0);
    EXPECT_FALSE(m_controller.isGestureActive());
    m_controller.handleScroll(wheel(-1), false); // toward closing a closed shelf: a sum without a gesture
    EXPECT_EQ(m_controller.mouseScrollAccumulator(), -1);
    EXPECT_FALSE(m_controller.isGestureActive());
}

TEST_F(DockExpansionControllerTest, requests_that_do_not_apply_do_nothing) {
    QSignalSpy changes(&m_controller, &DockExpansionController::stateChanged);
    m_controller.collapse();
    SettingsStore::write(SettingsKeys::enableFileTray(), false);
    m_controller.expand(true);
    EXPECT_EQ(changes.count(), 0);
    // A refused expand(true) must not leave the wish for focus behind for a later opening.
    EXPECT_FALSE(m_controller.focusFileTrayOnOpen());
    SettingsStore::write(SettingsKeys::enableFileTray(), true);
    m_controller.expand(true);
    EXPECT_TRUE(m_controller.focusFileTrayOnOpen());
    m_controller.expand(false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(haptics(), QList<HapticPattern>{HapticPattern::levelChange});
}

// collapseImmediately() drops the running gesture along with the state, so the ended event that
// still arrives finds nothing to decide: no tick, no transition and no cancelled line.
TEST_F(DockExpansionControllerTest, collapse_immediately_during_a_gesture_leaves_nothing_to_finish) {
    m_controller.setState(State::superExpanded);
    m_controller.handleScroll(gesture(ScrollPhase::began), true);
    m_controller.handleScroll(gesture(ScrollPhase::changed, 10), true);
    m_controller.collapseImmediately();
    EXPECT_EQ(m_controller.state(), State::expanded);
    EXPECT_FALSE(m_controller.isGestureActive());
    m_controller.handleScroll(gesture(ScrollPhase::ended), true);
    EXPECT_TRUE(haptics().isEmpty());
    EXPECT_FALSE(m_controller.isTransitioning());
    EXPECT_TRUE(expansionLog().isEmpty());
}

TEST_F(DockExpansionControllerTest, closing_panel_keeps_has_open_popover_for_its_grace) {
    QSignalSpy changes(&m_controller, &DockExpansionController::hasOpenPopoverChanged);
    const QUuid panel = m_controller.registerOpenPopover();
    EXPECT_TRUE(m_controller.hasOpenPopover());
    m_controller.beginDismissalGrace(0.3);
    m_controller.unregisterOpenPopover(panel);
    m_controller.unregisterOpenPopover(QUuid::createUuid()); // unknown: nothing
    EXPECT_TRUE(m_controller.hasOpenPopover());
    m_desktop.advance(299ms);
    EXPECT_TRUE(m_controller.hasOpenPopover());
    m_desktop.advance(1ms);
    EXPECT_FALSE(m_controller.hasOpenPopover());
    // One signal for opening and one when the grace runs out at 300 ms; unregistering during the
    // grace emits none.
    EXPECT_EQ(changes.count(), 2);
}

// The scheduler belongs to the desktop and outlives the controller, so the ends of the grace and
// of the wheel run are still queued when the controller is destroyed; reaching their time must not
// touch the freed object.
TEST_F(DockExpansionControllerTest, delayed_work_after_the_controller_is_gone_does_nothing) {
    auto controller = std::make_unique<DockExpansionController>(m_desktop.platform().scheduler());
    controller->beginDismissalGrace(0.3);
    controller->handleScroll(wheel(1), true);
    controller->expand(false);
    controller.reset();
    EXPECT_TRUE(m_desktop.advance(1s));
}

} // namespace
} // namespace quayline
