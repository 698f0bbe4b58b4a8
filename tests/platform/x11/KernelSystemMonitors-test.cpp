// The processor, load and memory counters read from fixture trees standing in for /proc, and from the real one.

#include "platform/x11/KernelSystemMonitors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <tuple>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <unistd.h>

namespace {

using platform::SystemCPUTicks;
using platform::SystemInterfaceCounters;
using platform::SystemMemoryPressure;
using platform::SystemMemoryUsage;
using platform::SystemTemperatureReading;
using platform::SystemTemperatureSensor;
using platform::x11::KernelSystemMonitors;

// A folder standing in for /proc; files are rewritten in place, as the kernel's are.
class ProcTree {
public:
    // The pressure folder exists in every tree, so a case without pressure lacks the file itself
    // and not the folder around it.
    ProcTree() { QDir(m_dir.path()).mkpath(QStringLiteral("pressure")); }
    QString path() const { return m_dir.path(); }
    // Makes the folders above the file first, so a name such as "pressure/memory" or
    // "class/net/eth0/type" needs no setup. A failed open marks the test failed but returns from
    // this method only; the test's next lines still run.
    void write(const QString& name, const QByteArray& text) const {
        QDir(m_dir.path()).mkpath(QFileInfo(m_dir.filePath(name)).path());
        QFile file(m_dir.filePath(name));
        // Truncating keeps the same file on disk instead of putting a new one in its place. A
        // descriptor the monitors hold from an earlier read therefore sees the new text, which the
        // tests of kept files depend on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text reaches the disk when the QFile goes out of scope and closes, before the test
        // asks the monitors for anything.
        file.write(text);
    }

private:
    // Deletes the whole tree when it is destroyed. Tests declare the tree before the monitors, so
    // the monitors are gone first.
    QTemporaryDir m_dir;
};

// The lines that follow the processors in a stat file. They hold numbers too, and none of them may
// become a processor record.
const QByteArray statTail = "intr 12345 0 0 0\nctxt 99\nbtime 1700000000\nprocesses 100\n";

// One stat file and the records it must give. The "cpu" line without a number is the sum over the
// processors and gives no record.
struct StatCase {
    const char* name;
    QByteArray stat;
    // Each record is user, system, idle, nice. System takes in irq, softirq and steal, and idle
    // takes in iowait: "100 10 50 1000 5 1 1 1" gives 100, 50+1+1+1 = 53, 1000+5 = 1005 and 10.
    // Counters keep their low 32 bits, so 4294967306, which is 2^32 + 10, reads as 10.
    std::vector<SystemCPUTicks> ticks;
};

class ProcStatTest : public testing::TestWithParam<StatCase> {};

TEST_P(ProcStatTest, reads_one_record_per_processor_line) {
    const ProcTree tree;
    tree.write(QStringLiteral("stat"), GetParam().stat);
    // The first folder stands for /proc and the second for /sys. One tree serves as both, since
    // the names below them do not clash.
    KernelSystemMonitors monitors(tree.path(), tree.path());
    // Starts with a leftover record, so a reader that appended to the list, or left it alone when
    // it found no processor, would fail the comparison.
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
                 {{100, 53, 1005, 10},
                  {101, 53, 1005, 10},
                  {102, 53, 1005, 10},
                  {103, 53, 1005, 10},
                  {104, 53, 1005, 10},
                  {106, 53, 1005, 10},
                  {107, 59, 1005, 10}}},
        StatCase{"CounterPastTwoToTheThirtyTwo",
                 "cpu  4294967306 0 1 2\ncpu0 4294967306 0 1 2 0 0 0 0\n" + statTail,
                 {{10, 1, 2, 0}}},
        // Kernels before 2.6.11 stop after softirq.
        StatCase{"OlderKernelWithFewerFields", "cpu0 1 2 3 4 5 6 7\n" + statTail, {{1, 3 + 6 + 7, 4 + 5, 2}}},
        StatCase{"NoProcessorLines", statTail, {}},
        StatCase{"DamagedProcessorLine", "cpu  1 2 3 4\ncpu0 1 x 3 4\n" + statTail, {}}, StatCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<StatCase>& info) { return info.param.name; });

// One object lives through both halves: a file that could not be opened must be tried again at the
// next read, not remembered as missing.
TEST(KernelSystemMonitors, gives_nothing_without_the_files_and_reads_them_once_they_appear) {
    const ProcTree tree;
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(monitors.readMemoryUsage());
    EXPECT_FALSE(monitors.readLoadAverages());

    // This line carries nine numbers where other cases have seven, eight or ten; the count varies
    // between kernels and the reader has to accept them all.
    tree.write(QStringLiteral("stat"), "cpu0 1 2 3 4 0 0 0 0\n" + statTail);
    tree.write(QStringLiteral("loadavg"), "0.52 1.25 2.00 1/345 12345\n");
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks.size(), 1u);
    // The averages are compared exactly, so the parser must arrive at the same double as the
    // compiler does for 0.52 and 1.25.
    EXPECT_EQ(monitors.readLoadAverages(), (std::array<double, 3>{0.52, 1.25, 2.0}));
}

// The monitors keep the stat file open between reads. Without going back to its start, the second
// read would begin where the first one ended and miss the processor line.
TEST(KernelSystemMonitors, reads_a_kept_file_again_from_its_start) {
    const ProcTree tree;
    tree.write(QStringLiteral("stat"), "cpu0 1 2 3 4 0 0 0 0\ncpu1 1 2 3 4 0 0 0 0\n" + statTail);
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    ASSERT_EQ(ticks.size(), 2u);
    // The second text has one processor fewer, so a record left over from the first read would
    // show up as a second entry.
    tree.write(QStringLiteral("stat"), "cpu0 7 0 0 0 0 0 0 0\n" + statTail);
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks, (std::vector<SystemCPUTicks>{{7, 0, 0, 0}}));
}

// Counts this process's own descriptors to see what the monitors hold, because a file left open
// would not show in the figures they return.
TEST(KernelSystemMonitors, lets_go_of_the_kept_files_and_opens_them_again_on_the_next_read) {
    const ProcTree tree;
    tree.write(QStringLiteral("stat"), "cpu0 1 2 3 4 0 0 0 0\n" + statTail);
    tree.write(QStringLiteral("meminfo"), "MemTotal: 1000 kB\nMemFree: 500 kB\n");
    // Counts the open descriptors whose link leads into the tree. Those of the test program
    // itself, and the one opened to list the folder, lead elsewhere and do not count.
    const auto keptOpen = [&] {
        int kept = 0;
        // This is the real /proc, not the tree: it tells which files the test process has open.
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            kept += QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(tree.path() + u'/');
        return kept;
    };
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    // The figures do not matter here; the call is made so that meminfo gets opened.
    std::ignore = monitors.readMemoryUsage();
    // Two are stat and meminfo. The tree has no pressure file, so the memory read leaves no third
    // descriptor behind.
    EXPECT_EQ(keptOpen(), 2);
    monitors.closeFiles();
    EXPECT_EQ(keptOpen(), 0);
    monitors.readCPUTicks(ticks);
    EXPECT_EQ(ticks, (std::vector<SystemCPUTicks>{{1, 3, 4, 2}}));
    // Only the processors were read since closing, so only stat is open again. Closing must not
    // make the next read open everything at once.
    EXPECT_EQ(keptOpen(), 1);
}

