// The gate, the chart history, the registry's leases and evictions and the processor and memory samplers, over
// scripted counters on virtual time.

#include "widgets/system/CPUSampler.h"
#include "widgets/system/MemorySampler.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TemperatureSampler.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimSystemMonitors;

// Checks when the samplers read, what they make of two readings and how long the registry keeps
// them. The first tests hand the gate, the history and cpuUsage their times and ticks directly.
// From SystemSamplerTest on, samplers come from the registry, which the fixture installs over
// m_desktop and m_monitors: a test sets counters, starts a refresh, moves the clock and then looks
// at the results and read counts. Counters must be set before the advance that reads them, and
// time must pass between refreshes, or the gate refuses the next one.
std::chrono::nanoseconds at(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

struct GateCase {
    const char* name;
    std::optional<double> lastStart; // seconds before now
    bool running;
    bool force;
    bool admitted;
};

class SystemSampleGateTest : public testing::TestWithParam<GateCase> {};

TEST_P(SystemSampleGateTest, admits_a_call_only_when_no_pass_runs_and_enough_time_passed) {
    const GateCase& row = GetParam();
    SystemSampleGate gate;
    const std::chrono::nanoseconds now = at(100);
    if (row.lastStart) gate.lastStart = now - at(*row.lastStart);
    gate.isRunning = row.running;
    // A refusal must leave lastStart alone: if it moved, frequent refused calls would keep pushing
    // the next pass further away.
    const std::optional<std::chrono::nanoseconds> before = gate.lastStart;
    EXPECT_EQ(gate.begin(row.force, 2, now), row.admitted);
    EXPECT_EQ(gate.lastStart, row.admitted ? std::optional(now) : before);
    EXPECT_EQ(gate.isRunning, row.admitted || row.running);
}

// With an interval of 2 s the limit is 0.75 × 2 = 1.5 s, and exactly 1.5 s is admitted. Force
// skips that wait, as at 0.1 s, but never a running pass, even one started 5 s ago.
INSTANTIATE_TEST_SUITE_P(Rows, SystemSampleGateTest,
                         testing::Values(GateCase{"First", std::nullopt, false, false, true},
                                         GateCase{"TooSoon", 1.4, false, false, false},
                                         GateCase{"ThreeQuartersOfTheInterval", 1.5, false, false, true},
                                         GateCase{"ForcedSoonAfter", 0.1, false, true, true},
                                         GateCase{"ForcedDuringAPass", 5, true, true, false},
                                         GateCase{"DuringAPass", 5, true, false, false}),
                         [](const testing::TestParamInfo<GateCase>& info) { return info.param.name; });

// A value that comes too soon overwrites the newest point but leaves lastPoint, so the spacing
// counts from when the point was opened. 0.2 and 0.3 replace 0.1 at 1.0 and 1.7 s; at 1.9 s the
// value 0.4 opens a second point.
TEST(SystemHistory, keeps_one_point_per_spacing_and_at_most_sixty) {
    SystemHistory history;
    history.record(0.1, at(0));
    history.record(0.2, at(1.0));
    history.record(0.3, at(1.7));
    EXPECT_EQ(history.values, std::vector<double>{0.3});
    EXPECT_EQ(history.lastPoint, at(0));
    history.record(0.4, at(1.9));
    EXPECT_EQ(history.values, (std::vector<double>{0.3, 0.4}));
    EXPECT_EQ(history.lastPoint, at(1.9));

    // At 2 s the value 0 replaces 0.4, only 0.1 s after it; the other 69 values each open a point.
    // That would make 71 points, 0.3 and then 0 to 69, so the oldest 11 drop out and 10 to 69
    // stay.
    for (int i = 0; i < 70; ++i) history.record(i, at(2 + 2.0 * i));
    ASSERT_EQ(history.values.size(), 60u);
    EXPECT_EQ(history.values.front(), 10);
    EXPECT_EQ(history.values.back(), 69);
}

// The counters are user, system, idle and nice, in that order. The first processor gains 16 user,
// 0 system, 16 idle and 16 nice ticks, so 32 of its 48 ticks are user time.
TEST(SystemCPUUsage, counts_the_ticks_between_two_readings) {
    // A counter 6 below 2^32 that reads 10 next counts 16 ticks.
    const std::vector<SystemCPUTicks> before{{4294967290u, 0, 0, 0}, {100, 100, 100, 100}};
    const std::vector<SystemCPUTicks> after{{10, 0, 16, 16}, {100, 100, 100, 100}};
    const std::optional<SystemCPUUsage> usage = cpuUsage(before, after);
    ASSERT_TRUE(usage);
    // Nice time is user time; the unchanged processor adds nothing and is idle.
    EXPECT_DOUBLE_EQ(usage->user, 32.0 / 48);
    EXPECT_DOUBLE_EQ(usage->system, 0);
    // The overall share is taken over the ticks of both processors together, 32 of 48; the mean of
    // the two cores would be 16 of 48.
    EXPECT_EQ(usage->cores, (std::vector<double>{32.0 / 48, 0}));

    // There is no usage when no tick was counted, when the readings differ in their number of
    // processors, or when both are empty.
    EXPECT_FALSE(cpuUsage(before, before));
    EXPECT_FALSE(cpuUsage(before, {after.front()}));
    EXPECT_FALSE(cpuUsage({}, {}));
}

class SystemSamplerTest : public testing::Test {
protected:
    SystemSamplerTest() { SystemSamplerRegistry::install(&m_desktop.platform(), m_monitors); }
    ~SystemSamplerTest() override {
        // Queued work runs while the registry and the counters are still in place. The registry
        // must then let go of the platform, because m_desktop is destroyed right after this body.
        m_desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
    }

    // Runs one refresh to its end on virtual time; true when `done` came.
    template <class Sampler> bool pass(Sampler& sampler, double interval = 2) {
        bool done = false;
        sampler.refresh(interval, [&done] { done = true; });
        // 600 ms outlasts the 500 ms between the two readings of a priming sampler. One that has a
        // baseline reads at once, and the 600 ms then count towards its next interval.
        m_desktop.advance(600ms);
        return done;
    }

    platform::sim::SimDesktop m_desktop;
    std::shared_ptr<SimSystemMonitors> m_monitors = std::make_shared<SimSystemMonitors>();
};

TEST_F(SystemSamplerTest, keeps_a_sampler_while_leased_and_thirty_seconds_after) {
    const std::vector<SystemSamplerKey> cpu{SystemSamplerKey::cpu};
    SystemSamplerRegistry::acquire(cpu);
    SystemSamplerRegistry::acquire(cpu);
    const std::shared_ptr<CPUSampler> first = SystemSamplerRegistry::cpuSampler();
    SystemSamplerRegistry::release(cpu);
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 1);
    EXPECT_FALSE(SystemSamplerRegistry::hasPendingEviction(SystemSamplerKey::cpu));
    SystemSamplerRegistry::release(cpu);
    EXPECT_TRUE(SystemSamplerRegistry::hasPendingEviction(SystemSamplerKey::cpu));

    m_desktop.advance(20s);
    // A lease taken 20 s into the wait cancels the eviction and finds the same sampler. The
    // release after it starts a full 30 s again.
    SystemSamplerRegistry::acquire(cpu);
    EXPECT_EQ(SystemSamplerRegistry::cpuSampler(), first);
    EXPECT_FALSE(SystemSamplerRegistry::hasPendingEviction(SystemSamplerKey::cpu));
    SystemSamplerRegistry::release(cpu);
    m_desktop.advance(31s);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    // `first` still holds the old sampler, so a new one cannot get the same address and the
    // comparison means something.
    EXPECT_NE(SystemSamplerRegistry::cpuSampler(), first);
}

