// The heap that 100 stacks of one calendar widget take per widget beyond its cached face image, as the widget
// stack deck's benchmark measures it: the bar built by its own builder from the profile, laid out and painted
// once, over the calendar family installed on the simulated desktop. Arg 0: Next Meeting; 1: the calendar's Week
// style; 2: Reminders; 3: the daily agenda tile.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/calendar/RemindersWidget.h"
#include "widgets/calendar/WeekCalendarWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

using namespace quayline;

void BM_CalendarFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    CalendarFamilyShared::install(&desktop.platform());
    static const NextMeetingWidget nextMeeting;
    static const WeekCalendarWidget week;
    static const RemindersWidget reminders;
    BuiltInWidgetRegistry::registerSharedModule(nextMeeting);
    BuiltInWidgetRegistry::registerSharedModule(reminders);
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("calendar"), week);
    const bool weekStyle = state.range(0) == 1;
    const QString typeId = weekStyle             ? QStringLiteral("calendar")
                           : state.range(0) == 2 ? reminders.id()
                           : state.range(0) == 3 ? QStringLiteral("dailyAgenda")
                                                 : nextMeeting.id();
    StackHeap heap;
    for (auto _ : state)
        heap = measureStackHeap(desktop.platform(), 100, [&](int) {
            WidgetInstance widget = WidgetInstance::make(typeId);
            if (weekStyle) widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(week.id());
            return widget;
        });
    BuiltInWidgetRegistry::clearShared();
    CalendarFamilyShared::install(nullptr);
    state.counters["bytes_per_instance"] = heap.bytesPerStack;
    state.counters["faces_made"] = heap.faces;
}
BENCHMARK(BM_CalendarFaceMemoryPerInstance)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
