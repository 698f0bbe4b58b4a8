// A pinned folder of 10,000 files listed by its scanner with the shelf's limit of 12, from the request to the
// applied result: once for a new scanner, once more for a rescan that finds the same files. While the listing
// runs a probe timer ticks on the main thread every millisecond; `maxStallMs` is the longest gap between two of
// its ticks, the worst the dock could have stood still (the goal is under 16 ms).

#include "panels/shelf/FileTrayFolderScanner.h"

#include "BenchFolders.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace quayline;

constexpr int fileCount = 10'000;
constexpr int displayLimit = 12;

const QTemporaryDir& folder() {
    static const auto dir =
        makeBenchFolder(fileCount, [](int i) { return QStringLiteral("File %1.txt").arg((i * 7919) % fileCount); });
    return *dir;
}

// Runs one listing of `scanner` to its end, returning the longest main-thread gap in milliseconds.
double listOnce(FileTrayFolderScanner& scanner) {
    QEventLoop loop;
    const auto done = QObject::connect(&scanner, &FileTrayFolderScanner::scanApplied, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    double maxGap = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        maxGap = std::max(maxGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    probe.start();
    scanner.scan();
    loop.exec();
    maxGap = std::max(maxGap, sinceTick.nsecsElapsed() / 1e6);
    QObject::disconnect(done);
    return maxGap;
}

void report(benchmark::State& state, double maxStall) {
    state.counters["maxStallMs"] = maxStall;
    state.counters["perEntry"] = benchmark::Counter(double(state.iterations() * fileCount),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FirstListing(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    const QUrl url = QUrl::fromLocalFile(folder().path());
    double maxStall = 0;
    for (auto _ : state) {
        FileTrayFolderScanner scanner(desktop.platform(), url, FolderSortOrder::dateModified,
                                      FolderSortDirection::descending, displayLimit);
        maxStall = std::max(maxStall, listOnce(scanner));
        if (scanner.files().size() != displayLimit) state.SkipWithError("the listing did not keep 12 files");
    }
    report(state, maxStall);
}

void BM_UnchangedRescan(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    FileTrayFolderScanner scanner(desktop.platform(), QUrl::fromLocalFile(folder().path()), FolderSortOrder::name,
                                  FolderSortDirection::descending, displayLimit);
    listOnce(scanner);
    double maxStall = 0;
    for (auto _ : state)
        maxStall = std::max(maxStall, listOnce(scanner));
    report(state, maxStall);
}

BENCHMARK(BM_FirstListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnchangedRescan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TemporarySettingsStore settings;
    folder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
