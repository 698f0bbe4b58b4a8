// The heap that 100 stacks of one calendar widget take per widget beyond its cached face image, as the widget
// stack deck's benchmark measures it: the bar built by its own builder from the profile, laid out and painted
// once, over the calendar family installed on the simulated desktop. Arg 0: Next Meeting; 1: the calendar's Week
// style.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingWidget.h"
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
    BuiltInWidgetRegistry::registerSharedModule(nextMeeting);
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("calendar"), week);
    const bool weekStyle = state.range(0) == 1;
    constexpr int stacks = 100;
    DockProfileManager profiles(desktop.platform());
    std::vector<WidgetStackConfig> library;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        WidgetInstance widget = WidgetInstance::make(weekStyle ? QStringLiteral("calendar") : nextMeeting.id());
        if (weekStyle) widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(week.id());
        widget.id = QStringLiteral("w%1").arg(number);
        stack.widgetInstances.push_back(widget);
        library.push_back(stack);
    }
    const PerWidgetHeap heap = measurePerWidgetHeap(state, desktop.platform(), profiles, library, stacks);
    BuiltInWidgetRegistry::clearShared();
    CalendarFamilyShared::install(nullptr);
    state.counters["bytes_per_instance"] = heap.bytes;
    state.counters["faces_made"] = heap.facesMade;
}
BENCHMARK(BM_CalendarFaceMemoryPerInstance)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
