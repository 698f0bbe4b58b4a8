/*
 * Sends real signals to the test process and checks that TerminationSignals turns them into its
 * raised signal through the event loop. Watches stack: the newest one alone hears a signal, the
 * one before it takes over when it is destroyed, and the handler installed by the fixture returns
 * after the last. The tests run once for each signal that terminationSignalRows() gives.
 */
#include "platform/TerminationSignals.h"

#include "support/TerminationSignalCases.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>
#include <memory>

#include <unistd.h>

using platform::TerminationSignals;

namespace {

// Written inside a signal handler, where volatile sig_atomic_t is a type that may be stored to.
volatile sig_atomic_t g_earlierHandlerRan = 0;

void earlierHandler(int) {
    g_earlierHandlerRan = 1;
}

// Installs a handler of the test's own for SIGTERM and SIGINT, and the default one back after.
class TerminationSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The flag is global and outlives a test, so a run of the previous row must not count for
        // this one.
        g_earlierHandlerRan = 0;
        struct sigaction action {};
        action.sa_handler = earlierHandler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    void TearDown() override {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
    }
};

TEST_P(TerminationSignalsTest, a_signal_reaches_the_newest_watch_and_the_earlier_handler_comes_back_after_the_last) {
    auto older = std::make_unique<TerminationSignals>();
    ASSERT_TRUE(older->isWatching());
    QSignalSpy olderRaised(older.get(), &TerminationSignals::raised);
    {
        TerminationSignals newer;
        QSignalSpy newerRaised(&newer, &TerminationSignals::raised);
        ASSERT_EQ(::kill(getpid(), GetParam()), 0);
        ASSERT_TRUE(newerRaised.wait(5000));
        // The older watch still exists but must hear nothing, as the newer one stands in front of
        // it.
        EXPECT_EQ(olderRaised.count(), 0);
    }
    ASSERT_EQ(::kill(getpid(), GetParam()), 0);
    ASSERT_TRUE(olderRaised.wait(5000));
    EXPECT_EQ(olderRaised.count(), 1);
    EXPECT_EQ(g_earlierHandlerRan, 0);

    older.reset();
    ASSERT_EQ(::kill(getpid(), GetParam()), 0);
    // Polled, because a signal sent to the process may be handled on another of its threads, a
    // little after kill returns.
    EXPECT_TRUE(quayline::test::waitUntil([] { return g_earlierHandlerRan == 1; }))
        << "the handler from before was not put back";
}

TEST_P(TerminationSignalsTest, one_signal_is_one_raise) {
    TerminationSignals signals;
    QSignalSpy raised(&signals, &TerminationSignals::raised);
    ASSERT_EQ(::kill(getpid(), GetParam()), 0);
    ASSERT_TRUE(raised.wait(5000));
    // An undrained socket would wake the notifier again at once.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(raised.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, quayline::test::terminationSignalRows(),
                         quayline::test::terminationSignalRowName);

} // namespace
