// The heap that 100 stacks of one battery or sun cycle widget take per widget beyond its cached face image, as the
// widget stack deck's benchmark measures it: the bar built from the profile, laid out and painted once. Arg 0: the
// battery tile over a simulated battery; 1: the weather widget's Sun Cycle style at a stored place.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "model/BuiltInWidgetSettings.h"
#include "platform/sim/SimBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/weather/SunCycleWidget.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quayline;

void BM_SunAndBatteryFaceMemoryPerInstance(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    desktop.batteries().setPowerSource(platform::PowerSourceDescription{64, false, 125, std::nullopt});
    static const SunCycleWidget sunCycle;
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("weather"), sunCycle);
    const bool sunStyle = state.range(0) == 1;
    StackHeap heap;
    for (auto _ : state)
        heap = measureStackHeap(desktop.platform(), 100, [&](int) {
            WidgetInstance widget =
                WidgetInstance::make(sunStyle ? QStringLiteral("weather") : QStringLiteral("battery"));
            if (sunStyle) {
                WeatherSettings place;
                place.useCurrentLocation = false;
                place.locationLat = 48.8566;
                place.locationLon = 2.3522;
                place.locationName = QStringLiteral("Paris");
                widget.builtInSettings = BuiltInWidgetSettings(place);
                widget.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(sunCycle.id());
            }
            return widget;
        });
    BuiltInWidgetRegistry::clearShared();
    state.counters["bytes_per_instance"] = heap.bytesPerStack;
    state.counters["cached_image_bytes_per_instance"] = heap.cachedBytesPerFace;
    state.counters["faces_made"] = heap.faces;
}
BENCHMARK(BM_SunAndBatteryFaceMemoryPerInstance)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