// One loadavg line and what it must give: three averages, or nothing when any of the three is
// missing or impossible.
struct LoadCase {
    const char* name;
    QByteArray loadavg;
    std::optional<std::array<double, 3>> loads;
};

class ProcLoadTest : public testing::TestWithParam<LoadCase> {};

// A load is a count of tasks: a line that says what no count can be gives no averages at all.
TEST_P(ProcLoadTest, reads_three_averages_that_a_count_of_tasks_can_be) {
    const ProcTree tree;
    tree.write(QStringLiteral("loadavg"), GetParam().loadavg);
    KernelSystemMonitors monitors(tree.path(), tree.path());
    // Compares optionals: both must be empty, or all three averages must match.
    EXPECT_EQ(monitors.readLoadAverages(), GetParam().loads);
}

// The accepted range is wide, as 1024.00 is a load a big machine can reach, yet finite: 1e300 is a
// valid double and still refused. One bad number spoils the line, so "-1.00 0.50 0.50" does not
// give the two good averages.
INSTANTIATE_TEST_SUITE_P(
    Files, ProcLoadTest,
    testing::Values(LoadCase{"Idle", "0.00 0.01 0.05 1/345 12345\n", std::array<double, 3>{0, 0.01, 0.05}},
                    LoadCase{"Busy", "812.50 1024.00 64.25 900/3000 4\n", std::array<double, 3>{812.5, 1024, 64.25}},
                    LoadCase{"Short", "0.52 1.25\n", std::nullopt},
                    LoadCase{"NotNumbers", "nan inf -inf 1/1 1\n", std::nullopt},
                    LoadCase{"Negative", "-1.00 0.50 0.50 1/1 1\n", std::nullopt},
                    LoadCase{"MoreThanTasksCanBe", "1e300 0.50 0.50 1/1 1\n", std::nullopt}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Meets the reader with lines close in name to those it needs. KReclaimable is 300000 and
// SReclaimable 200000, and only the second leads to the expected cache figure; Zswap is the
// compressed size that counts, not Zswapped.
const QByteArray meminfoWithZswap = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                    "Buffers:          100000 kB\nCached:          3000000 kB\n"
                                    "SwapCached:            0 kB\nAnonPages:       5000000 kB\n"
                                    "Shmem:            500000 kB\nKReclaimable:     300000 kB\n"
                                    "SReclaimable:     200000 kB\nSUnreclaim:       150000 kB\n"
                                    "KernelStack:       20000 kB\nPageTables:        80000 kB\n"
                                    "SwapTotal:       2000000 kB\nSwapFree:        1500000 kB\n"
                                    "Zswap:             64000 kB\nZswapped:         200000 kB\n";

// One meminfo text, an optional pressure text and the reading they must give together.
struct MemoryCase {
    const char* name;
    QByteArray meminfo;
    std::optional<QByteArray> pressure; // none: no pressure file
    // None means the whole reading is refused. A damaged pressure file alone does not do that: the
    // memory figures stay and the pressure counts as normal.
    std::optional<SystemMemoryUsage> usage;
};

class ProcMemoryTest : public testing::TestWithParam<MemoryCase> {};

TEST_P(ProcMemoryTest, reads_the_breakdown_and_the_pressure) {
    const ProcTree tree;
    tree.write(QStringLiteral("meminfo"), GetParam().meminfo);
    // With no pressure given the file is not written at all, which is a different case from a file
    // with damaged text.
    if (GetParam().pressure) tree.write(QStringLiteral("pressure/memory"), *GetParam().pressure);
    KernelSystemMonitors monitors(tree.path(), tree.path());
    EXPECT_EQ(monitors.readMemoryUsage(), GetParam().usage);
}

// The kB of meminfo are 1024 bytes, and the readings are in bytes.
constexpr double kib = 1024;
// What meminfoWithZswap adds up to, in kB. Total is 16000000. Applications: AnonPages 5000000 +
// Shmem 500000 = 5500000. Kernel: SUnreclaim 150000 + KernelStack 20000 + PageTables 80000 =
// 250000. Compressed: Zswap 64000. Cache: Buffers 100000 + Cached 3000000 - Shmem 500000 +
// SReclaimable 200000 = 2800000. Swap used: 2000000 - 1500000 = 500000.
const SystemMemoryUsage fullReading{16000000 * kib,
                                    5500000 * kib,
                                    250000 * kib,
                                    64000 * kib,
                                    2800000 * kib,
                                    500000 * kib,
                                    SystemMemoryPressure::normal};

// Changes a copy of the full reading, so a case that expects another pressure also checks that the
// memory figures did not move with it.
SystemMemoryUsage withPressure(SystemMemoryPressure pressure) {
    SystemMemoryUsage usage = fullReading;
    usage.pressure = pressure;
    return usage;
}

// The pressure comes from the avg10 shares: "some" at 9.99 is normal and at 10.00 a warning, a
// "full" of 2.50 leaves it at a warning, and 40.00 with a "full" of 12.00 is critical. Absent
// meminfo lines count as 0, except MemTotal. In CachedBelowShmem, 200 + 10 - 300 would be negative
// and becomes 0, while applications get 100 + 300 = 400. The refused 8796093022208 kB are 2^43 kB,
// or 2^53 bytes.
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
        MemoryCase{"NoTotal", "MemFree: 1000 kB\n", std::nullopt, std::nullopt},
        // What no machine has is no reading: 2^64 kB in all, more than a processor addresses, a part larger
        // than the whole, more swap free than there is.
        MemoryCase{"TwoToTheSixtyFourKibibytes", "MemTotal: 18446744073709551615 kB\nAnonPages: 100 kB\n", std::nullopt,
                   std::nullopt},
        MemoryCase{"BeyondAddressableMemory", "MemTotal: 8796093022208 kB\nAnonPages: 100 kB\n", std::nullopt,
                   std::nullopt},
        MemoryCase{"PartLargerThanTheWhole", "MemTotal: 1000 kB\nAnonPages: 18446744073709551615 kB\n", std::nullopt,
                   std::nullopt},
        MemoryCase{"MoreSwapFreeThanThereIs", "MemTotal: 1000 kB\nSwapTotal: 10 kB\nSwapFree: 20 kB\n", std::nullopt,
                   std::nullopt},
        MemoryCase{"ZeroTotal", "MemTotal: 0 kB\n", std::nullopt, std::nullopt},
        // A stall share is of time, 0 to 100 percent: past that it says nothing.
        MemoryCase{"PressureBeyondAllTime", meminfoWithZswap,
                   QByteArray("some avg10=1e300 avg60=0.00 avg300=0.00 total=1\n"
                              "full avg10=inf avg60=0.00 avg300=0.00 total=0\n"),
                   fullReading}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// One hardware monitor chip's files: name, and per input its millidegrees, label and limits.
struct Chip {
    // The folder's name under class/hwmon. Its number says nothing about the order of the listing,
    // so cases give them out of order.
    QString folder;
    QByteArray name;
    // An empty label, max or crit writes no file, so that input has no such attribute. The numbers
    // may have gaps, as chips leave them.
    std::vector<std::tuple<int, QByteArray, QByteArray, QByteArray, QByteArray>> inputs; // n, input, label, max, crit
};

// Chips and thermal zones to lay out in the tree, and the one reading they must combine into.
struct TemperatureCase {
    const char* name;
    std::vector<Chip> chips;
    // Zones are numbered from 0 in the order given here.
    std::vector<std::pair<QByteArray, QByteArray>> zones; // type, millidegrees
    // Holds the mean and the peak of the processor's sensors, all sensors sorted by name, the
    // thermal state and whether a zone was used instead. The state is 0 below the limits, 2 from a
    // sensor's max on and 3 from its crit on: 81 against a max of 80 gives 2, 100 against a crit
    // of 100 gives 3.
    std::optional<SystemTemperatureReading> reading;
};

class KernelTemperatureTest : public testing::TestWithParam<TemperatureCase> {};

// Builds the chip and zone files in the layout of /sys and compares the whole reading, the order
// of the sensors included.
TEST_P(KernelTemperatureTest, reads_the_processor_sensors_and_names_every_sensor) {
    const ProcTree tree;
    for (const Chip& chip : GetParam().chips) {
        const QString folder = QStringLiteral("class/hwmon/") + chip.folder + u'/';
        tree.write(folder + QStringLiteral("name"), chip.name + "\n");
        for (const auto& [n, input, label, max, crit] : chip.inputs) {
            // The files of one input share this stem, such as temp2_input, temp2_label, temp2_max
            // and temp2_crit; the number ties a label and its limits to their value.
            const QString stem = folder + QStringLiteral("temp%1_").arg(n);
            tree.write(stem + QStringLiteral("input"), input + "\n");
            if (!label.isEmpty()) tree.write(stem + QStringLiteral("label"), label + "\n");
            if (!max.isEmpty()) tree.write(stem + QStringLiteral("max"), max + "\n");
            if (!crit.isEmpty()) tree.write(stem + QStringLiteral("crit"), crit + "\n");
        }
    }
    int zone = 0;
    for (const auto& [type, temp] : GetParam().zones) {
        // The counter moves on after each zone, so the first one listed becomes thermal_zone0 and
        // the second thermal_zone1.
        const QString folder = QStringLiteral("class/thermal/thermal_zone%1/").arg(zone++);
        tree.write(folder + QStringLiteral("type"), type + "\n");
        tree.write(folder + QStringLiteral("temp"), temp + "\n");
    }
    KernelSystemMonitors monitors(tree.path(), tree.path());
    EXPECT_EQ(monitors.readTemperature(), GetParam().reading);
}

// The defaults describe the plain case: no limit reached, and a processor sensor found, so that
// only cases which differ have to say so.
SystemTemperatureReading temperatures(double cpu, double peak, std::vector<SystemTemperatureSensor> sensors,
                                      int thermalState = 0, bool isFallback = false) {
    return {cpu, peak, std::move(sensors), thermalState, isFallback};
}

// In Coretemp the mean is (50 + 54 + 52) / 3 = 52 and the peak 54; the package's 58 is listed but
// enters neither. K10temp gives (81 + 70) / 2 = 75.5. BadValues drops -5 and 150 degrees, the text
// "warm" and a fan's 1 degree, and lists the wireless chip without counting it as processor. In
// the fallback case x86_pkg_temp is chosen over acpitz, and the nvme sensor does not appear in the
// reading.
INSTANTIATE_TEST_SUITE_P(
    Trees, KernelTemperatureTest,
    testing::Values(
        TemperatureCase{"Coretemp",
                        {{"hwmon1",
                          "coretemp",
                          {{1, "58000", "Package id 0", "80000", "100000"},
                           {2, "50000", "Core 0", "80000", "100000"},
                           {3, "54000", "Core 1", "80000", "100000"},
                           {11, "52000", "Core 10", "80000", "100000"}}},
                         {"hwmon0", "nvme", {{1, "38850", "Composite", "", ""}}}},
                        {{"acpitz", "27800"}},
                        temperatures(52, 54,
                                     {{"coretemp Core 0", 50},
                                      {"coretemp Core 1", 54},
                                      {"coretemp Core 10", 52},
                                      {"coretemp Package id 0", 58},
                                      {"nvme Composite", 38.85}})},
        TemperatureCase{"K10tempAtItsHighMark",
                        {{"hwmon2", "k10temp", {{1, "81000", "Tctl", "80000", ""}, {3, "70000", "Tccd1", "", ""}}}},
                        {},
                        temperatures(75.5, 81, {{"k10temp Tccd1", 70}, {"k10temp Tctl", 81}}, 2)},
        TemperatureCase{"AtTheCriticalMark",
                        {{"hwmon0", "coretemp", {{2, "100000", "Core 0", "80000", "100000"}}}},
                        {},
                        temperatures(100, 100, {{"coretemp Core 0", 100}}, 3)},
        // Out of range, damaged or unreadable inputs are passed over; an unlabelled input is named by its file.
        TemperatureCase{"BadValues",
                        {{"hwmon0",
                          "coretemp",
                          {{2, "-5000", "Core 0", "", ""},
                           {3, "150000", "Core 1", "", ""},
                           {4, "warm", "Core 2", "", ""},
                           {5, "61000", "Core 3", "", ""}}},
                         {"hwmon1", "acpi_fan", {{1, "1000", "", "", ""}}},
                         {"hwmon3", "iwlwifi_1", {{1, "45000", "", "", ""}}}},
                        {},
                        temperatures(61, 61, {{"coretemp Core 3", 61}, {"iwlwifi_1 temp1", 45}})},
        // Without a processor sensor, the package's thermal zone stands in.
        TemperatureCase{"ThermalZoneFallback",
                        {{"hwmon0", "nvme", {{1, "38850", "Composite", "", ""}}}},
                        {{"acpitz", "27800"}, {"x86_pkg_temp", "49000"}},
                        temperatures(49, 49, {{"x86_pkg_temp", 49}}, 0, true)},
        // A limit no sensor can read is no limit: -1e9 would make every reading serious, 0 every one critical.
        TemperatureCase{"LimitsOutOfRange",
                        {{"hwmon0",
                          "coretemp",
                          {{2, "50000", "Core 0", "-1000000000", "0"}, {3, "52000", "Core 1", "nan", "1e400"}}}},
                        {},
                        temperatures(51, 52, {{"coretemp Core 0", 50}, {"coretemp Core 1", 52}})},
        TemperatureCase{"NoHardwareMonitors", {}, {}, std::nullopt}),
    [](const testing::TestParamInfo<TemperatureCase>& info) { return info.param.name; });

// Counts every open descriptor of the process, folders included. The one opened for this listing
// is in each count alike, so the difference between two calls is right though a single count is
// one too high.
int openDescriptors() {
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// Two bounds are at work: how many sensors are listed, and how many of their files stay open
// between reads. Sensors between the two must still give current values.
TEST(KernelSystemMonitors, many_sensors_keep_a_bounded_number_of_descriptors_and_still_read_right) {
    const ProcTree tree;
    // A hundred more inputs than the listing holds, so the bound on the listing is really reached.
    const int inputs = int(KernelSystemMonitors::maximumSensors) + 100;
    tree.write(QStringLiteral("class/hwmon/hwmon0/name"), "coretemp\n");
    for (int n = 1; n <= inputs; ++n) {
        const QString stem = QStringLiteral("class/hwmon/hwmon0/temp%1_").arg(n);
        tree.write(stem + QStringLiteral("input"), "40000\n");
        // The label carries the input's own number, which lets the test find the file of a listed
        // sensor from its name further down.
        tree.write(stem + QStringLiteral("label"), QByteArray("Core ") + QByteArray::number(n) + "\n");
    }
    KernelSystemMonitors monitors(tree.path(), tree.path());
    // Taken after the monitors are made, so only what the reading itself leaves open is counted.
    const int before = openDescriptors();
    std::optional<SystemTemperatureReading> reading = monitors.readTemperature();
    ASSERT_TRUE(reading);
    // Whatever the reading keeps open has to fit in this bound, or a machine with many sensors
    // could use up the process's descriptors.
    EXPECT_LE(openDescriptors() - before, int(KernelSystemMonitors::maximumKeptSensors));
    ASSERT_EQ(reading->sensors.size(), KernelSystemMonitors::maximumSensors) << "the listing is bounded";
    EXPECT_EQ(reading->sensors.front().name, QStringLiteral("coretemp Core 1"));
    EXPECT_DOUBLE_EQ(reading->cpu, 40);
    // An input past the kept ones is read afresh each time.
    const QString last = reading->sensors.back().name.section(u' ', -1);
    // Changes the last sensor listed and the first one, both after a full reading, so a value
    // remembered from that reading would show as 40.
    tree.write(QStringLiteral("class/hwmon/hwmon0/temp%1_input").arg(last), "90000\n");
    tree.write(QStringLiteral("class/hwmon/hwmon0/temp1_input"), "50000\n");
    reading = monitors.readTemperature();
    ASSERT_TRUE(reading);
    // The peak comes from the last sensor, so sensors whose files are not kept open still count in
    // the summary as well as in the list.
    EXPECT_DOUBLE_EQ(reading->peak, 90);
    EXPECT_DOUBLE_EQ(reading->sensors.front().celsius, 50);
    EXPECT_DOUBLE_EQ(reading->sensors.back().celsius, 90);
    // The second reading must not leave more open than the first: files opened afresh are closed
    // again.
    EXPECT_LE(openDescriptors() - before, int(KernelSystemMonitors::maximumKeptSensors));
}

// Traffic is taken from net/dev, but whether an interface counts is decided by its device folder
// under class/net.
TEST(KernelSystemMonitors, counts_the_hardware_interfaces_only) {
    const ProcTree tree;
    // After the two heading lines, the first number is bytes received and the ninth bytes sent, so
    // eth0 gives 5000000000 and 7000. The name may stand against the margin, as br-lan does. The
    // eth1 line ends after three numbers and is dropped although the interface has a device.
    tree.write(
        QStringLiteral("net/dev"),
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
        "carrier compressed\n"
        "    lo: 822430439   76113    0    0    0     0          0         0 822430439   76113    0    0    0     0"
        "       0          0\n"
        "  ifb0:       0       0    0    0    0     0          0         0        0       0    0    0    0     0  "
        "     0          0\n"
        "  eth0: 5000000000 4000 0 0 0 0 0 0 7000 70 0 0 0 0 0 0\n"
        " wlan0: 18446744073709551615 1 0 0 0 0 0 0 12 1 0 0 0 0 0 0\n"
        "br-lan: 100 1 0 0 0 0 0 0 100 1 0 0 0 0 0 0\n"
        "  eth1: 12 1 0\n");
    // Hardware has a device behind it; the loopback, the queue and the bridge do not.
    for (const char* name : {"eth0", "wlan0", "eth1"})
        tree.write(QStringLiteral("class/net/%1/device/vendor").arg(name), "0x1af4\n");
    // These have a folder in class/net like the others, so it is the missing device that keeps
    // them out and not a missing folder.
    for (const char* name : {"lo", "ifb0", "br-lan"})
        tree.write(QStringLiteral("class/net/%1/type").arg(name), "1\n");
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemInterfaceCounters> counters;
    ASSERT_TRUE(monitors.readInterfaceCounters(counters));
    // Byte counters keep all 64 bits, up to 18446744073709551615, unlike the processor ticks that
    // wrap at 32.
    EXPECT_EQ(counters, (std::vector<SystemInterfaceCounters>{{QStringLiteral("eth0"), 5000000000, 7000},
                                                              {QStringLiteral("wlan0"), 18446744073709551615u, 12}}));
    tree.write(QStringLiteral("net/dev"), "");
    // An empty table is a failed read. The false lets a caller tell it from a machine that has no
    // hardware interfaces.
    EXPECT_FALSE(monitors.readInterfaceCounters(counters));
}

// The kinds of the interfaces as /sys tells them. (QFileInfo::exists follows a link: phy80211 is one to the
// wireless device.)
TEST(KernelSystemMonitors, tells_wifi_from_ethernet_and_drops_what_is_no_hardware) {
    const ProcTree tree;
    // The device folder makes an interface hardware. Writing a file in it also creates the
    // interface's own folder, which the phy80211 link below needs.
    for (const char* name : {"wlan0", "wlp2s0", "eth0", "usb0"})
        tree.write(QStringLiteral("class/net/%1/device/vendor").arg(name), "0x8086\n");
    // Wireless shows in one of two ways, a "wireless" folder or a "phy80211" link. Each of the two
    // wireless interfaces has just one of them, so both ways are tested apart.
    QDir(tree.path()).mkpath(QStringLiteral("class/net/wlan0/wireless"));
    // Gives the link a target that exists; a dangling link would count as absent.
    tree.write(QStringLiteral("class/ieee80211/phy0/index"), "0\n");
    ASSERT_TRUE(QFile::link(tree.path() + QStringLiteral("/class/ieee80211/phy0"),
                            tree.path() + QStringLiteral("/class/net/wlp2s0/phy80211")));
    // The wireless and the wired interfaces have the same type 1, so the type alone cannot tell
    // them apart and the wireless marks have to be looked at.
    for (const char* name : {"wlan0", "wlp2s0", "eth0", "lo", "ifb0"})
        tree.write(QStringLiteral("class/net/%1/type").arg(name), "1\n");
    // This one has a device but another type, so it is hardware and still neither wifi nor
    // ethernet.
    tree.write(QStringLiteral("class/net/usb0/type"), "65534\n");
    KernelSystemMonitors monitors(tree.path(), tree.path());
    using Kind = platform::SystemNetworkInterface::Kind;
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("wlan0")), Kind::wifi);
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("wlp2s0")), Kind::wifi);
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("eth0")), Kind::ethernet);
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("usb0")), Kind::other);
    // None means no hardware at all, for an interface without a device as for a name that has no
    // folder, while "other" means hardware of another kind.
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("lo")), std::nullopt);
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("ifb0")), std::nullopt);
    EXPECT_EQ(monitors.hardwareInterfaceKind(QStringLiteral("missing0")), std::nullopt);
}

