// The heap that 100 stacks of one audio widget take per widget beyond its cached face image, as the widget stack
// deck's benchmark measures it: the bar built by its own builder from the profile, laid out and painted once, over
// the shared models installed on the simulated desktop. Arg 0: Microphone Mute; 1: Voice Memo; 2: Background
// Sounds.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "platform/sim/SimDesktop.h"
#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsWidget.h"
#include "widgets/audio/MicMuteModel.h"
#include "widgets/audio/MicMuteWidget.h"
#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/audio/VoiceMemoWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quayline;

void BM_AudioFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    MicMuteModel::install(&desktop.platform());
    VoiceMemoModel::install(&desktop.platform());
    BackgroundSoundsModel::install(&desktop.platform());
    static const MicMuteWidget micMute;
    static const VoiceMemoWidget voiceMemo;
    static const BackgroundSoundsWidget backgroundSounds;
    BuiltInWidgetRegistry::registerSharedModule(micMute);
    BuiltInWidgetRegistry::registerSharedModule(voiceMemo);
    BuiltInWidgetRegistry::registerSharedModule(backgroundSounds);
    const QString typeId = state.range(0) == 1   ? voiceMemo.id()
                           : state.range(0) == 2 ? backgroundSounds.id()
                                                 : micMute.id();
    StackHeap heap;
    for (auto _ : state)
        heap = measureStackHeap(desktop.platform(), 100, [&](int) { return WidgetInstance::make(typeId); });
    BuiltInWidgetRegistry::clearShared();
    MicMuteModel::install(nullptr);
    VoiceMemoModel::install(nullptr);
    BackgroundSoundsModel::install(nullptr);
    state.counters["bytes_per_instance"] = heap.bytesPerStack;
    state.counters["faces_made"] = heap.faces;
}
BENCHMARK(BM_AudioFaceMemoryPerInstance)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
