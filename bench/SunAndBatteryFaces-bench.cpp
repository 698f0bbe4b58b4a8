// The heap that 100 stacks of one battery or sun cycle widget take per widget beyond its cached face image, as the
// widget stack deck's benchmark measures it: the bar built from the profile, laid out and painted once. Arg 0: the
// battery tile over a simulated battery; 1: the weather widget's Sun Cycle style at a stored place.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "model/BuiltInWidgetSettings.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/weather/SunCycleWidget.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quayline;

void BM_SunAndBatteryFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    desktop.batteries().setPowerSource(platform::PowerSourceDescription{64, false, 125, std::nullopt});
    static const SunCycleWidget sunCycle;
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("weather"), sunCycle);
    const bool sunStyle = state.range(0) == 1;
    constexpr int stacks = 100;
    DockProfileManager profiles(desktop.platform());
    std::vector<WidgetStackConfig> library;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        WidgetInstance widget = WidgetInstance::make(sunStyle ? QStringLiteral("weather") : QStringLiteral("battery"));
        if (sunStyle) {
            WeatherSettings place;
            place.useCurrentLocation = false;
            place.locationLat = 48.8566;
            place.locationLon = 2.3522;
            place.locationName = QStringLiteral("Paris");
            widget.builtInSettings = BuiltInWidgetSettings(place);
            widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(sunCycle.id());
        }
        widget.id = QStringLiteral("w%1").arg(number);
        stack.widgetInstances.push_back(widget);
        library.push_back(stack);
    }
    const PerWidgetHeap heap = measurePerWidgetHeap(state, desktop.platform(), profiles, library, stacks);
    BuiltInWidgetRegistry::clearShared();
    state.counters["bytes_per_instance"] = heap.bytes;
    state.counters["cached_image_bytes_per_instance"] = heap.cachedImageBytes;
    state.counters["faces_made"] = heap.facesMade;
}
BENCHMARK(BM_SunAndBatteryFaceMemoryPerInstance)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
