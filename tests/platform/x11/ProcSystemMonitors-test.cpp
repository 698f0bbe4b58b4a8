// The processor, load and memory counters read from fixture trees standing in for /proc, and from the real one.

#include "platform/x11/ProcSystemMonitors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using platform::SystemCPUTicks;
using platform::SystemMemoryPressure;
using platform::SystemMemoryUsage;
using platform::x11::ProcSystemMonitors;

// A folder standing in for /proc; files are rewritten in place, as the kernel's are.
class ProcTree {
public:
    // write creates no folders, so the one for pressure/memory has to be there before a test
    // writes that file.
    ProcTree() { QDir(m_dir.path()).mkpath(QStringLiteral("pressure")); }
    QString path() const { return m_dir.path(); }
    void write(const QString& name, const QByteArray& text) const {
        QFile file(m_dir.filePath(name));
        // Truncating keeps the same file on disk, so a monitor that holds it open sees the new
        // text. A file replaced under the same name would leave such a monitor reading the old
        // one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private:
    QTemporaryDir m_dir;
};

// The lines that follow the processor lines in the kernel's stat file. They must not add records.
const QByteArray statTail = "intr 12345 0 0 0\nctxt 99\nbtime 1700000000\nprocesses 100\n";

// Expected records are in the order user, system, idle, nice, which is not the order of the
// columns in the file.
struct StatCase {
    const char* name;
    QByteArray stat;
    std::vector<SystemCPUTicks> ticks;
};

class ProcStatTest : public testing::TestWithParam<StatCase> {};

// Covers the choice of lines, the sums and the width of the counters. For cpu7, system is 50 + 2 +
// 3 + 4 = 59, adding irq, softirq and steal, and idle is 1000 + 5 with iowait. The total line
// "cpu" yields no record. Counters keep their low 32 bits, so 4294967306, which is 2^32 + 10,
// reads as 10.
TEST_P(ProcStatTest, reads_one_record_per_processor_line) {
    const ProcTree tree;
    tree.write(QStringLiteral("stat"), GetParam().stat);
    ProcSystemMonitors monitors(tree.path());
    // Starts with a leftover record, so the cases that expect nothing also prove that the vector
    // is cleared and not just left alone.
    std::vector<SystemCPUTicks> ticks{{9, 9, 9, 9}};
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks, GetParam().ticks);
}

// user nice system idle iowait irq softirq steal guest guest_nice
INSTANTIATE_TEST_SUITE_P(
    Files, ProcStatTest,
    testing::Values(
        // cpu5 is offline: the kernel leaves its line out.
        StatCase{"EightProcessorsOneOffline",
                 "cpu  800 80 400 8000 40 8 8 8 0 0\n"
                 "cpu0 100 10 50 1000 5 1 1 1 0 0\ncpu1 101 10 50 1000 5 1 1 1 0 0\n"
                 "cpu2 102 10 50 1000 5 1 1 1 0 0\ncpu3 103 10 50 1000 5 1 1 1 0 0\n"
                 "cpu4 104 10 50 1000 5 1 1 1 0 0\ncpu6 106 10 50 1000 5 1 1 1 0 0\n"
                 "cpu7 107 10 50 1000 5 2 3 4 0 0\n" +
                     statTail,
                 {{100, 53, 1005, 10}, {101, 53, 1005, 10}, {102, 53, 1005, 10}, {103, 53, 1005, 10},
                  {104, 53, 1005, 10}, {106, 53, 1005, 10}, {107, 59, 1005, 10}}},
        StatCase{"CounterPastTwoToTheThirtyTwo", "cpu  4294967306 0 1 2\ncpu0 4294967306 0 1 2 0 0 0 0\n" + statTail,
                 {{10, 1, 2, 0}}},
        // Kernels before 2.6.11 stop after softirq.
        StatCase{"OlderKernelWithFewerFields", "cpu0 1 2 3 4 5 6 7\n" + statTail, {{1, 3 + 6 + 7, 4 + 5, 2}}},
        StatCase{"NoProcessorLines", statTail, {}},
        StatCase{"DamagedProcessorLine", "cpu  1 2 3 4\ncpu0 1 x 3 4\n" + statTail, {}},
        StatCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<StatCase>& info) { return info.param.name; });

