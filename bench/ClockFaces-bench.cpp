// The heap that 100 stacks of one clock-family widget take per widget, beyond its cached face image, and that image,
// as the widget stack deck's benchmark measures them: the bar built from the profile, laid out and painted once on
// the simulated desktop. Arg 0: Timer; 1: Progress; 2: the calendar tile.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/clocks/DayProgressWidget.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quayline;

void BM_ClockFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    CalendarFamilyStore::install(&desktop.platform());
    CalendarFamilyShared::install(&desktop.platform());
    FocusNotifications::install(&desktop.platform());
    static const CountdownTimerWidget timer;
    static const DayProgressWidget progress;
    BuiltInWidgetRegistry::registerSharedModule(timer);
    BuiltInWidgetRegistry::registerSharedModule(progress);
    const QString typeId = state.range(0) == 0   ? timer.id()
                           : state.range(0) == 1 ? progress.id()
                                                 : QStringLiteral("calendar");
    constexpr int stacks = 100;
    DockProfileManager profiles(desktop.platform());
    std::vector<WidgetStackConfig> library;
    std::vector<DockItem> pinned;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        WidgetInstance widget = WidgetInstance::make(typeId);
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
    double framePerInstance = 0;
    int facesMade = 0;
    for (auto _ : state) {
        const BarHeap heap = measureBarHeap(desktop.platform(), profiles);
        facesMade = int(heap.faces.size());
        perInstance = (heap.bytes - emptyBar) / stacks;
        framePerInstance = heap.cachedBytes / std::max(1, facesMade);
    }
    BuiltInWidgetRegistry::clearShared();
    FocusNotifications::install(nullptr);
    CalendarFamilyShared::install(nullptr);
    CalendarFamilyStore::install(nullptr);
    state.counters["bytes_per_instance"] = perInstance;
    state.counters["frame_bytes_per_face"] = framePerInstance;
    state.counters["faces_made"] = facesMade;
}
BENCHMARK(BM_ClockFaceMemoryPerInstance)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