TEST(KernelSystemMonitors, lists_the_startup_disk_and_the_shown_block_devices_once_each) {
    const ProcTree tree;
    const QString home = tree.path() + QStringLiteral("/home");
    // The mount points must be real folders, since sizes are asked of the file system that holds
    // them. "ram" exists too, so it is left out for being a tmpfs and not for a missing folder.
    for (const char* folder : {"home/stick", "home/Backup 10", "home/Backup 2", "home/ram", "devices"})
        QDir(tree.path()).mkpath(QString::fromLatin1(folder));
    // The label with a blank, as udev escapes it, names the device the stick is mounted from.
    QFile::link(QStringLiteral("/dev/sdb1"), tree.path() + QStringLiteral("/devices/My\\x20Stick"));
    // Blanks separate the fields of a mount table, so a blank in a path is written as \040. The
    // temporary folder's own path gets the same treatment in case it holds one.
    const QByteArray h = QFile::encodeName(home).replace(" ", "\\040");
    // Wanted are "/" and the real devices mounted below home: proc, the tmpfs and /boot drop out,
    // and the stick's second line adds nothing. An escape is exactly three octal digits, so
    // "Backup\04010" is "Backup 10"; reading on into the 1 would spoil the name.
    tree.write(QStringLiteral("mountinfo"), "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                            "30 22 0:5 / /proc rw - proc proc rw\n"
                                            "40 22 8:17 / " +
                                                h +
                                                "/stick rw - vfat /dev/sdb1 rw\n"
                                                "41 22 8:18 / " +
                                                h +
                                                "/Backup\\04010 rw - ext4 /dev/sdc1 rw\n"
                                                "42 22 8:19 / " +
                                                h +
                                                "/Backup\\0402 rw - ext4 /dev/sdd1 rw\n"
                                                "43 22 0:40 / " +
                                                h +
                                                "/ram rw - tmpfs tmpfs rw\n"
                                                "44 22 8:17 / " +
                                                h +
                                                "/stick rw - vfat /dev/sdb1 rw\n"
                                                "45 22 8:2 / /boot rw - ext4 /dev/sda2 rw\n");
    // The further arguments replace the mount table, the folder whose mounts are shown and the
    // folder of device labels, so that the test does not depend on the machine's own disks.
    KernelSystemMonitors monitors(tree.path(), tree.path(), tree.path() + QStringLiteral("/mountinfo"), home,
                                  tree.path() + QStringLiteral("/devices"));
    const std::vector<platform::SystemVolume> volumes = monitors.readMountedVolumes();
    QStringList names;
    for (const platform::SystemVolume& volume : volumes) {
        names << volume.name;
        // The sizes are those of the file systems under the real paths and differ between
        // machines, so only their relations can be checked.
        EXPECT_GT(volume.total, 0);
        EXPECT_GE(volume.available, 0);
        EXPECT_LE(volume.available, volume.total);
    }
    // The startup disk leads and the rest follow by name, with numbers compared as numbers: 2
    // comes before 10. The stick shows its label, the others the last part of their mount point.
    EXPECT_EQ(names, (QStringList{"/", "Backup 2", "Backup 10", "My Stick"}));
    // The id stays the mount point even where the name comes from a label, so two disks with the
    // same label remain distinct.
    EXPECT_EQ(volumes.back().id, home + QStringLiteral("/stick"));
    const std::optional<platform::SystemVolume> startup = monitors.readVolume(QStringLiteral("/"));
    ASSERT_TRUE(startup);
    EXPECT_EQ(startup->id, QStringLiteral("/"));
    EXPECT_FALSE(monitors.readVolume(tree.path() + QStringLiteral("/nowhere")));
}