TEST(ProcSystemMonitors, gives_nothing_without_the_files_and_reads_them_once_they_appear) {
    const ProcTree tree;
    // Built while the folder has none of the files, so a failed opening must not be remembered:
    // the reads further down use this same object.
    ProcSystemMonitors monitors(tree.path());
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(monitors.readMemoryUsage());
    EXPECT_FALSE(monitors.readLoadAverages());

    tree.write(QStringLiteral("stat"), "cpu0 1 2 3 4 0 0 0 0\n" + statTail);
    tree.write(QStringLiteral("loadavg"), "0.52 1.25 2.00 1/345 12345\n");
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks.size(), 1u);
    // Only the first three numbers are averages; the task counts and the last pid after them are
    // ignored.
    EXPECT_EQ(monitors.readLoadAverages(), (std::array<double, 3>{0.52, 1.25, 2.0}));
}

TEST(ProcSystemMonitors, reads_a_kept_file_again_from_its_start) {
    const ProcTree tree;
    tree.write(QStringLiteral("stat"), "cpu0 1 2 3 4 0 0 0 0\ncpu1 1 2 3 4 0 0 0 0\n" + statTail);
    ProcSystemMonitors monitors(tree.path());
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    ASSERT_EQ(ticks.size(), 2u);
    // Shorter than the first text and with one processor less, so neither the old reading position
    // nor bytes left over from the first reading may show in the second.
    tree.write(QStringLiteral("stat"), "cpu0 7 0 0 0 0 0 0 0\n" + statTail);
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks, (std::vector<SystemCPUTicks>{{7, 0, 0, 0}}));
}

// All three averages or none: two numbers are not padded with a zero.
TEST(ProcSystemMonitors, a_short_load_line_gives_no_averages) {
    const ProcTree tree;
    tree.write(QStringLiteral("loadavg"), "0.52 1.25\n");
    ProcSystemMonitors monitors(tree.path());
    EXPECT_FALSE(monitors.readLoadAverages());
}

// KReclaimable and Zswapped are there to be left out: the expected sums use SReclaimable and Zswap
// instead, and a mix-up would change the result.
const QByteArray meminfoWithZswap = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                    "Buffers:          100000 kB\nCached:          3000000 kB\n"
                                    "SwapCached:            0 kB\nAnonPages:       5000000 kB\n"
                                    "Shmem:            500000 kB\nKReclaimable:     300000 kB\n"
                                    "SReclaimable:     200000 kB\nSUnreclaim:       150000 kB\n"
                                    "KernelStack:       20000 kB\nPageTables:        80000 kB\n"
                                    "SwapTotal:       2000000 kB\nSwapFree:        1500000 kB\n"
                                    "Zswap:             64000 kB\nZswapped:         200000 kB\n";

// A meminfo text, an optional pressure text, and the reading expected from the two. An empty usage
// means that no reading is given at all.
struct MemoryCase {
    const char* name;
    QByteArray meminfo;
    std::optional<QByteArray> pressure; // none: no pressure file
    std::optional<SystemMemoryUsage> usage;
};

class ProcMemoryTest : public testing::TestWithParam<MemoryCase> {};

TEST_P(ProcMemoryTest, reads_the_breakdown_and_the_pressure) {
    const ProcTree tree;
    tree.write(QStringLiteral("meminfo"), GetParam().meminfo);
    // Some kernels offer no pressure file, so its absence is a case of its own and not the same as
    // an empty file.
    if (GetParam().pressure) tree.write(QStringLiteral("pressure/memory"), *GetParam().pressure);
    ProcSystemMonitors monitors(tree.path());
    EXPECT_EQ(monitors.readMemoryUsage(), GetParam().usage);
}

