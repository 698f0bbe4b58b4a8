/*
 * Checks the frame clocks behind the tickers: tickers on one display share a clock, which runs
 * only while it has clients or work waiting after a frame. Time is virtual, so frames fall at
 * exact moments and can be counted and compared. The tests also cover how a display's refresh rate
 * becomes a period, what happens when clients change during a frame, and how a running ticker
 * moves between clocks.
 */
#include "dock/magnification/DockFrameTicker.h"

#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using platform::FrameClock;

namespace quayline {
namespace {

class DockFrameTickerTest : public ::testing::Test {
protected:
    platform::sim::SimDesktop m_desktop;
    // Virtual time, which moves on as the tests advance the desktop; two callbacks of the same
    // frame read the same value.
    std::chrono::nanoseconds now() const { return m_desktop.platform().clock().monotonicNow(); }
};

TEST_F(DockFrameTickerTest, tickers_of_one_display_share_one_repeating_clock_that_stops_with_the_last) {
    FrameClock& clock = m_desktop.platform().frameClock(QString());
    std::vector<std::chrono::nanoseconds> a, b;
    int bFrames = 0;
    DockFrameTicker first(clock, [&] {
        a.push_back(now());
        return true;
    });
    DockFrameTicker second(clock, [&] {
        b.push_back(now());
        // Answering false stops this ticker from inside its own frame, while the first keeps the
        // shared clock running.
        return ++bFrames < 3;
    });
    first.start();
    second.start();
    EXPECT_EQ(clock.clientCount(), 2);
    // Frames come about every 16.7 ms, so six fit into 101 ms and the seventh would be due near
    // 117 ms.
    ASSERT_TRUE(m_desktop.advance(101ms));
    ASSERT_EQ(b.size(), 3u) << "the second answered false on its third frame";
    EXPECT_EQ(std::vector(a.begin(), a.begin() + 3), b) << "both run on the same frames";
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(a[1] - a[0], clock.period());
    EXPECT_FALSE(second.isRunning());
    first.stop();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FALSE(m_desktop.scheduler().nextDueTime()) << "no timer is left behind";
}

TEST_F(DockFrameTickerTest, a_display_sets_the_rate_never_below_thirty) {
    m_desktop.addDisplay({.name = QStringLiteral("Fast"), .frame = {0, 0, 800, 600}, .refreshRate = 144});
    // 24 Hz is below the floor, so its clock runs at 30.
    m_desktop.addDisplay({.name = QStringLiteral("Slow"), .frame = {800, 0, 800, 600}, .refreshRate = 24});
    EXPECT_DOUBLE_EQ(m_desktop.platform().frameClock(QStringLiteral("Fast")).framesPerSecond(), 144);
    EXPECT_DOUBLE_EQ(m_desktop.platform().frameClock(QStringLiteral("Slow")).framesPerSecond(), 30);
    // Compares addresses: asking twice for a display must give the same clock, or its tickers
    // would not share one.
    EXPECT_EQ(&m_desktop.platform().frameClock(QStringLiteral("Fast")),
              &m_desktop.platform().frameClock(QStringLiteral("Fast")));
    // A rate that is not a number, or is zero, cannot give a period, so 60 is used instead.
    EXPECT_DOUBLE_EQ(FrameClock::usableRate(std::numeric_limits<double>::quiet_NaN()), 60);
    EXPECT_DOUBLE_EQ(FrameClock::usableRate(0), 60);
    // A second divided by 144 is 6,944,444.4 ns, cut to whole nanoseconds.
    EXPECT_EQ(m_desktop.platform().frameClock(QStringLiteral("Fast")).period(), 6'944'444ns);
}

TEST_F(DockFrameTickerTest, clients_added_or_removed_in_a_frame_take_effect_from_the_next) {
    FrameClock& clock = m_desktop.platform().frameClock(QString());
    int late = 0;
    int removed = 0;
    FrameClock::Client lateClient = 0;
    FrameClock::Client gone = 0;
    // Added before the client it removes, so it runs first in the frame; that order is what makes
    // the removal take effect before the other's turn. Its captures are references, which is why
    // it sees the value given to gone only afterwards.
    const FrameClock::Client adder = clock.addClient([&] {
        // The check for 0 keeps the second frame from adding another client.
        if (lateClient == 0) lateClient = clock.addClient([&] { ++late; });
        clock.removeClient(gone);
    });
    gone = clock.addClient([&] { ++removed; });
    ASSERT_TRUE(m_desktop.advance(clock.period()));
    EXPECT_EQ(late, 0) << "added during the frame";
    EXPECT_EQ(removed, 0) << "removed earlier in the same frame";
    ASSERT_TRUE(m_desktop.advance(clock.period()));
    EXPECT_EQ(late, 1);
    // These clients were added directly, without a ticker, so each has to be removed by its number
    // before the clock can stop.
    clock.removeClient(adder);
    clock.removeClient(lateClient);
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(DockFrameTickerTest, work_after_a_frame_runs_once_after_every_client_and_then_lets_the_clock_stop) {
    FrameClock& clock = m_desktop.platform().frameClock(QString());
    std::vector<QString> order;
    int frames = 0;
    DockFrameTicker ticker(clock, [&] {
        order.push_back(QStringLiteral("client"));
        // Asked twice in one frame: both run after it, in order.
        clock.afterFrame([&] { order.push_back(QStringLiteral("first")); });
        clock.afterFrame([&] {
            order.push_back(QStringLiteral("second"));
            // Asked from such work: waits for the next frame.
            clock.afterFrame([&] { order.push_back(QStringLiteral("next")); });
        });
        // False on the very first frame, so the ticker is gone after it and only the waiting
        // "next" keeps the clock running.
        return ++frames < 1;
    });
    ticker.start();
    ASSERT_TRUE(m_desktop.advance(clock.period()));
    EXPECT_EQ(order, (std::vector<QString>{"client", "first", "second"}));
    EXPECT_TRUE(clock.isRunning()) << "work is still waiting";
    ASSERT_TRUE(m_desktop.advance(clock.period()));
    EXPECT_EQ(order.back(), QStringLiteral("next"));
    EXPECT_FALSE(clock.isRunning());

    // Outside a frame the work starts the clock and runs on its next frame, without any client.
    bool ran = false;
    // No ticker is running at this point, so the request alone must start the clock and, once
    // served, let it stop.
    clock.afterFrame([&] { ran = true; });
    EXPECT_TRUE(clock.isRunning());
    EXPECT_FALSE(ran);
    ASSERT_TRUE(m_desktop.advance(clock.period()));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FALSE(m_desktop.scheduler().nextDueTime());
}

TEST_F(DockFrameTickerTest, what_names_no_display_runs_on_the_main_displays_one_clock) {
    // Neither display is marked as main; the unnamed clock is expected to be that of the first one
    // added.
    m_desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 800, 600}, .refreshRate = 60});
    m_desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {800, 0, 800, 600}, .refreshRate = 120});
    FrameClock& unnamed = m_desktop.platform().frameClock(QString());
    EXPECT_EQ(&unnamed, &m_desktop.platform().frameClock(QStringLiteral("Built-in")));
    EXPECT_NE(&unnamed, &m_desktop.platform().frameClock(QStringLiteral("Side")));
    std::vector<std::chrono::nanoseconds> a, b;
    DockFrameTicker first(unnamed, [&] {
        a.push_back(now());
        return true;
    });
    DockFrameTicker second(m_desktop.platform().frameClock(QStringLiteral("Built-in")), [&] {
        b.push_back(now());
        return true;
    });
    first.start();
    // Puts the second start 5 ms after the first but before the first frame at about 16.7 ms.
    // Separate timers would then be 5 ms apart, while a shared one gives both tickers the same six
    // times.
    ASSERT_TRUE(m_desktop.advance(5ms));
    second.start();
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_EQ(unnamed.clientCount(), 2);
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(a, b) << "one timer, not two out of step";
}

TEST_F(DockFrameTickerTest, a_running_ticker_moves_to_another_clock) {
    m_desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 800, 600}, .refreshRate = 60});
    m_desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {800, 0, 800, 600}, .refreshRate = 120});
    FrameClock& main = m_desktop.platform().frameClock(QString());
    FrameClock& side = m_desktop.platform().frameClock(QStringLiteral("Side"));
    int frames = 0;
    DockFrameTicker ticker(main, [&] {
        ++frames;
        return true;
    });
    ticker.start();
    // Moves the running ticker without a stop or a new start: the old clock loses its only client
    // and stops, and the new one starts.
    ticker.setClock(side);
    EXPECT_FALSE(main.isRunning());
    EXPECT_TRUE(side.isRunning());
    ASSERT_TRUE(m_desktop.advance(100ms));
    // 100 ms at 120 frames a second; staying on the 60 Hz clock would have given 6.
    EXPECT_EQ(frames, 12);
}

} // namespace
} // namespace quayline
