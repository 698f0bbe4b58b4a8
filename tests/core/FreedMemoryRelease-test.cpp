/*
 * Checks when FreedMemoryRelease trims, by counting trims while the simulated desktop's clock is
 * moved forward by hand. Hiding the last panel or calling soon() starts a delay on the scheduler,
 * and the trim comes when that delay ends with no panel showing. The calls are static, so their
 * state outlives a test: each test hides as many panels as it shows and lets the last delay run
 * out.
 */
#include "core/FreedMemoryRelease.h"

#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class FreedMemoryReleaseTest : public testing::Test {
protected:
    // The counter runs on through the whole process, so tests compare against its value from when
    // the fixture was built.
    unsigned trimsSinceStart() const { return FreedMemoryRelease::trimCount() - m_trimsBefore; }
    void advance(std::chrono::nanoseconds by) { m_desktop.advance(by); }
    platform::Scheduler& scheduler() { return m_desktop.platform().scheduler(); }

    platform::sim::SimDesktop m_desktop;
    unsigned m_trimsBefore = FreedMemoryRelease::trimCount();
};

TEST_F(FreedMemoryReleaseTest, trims_once_after_the_last_panel_hides_and_not_again_without_a_new_hide) {
    FreedMemoryRelease::panelShown();
    FreedMemoryRelease::panelHidden(scheduler());
    // One millisecond short of the delay nothing may have run; the next millisecond reaches it
    // exactly.
    advance(FreedMemoryRelease::delay - 1ms);
    EXPECT_EQ(trimsSinceStart(), 0u);
    advance(1ms);
    EXPECT_EQ(trimsSinceStart(), 1u);
    advance(10s);
    EXPECT_EQ(trimsSinceStart(), 1u);

    // Panels hidden one after another within the delay trim once, after the last of them.
    FreedMemoryRelease::panelShown();
    FreedMemoryRelease::panelShown();
    FreedMemoryRelease::panelHidden(scheduler());
    advance(1s);
    FreedMemoryRelease::panelHidden(scheduler());
    // Two seconds after the first hide but only one after the second. The delay has to be longer
    // than one second for the count to stay at 1 here.
    advance(1s);
    EXPECT_EQ(trimsSinceStart(), 1u);
    advance(FreedMemoryRelease::delay);
    EXPECT_EQ(trimsSinceStart(), 2u);
}

TEST_F(FreedMemoryReleaseTest, no_trim_runs_while_a_panel_shows) {
    // One of two panels hides: the other still shows.
    FreedMemoryRelease::panelShown();
    FreedMemoryRelease::panelShown();
    FreedMemoryRelease::panelHidden(scheduler());
    advance(10s);
    EXPECT_EQ(trimsSinceStart(), 0u);

    // The last hides and a panel shows again before the delay is over.
    FreedMemoryRelease::panelHidden(scheduler());
    advance(1s);
    // Showing a panel cancels the effect of the pending delay, so the ten seconds that follow
    // bring no trim.
    FreedMemoryRelease::panelShown();
    advance(10s);
    EXPECT_EQ(trimsSinceStart(), 0u);

    FreedMemoryRelease::panelHidden(scheduler());
    advance(FreedMemoryRelease::delay);
    EXPECT_EQ(trimsSinceStart(), 1u);
}

TEST_F(FreedMemoryReleaseTest, an_ask_from_elsewhere_waits_for_the_panels_to_hide) {
    FreedMemoryRelease::soon(scheduler());
    advance(FreedMemoryRelease::delay);
    EXPECT_EQ(trimsSinceStart(), 1u);

    FreedMemoryRelease::panelShown();
    // Asked for while a panel shows, this trim is held back. The later hide brings one trim for
    // both, taking the count from 1 to 2 and not to 3.
    FreedMemoryRelease::soon(scheduler());
    advance(10s);
    EXPECT_EQ(trimsSinceStart(), 1u);
    FreedMemoryRelease::panelHidden(scheduler());
    advance(FreedMemoryRelease::delay);
    EXPECT_EQ(trimsSinceStart(), 2u);
}

} // namespace
} // namespace quayline