// Runs against the live kernel, whose files report no size and whose values vary, so it checks
// relations and not fixed figures.
TEST(KernelSystemMonitors, reads_this_machine) {
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    std::vector<SystemCPUTicks> ticks;
    monitors.readCPUTicks(ticks);
    // One record per processor that is online, which matches the kernel leaving the offline ones
    // out of its stat file.
    EXPECT_EQ(long(ticks.size()), sysconf(_SC_NPROCESSORS_ONLN));
    const std::optional<SystemMemoryUsage> memory = monitors.readMemoryUsage();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->total, memory->app);
    EXPECT_GT(memory->app, 0);
    EXPECT_TRUE(monitors.readLoadAverages());
    // The kernel's mount table has no size: read to its end, it lists the startup disk first.
    const std::vector<platform::SystemVolume> volumes = monitors.readMountedVolumes();
    // Stops the test here when the list is empty, as front() on an empty vector is undefined.
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().id, QStringLiteral("/"));
    // Only hardware with an address is listed, never the loopback.
    for (const platform::SystemNetworkInterface& interface : monitors.readNetworkInterfaces()) {
        EXPECT_NE(interface.name, QStringLiteral("lo"));
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/sys/class/net/%1/device").arg(interface.name)));
        // One address of either family is enough to be listed; an interface with none is left out.
        EXPECT_FALSE(interface.ipv4.isEmpty() && interface.ipv6.isEmpty());
        for (const QString& address : interface.ipv6) {
            // Link-local addresses are not reported, and the next check makes sure that no "%eth0"
            // kind of scope is left on the others.
            EXPECT_FALSE(address.startsWith(QLatin1String("fe80")));
            EXPECT_FALSE(address.contains(u'%'));
        }
    }
}

} // namespace

