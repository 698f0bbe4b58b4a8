// One pass of each system monitor reader: processor ticks with the load averages and memory, the network counters
// and the temperature sensors on this machine's /proc and /sys, and the process reader over a fixture /proc of
// 1,000 of the user's processes in 50 programs. Reports heap allocations (operator new and malloc) per pass after
// warm-up.

#include "CountedAllocations.h"
#include "platform/x11/KernelSystemMonitors.h"
#include "widgets/system/SystemProcessReader.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::x11::KernelSystemMonitors;

// Allocations per pass after the first (which opens the files and sizes the buffers).
template <class Pass> void measure(benchmark::State& state, Pass pass) {
    pass();
    const long long before = countedAllocations();
    long long passes = 0;
    for (auto _ : state) {
        pass();
        ++passes;
    }
    state.counters["allocations/pass"] = double(countedAllocations() - before) / double(std::max(passes, 1LL));
}

void BM_ProcessorAndMemory(benchmark::State& state) {
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    std::vector<platform::SystemCPUTicks> ticks;
    measure(state, [&] {
        monitors.readCPUTicks(ticks);
        benchmark::DoNotOptimize(monitors.readLoadAverages());
        benchmark::DoNotOptimize(monitors.readMemoryUsage());
    });
}
BENCHMARK(BM_ProcessorAndMemory)->Unit(benchmark::kMicrosecond);

void BM_NetworkCounters(benchmark::State& state) {
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    std::vector<platform::SystemInterfaceCounters> counters;
    measure(state, [&] { benchmark::DoNotOptimize(monitors.readInterfaceCounters(counters)); });
}
BENCHMARK(BM_NetworkCounters)->Unit(benchmark::kMicrosecond);

void BM_Temperature(benchmark::State& state) {
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    measure(state, [&] { benchmark::DoNotOptimize(monitors.readTemperature()); });
}
BENCHMARK(BM_Temperature)->Unit(benchmark::kMicrosecond);

// 1,000 process folders of the user's, each with its stat line and the command line that names its program (read
// only when a process is new).
struct ProcessFixture {
    ProcessFixture() {
        for (int i = 0; i < 1000; ++i) {
            const int pid = 1000 + i;
            QDir(folder.path()).mkpath(QString::number(pid));
            QFile stat(folder.filePath(QStringLiteral("%1/stat").arg(pid)));
            if (!stat.open(QIODevice::WriteOnly)) continue;
            stat.write(
                QByteArray::number(pid) + " (worker " + QByteArray::number(i % 50) + ") S 1 1 1 0 -1 4194560 " +
                "100 0 0 0 " + QByteArray::number(i * 3) + " " + QByteArray::number(i) +
                " 0 0 20 0 1 0 5000 100000000 2500 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n");
            QFile commandLine(folder.filePath(QStringLiteral("%1/cmdline").arg(pid)));
            if (commandLine.open(QIODevice::WriteOnly))
                commandLine.write("/usr/lib/tools/worker" + QByteArray::number(i % 50) + '\0');
        }
    }
    QTemporaryDir folder;
};

// The accounting read alone, without the grouping.
void BM_ProcessAccountingOfAThousand(benchmark::State& state) {
    static ProcessFixture fixture;
    KernelSystemMonitors monitors(fixture.folder.path(), fixture.folder.path());
    std::vector<platform::SystemProcessSample> processes;
    measure(state, [&] { benchmark::DoNotOptimize(monitors.readProcesses(processes)); });
}
BENCHMARK(BM_ProcessAccountingOfAThousand)->Unit(benchmark::kMillisecond);

// The real table: every process folder is listed and read.
void BM_ProcessAccountingOfThisMachine(benchmark::State& state) {
    KernelSystemMonitors monitors(QStringLiteral("/proc"), QStringLiteral("/sys"));
    std::vector<platform::SystemProcessSample> processes;
    measure(state, [&] { benchmark::DoNotOptimize(monitors.readProcesses(processes)); });
    state.counters["processes"] = double(processes.size());
    state.counters["folders"] = double(QDir(QStringLiteral("/proc")).entryList(QDir::Dirs).size());
}
BENCHMARK(BM_ProcessAccountingOfThisMachine)->Unit(benchmark::kMillisecond);

void BM_ProcessesOfAThousand(benchmark::State& state) {
    static ProcessFixture fixture;
    KernelSystemMonitors monitors(fixture.folder.path(), fixture.folder.path());
    quayline::SystemProcessReader reader({&monitors, nullptr, nullptr});
    std::vector<quayline::SystemAppUsage> apps;
    double now = 0;
    apps.reserve(8);
    reader.topApps(8, now, apps);
    measure(state, [&] {
        now += 3;
        benchmark::DoNotOptimize(reader.topApps(8, now, apps));
    });
    state.counters["groups"] = double(apps.size());
}
BENCHMARK(BM_ProcessesOfAThousand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
