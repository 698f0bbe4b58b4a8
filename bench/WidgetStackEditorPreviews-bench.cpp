// The widget stack editor of the Stacks page (simulated desktop, offscreen) holding still faces, Show Desktop and the
// Trash: its previews on the mock dock and the tiles, counted for wake-ups over two seconds after a quiet one (should
// be none), and the editor built from scratch. Likewise the whole Stacks page over a library of such stacks, whose
// rows draw their faces too.

#include "OffscreenBenchmarks.h"

#include "model/DockProfileManager.h"
#include "model/WidgetStackConfig.h"
#include "platform/sim/SimDesktop.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/pages/WidgetStackDetailEditor.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace quayline;

WidgetStackConfig stillStack(WidgetStackConfig::SlotSize size) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("still");
    stack.slotSize = size;
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("showDesktop")),
                             WidgetInstance::make(QStringLiteral("trash"))};
    return stack;
}

std::unique_ptr<WidgetStackDetailEditor> openEditor(platform::sim::SimDesktop& desktop,
                                                    WidgetStackConfig::SlotSize size) {
    WidgetStackDetailEditor::Services services;
    services.livePreview = WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}});
    auto editor = std::make_unique<WidgetStackDetailEditor>(stillStack(size), nullptr, services);
    editor->resize(560, 900);
    editor->show();
    QCoreApplication::processEvents();
    return editor;
}

// Wake-ups over two seconds after a quiet one, and who received them.
void countStillWakeUps(benchmark::State& state) {
    int wakeUps = 0;
    bool settled = true;
    QStringList receivers;
    for (auto _ : state) {
        settled = test::waitForQuietSecond() && settled;
        const test::MainThreadWakeUps still = test::mainThreadWakeUpsOver(std::chrono::seconds(2));
        wakeUps += still.count;
        receivers << still.receivers;
    }
    state.counters["wakeUps"] = benchmark::Counter(wakeUps, benchmark::Counter::kAvgIterations);
    state.counters["settled"] = settled ? 1 : 0;
    if (!receivers.isEmpty()) state.SetLabel(receivers.join(QStringLiteral(", ")).toStdString());
}

void BM_StillStackEditorWakeUps(benchmark::State& state, WidgetStackConfig::SlotSize size) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    const auto editor = openEditor(desktop, size);
    countStillWakeUps(state);
}
BENCHMARK_CAPTURE(BM_StillStackEditorWakeUps, small, WidgetStackConfig::SlotSize::single)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillStackEditorWakeUps, large, WidgetStackConfig::SlotSize::triple)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Eight still stacks, of the three sizes in turn, listed with the first one's editor open beside the list.
void BM_StillStacksPageWakeUps(benchmark::State& state) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    DockProfileManager profiles(desktop.platform());
    std::vector<WidgetStackConfig> library;
    for (int n = 0; n < 8; ++n) {
        WidgetStackConfig stack = stillStack(WidgetStackConfig::SlotSize(n % 3));
        stack.id = QStringLiteral("still-%1").arg(n);
        library.push_back(stack);
    }
    profiles.setWidgetStackLibrary(library);
    WidgetStackDetailEditor::Services services;
    services.livePreview = WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}});
    WidgetsSettingsSection page(services, &profiles);
    page.resize(760, 1200);
    page.show();
    QCoreApplication::processEvents();
    countStillWakeUps(state);
}
BENCHMARK(BM_StillStacksPageWakeUps)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StillStackEditorBuild(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    for (auto _ : state)
        benchmark::DoNotOptimize(openEditor(desktop, WidgetStackConfig::SlotSize::double_));
}
BENCHMARK(BM_StillStackEditorBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
