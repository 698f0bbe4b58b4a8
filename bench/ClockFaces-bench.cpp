// The heap that 100 stacks of one clock-family widget take per widget, beyond its cached face image, and that image,
// as the widget stack deck's benchmark measures them: the bar built from the profile, laid out and painted once on
// the simulated desktop. Arg 0: Timer; 1: Progress; 2: the calendar tile; 3: Pomodoro.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "platform/sim/SimDesktop.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/clocks/DayProgressWidget.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <benchmark/benchmark.h>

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
    static const PomodoroWidget pomodoro;
    BuiltInWidgetRegistry::registerSharedModule(timer);
    BuiltInWidgetRegistry::registerSharedModule(progress);
    BuiltInWidgetRegistry::registerSharedModule(pomodoro);
    const QString typeId = state.range(0) == 0   ? timer.id()
                           : state.range(0) == 1 ? progress.id()
                           : state.range(0) == 2 ? QStringLiteral("calendar")
                                                 : pomodoro.id();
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
BENCHMARK(BM_ClockFaceMemoryPerInstance)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
