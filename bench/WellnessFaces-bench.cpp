// The heap that 100 stacks of one wellness widget take per widget, beyond its cached face image, and that image, as
// the clock faces' benchmark measures them: the bar built from the profile, laid out and painted once on the
// simulated desktop. Arg 0: stopwatch; 1: quick note; 2: to-do; 3: drink water; 4: habits; 5: break reminder.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "platform/sim/SimDesktop.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/wellness/DrinkWaterWidget.h"
#include "widgets/wellness/HabitTrackerWidget.h"
#include "widgets/wellness/PostureWidget.h"
#include "widgets/wellness/QuickNoteWidget.h"
#include "widgets/wellness/StopwatchWidget.h"
#include "widgets/wellness/TodoWidget.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quayline;

void BM_WellnessFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    CalendarFamilyStore::install(&desktop.platform());
    CalendarFamilyShared::install(&desktop.platform());
    FocusNotifications::install(&desktop.platform());
    static const StopwatchWidget stopwatch;
    static const QuickNoteWidget note;
    static const TodoWidget todo;
    static const DrinkWaterWidget water;
    static const HabitTrackerWidget habits;
    static const PostureWidget posture;
    const BuiltInWidgetModule* const modules[] = {&stopwatch, &note, &todo, &water, &habits, &posture};
    for (const BuiltInWidgetModule* module : modules)
        BuiltInWidgetRegistry::registerSharedModule(*module);
    const QString typeId = modules[state.range(0)]->id();
    state.SetLabel(typeId.toStdString());
    StackHeap heap;
    for (auto _ : state)
        heap = measureStackHeap(desktop.platform(), 100, [&](int) { return WidgetInstance::make(typeId); });
    BuiltInWidgetRegistry::clearShared();
    FocusNotifications::install(nullptr);
    CalendarFamilyShared::install(nullptr);
    CalendarFamilyStore::install(nullptr);
    state.counters["bytes_per_instance"] = heap.bytesPerStack;
    state.counters["frame_bytes_per_face"] = heap.cachedBytesPerFace;
    state.counters["faces_made"] = heap.faces;
}
BENCHMARK(BM_WellnessFaceMemoryPerInstance)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