namespace {

using platform::SystemProcessSample;

// A <pid>/stat line as the kernel writes it, with a command name that holds blanks and a parenthesis.
QByteArray processStat(int pid, int parent, long long userTicks, long long systemTicks, long long startTicks,
                       long long residentPages) {
    // The command holds ") " itself, so the fields can only be counted from the last parenthesis.
    // From there the parent is field 4, the flags 9, user and system time 14 and 15, the start
    // time 22 and the resident pages 24. A wrong count would land on one of the filler numbers.
    return QByteArray::number(pid) + " (odd ) name) S " + QByteArray::number(parent) + " 1 1 0 -1 4194560 100 0 0 0 " +
           QByteArray::number(userTicks) + ' ' + QByteArray::number(systemTicks) + " 0 0 20 0 1 0 " +
           QByteArray::number(startTicks) + " 1000000 " + QByteArray::number(residentPages) +
           " 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n";
}

// Covers which folder names count as processes, how the units are converted and what a second read
// through the same object returns.
TEST(ProcessAccounting, lists_the_process_folders_of_the_user_with_their_times_and_memory) {
    const ProcTree tree;
    // Tick length and page size are asked of the system, so the expected figures hold whatever
    // their values are.
    const long ticks = sysconf(_SC_CLK_TCK);
    const long page = sysconf(_SC_PAGESIZE);
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 3 * ticks, ticks, 500, 10));
    tree.write(QStringLiteral("7/stat"), processStat(7, 0, 0, 0, 9, 0));
    // Not a process: a name with more than digits, a process without its stat, one whose stat is cut short.
    tree.write(QStringLiteral("42x/stat"), processStat(43, 1, 1, 1, 1, 1));
    // The odd folders hold complete lines with pids of their own, 43 and 44, so a folder wrongly
    // taken for a process would show up as an extra entry.
    tree.write(QStringLiteral("self/stat"), processStat(44, 1, 1, 1, 1, 1));
    QDir(tree.path()).mkpath(QStringLiteral("50"));
    tree.write(QStringLiteral("51/stat"), "51 (cut) S 1 1 1");
    KernelSystemMonitors monitors(tree.path(), tree.path());
    // A leftover record that must be gone after the read, as the list is replaced and not added
    // to.
    std::vector<SystemProcessSample> processes{{1, 1, 1, 1, 1}};
    ASSERT_TRUE(monitors.readProcesses(processes));
    // A folder listing comes in no set order, so the samples are sorted by pid before they are
    // compared.
    std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    // The fields are pid, parent, start time, processor time and resident memory. 3 s of user and
    // 1 s of system time make 4'000'000'000 ns, and 10 pages become bytes; the start time stays in
    // ticks.
    const std::vector<SystemProcessSample> expected{{7, 0, 9, 0, 0},
                                                    {42, 1, 500, 4'000'000'000ull, std::uint64_t(10 * page)}};
    EXPECT_EQ(processes, expected);

    // Read again through the kept folder: an ended process is gone, a new one is there.
    QDir(tree.path() + QStringLiteral("/7")).removeRecursively();
    // Half a second of system time alone: ticks / 2 must come out as 500'000'000 ns, so the
    // conversion may not round to whole seconds.
    tree.write(QStringLiteral("8/stat"), processStat(8, 7, 0, ticks / 2, 11, 1));
    ASSERT_TRUE(monitors.readProcesses(processes));
    std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0], (SystemProcessSample{8, 7, 11, 500'000'000ull, std::uint64_t(page)}));

    KernelSystemMonitors none(tree.path() + QStringLiteral("/missing"), tree.path());
    // A folder that cannot be listed is a failure, and the samples of the earlier read are cleared
    // so that nobody takes them for current ones.
    EXPECT_FALSE(none.readProcesses(processes));
    EXPECT_TRUE(processes.empty());
}