// Both samplers read through the same monitors, so evicting one must not close files the other
// still needs. The close is counted once, after the last entry has gone.
TEST_F(SystemSamplerTest, the_kept_files_close_once_the_last_sampler_is_evicted) {
    const std::vector<SystemSamplerKey> cpu{SystemSamplerKey::cpu};
    const std::vector<SystemSamplerKey> memory{SystemSamplerKey::memory};
    SystemSamplerRegistry::acquire(cpu);
    SystemSamplerRegistry::acquire(memory);
    m_monitors->setCPUTicks({{0, 0, 0, 0}});
    bool done = false;
    SystemSamplerRegistry::cpuSampler()->refresh(2, [&done] { done = true; });
    m_desktop.advance(1s);
    ASSERT_TRUE(done);
    SystemSamplerRegistry::release(memory);
    m_desktop.advance(31s);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::memory));
    EXPECT_EQ(m_monitors->closeCount(), 0) << "the processor still samples";
    SystemSamplerRegistry::release(cpu);
    m_desktop.advance(31s);
    m_desktop.settle();
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    EXPECT_EQ(m_monitors->closeCount(), 1);
}

// Reaching a sampler creates its entry and starts the wait at once, so one that nobody leases is
// there at 29 s and gone at 31 s.
TEST_F(SystemSamplerTest, a_sampler_reached_without_a_lease_goes_after_thirty_seconds) {
    ASSERT_TRUE(SystemSamplerRegistry::memorySampler());
    m_desktop.advance(29s);
    EXPECT_TRUE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::memory));
    m_desktop.advance(2s);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::memory));
}

