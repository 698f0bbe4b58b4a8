// Cost of the window tracker on the simulated desktop: a full scan, and one window's title change
// from the notification to its windowChanged event, with 50, 200 and 1000 windows (10 per app).

#include "paneforge/tracking/WindowTracker.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
constexpr int windowsPerApp = 10;

struct World {
    explicit World(int windows) {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
        for (int i = 0; i < windows; ++i) {
            const pid_t pid = 1000 + i / windowsPerApp;
            if (i % windowsPerApp == 0)
                desktop.addApp({.pid = pid, .bundleIdentifier = QStringLiteral("app.%1").arg(pid), .name = "App"});
            last = desktop.addWindow({.ownerPid = pid,
                                      .title = QStringLiteral("Window %1").arg(i),
                                      .frame = {double(i % 40) * 20, double(i % 30) * 20, 600, 400},
                                      .isOnScreen = true});
        }
        tracker = std::make_unique<paneforge::WindowTracker>(desktop.platform());
    }
    ~World() {
        tracker->stop();
        desktop.settle();
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::WindowTracker> tracker;
    platform::WindowId last = 0;
};

void simFullScan(benchmark::State& state) {
    World world(int(state.range(0)));
    for (auto _ : state) {
        bool done = false;
        world.tracker->performFullScan([&] { done = true; });
        world.desktop.settle();
        if (!done) state.SkipWithError("the scan did not finish");
    }
    state.SetComplexityN(state.range(0));
    state.counters["perWindow"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void simSingleWindowEvent(benchmark::State& state) {
    World world(int(state.range(0)));
    world.tracker->start();
    world.desktop.advance(1s);
    int changes = 0;
    QObject::connect(world.tracker.get(), &paneforge::WindowTracker::events, [&](const paneforge::WindowEvent& e) {
        if (e.kind == paneforge::WindowEvent::Kind::windowChanged) ++changes;
    });
    int round = 0;
    for (auto _ : state) {
        const int before = changes;
        world.desktop.windowServer().setTitle(world.last, QStringLiteral("Renamed %1").arg(++round));
        world.desktop.advance(400ms); // past the title coalescing
        if (changes == before) state.SkipWithError("no windowChanged");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(simFullScan)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(simSingleWindowEvent)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Complexity()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