// A process folder handed to another user, as the kernel makes those of another user's processes.
void giveToAnotherUser(const ProcTree& tree, int pid) {
    const QString folder = tree.path() + u'/' + QString::number(pid);
    // The command line is optional in these trees, so only paths that exist are handed over. The
    // assertion leaves this function only; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    for (const QString& path : {folder, folder + QStringLiteral("/stat"), folder + QStringLiteral("/cmdline")})
        if (QFileInfo::exists(path)) ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
}

// Another user's stat file is world-readable, as the kernel makes it: that process is listed with the user's own.
TEST(ProcessAccounting, lists_the_processes_of_every_user_with_their_own) {
    if (geteuid() != 0) GTEST_SKIP() << "only root hands a file to another user";
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 1, 1, 1, 1));
    tree.write(QStringLiteral("43/stat"), processStat(43, 1, 2, 2, 5, 3));
    ASSERT_NO_FATAL_FAILURE(giveToAnotherUser(tree, 43));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemProcessSample> processes;
    // Two passes, as the first opens the stat files and the second reads those already kept; the
    // other user's process must survive both.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(monitors.readProcesses(processes));
        std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
        ASSERT_EQ(processes.size(), 2u) << "pass " << pass;
        EXPECT_EQ(processes[1].pid, 43);
        EXPECT_EQ(processes[1].startTime, 5u);
    }
}

// Resident memory past what any machine has makes a damaged line, not a figure.
TEST(ProcessAccounting, a_stat_line_holding_more_memory_than_a_machine_has_is_passed_over) {
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 1, 1, 1, 1));
    // This many pages times the page size does not fit in 64 bits. Multiplied unchecked, it would
    // wrap to a figure that might look plausible.
    tree.write(QStringLiteral("43/stat"), processStat(43, 1, 1, 1, 1, std::numeric_limits<long long>::max()));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemProcessSample> processes;
    ASSERT_TRUE(monitors.readProcesses(processes));
    // The damaged line costs only its own process: the read succeeds and pid 42 is still listed.
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes[0].pid, 42);
}

