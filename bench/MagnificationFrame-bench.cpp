// Cost of one magnification frame on the simulated desktop's virtual clock: a pointer move's targets plus one
// frame in which every slot's spring runs, for 8 to 300 slots, each style, with and without wide slots (every
// tenth slot a three-icon stack). Reports the time per slot and the heap allocations per frame after warm-up,
// counted by a replaced operator new.

#include "CountedAllocations.h"
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using quayline::MagnificationContainer;
using quayline::MagnificationCoordinator;
using quayline::MagnificationStyle;

struct Styled {
    MagnificationStyle style;
    quayline::BounceMotion motion;
};
constexpr Styled styles[] = {{MagnificationStyle::scale, quayline::BounceMotion::hop},
                             {MagnificationStyle::wave, quayline::BounceMotion::hop},
                             {MagnificationStyle::bounce, quayline::BounceMotion::hop},
                             {MagnificationStyle::bounce, quayline::BounceMotion::breathe}};

struct Row {
    Row(int count, bool wide, Styled styled) {
        coordinator.configure({.style = styled.style, .bounceMotion = styled.motion});
        double edge = 0;
        for (int i = 0; i < count; ++i) {
            const int span = wide && i % 10 == 9 ? 3 : 1;
            const double length = MagnificationContainer::slotLength(span, 48);
            MagnificationContainer::Inputs inputs;
            inputs.id = QStringLiteral("item%1").arg(i);
            inputs.coordinator = &coordinator;
            inputs.slotSpan = span;
            auto container = std::make_unique<MagnificationContainer>(inputs);
            container->appear(QRectF(edge, 0, length, 48));
            containers.push_back(std::move(container));
            edge += length + 4;
        }
        rowLength = edge;
    }
    // One frame of virtual time, then the frame itself (the clock's timer is left alone).
    void frame() {
        auto& timeline = desktop.scheduler().time();
        timeline.advanceTo(timeline.now() + coordinator.frameClock().period());
        coordinator.stepFrame();
    }
    // Keeps every spring running: each slot is sent towards a slightly different target than its last.
    void retargetAll(int parity) {
        const auto& slots = coordinator.slots();
        for (int i = 0; i < int(slots.size()); ++i)
            coordinator.setSpringTarget(i, slots[size_t(i)].spring.targetScale, parity ? 0.5 : -0.5,
                                        slots[size_t(i)].spring.targetTilt);
    }

    platform::sim::SimDesktop desktop;
    MagnificationCoordinator coordinator{desktop.platform()};
    std::vector<std::unique_ptr<MagnificationContainer>> containers;
    double rowLength = 0;
};

void pointerMoveAndFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    Row row(count, state.range(1) != 0, styles[state.range(2)]);
    // The pointer sweeps the row back and forth, 7 points a move.
    double x = 24;
    double step = 7;
    int parity = 0;
    const auto move = [&] {
        x += step;
        if (x > row.rowLength - 24 || x < 24) step = -step;
        row.retargetAll(parity ^= 1);
        row.coordinator.updatePointerPosition(x);
        row.frame();
    };
    for (int i = 0; i < 2 * int(row.rowLength / 7) + 120; ++i)
        move(); // warm-up: every buffer at its size
    const long long before = countedAllocations();
    for (auto _ : state)
        move();
    const long long allocated = countedAllocations() - before;
    state.counters["allocsPerFrame"] = double(allocated) / double(state.iterations());
    state.counters["perSlot"] = benchmark::Counter(double(state.iterations() * count),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(row.coordinator.slots().size()) + " slots");
}

} // namespace

// slots, wide slots (0/1), style (scale, wave, hop, breathe)
BENCHMARK(pointerMoveAndFrame)
    ->ArgsProduct({{8, 30, 60, 120, 300}, {0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"slots", "wide", "style"})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    quayline::test::TemporarySettingsStore store;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