TEST_F(SystemSamplerTest, an_unmatched_release_never_makes_an_entry_nor_goes_below_nothing) {
    SystemSamplerRegistry::release({SystemSamplerKey::cpu});
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));

    // At no lease, a release restarts the wait.
    SystemSamplerRegistry::cpuSampler();
    m_desktop.advance(20s);
    // The wait begun at 0 s would end at 30 s; this release at 20 s moves its end to 50 s. The
    // entry is therefore still there at 40 s and gone at 51 s.
    SystemSamplerRegistry::release({SystemSamplerKey::cpu});
    // The count stops at 0, since a negative one would swallow the next acquire.
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 0);
    m_desktop.advance(20s);
    EXPECT_TRUE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    m_desktop.advance(11s);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
}

TEST_F(SystemSamplerTest, leases_several_keys_at_once) {
    SystemSamplerRegistry::acquire({SystemSamplerKey::cpu, SystemSamplerKey::memory});
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 1);
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::memory), 1);
    SystemSamplerRegistry::release({SystemSamplerKey::cpu, SystemSamplerKey::memory});
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 0);
    EXPECT_TRUE(SystemSamplerRegistry::hasPendingEviction(SystemSamplerKey::memory));
}

TEST_F(SystemSamplerTest, a_new_processor_sampler_reads_a_baseline_half_a_second_before_its_first_usage) {
    const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
    m_monitors->setCPUTicks({{100, 100, 100, 100}, {100, 100, 100, 100}});
    m_monitors->setLoadAverages(std::array<double, 3>{1.5, 1.0, 0.5});
    bool done = false;
    sampler->refresh(2, [&done] { done = true; });
    // Runs the first reading only: the second is due half a second later on the simulated clock,
    // so `done` has to wait.
    m_desktop.settle();
    EXPECT_EQ(m_monitors->cpuReadCount(), 1);
    EXPECT_FALSE(done);
    // user 25 %, system 12.5 % of the interval's ticks.
    m_monitors->setCPUTicks({{102, 101, 105, 100}, {102, 101, 105, 100}});
    m_desktop.advance(499ms);
    EXPECT_FALSE(done);
    m_desktop.advance(1ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(m_monitors->cpuReadCount(), 2);
    ASSERT_TRUE(sampler->usage());
    // Each processor gains 2 user, 1 system and 5 idle ticks, so 4 of 16 are user time and 2 of 16
    // system time. The history takes their sum, 0.375.
    EXPECT_DOUBLE_EQ(sampler->usage()->user, 0.25);
    EXPECT_DOUBLE_EQ(sampler->usage()->system, 0.125);
    EXPECT_EQ(sampler->history(), std::vector<double>{0.375});
    EXPECT_EQ(sampler->loadAverages(), (std::vector<double>{1.5, 1.0, 0.5}));
}

TEST_F(SystemSamplerTest, a_processor_pass_without_usage_keeps_the_usage_but_publishes_the_loads) {
    const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
    m_monitors->setCPUTicks({{0, 0, 0, 0}});
    m_monitors->setLoadAverages(std::array<double, 3>{1, 1, 1});
    // The ticks stand still during the first pass, which leaves a baseline but no usage. The next
    // pass finds 10 user and 10 idle ticks more and publishes 0.5, the history's first point.
    ASSERT_TRUE(pass(*sampler));
    m_monitors->setCPUTicks({{10, 0, 10, 0}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    const std::optional<SystemCPUUsage> usage = sampler->usage();
    ASSERT_TRUE(usage);
    QSignalSpy loads(sampler.get(), &CPUSampler::loadAveragesChanged);
    QSignalSpy usages(sampler.get(), &CPUSampler::usageChanged);

    // Another processor count: no usage this pass, a new baseline.
    m_monitors->setCPUTicks({{20, 0, 20, 0}, {0, 0, 0, 0}});
    m_monitors->setLoadAverages(std::array<double, 3>{2, 1, 1});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->usage(), usage);
    EXPECT_EQ(usages.count(), 0);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(sampler->history().size(), 1u);

    // The same loads again tell nobody.
    m_monitors->setCPUTicks({{30, 0, 30, 0}, {0, 0, 10, 0}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(loads.count(), 1);
    // Measured from the two-processor baseline that the pass before left: 10 user ticks of 30 in
    // all, so a usage is published again.
    EXPECT_EQ(usages.count(), 1);
    EXPECT_EQ(sampler->history().size(), 2u);
}

// No ticks are set at first, so both readings of the first pass fail and leave no baseline. The
// second pass must read twice again, which makes 4; with a baseline it would read once and make 3.
TEST_F(SystemSamplerTest, a_failed_tick_reading_primes_again_on_the_next_pass) {
    const std::shared_ptr<CPUSampler> sampler = SystemSamplerRegistry::cpuSampler();
    ASSERT_TRUE(pass(*sampler));
    EXPECT_FALSE(sampler->usage());
    EXPECT_EQ(m_monitors->cpuReadCount(), 2);
    m_monitors->setCPUTicks({{5, 5, 5, 5}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(m_monitors->cpuReadCount(), 4);
}

// A refused call gets its `done` at once, so a second view never waits on a pass it did not start.
// One reading serves both.
TEST_F(SystemSamplerTest, the_gate_collapses_a_second_view_into_the_first_views_pass) {
    const std::shared_ptr<MemorySampler> sampler = SystemSamplerRegistry::memorySampler();
    m_monitors->setMemoryUsage(SystemMemoryUsage{100, 10, 10, 0, 0, 0, SystemMemoryPressure::normal});
    int done = 0;
    sampler->refresh(2, [&done] { ++done; });
    sampler->refresh(60, [&done] { ++done; });
    EXPECT_EQ(done, 1); // refused at once
    m_desktop.settle();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(m_monitors->memoryReadCount(), 1);
    // 1.4 s after the start is short of the 1.5 s limit. The refusal leaves the start where it
    // was, so 100 ms more is enough for a second reading.
    m_desktop.advance(1400ms);
    sampler->refresh(2, [&done] { ++done; });
    m_desktop.settle();
    EXPECT_EQ(m_monitors->memoryReadCount(), 1);
    m_desktop.advance(100ms);
    sampler->refresh(2, [&done] { ++done; });
    m_desktop.settle();
    EXPECT_EQ(m_monitors->memoryReadCount(), 2);
}

TEST_F(SystemSamplerTest, memory_history_is_the_used_fraction_and_a_failed_reading_changes_nothing) {
    const std::shared_ptr<MemorySampler> sampler = SystemSamplerRegistry::memorySampler();
    constexpr double gib = 1024.0 * 1024 * 1024;
    // The second and third figures alone come to 18 of 16 GiB, so the fraction is held at 1.
    const SystemMemoryUsage over{16 * gib, 12 * gib, 6 * gib, 2 * gib, 1 * gib, 0, SystemMemoryPressure::warning};
    m_monitors->setMemoryUsage(over);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->history(), std::vector<double>{1.0});
    m_monitors->setMemoryUsage(std::nullopt);
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->usage(), over);
    EXPECT_EQ(sampler->history().size(), 1u);
    // All zeros is still a reading, unlike nullopt: it adds a point, and a total of 0 gives a
    // fraction of 0 rather than a division by zero.
    m_monitors->setMemoryUsage(SystemMemoryUsage{});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->history(), (std::vector<double>{1.0, 0.0}));
}

TEST_F(SystemSamplerTest, the_temperature_sampler_keeps_its_last_reading_while_the_sensors_are_unavailable) {
    const std::shared_ptr<TemperatureSampler> sampler = SystemSamplerRegistry::temperatureSampler();
    // Not having read yet does not count as unavailable; the flag is set by a pass that gets no
    // reading.
    EXPECT_FALSE(sampler->isUnavailable());
    ASSERT_TRUE(pass(*sampler));
    EXPECT_TRUE(sampler->isUnavailable());
    EXPECT_FALSE(sampler->reading());
    EXPECT_TRUE(sampler->history().empty());

    const SystemTemperatureReading hot{91, 95, {{QStringLiteral("coretemp Core 0"), 91}}, 2, false};
    m_monitors->setTemperature(hot);
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_FALSE(sampler->isUnavailable());
    EXPECT_EQ(sampler->reading(), hot);
    EXPECT_EQ(sampler->thermalState(), 2);
    EXPECT_EQ(sampler->history(), std::vector<double>{91});

    m_monitors->setTemperature(std::nullopt);
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_TRUE(sampler->isUnavailable());
    // The old reading stays, but the thermal state falls back to 0 and the history gets no point.
    // The flag is what tells a kept reading from a fresh one.
    EXPECT_EQ(sampler->reading(), hot);
    EXPECT_EQ(sampler->thermalState(), 0);
    EXPECT_EQ(sampler->history().size(), 1u);
}

using platform::SystemInterfaceCounters;

TEST_F(SystemSamplerTest, the_network_sampler_primes_then_measures_bytes_per_second) {
    const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 1000, 500}});
    bool done = false;
    sampler->refresh(2, [&done] { done = true; });
    m_desktop.settle();
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 1001000, 500},
                                                                          {QStringLiteral("wlan0"), 0, 0}});
    m_desktop.advance(500ms);
    ASSERT_TRUE(done);
    // 1,000,000 bytes in the half second between baseline and reading make 2,000,000 a second. The
    // new wlan0 has zero counters and adds nothing.
    EXPECT_EQ(sampler->download(), 2000000);
    EXPECT_EQ(sampler->upload(), 0);
    EXPECT_EQ(sampler->downloadHistory().size(), 1u);
    EXPECT_EQ(sampler->peak(), 2000000);

    // A total that fell (a counter reset) reads as no traffic, and the next pass measures from it.
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 4000, 2500}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    // Each direction is judged by itself: download fell from 1,001,000 to 4,000 and reads 0, while
    // upload grew by 2,000 in 2 s and reads 1,000.
    EXPECT_EQ(sampler->download(), 0);
    EXPECT_EQ(sampler->upload(), 1000);
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 8000, 2500}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    // 2.6 s between the readings: the last pass's own 0.6 s and the 2 s after it.
    EXPECT_DOUBLE_EQ(*sampler->download(), 4000 / 2.6);
}

