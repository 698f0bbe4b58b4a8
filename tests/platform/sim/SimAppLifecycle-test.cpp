/*
 * Drives a simulated app lifecycle through its test hooks and checks what it announces. Quit
 * requests depend on set-up: a termination signal counts after handleTerminationSignals, the loss
 * of the instance name after a successful claim. Signal spies do the counting, and every test
 * builds its own lifecycle, so no state passes between them.
 */
#include "platform/sim/SimAppLifecycle.h"

#include "support/TerminationSignalCases.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using platform::InstanceNameStatus;
using platform::ReopenRequest;
using platform::sim::SimAppLifecycle;

namespace {

TEST(SimAppLifecycle, termination_signals_and_a_lost_name_ask_to_quit_only_once_set_up) {
    SimAppLifecycle lifecycle;
    QSignalSpy quit(&lifecycle, &SimAppLifecycle::quitRequested);
    lifecycle.deliverTerminationSignal();
    lifecycle.loseInstanceName();
    EXPECT_EQ(quit.count(), 0);

    // The two sources of a quit are set up separately: this call covers the signal, the claim
    // below covers the name.
    lifecycle.handleTerminationSignals();
    lifecycle.deliverTerminationSignal();
    ASSERT_EQ(lifecycle.claimSingleInstanceName(), InstanceNameStatus::owned);
    lifecycle.loseInstanceName();
    // A second loss in a row adds nothing, so the total is 2: one quit from the signal and one
    // from the first loss.
    lifecycle.loseInstanceName();
    EXPECT_EQ(quit.count(), 2);
    EXPECT_EQ(lifecycle.instanceNameStatus(), InstanceNameStatus::lost);
}

class SimAppLifecycleSignals : public ::testing::TestWithParam<int> {};

TEST_P(SimAppLifecycleSignals, a_real_termination_signal_asks_to_quit_once_set_up) {
    SimAppLifecycle lifecycle;
    EXPECT_TRUE(quayline::test::asksToQuitOnSignal(lifecycle, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, SimAppLifecycleSignals, quayline::test::terminationSignalRows(),
                         quayline::test::terminationSignalRowName);

TEST(SimAppLifecycle, without_a_bus_claiming_reports_dbus_off) {
    SimAppLifecycle lifecycle;
    lifecycle.setBusAvailable(false);
    // Switching the bus off leaves the note empty; it is the failed claim that fills it in.
    EXPECT_TRUE(lifecycle.busUnavailableNote().isEmpty());
    EXPECT_EQ(lifecycle.claimSingleInstanceName(), InstanceNameStatus::busUnavailable);
    EXPECT_TRUE(lifecycle.busUnavailableNote().startsWith(QStringLiteral("D-Bus off")));
}

TEST(SimAppLifecycle, a_reopen_carries_its_sender) {
    SimAppLifecycle lifecycle;
    QSignalSpy reopen(&lifecycle, &SimAppLifecycle::reopenRequested);
    lifecycle.requestReopen(QStringLiteral("/usr/libexec/intelligencecontextd"), 42);
    ASSERT_EQ(reopen.count(), 1);
    EXPECT_EQ(reopen.at(0).at(0).value<ReopenRequest>(),
              (ReopenRequest{42, QStringLiteral("/usr/libexec/intelligencecontextd")}));
}

} // namespace
