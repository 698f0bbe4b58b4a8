/*
 * Checks on a simulated clock that work requested during or between frames runs once after the
 * next frame's clients, and that it lets the clock stop afterwards. Destroying the helper cancels
 * a request still waiting.
 */
#include "dock/magnification/DockAfterFrame.h"

#include "dock/magnification/DockFrameTicker.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class DockAfterFrameTest : public ::testing::Test {
protected:
    platform::FrameClock& clock() { return m_desktop.platform().frameClock(QString()); }
    platform::sim::SimDesktop m_desktop;
};

TEST_F(DockAfterFrameTest, runs_once_after_each_frame_that_asks_however_often_it_asks) {
    std::vector<int> seen; // the frame the work ran after
    int frames = 0;
    // Records the frame count at the time the work runs, so 1, 2, 3 shows one run after each
    // frame.
    DockAfterFrame work([&] { seen.push_back(frames); });
    DockFrameTicker ticker(clock(), [&] {
        ++frames;
        for (int i = 0; i < 3; ++i)
            work.request(clock());
        EXPECT_TRUE(work.isPending());
        return frames < 3;
    });
    ticker.start();
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "after each frame's clients, once";
    EXPECT_FALSE(work.isPending());

    // Between frames: after the next one, once.
    work.request(clock());
    work.request(clock());
    // The ticker has stopped, so the count is still 3; a run per request would append it twice.
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_FALSE(clock().isRunning()) << "nothing keeps the clock running";
}

TEST_F(DockAfterFrameTest, work_asked_for_by_a_helper_that_is_gone_never_runs) {
    int runs = 0;
    auto work = std::make_unique<DockAfterFrame>([&] { ++runs; });
    work->request(clock());
    // Destroyed before any frame has passed, with its request still pending.
    work.reset();
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace quayline