TEST_F(SystemSamplerTest, a_failed_counter_reading_clears_the_baseline_instead_of_becoming_it) {
    const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 9000000000, 0}});
    ASSERT_TRUE(pass(*sampler));
    m_monitors->setInterfaceCounters(std::nullopt);
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->download(), 0);
    // Were the failure kept as a total of 0, the next pass would see 9,000,001,000 bytes in 2.6 s,
    // about 3.5 GB a second, and the peak would take that in.
    EXPECT_FALSE(sampler->baseline());
    // The counters are back: the next pass primes again instead of showing every byte since start-up.
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 9000001000, 0}});
    m_desktop.advance(2s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(sampler->download(), 0);
    EXPECT_LT(sampler->peak(), 100000);
}

struct StaleCase {
    const char* name;
    double interval;
    std::chrono::seconds age;
    bool primes;
};

class NetworkBaselineTest : public SystemSamplerTest, public testing::WithParamInterface<StaleCase> {};

TEST_P(NetworkBaselineTest, a_baseline_older_than_three_intervals_and_ten_seconds_is_read_again) {
    const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
    m_monitors->setInterfaceCounters(std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 0, 0}});
    ASSERT_TRUE(pass(*sampler, GetParam().interval));
    const int reads = m_monitors->networkReadCount();
    // The baseline dates from the first pass's second reading at 0.5 s, and that pass ends at 0.6
    // s, so it is 0.1 s older than `age` when the next pass starts.
    m_desktop.advance(GetParam().age);
    ASSERT_TRUE(pass(*sampler, GetParam().interval));
    EXPECT_EQ(m_monitors->networkReadCount() - reads, GetParam().primes ? 2 : 1);
}

