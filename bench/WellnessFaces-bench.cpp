// The heap that 100 stacks of one wellness widget take per widget, beyond its cached face image, and that image, as
// the clock faces' benchmark measures them: the bar built from the profile, laid out and painted once on the
// simulated desktop. Arg 0: stopwatch; 1: quick note; 2: to-do; 3: drink water; 4: habits; 5: break reminder.
// And the to-do and habit panels with many rows: shown and drawn, then one row ticked and the panel drawn again.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/wellness/DrinkWaterWidget.h"
#include "widgets/wellness/HabitTrackerViews.h"
#include "widgets/wellness/HabitTrackerWidget.h"
#include "widgets/wellness/PostureWidget.h"
#include "widgets/wellness/QuickNoteWidget.h"
#include "widgets/wellness/StopwatchWidget.h"
#include "widgets/wellness/TodoViews.h"
#include "widgets/wellness/TodoWidget.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QUuid>

#include <memory>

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

// Arg 0: the to-do list (0) or the habit tracker (1); arg 1: rows. Each iteration opens the panel (built and drawn
// once), ticks the first row and draws it again; the counters are the milliseconds of each step.
void BM_ListPanelWithRows(benchmark::State& state) {
    quayline::test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FocusNotifications::install(&desktop.platform());
    const bool habits = state.range(0) == 1;
    const int rows = int(state.range(1));
    const QString instanceId = QStringLiteral("bench-list");
    QStringList names;
    for (int i = 0; i < rows; ++i)
        names << QStringLiteral("Row number %1").arg(i);
    TodoList items;
    for (const QString& name : names)
        items.push_back({QUuid::createUuid(), name, false, desktop.platform().clock().wallNow()});
    const QDate today = desktop.platform().clock().wallNow().toLocalTime().date();
    double openMs = 0;
    double tickMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TodoWidget::store(instanceId)->setValue(items);
        HabitTrackerWidget::store(instanceId)->setValue({});
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QWidget> panel;
        if (habits)
            panel = std::make_unique<HabitTrackerPanel>(names, HabitTrackerWidget::store(instanceId));
        else
            panel = std::make_unique<TodoPanel>(TodoWidget::store(instanceId));
        panel->show();
        QImage frame = panel->grab().toImage();
        openMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        if (habits)
            HabitTrackerWidget::toggle(names.front(), today, *HabitTrackerWidget::store(instanceId));
        else
            TodoWidget::toggle(*TodoWidget::store(instanceId), items.front().id);
        frame = panel->grab().toImage();
        tickMs += double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(frame);
    }
    FocusNotifications::install(nullptr);
    state.SetLabel(habits ? "habits" : "todo");
    state.counters["open_ms"] = openMs / double(state.iterations());
    state.counters["tick_ms"] = tickMs / double(state.iterations());
}
BENCHMARK(BM_ListPanelWithRows)
    ->ArgsProduct({{0, 1}, {10, 5000}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
