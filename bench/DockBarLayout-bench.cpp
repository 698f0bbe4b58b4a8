// Cost of one dock bar with 20, 60 and 120 pinned items on the simulated desktop: building and laying out its
// cells from resolved lists, and painting the whole bar into an image; reported per item.

#include "BenchDockBar.h"
#include "OffscreenBenchmarks.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A bar with the given number of pinned items and an image of its size. The view is declared after
// the profiles and the desktop it points to, so it is destroyed before them.
struct Bar {
    explicit Bar(int items) {
        profiles = benchProfileWithApps(desktop, items, 2560);
        // Room for every item at full size, so that the bar grows with the count.
        view = std::make_unique<quayline::DockView>(quayline::DockSettings::load(), QStringLiteral("screen-1"), 100000,
                                                    quayline::DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
        // Taken only after setServices(), so that the image matches the bar's size with its
        // services in place.
        image = QImage(view->barSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    }
    platform::sim::SimDesktop desktop;
    std::unique_ptr<quayline::DockProfileManager> profiles;
    std::unique_ptr<quayline::DockView> view;
    QImage image;
};

void layOut(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    // Resolved once before the loop, so the time covers applying the icons and not resolving them.
    const quayline::DockResolvedIcons icons = bar.view->resolvedIcons();
    for (auto _ : state)
        bar.view->applyResolution(icons, false);
    // A rate divides the count by the elapsed time, and kInvert turns that into seconds per item.
    // With 60 items, 100 passes lay out 6,000 items; if they took 0.3 s, the counter reads 50 µs.
    state.counters["perItem"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void paint(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    for (auto _ : state) {
        // Each pass starts from an empty image, so translucent parts don't build up over the
        // passes; the fill is part of the measured time.
        bar.image.fill(Qt::transparent);
        QPainter painter(&bar.image);
        bar.view->paintBar(painter);
    }
    state.counters["perItem"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void layOutAndPaint(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    const quayline::DockResolvedIcons icons = bar.view->resolvedIcons();
    for (auto _ : state) {
        bar.view->applyResolution(icons, false);
        bar.image.fill(Qt::transparent);
        // The painter is made inside the loop and ends with each pass, so the next pass fills the
        // image with no painter active on it.
        QPainter painter(&bar.image);
        bar.view->paintBar(painter);
    }
    state.counters["perItem"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// The three sizes show how the cost grows: a perItem that stays level from 20 to 120 items means a
// cost linear in the count, a rising one means more than that.
BENCHMARK(layOut)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(paint)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(layOutAndPaint)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
