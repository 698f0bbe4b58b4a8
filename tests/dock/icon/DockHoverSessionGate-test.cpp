/*
 * Tests the gate that turns raw hover changes into delayed activation and deactivation, first as a
 * bare state machine and then with its timers on virtual time. Each hover change yields a
 * decision; a scheduled one carries a generation number, which must be handed back when the delay
 * is over for the step to count. Any later change that cancels the step raises the generation, so
 * an old step that still runs commits nothing. The table covers single transitions, the tests
 * after it whole sequences.
 */
#include "dock/icon/DockHoverSessionGate.h"

#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using D = DockHoverDecision;

enum class GateState { idle, entryPending, active, exitPending };

// The pending states are asked for first because a gate waiting to exit still reports itself
// active; asking isActive() first would hide exitPending.
GateState stateOf(const DockHoverSessionGate& gate) {
    if (gate.isEntryPending()) return GateState::entryPending;
    if (gate.isExitPending()) return GateState::exitPending;
    return gate.isActive() ? GateState::active : GateState::idle;
}

// Brings a fresh gate into `state` and answers its generation there.
void enter(DockHoverSessionGate& gate, GateState state) {
    // An entry delay of 0.3 leaves the gate waiting and 0 activates it at once, so the later
    // states need no commit to be reached. exitPending is a leave after such an activation.
    switch (state) {
    case GateState::idle:
        break;
    case GateState::entryPending:
        gate.hoverChanged(true, 0.3, 0.06);
        break;
    case GateState::active:
        gate.hoverChanged(true, 0, 0.06);
        break;
    case GateState::exitPending:
        gate.hoverChanged(true, 0, 0.06);
        gate.hoverChanged(false, 0.3, 0.06);
        break;
    }
}

enum class Event { enter, leave, commitEntry, commitExit, commitEntryStale, commitExitStale, reset };

// One row of the table: a gate in `from` receives `event` and must end in `to`. entryDelay matters
// only to enter and leave.
struct TransitionCase {
    const char* name;
    GateState from;
    Event event;
    double entryDelay;
    GateState to;
    // A difference and not an absolute number, since the starting states are reached with
    // different generations.
    int generationStep;
    D::Kind decision; // for commits and reset: none
    bool committed;   // what a commit returns
};

class DockHoverGateTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(DockHoverGateTransitions, follow_the_table) {
    const TransitionCase& c = GetParam();
    DockHoverSessionGate gate;
    enter(gate, c.from);
    ASSERT_EQ(stateOf(gate), c.from);
    // Read after the setup, so `before` is the generation a pending step would carry. Handing it
    // back is a valid commit, and `before - 1` plays a step from an earlier session.
    const std::int64_t before = gate.generation();
    D decision = D::none();
    bool committed = false;
    switch (c.event) {
    case Event::enter:
        decision = gate.hoverChanged(true, c.entryDelay, 0.06);
        break;
    case Event::leave:
        decision = gate.hoverChanged(false, c.entryDelay, 0.06);
        break;
    case Event::commitEntry:
        committed = gate.commitEntry(before);
        break;
    case Event::commitExit:
        committed = gate.commitExit(before);
        break;
    case Event::commitEntryStale:
        committed = gate.commitEntry(before - 1);
        break;
    case Event::commitExitStale:
        committed = gate.commitExit(before - 1);
        break;
    case Event::reset:
        gate.reset();
        break;
    }
    EXPECT_EQ(stateOf(gate), c.to);
    EXPECT_EQ(gate.generation() - before, c.generationStep);
    EXPECT_EQ(decision.kind, c.decision);
    EXPECT_EQ(committed, c.committed);
    // Only these two decisions lead to a later commit, which succeeds only with the generation
    // current at that time.
    if (decision.kind == D::Kind::scheduleEntry || decision.kind == D::Kind::scheduleExit) {
        EXPECT_EQ(decision.generation, gate.generation()) << "a scheduled step carries the new generation";
    }
}

// Comparisons with NaN are false, so a delay of NaN must not end up as a wait that never finishes;
// the table expects it to activate at once.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using G = GateState;
using E = Event;
using K = D::Kind;

