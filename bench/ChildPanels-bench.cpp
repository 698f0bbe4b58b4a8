// Cost of putting two open child panels beside the main panel again after it moved by a point, as the host does on
// each magnification frame that moves the panel with its icon (no animation while the dock magnifies live).

#include "OffscreenBenchmarks.h"
#include "panelhost/ChildPanelOwners.h"
#include "panelhost/ChildPanelStack.h"
#include "panelhost/ChildPanelTestHost.h"
#include "platform/sim/SimDesktop.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlaceTwoChildPanels(benchmark::State& state) {
    platform::DisplayInfo screen{.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1};
    screen.visibleFrame = screen.frame;
    platform::sim::SimDesktop desktop;
    desktop.addDisplay(screen);
    quayline::test::ChildPanelTestHost host(desktop.platform(), screen);
    host.panelFrame = QRectF(1000, 80, 320, 400);
    quayline::ChildPanelOwners owners;
    quayline::ChildPanelStack stack(desktop.platform(), host, owners);
    for (int depth : {0, 1}) {
        stack.presentChildPanel(depth, false, depth == 0 ? std::optional(300.0) : std::nullopt, {}, new QWidget);
        host.report(depth, {260, 180});
    }
    desktop.settle();
    double shift = 1;
    for (auto _ : state) {
        host.panelFrame.translate(shift, 0);
        shift = -shift;
        stack.placeChildPanels(host.panelFrame, false);
        benchmark::DoNotOptimize(stack.record(1)->frame);
    }
    stack.closeAllChildPanelsNow();
    desktop.settle();
}
BENCHMARK(BM_PlaceTwoChildPanels)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