// The kB in meminfo are units of 1024 bytes, while the reading is in bytes.
constexpr double kib = 1024;
// What meminfoWithZswap adds up to, in kB. The total is taken as it is. Then 5000000 AnonPages +
// 500000 Shmem = 5500000; 150000 SUnreclaim + 20000 KernelStack + 80000 PageTables = 250000; Zswap
// is 64000; 3000000 Cached + 100000 Buffers + 200000 SReclaimable - 500000 Shmem = 2800000; and
// 2000000 SwapTotal - 1500000 SwapFree = 500000.
const SystemMemoryUsage fullReading{16000000 * kib, 5500000 * kib, 250000 * kib, 64000 * kib,
                                    2800000 * kib,  500000 * kib,  SystemMemoryPressure::normal};

// Changes a copy of the full reading, so the pressure cases also check that the level leaves the
// amounts untouched.
SystemMemoryUsage withPressure(SystemMemoryPressure pressure) {
    SystemMemoryUsage usage = fullReading;
    usage.pressure = pressure;
    return usage;
}

// The pressure level follows avg10, the percentage of the last ten seconds spent stalled. A "some"
// value of 9.99 is still normal and 10.00 is a warning, which fixes that limit. An unreadable
// pressure file counts as normal and does not spoil the amounts. Missing meminfo lines count as
// zero, except MemTotal, without which there is no reading. In CachedBelowShmem, 200 + 10 - 300
// would be negative and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Files, ProcMemoryTest,
    testing::Values(
        MemoryCase{"NoPressureFile", meminfoWithZswap, std::nullopt, fullReading},
        MemoryCase{"CalmPressure", meminfoWithZswap,
                   QByteArray("some avg10=9.99 avg60=0.00 avg300=0.00 total=1\n"
                              "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"),
                   fullReading},
        MemoryCase{"SomeStalls", meminfoWithZswap,
                   QByteArray("some avg10=10.00 avg60=0.00 avg300=0.00 total=1\n"
                              "full avg10=2.50 avg60=0.00 avg300=0.00 total=0\n"),
                   withPressure(SystemMemoryPressure::warning)},
        MemoryCase{"FullStalls", meminfoWithZswap,
                   QByteArray("some avg10=40.00 avg60=0.00 avg300=0.00 total=1\n"
                              "full avg10=12.00 avg60=0.00 avg300=0.00 total=0\n"),
                   withPressure(SystemMemoryPressure::critical)},
        MemoryCase{"DamagedPressureFile", meminfoWithZswap, QByteArray("some avg10=\xff\n"), fullReading},
        MemoryCase{"NoZswap", "MemTotal: 1000 kB\nAnonPages: 100 kB\nShmem: 0 kB\nCached: 50 kB\n", std::nullopt,
                   SystemMemoryUsage{1000 * kib, 100 * kib, 0, 0, 50 * kib, 0, SystemMemoryPressure::normal}},
        // Shared memory counted in Cached is taken back out, and never below nothing.
        MemoryCase{"CachedBelowShmem",
                   "MemTotal: 1000 kB\nAnonPages: 100 kB\nShmem: 300 kB\nCached: 200 kB\nBuffers: 10 kB\n",
                   std::nullopt, SystemMemoryUsage{1000 * kib, 400 * kib, 0, 0, 0, 0, SystemMemoryPressure::normal}},
        MemoryCase{"NoTotal", "MemFree: 1000 kB\n", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// The real values change all the time, so only relations that hold on a running Linux machine are
// checked.
TEST(ProcSystemMonitors, reads_this_machine) {
    ProcSystemMonitors monitors(QStringLiteral("/proc"));
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    // The kernel writes one line for each processor that is online, so the count is compared with
    // the online processors and not with the configured ones.
    EXPECT_EQ(long(ticks.size()), sysconf(_SC_NPROCESSORS_ONLN));
    const std::optional<SystemMemoryUsage> memory = monitors.readMemoryUsage();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->total, memory->app);
    EXPECT_GT(memory->app, 0);
    EXPECT_TRUE(monitors.readLoadAverages());
}

} // namespace
