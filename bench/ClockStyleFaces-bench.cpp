// The heap that 100 stacks of one clock face take per widget beyond its cached face image, as the widget stack
// deck's benchmark measures it: the bar built from the profile, laid out and painted once, each clock in a double
// slot. Arg 0: the plain clock (its analog face's loop measured apart, as frames); 1 flip; 2 pixel; 3 ring;
// 4 overlap; 5 world clock.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/clocks/ClockFaceSource.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/clocks/LoopFrames.h"
#include "widgets/clocks/OverlapClockWidget.h"
#include "widgets/clocks/PixelClockWidget.h"
#include "widgets/clocks/RingClockWidget.h"
#include "widgets/clocks/WorldClockWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace quayline;

void BM_ClockFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    static const FlipClockWidget flip;
    static const PixelClockWidget pixel;
    static const RingClockWidget ring;
    static const OverlapClockWidget overlap;
    static const WorldClockWidget world;
    const std::array<const BuiltInWidgetModule*, 6> styles{nullptr, &flip, &pixel, &ring, &overlap, &world};
    for (const BuiltInWidgetModule* style : styles)
        if (style) BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("clock"), *style);
    const BuiltInWidgetModule* style = styles[std::size_t(state.range(0))];
    constexpr int stacks = 100;
    DockProfileManager profiles(desktop.platform());
    std::vector<WidgetStackConfig> library;
    std::vector<DockItem> pinned;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        stack.slotSize = WidgetStackConfig::SlotSize::double_;
        WidgetInstance widget = WidgetInstance::make(QStringLiteral("clock"));
        if (style) widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(style->id());
        widget.id = QStringLiteral("w%1").arg(number);
        stack.widgetInstances.push_back(widget);
        library.push_back(stack);
        pinned.push_back(DockItem::widgetStackReference(stack.id));
    }
    profiles.setWidgetStackLibrary(library);
    // Once with the stacks first, so that the caches every bar fills are there before the bar without them is
    // measured.
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    measureBarHeap(desktop.platform(), profiles);
    profiles.replacePinnedItems(profiles.activeProfileId(), {});
    const double emptyBar = measureBarHeap(desktop.platform(), profiles).bytes;
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);
    double perInstance = 0;
    int facesMade = 0;
    QSizeF faceSize;
    for (auto _ : state) {
        const BarHeap heap = measureBarHeap(desktop.platform(), profiles);
        facesMade = int(heap.faces.size());
        perInstance = (heap.bytes - emptyBar) / stacks;
        if (!heap.faces.empty()) faceSize = heap.faces.front()->designSize();
    }
    // The analog face's loop at a scale-2 screen: what one shown plain clock holds in frames.
    double frameBytes = 0;
    if (!style) {
        const double m = std::min(faceSize.width(), faceSize.height());
        for (const QImage& frame : renderLoopFrames(ClockFaceSource(10, 9, 0), QSizeF(0.88 * m, 0.88 * m), 2))
            frameBytes += double(frame.sizeInBytes());
    }
    BuiltInWidgetRegistry::clearShared();
    state.counters["bytes_per_instance"] = perInstance;
    state.counters["faces_made"] = facesMade;
    state.counters["frame_bytes"] = frameBytes;
}
BENCHMARK(BM_ClockFaceMemoryPerInstance)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