// The kernel's threads are no user's processes (an owner check alone lets them through as root). A pid passed
// over is skipped without a read while it stays listed, and looked at again after a while: a pid freed and taken
// by a new process of the user between two listings is found then; one missing from a listing at once.
TEST(ProcessAccounting, passes_over_the_kernels_threads_and_finds_a_pid_taken_by_the_users_process) {
    // Takes an ordinary line and changes its flags field, with the blanks around it so that no
    // part of another number can match. The kernel marks its threads by bit 0x200000, which is set
    // in 2129984 and clear in 4194560.
    const auto kernelThread = [](int pid) {
        QByteArray line = processStat(pid, 2, 5, 5, 3, 0);
        return line.replace(" 4194560 ", " 2129984 "); // PF_KTHREAD among the flags
    };
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 1, 1, 1, 1));
    tree.write(QStringLiteral("2/stat"), kernelThread(2));
    tree.write(QStringLiteral("9/stat"), kernelThread(9));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemProcessSample> processes;
    // Does one full pass and returns the pids in order. A failed read gives an empty list, which
    // matches none of the expectations below.
    const auto pids = [&] {
        std::vector<pid_t> listed;
        if (!monitors.readProcesses(processes)) return listed;
        for (const SystemProcessSample& sample : processes)
            listed.push_back(sample.pid);
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    EXPECT_EQ(pids(), std::vector<pid_t>{42});

    // Pid 9 is a process of the user's now, without a listing in between.
    tree.write(QStringLiteral("9/stat"), processStat(9, 42, 1, 1, 700, 1));
    // Counts the listing that first shows pid 9. It starts at 1 and grows with each pass that
    // still shows 42 alone, so 9 found on the second listing leaves 2. The bound ends the loop
    // should 9 never appear.
    int passes = 1;
    // The bound is tested before the call, so no further pass is made once it is reached.
    while (passes < KernelSystemMonitors::passesBetweenRechecks + 1 && pids() == std::vector<pid_t>{42})
        ++passes;
    EXPECT_EQ(pids(), (std::vector<pid_t>{9, 42}));
    EXPECT_LE(passes, KernelSystemMonitors::passesBetweenRechecks + 1);
    // A value of 1 would mean pid 9 was read on the very next pass, so the skipping that saves
    // those reads would not be at work.
    EXPECT_GT(passes, 1) << "a passed-over pid is not read on every pass";

    // Gone from one listing, then back as the user's: read on the next pass.
    QDir(tree.path() + QStringLiteral("/2")).removeRecursively();
    // This pass is needed: it is the listing without pid 2 that makes the monitors forget they had
    // passed it over.
    EXPECT_EQ(pids(), (std::vector<pid_t>{9, 42}));
    tree.write(QStringLiteral("2/stat"), processStat(2, 1, 1, 1, 800, 1));
    // Found at once, without the wait pid 9 had, because the pid had been missing from a listing
    // in between.
    EXPECT_EQ(pids(), (std::vector<pid_t>{2, 9, 42}));
}

// The stat files stay open between passes and are read again at 0; one whose process ended is closed.
TEST(ProcessAccounting, a_kept_stat_file_reads_anew_and_goes_with_its_process) {
    // Counts plain files and special ones but not folders, so a kept process folder does not enter
    // the numbers compared below.
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    };
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 1, 1, 500, 1));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    std::vector<SystemProcessSample> processes;
    ASSERT_TRUE(monitors.readProcesses(processes));
    const qsizetype withOne = openFiles();
    // Same path and same file with a later start time, as when a pid is reused. A sample
    // remembered by pid would still say 500.
    tree.write(QStringLiteral("42/stat"), processStat(42, 1, 1, 1, 900, 1));
    ASSERT_TRUE(monitors.readProcesses(processes));
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes[0].startTime, 900u) << "the pid's new process";
    // An equal count shows that the second pass opened no further file for the same pid.
    EXPECT_EQ(openFiles(), withOne) << "the same descriptor was read again";
    QDir(tree.path() + QStringLiteral("/42")).removeRecursively();
    ASSERT_TRUE(monitors.readProcesses(processes));
    EXPECT_TRUE(processes.empty());
    // One fewer than with the process. Without this, a long run would gather a descriptor for each
    // process that ever ended.
    EXPECT_EQ(openFiles(), withOne - 1) << "the ended process's file is closed";
}

TEST(ProcessAccounting, names_a_process_from_its_tree) {
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 7, 1, 1, 1, 1));
    // The length is given because the text holds null bytes. Each null ends one argument, so the
    // last two make an empty third argument, which has to be kept.
    tree.write(QStringLiteral("42/cmdline"), QByteArray("fixture-tool\0--flag\0\0", 21));
    // The kernel adds " (deleted)" to the link's text once the program file is gone, and the path
    // must come back without it. The target need not exist, as only the link's text is used.
    ASSERT_EQ(symlink("/opt/fixture/bin/fixture-tool (deleted)", QFile::encodeName(tree.path() + "/42/exe")), 0);
    // A long argument list is read only as far as its start.
    tree.write(QStringLiteral("43/stat"), processStat(43, 42, 1, 1, 1, 1));
    // A second argument of 1 MiB with no null at its end: it must come back cut short, and still
    // count as an argument.
    tree.write(QStringLiteral("43/cmdline"), QByteArray("long\0", 5) + QByteArray(1 << 20, 'x'));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    const std::optional<platform::SystemProcessFacts> facts = monitors.readProcessFacts(42);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->parent, 7);
    EXPECT_EQ(facts->arguments, (QStringList{"fixture-tool", "--flag", ""}));
    EXPECT_EQ(facts->executablePath, QStringLiteral("/opt/fixture/bin/fixture-tool"));
    // The name runs from the first parenthesis to the last, so the one inside it is kept.
    EXPECT_EQ(facts->commandName, QStringLiteral("odd ) name"));
    const std::optional<platform::SystemProcessFacts> long_ = monitors.readProcessFacts(43);
    ASSERT_TRUE(long_);
    ASSERT_EQ(long_->arguments.size(), 2);
    EXPECT_EQ(long_->arguments.front(), QStringLiteral("long"));
    // Shows that the read stopped early: 8192 is far less than the 1048576 characters in the file.
    EXPECT_LT(long_->arguments.back().size(), 8192);
    EXPECT_FALSE(monitors.readProcessFacts(44)) << "no such process";
    // This test's own pid is surely in the real /proc, so finding it would mean the lookup had
    // left the tree.
    EXPECT_FALSE(monitors.readProcessFacts(getpid())) << "the real table is not read";
}

// Another user's process: its executable is refused (here: not there), its stat and command line are anyone's.
TEST(ProcessAccounting, names_another_users_process_by_its_command_and_words) {
    if (geteuid() != 0) GTEST_SKIP() << "only root hands a file to another user";
    const ProcTree tree;
    tree.write(QStringLiteral("42/stat"), processStat(42, 7, 1, 1, 1, 1));
    // Arguments end at null bytes and not at blanks, so this stays one argument with its blank
    // inside.
    tree.write(QStringLiteral("42/cmdline"), QByteArray("sshd: root@pts/0\0", 17));
    ASSERT_NO_FATAL_FAILURE(giveToAnotherUser(tree, 42));
    KernelSystemMonitors monitors(tree.path(), tree.path());
    const std::optional<platform::SystemProcessFacts> facts = monitors.readProcessFacts(42);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->parent, 7);
    // A missing link leaves the path empty and does not fail the call; the stat and command line
    // are enough for an answer.
    EXPECT_TRUE(facts->executablePath.isEmpty());
    EXPECT_EQ(facts->commandName, QStringLiteral("odd ) name"));
    EXPECT_EQ(facts->arguments, QStringList{QStringLiteral("sshd: root@pts/0")});
}

