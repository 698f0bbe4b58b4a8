/*
 * Checks how DockWorkItem turns a delay in seconds into the nanoseconds it hands to its scheduler.
 * Each case schedules an empty callback on a scheduler that only notes the delay, so no time
 * passes and the item can still be seen pending afterwards.
 */
#include "dock/DockWorkItem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <vector>

namespace quayline {
namespace {

// Keeps the delays it is asked for; runs nothing.
class RecordingScheduler final : public platform::Scheduler {
public:
    Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()>) override {
        delays.push_back(delay);
        // Counting up before returning makes the first token 1, so it differs from the 0 that
        // m_last starts with.
        return ++m_last;
    }
    Token scheduleRepeating(std::chrono::nanoseconds, std::function<void()>) override { return ++m_last; }
    void cancel(Token) override {}
    std::vector<std::chrono::nanoseconds> delays;

private:
    Token m_last = 0;
};

struct DelayCase {
    const char* name;
    double seconds;
    std::chrono::nanoseconds expected;
};

class DockWorkItemDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DockWorkItemDelay, any_delay_becomes_one_between_now_and_a_day) {
    RecordingScheduler scheduler;
    DockWorkItem item(scheduler);
    item.schedule(GetParam().seconds, [] {});
    // Has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(scheduler.delays.size(), 1u);
    EXPECT_EQ(scheduler.delays.front(), GetParam().expected);
    // Expected for a zero delay too: the work waits for the scheduler instead of running inside
    // schedule().
    EXPECT_TRUE(item.isPending());
}

constexpr std::chrono::nanoseconds aDay = std::chrono::hours(24);
constexpr double infinity = std::numeric_limits<double>::infinity();

// Delays are clamped to the range from zero to aDay: -3 s gives 0, and 1e308 s, far beyond what a
// 64-bit nanosecond count holds, gives 24 hours. NaN has no order against either bound, so its
// result of zero is pinned separately.
INSTANTIATE_TEST_SUITE_P(
    Delays, DockWorkItemDelay,
    ::testing::Values(DelayCase{"quarter", 0.25, std::chrono::milliseconds(250)},
                      DelayCase{"zero", 0.0, std::chrono::nanoseconds(0)},
                      DelayCase{"negative", -3.0, std::chrono::nanoseconds(0)},
                      DelayCase{"nan", std::numeric_limits<double>::quiet_NaN(), std::chrono::nanoseconds(0)},
                      DelayCase{"huge", 1e308, aDay}, DelayCase{"hugeNegative", -1e308, std::chrono::nanoseconds(0)},
                      DelayCase{"infinite", infinity, aDay},
                      DelayCase{"negativeInfinite", -infinity, std::chrono::nanoseconds(0)}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
