// The placement share of one tick in which an open panel follows its magnified dock icon: the magnified anchor
// through the coordinator's lookup, the new frame and the move decision, the frame kept on the screen for the
// cross-axis shift, and the child panel area of two child levels. The lookup stands for the coordinator and
// costs next to nothing, so the figure is the placement's own. Reports heap allocations per tick after warm-up.

#include "CountedAllocations.h"
#include "panelhost/PanelPlacement.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace quayline;

struct Follower {
    explicit Follower(DockPosition side) {
        request.anchorPosition = side;
        request.contentSize = {320, 240};
        request.screen.name = QStringLiteral("Built-in");
        request.screen.frame = {0, 0, 1440, 900};
        request.screen.visibleFrame = {0, 0, 1440, 875};
        request.dockBackgroundFrame = isHorizontal(side) ? QRectF(400, 4, 640, 70) : QRectF(4, 200, 70, 500);
        request.live = true;
        base = isHorizontal(side) ? QRectF(500, 10, 56, 56) : QRectF(10, 400, 56, 56);
        request.anchorRect = base;
        window = panelFrame(request);
    }

    // The magnification grows the icon by a step each tick: every tick moves the panel.
    void tick() {
        const std::optional<QRectF> magnified = magnifiedAnchorRect(true, lookup, key, base);
        if (!magnified || *magnified == request.anchorRect) return;
        request.anchorRect = *magnified;
        const PanelAnchorMove move = anchorMove(request, window, true, true);
        if (move.action != PanelAnchorMove::Action::move) return;
        const QRectF constrained = constrainedToScreen(move.frame, request.screen.visibleFrame);
        if (const std::optional<double> shift = crossAxisShiftToStore({.anchorPosition = request.anchorPosition,
                                                                       .panelFrame = constrained,
                                                                       .anchorRect = request.anchorRect,
                                                                       .baseAnchorRect = base,
                                                                       .followsMagnifiedAnchor = true,
                                                                       .stored = storedShift}))
            storedShift = *shift;
        window = move.frame;
        QRectF level = window;
        for (int depth = 0; depth < 2; ++depth) {
            const QRectF area = childPanelArea(request, level);
            level = QRectF(area.x() + 8, area.y() + 8, 200, 160); // the child frame, as the child rule would give it
            benchmark::DoNotOptimize(area);
        }
    }

    PanelPlacementRequest request;
    QRectF base;
    QRectF window;
    double storedShift = 0;
    std::optional<QString> key = QStringLiteral("app-3");
    int step = 0;
    MagnifiedFrameLookup lookup = [this](const QString&, const QRectF& rect) -> std::optional<QRectF> {
        const double grow = 2 + double(++step % 24); // up and down the magnification, never the same twice in a row
        return rect.adjusted(-grow / 2, 0, grow / 2, grow);
    };
};

void followMagnifiedAnchorTick(benchmark::State& state) {
    Follower follower(DockPosition(state.range(0)));
    for (int i = 0; i < 200; ++i)
        follower.tick();
    const long long before = countedAllocations();
    for (auto _ : state) {
        follower.tick();
        benchmark::DoNotOptimize(follower.window);
    }
    state.counters["allocsPerTick"] = double(countedAllocations() - before) / double(state.iterations());
    state.SetLabel(isHorizontal(follower.request.anchorPosition) ? "bottom dock" : "left dock");
}
BENCHMARK(followMagnifiedAnchorTick)->Arg(int(DockPosition::bottom))->Arg(int(DockPosition::left));

} // namespace

BENCHMARK_MAIN();