// Two passes over the real table around a child that spins: by the second pass it leads this test's processes with
// the share of a core the kernel gave it. That share is measured apart, on the child's own processor clock, so a
// loaded machine that gives it less than a whole core lowers both alike; on a quiet machine both are ~100 %. The
// reading may miss the clock by two clock ticks at each pass (the kernel rounds user and system time down to ticks
// apart), and run ahead of it by what the child spent while a pass was under way.
TEST(ProcessAccounting, a_busy_child_leads_by_the_second_pass_with_the_share_it_was_given) {
    // Two pipes set the order: "go" holds the child back until the first pass is done, "spent"
    // holds the test back until the child has used enough time.
    int go[2];
    int spent[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(spent), 0);
    // Whatever fails, no child is left spinning.
    pid_t busy = -1;
    pid_t idle = -1;
    // Captures by reference, so it sees the pids assigned after this point. The check for a pid
    // above 0 matters, as kill with -1 would signal every process this one may reach. Waiting
    // afterwards leaves no zombie behind.
    const auto end = qScopeGuard([&] {
        close(go[1]);
        close(spent[0]);
        for (const pid_t child : {busy, idle})
            if (child > 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
    });
    // The child waits for "go", spins, says when its own clock shows 0.3 s spent, and spins on.
    busy = fork();
    ASSERT_GE(busy, 0);
    if (busy == 0) {
        char byte = 0;
        // The child leaves by _exit on failure, so it does not run the test program's exit
        // handlers a second time.
        if (read(go[0], &byte, 1) != 1) _exit(1);
        const auto cpuNanoseconds = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return now.tv_sec * 1'000'000'000ll + now.tv_nsec;
        };
        const long long start = cpuNanoseconds();
        // Measures its own processor time and not the time of day, so on a loaded machine it spins
        // for longer until the 0.3 s are really spent.
        while (cpuNanoseconds() < start + 300'000'000ll) {
        }
        if (write(spent[1], &byte, 1) != 1) _exit(1);
        // The volatile counter keeps the compiler from dropping the loop. The child spins until
        // the guard kills it, so it is still busy during the second pass.
        for (volatile unsigned long spin = 0;; ++spin) {
        }
    }
    // An idle sibling.
    idle = fork();
    ASSERT_GE(idle, 0);
    // A signal may end a pause, so it is called again and again and the child stays asleep until
    // it is killed.
    if (idle == 0)
        for (;;)
            pause();
    close(go[0]);
    close(spent[1]);
    clockid_t busyClock{};
    // Lets the test read the child's processor clock from outside, independently of the stat file
    // under test.
    ASSERT_EQ(clock_getcpuclockid(busy, &busyClock), 0);
    const auto nanosecondsOf = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    };
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    // One pass over the processes with the clock readings taken around it.
    struct Pass {
        std::vector<SystemProcessSample> processes;
        std::int64_t wall = 0;
        std::int64_t busyBefore = 0; // the child's clock just before the pass and just after
        std::int64_t busyAfter = 0;
        // Gives a copy of the process's sample, or none if the pass did not list it.
        std::optional<SystemProcessSample> of(pid_t pid) const {
            for (const SystemProcessSample& process : processes)
                if (process.pid == pid) return process;
            return std::nullopt;
        }
    };
    // The order matters: the child's clock is read right before and right after the listing, so
    // the moment its stat file was read lies between the two.
    const auto pass = [&](Pass& into) {
        into.busyBefore = nanosecondsOf(busyClock);
        into.wall = nanosecondsOf(CLOCK_MONOTONIC);
        const bool read = monitors.readProcesses(into.processes);
        into.busyAfter = nanosecondsOf(busyClock);
        return read;
    };
    Pass first;
    Pass second;
    // The first pass runs while the child still waits for its byte, so nearly all it spends falls
    // between the passes.
    ASSERT_TRUE(pass(first));
    char byte = 1;
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    // Blocks until the child reports its 0.3 s, so the second pass cannot come too early on a slow
    // machine.
    ASSERT_EQ(read(spent[0], &byte, 1), 1) << "the child spent its processor time";
    ASSERT_TRUE(pass(second));

    const std::optional<SystemProcessSample> before = first.of(busy);
    const std::optional<SystemProcessSample> after = second.of(busy);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->parent, getpid());
    // The same pid with another start time would be another process, and the difference of their
    // times would mean nothing.
    EXPECT_EQ(after->startTime, before->startTime) << "the same process";
    EXPECT_GT(after->residentBytes, 0u);
    // The processor time gained between the passes, or -1 for a process missing from either, which
    // a listed process cannot give since its time does not fall. The times are made signed before
    // they are subtracted.
    const auto gained = [&](pid_t pid) -> std::int64_t {
        const std::optional<SystemProcessSample> a = first.of(pid);
        const std::optional<SystemProcessSample> b = second.of(pid);
        return a && b ? std::int64_t(b->busyNanoseconds) - std::int64_t(a->busyNanoseconds) : -1;
    };
    // Two ticks, one each for user and system time: with 100 ticks a second this is 20'000'000 ns.
    const std::int64_t rounding = 2 * 1'000'000'000 / sysconf(_SC_CLK_TCK);
    const std::int64_t read = gained(busy);
    // The narrowest span of the child's clock, from the end of the first pass to the start of the
    // second, is the least it can have gained. The widest span, in the next check, is the most.
    // Both give way by the rounding.
    EXPECT_GE(read, second.busyBefore - first.busyAfter - rounding) << "no less than the child's own clock shows";
    EXPECT_LE(read, second.busyAfter - first.busyBefore + rounding) << "no more than the child's own clock shows";
    // Its share of one core between the passes, as the monitors show it and as its own clock does.
    const double interval = double(second.wall - first.wall);
    const double shown = double(read) / interval;
    const double given = double(second.busyBefore - first.busyAfter) / interval;
    EXPECT_GE(shown, given - double(rounding) / interval);
    // A relative floor beside the one in ticks: if the child was given 90 % of a core, at least 72
    // % must be shown.
    EXPECT_GE(shown, 0.8 * given);
    EXPECT_LE(shown, 1.05) << "one thread runs on one core at a time";
    // It leads this test's processes: the test itself waited, its sibling slept.
    EXPECT_GE(gained(idle), 0) << "the idle sibling is listed on both passes";
    // Compared by time gained between the passes and not by totals, since the test process had run
    // before the child was forked and could have the larger total.
    EXPECT_GT(read, gained(idle));
    EXPECT_GT(read, gained(getpid()));
}

} // namespace
