// The widget stack editor of the Stacks page (simulated desktop, offscreen) holding still faces, Show Desktop and the
// Trash: its previews on the mock dock and the tiles, counted for wake-ups over two seconds after a quiet one (should
// be none), and the editor built from scratch.

#include "OffscreenBenchmarks.h"

#include "model/WidgetStackConfig.h"
#include "platform/sim/SimDesktop.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/pages/WidgetStackDetailEditor.h"
#include "support/MainThreadWakeUps.h"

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

void BM_StillStackEditorWakeUps(benchmark::State& state, WidgetStackConfig::SlotSize size) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    const auto editor = openEditor(desktop, size);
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
BENCHMARK_CAPTURE(BM_StillStackEditorWakeUps, small, WidgetStackConfig::SlotSize::single)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StillStackEditorWakeUps, large, WidgetStackConfig::SlotSize::triple)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