// The limit is the larger of three intervals and 10 s. At an interval of 2 s it is 10 s, so 6.1 s
// is accepted although it exceeds 3 × 2, and 11.1 s is not. At 5 s it is 15 s, between 14.1 and
// 16.1 s.
INSTANTIATE_TEST_SUITE_P(Ages, NetworkBaselineTest,
                         testing::Values(StaleCase{"SixSecondsAtTwo", 2, 6s, false},
                                         StaleCase{"ElevenSecondsAtTwo", 2, 11s, true},
                                         StaleCase{"FourteenSecondsAtFive", 5, 14s, false},
                                         StaleCase{"SixteenSecondsAtFive", 5, 16s, true}),
                         [](const testing::TestParamInfo<StaleCase>& info) { return info.param.name; });

TEST_F(SystemSamplerTest, a_pass_in_flight_keeps_its_evicted_sampler_until_it_ends) {
    // The test holds only a weak pointer, and each lock ends with its statement, so it does not
    // keep the sampler alive itself.
    std::weak_ptr<CPUSampler> weak = SystemSamplerRegistry::cpuSampler();
    m_monitors->setCPUTicks({{0, 0, 0, 0}});
    // The unleased entry goes at 30 s. The refresh starts at 29.8 s and its second reading is due
    // at 30.3 s, so the check at 30.1 s falls in between.
    m_desktop.advance(29800ms);
    bool done = false;
    weak.lock()->refresh(2, [&done] { done = true; });
    m_desktop.advance(300ms);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    ASSERT_FALSE(weak.expired());
    m_monitors->setCPUTicks({{4, 0, 4, 0}});
    m_desktop.advance(300ms);
    EXPECT_TRUE(done);
    // Lets the finished pass give up its hold on the sampler before the pointer is tested.
    m_desktop.settle();
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace quayline