// The rows show when the generation moves: by 1 when a step is scheduled or cancelled and on a
// reset, even an idle one, and by 0 when the gate activates at once, commits or ignores the event.
// A commit succeeds only in its own pending state and with the current generation.
INSTANTIATE_TEST_SUITE_P(
    Table, DockHoverGateTransitions,
    ::testing::Values(
        TransitionCase{"IdleEnterWithDelay", G::idle, E::enter, 0.3, G::entryPending, 1, K::scheduleEntry, false},
        TransitionCase{"IdleEnterWithoutDelay", G::idle, E::enter, 0, G::active, 0, K::activateNow, false},
        TransitionCase{"IdleEnterNegativeDelay", G::idle, E::enter, -1, G::active, 0, K::activateNow, false},
        TransitionCase{"IdleEnterNaNDelay", G::idle, E::enter, nan, G::active, 0, K::activateNow, false},
        TransitionCase{"IdleLeave", G::idle, E::leave, 0.3, G::idle, 0, K::none, false},
        TransitionCase{"EntryPendingEnter", G::entryPending, E::enter, 0.3, G::entryPending, 0, K::none, false},
        TransitionCase{"EntryPendingLeave", G::entryPending, E::leave, 0.3, G::idle, 1, K::cancelEntry, false},
        TransitionCase{"EntryPendingCommit", G::entryPending, E::commitEntry, 0, G::active, 0, K::none, true},
        TransitionCase{"EntryPendingStaleCommit", G::entryPending, E::commitEntryStale, 0, G::entryPending, 0, K::none,
                       false},
        TransitionCase{"EntryPendingCommitExit", G::entryPending, E::commitExit, 0, G::entryPending, 0, K::none, false},
        TransitionCase{"ActiveEnter", G::active, E::enter, 0.3, G::active, 0, K::none, false},
        TransitionCase{"ActiveLeave", G::active, E::leave, 0.3, G::exitPending, 1, K::scheduleExit, false},
        TransitionCase{"ActiveCommitEntry", G::active, E::commitEntry, 0, G::active, 0, K::none, false},
        TransitionCase{"ExitPendingEnter", G::exitPending, E::enter, 0.3, G::active, 1, K::cancelExit, false},
        TransitionCase{"ExitPendingLeave", G::exitPending, E::leave, 0.3, G::exitPending, 0, K::none, false},
        TransitionCase{"ExitPendingCommit", G::exitPending, E::commitExit, 0, G::idle, 0, K::none, true},
        TransitionCase{"ExitPendingStaleCommit", G::exitPending, E::commitExitStale, 0, G::exitPending, 0, K::none,
                       false},
        TransitionCase{"IdleReset", G::idle, E::reset, 0, G::idle, 1, K::none, false},
        TransitionCase{"EntryPendingReset", G::entryPending, E::reset, 0, G::idle, 1, K::none, false},
        TransitionCase{"ExitPendingReset", G::exitPending, E::reset, 0, G::idle, 1, K::none, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockHoverGateTest, a_leave_with_no_exit_delay_is_still_a_scheduled_step) {
    DockHoverSessionGate gate;
    EXPECT_EQ(gate.hoverChanged(true, 0, 0), D::activateNow());
    EXPECT_EQ(gate.generation(), 0);
    // Even a delay of 0 gives a step to commit, here with generation 1, so the gate stays active
    // until that commit comes.
    EXPECT_EQ(gate.hoverChanged(false, 0, 0), D::scheduleExit(0, 1));
    EXPECT_TRUE(gate.isActive());
}

// A control on virtual time: the gate and its two holders, applied the one way, with what it reports.
class DockHoverGateTimingTest : public ::testing::Test {
protected:
    // From here on scheduled steps run only inside advance(), which makes the millisecond limits
    // below exact.
    DockHoverGateTimingTest() { scheduler.takeControl(); }

    // Feeds the decision straight back into the gate, which schedules or cancels the two holders
    // and calls the counters. The exit delay is fixed at 0.06 s, or 60 ms.
    void hover(bool hovering, double entryDelay = 0.3) {
        gate.apply(
            gate.hoverChanged(hovering, entryDelay, 0.06), entryWork, exitWork, [this] { ++activated; },
            [this] { ++deactivated; });
    }
    void advance(std::chrono::nanoseconds duration) { scheduler.advance(duration); }

    // Declared before the two holders because they refer to it; members are destroyed in reverse
    // order, so the scheduler is still there when they cancel their steps.
    platform::sim::VirtualScheduler scheduler{std::make_shared<platform::sim::VirtualTime>()};
    DockHoverSessionGate gate;
    DockHoverScheduledWork entryWork{scheduler};
    DockHoverScheduledWork exitWork{scheduler};
    int activated = 0;
    int deactivated = 0;
};

TEST_F(DockHoverGateTimingTest, a_leave_before_the_entry_delay_never_activates) {
    hover(true);
    advance(100ms);
    // The leave comes 100 ms into a delay of 300 ms, and the second that follows runs well past
    // the moment the entry was due.
    hover(false);
    EXPECT_FALSE(entryWork.isPending());
    advance(1s);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(deactivated, 0);
}

TEST_F(DockHoverGateTimingTest, coming_back_during_the_exit_delay_keeps_the_control_active_without_flicker) {
    hover(true);
    // 299 ms is just short of the 300 ms delay; the 2 ms after it bring the time to 301 and fire
    // the step.
    advance(299ms);
    EXPECT_EQ(activated, 0);
    advance(2ms);
    EXPECT_EQ(activated, 1);
    hover(false);
    // 40 of the 60 ms exit delay have passed when the pointer returns. The whole second after that
    // shows that the cancelled exit doesn't run late.
    advance(40ms);
    hover(true);
    advance(1s);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 0);
    hover(false);
    // The new leave starts the exit delay afresh: nothing at 59 ms, deactivated by 61 ms.
    advance(59ms);
    EXPECT_EQ(deactivated, 0);
    advance(2ms);
    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(gate.isActive());
}

TEST_F(DockHoverGateTimingTest, a_step_that_runs_after_a_later_change_commits_nothing) {
    // The entry step is made to run although its session was reset: a copy of it outlives the cancel.
    hover(true);
    // Kept before the drop, which ends the session, so the commit below presents an outdated
    // generation.
    const std::int64_t stale = gate.generation();
    gate.dropAtOnce(entryWork, exitWork);
    EXPECT_FALSE(gate.commitEntry(stale));
    // Activated without delay, then left and entered again: the return cancels the exit, so its
    // generation no longer commits and the control stays active.
    hover(true, 0);
    hover(false);
    const std::int64_t exitGeneration = gate.generation();
    hover(true);
    EXPECT_FALSE(gate.commitExit(exitGeneration));
    EXPECT_TRUE(gate.isActive());
}

TEST(DockHoverScheduledWorkTest, keeps_one_step_and_cancels_it_when_released) {
    platform::sim::VirtualScheduler scheduler(std::make_shared<platform::sim::VirtualTime>());
    scheduler.takeControl();
    std::vector<int> ran;
    {
        DockHoverScheduledWork work(scheduler);
        // Both steps are due at 0.1 s and the clock then moves 0.2 s, so the first would have run
        // too if the second hadn't replaced it.
        work.schedule(0.1, [&] { ran.push_back(1); });
        work.schedule(0.1, [&] { ran.push_back(2); });
        scheduler.advance(200ms);
        EXPECT_EQ(ran, std::vector<int>{2}) << "scheduling again replaces the step";
        EXPECT_FALSE(work.isPending()) << "empty again once its step has run";
        // Still pending when the holder goes out of scope. The list is declared outside that
        // scope, so a step that ran anyway would show up in it as a 3.
        work.schedule(0.1, [&] { ran.push_back(3); });
    }
    scheduler.advance(1s);
    EXPECT_EQ(ran, std::vector<int>{2}) << "a released holder's step never runs";
}

} // namespace
