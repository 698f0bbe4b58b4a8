/*
 * Checks ProcessStats::sample, which reads a process's usage twice and reports load and memory
 * through a callback. The simulated desktop controls both the clock and the readings: a test
 * settles the first reading, swaps in the second usage, then advances time by the sampling
 * interval. A separate test destroys the handle and the platform while a reading may still be
 * running.
 */
#include "core/ProcessStats.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Usage = platform::ProcessTable::TaskUsage;

struct SampleCase {
    const char* name;
    std::optional<Usage> first;
    // Replaces the first usage once that has been read; nullopt makes the process unreadable from
    // then on.
    std::optional<Usage> second;
    bool cancelAfterFirstReading;
    std::optional<ProcessStats> expected;
};

class ProcessStatsSampleTest : public ::testing::TestWithParam<SampleCase> {
protected:
    platform::sim::SimDesktop desktop;
};

TEST_P(ProcessStatsSampleTest, samples_the_load_between_two_readings_two_tenths_of_a_second_apart) {
    const SampleCase& c = GetParam();
    platform::sim::SimProcessTable::Process process;
    process.pid = 77;
    process.usage = c.first;
    desktop.processTable().addProcess(process);

    int calls = 0;
    std::optional<ProcessStats> result;
    const auto sampling = ProcessStats::sample(desktop.platform(), 77, [&](std::optional<ProcessStats> stats) {
        ++calls;
        result = stats;
    });
    // The first reading must be over before the usage is replaced, or both readings would see the
    // second value.
    ASSERT_TRUE(desktop.settle());
    desktop.processTable().setTaskUsage(77, c.second);
    // With an unreadable first reading there is no wait left to cut short, hence the check of
    // c.first.
    if (c.cancelAfterFirstReading && c.first) {
        // The wait is cut short: the result comes at once, without time passing.
        sampling->cancel();
        ASSERT_TRUE(desktop.settle());
        EXPECT_EQ(calls, 1);
    }
    // Time advances even after a cancel, so that a second, late callback would show up in the
    // count.
    ASSERT_TRUE(desktop.advance(ProcessStats::samplingInterval));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sampling->isFinished());
    EXPECT_EQ(result, c.expected);
}

// The owner goes (its handle dropped) and then the platform, while the first reading is still on the pool: the
// reading finishes on its own reference to the table and comes back to nobody.
TEST(ProcessStatsSample, a_reading_that_outlives_its_owner_and_the_platform_is_dropped) {
    auto desktop = std::make_unique<platform::sim::SimDesktop>();
    platform::sim::SimProcessTable::Process process;
    process.pid = 77;
    process.usage = Usage{7, 10};
    desktop->processTable().addProcess(process);
    int calls = 0;
    auto sampling = ProcessStats::sample(desktop->platform(), 77, [&](std::optional<ProcessStats>) { ++calls; });
    sampling.reset();
    desktop.reset();
    // The pool has to finish first; only then can processEvents deliver whatever the reading
    // posted, which makes the zero count meaningful.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

// "TwoAndAHalfCores" gains 500,000,000 ns of busy time in 0.2 s, which is 2.5 cores and so a load
// of 250. Memory is taken from the second reading, as "Idle" shows with 20 and not 10. A busy time
// that falls gives no result instead of a negative load.
INSTANTIATE_TEST_SUITE_P(
    Readings, ProcessStatsSampleTest,
    ::testing::Values(SampleCase{"TwoAndAHalfCores", Usage{1'000'000'000, 10}, Usage{1'500'000'000, 1'610'612'736},
                                 false, ProcessStats{250, 1'610'612'736}},
                      SampleCase{"Idle", Usage{7, 10}, Usage{7, 20}, false, ProcessStats{0, 20}},
                      SampleCase{"UnreadableAtFirst", std::nullopt, Usage{7, 20}, false, std::nullopt},
                      SampleCase{"GoneBeforeTheSecondReading", Usage{7, 10}, std::nullopt, false, std::nullopt},
                      SampleCase{"BusyTimeWentBack", Usage{2'000'000'000, 10}, Usage{1'000'000'000, 10}, false,
                                 std::nullopt},
                      SampleCase{"CancelledBeforeTimePassed", Usage{7, 10}, Usage{9, 10}, true, std::nullopt}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

} // namespace
} // namespace quayline
