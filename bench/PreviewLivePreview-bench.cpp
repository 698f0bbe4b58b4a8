// The preview settings' mock panel (simulated desktop, offscreen): the switcher's mock drawn again after one of its
// settings changed, from the change to the repainted card (should stay within 16 ms), and the wake-ups of a mock that
// nothing changes, counted over two seconds after a quiet one (should be none).

#include "OffscreenBenchmarks.h"
#include "platform/sim/SimDesktop.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/PreviewAppearanceLivePreview.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace quayline;

struct MockWorld {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<QuaylineService> service;

    MockWorld() {
        desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
        service = std::make_unique<QuaylineService>(desktop.platform());
    }
    std::unique_ptr<PreviewAppearanceLivePreview> open(PreviewContext context) {
        auto view = std::make_unique<PreviewAppearanceLivePreview>(context, *service);
        view->resize(720, 420);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
};

void BM_MockRedrawAfterChange(benchmark::State& state, PreviewContext context, const SettingsKey<bool>& key) {
    MockWorld world;
    const auto view = world.open(context);
    bool value = SettingsStore::read(key);
    for (auto _ : state) {
        value = !value;
        SettingsStore::write(key, value);
        QCoreApplication::processEvents(); // the change arrives and the card is built anew
        view->repaint();
    }
    state.counters["redraws"] = view->redrawCount();
}
BENCHMARK_CAPTURE(BM_MockRedrawAfterChange, switcherShowTitle, PreviewContext::altTabWindowSwitcher,
                  SettingsKeys::windowSwitcherPreviewShowTitle())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MockRedrawAfterChange, dockShowTitle, PreviewContext::dockPreview,
                  SettingsKeys::previewShowTitle())
    ->Unit(benchmark::kMillisecond);

void BM_StillMockWakeUps(benchmark::State& state, PreviewContext context) {
    MockWorld world;
    const auto view = world.open(context);
    int wakeUps = 0;
    bool settled = true;
    for (auto _ : state) {
        settled = test::waitForQuietSecond() && settled;
        const test::MainThreadWakeUps still = test::mainThreadWakeUpsOver(std::chrono::seconds(2));
        wakeUps += still.count;
    }
    state.counters["wakeUps"] = benchmark::Counter(wakeUps, benchmark::Counter::kAvgIterations);
    state.counters["settled"] = settled ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_StillMockWakeUps, switcher, PreviewContext::altTabWindowSwitcher)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillMockWakeUps, dock, PreviewContext::dockPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
