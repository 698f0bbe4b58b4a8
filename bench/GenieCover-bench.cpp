// Per-frame cost of the genie cover with 96 strips: the cut that the cover needs without a compositing
// manager (row spans of the funnel, and for comparison Qt's region of its outline polygon and the union of
// every strip's polygon), and the paint of the strips' bounds into a display-sized image, for a dock at the
// bottom and at the left, at device pixel ratios 1 and 2, with the heap allocations a frame makes once every
// pose has been shown. Frames step through the play at 60 a second.

#include "CountedAllocations.h"
#include "OffscreenBenchmarks.h"
#include "dock/magnification/GenieLayer.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace {

using quayline::GenieEffect;
using quayline::GenieLayer;

struct Scene {
    explicit Scene(GenieEffect::Edge edge = GenieEffect::Edge::bottom, double dpr = 1) {
        QImage window((QSizeF(700, 900) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::darkCyan);
        const GenieEffect effect = edge == GenieEffect::Edge::left
                                       ? GenieEffect{QRectF(400, 100, 700, 900), QRectF(0, 700, 48, 48), edge, 0.4}
                                   : edge == GenieEffect::Edge::right
                                       ? GenieEffect{QRectF(800, 100, 700, 900), QRectF(1872, 700, 48, 48), edge, 0.4}
                                       : GenieEffect{QRectF(300, 0, 700, 900), QRectF(700, 1040, 48, 48), edge, 0.4};
        layer.configureStrips(window, effect, false);
        layer.playGenie(false, 0);
    }
    // The frame times of one play, 60 a second.
    double timeOf(int frame) const { return (frame % 30) / 60.0; }

    GenieLayer layer;
};

void BM_GenieCoverCut(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        QRegion cut = scene.layer.coverAt(scene.timeOf(frame++));
        benchmark::DoNotOptimize(cut);
    }
    state.counters["strips"] = double(scene.layer.strips().size());
}
BENCHMARK(BM_GenieCoverCut);

void BM_GenieCoverCutFromOutlinePolygon(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        QRegion cut(scene.layer.outlineAt(scene.timeOf(frame++)).toPolygon(), Qt::WindingFill);
        benchmark::DoNotOptimize(cut);
    }
}
BENCHMARK(BM_GenieCoverCutFromOutlinePolygon);

void BM_GenieCoverCutFromEveryStrip(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        const double time = scene.timeOf(frame++);
        const int keyframe = scene.layer.keyframeAt(time);
        QRegion cut;
        for (const GenieLayer::Strip& strip : scene.layer.strips())
            cut += QRegion(
                strip.keyframes[std::size_t(keyframe)].map(QPolygonF(QRectF(QPointF(0, 0), strip.size))).toPolygon());
        benchmark::DoNotOptimize(cut);
    }
}
BENCHMARK(BM_GenieCoverCutFromEveryStrip);

// Arguments: the dock edge (0 bottom, 1 left, 2 right) and the device pixel ratio.
void BM_GenieCoverPaint(benchmark::State& state) {
    const double dpr = double(state.range(1));
    constexpr GenieEffect::Edge edges[] = {GenieEffect::Edge::bottom, GenieEffect::Edge::left,
                                           GenieEffect::Edge::right};
    Scene scene(edges[state.range(0)], dpr);
    QImage display((QSizeF(1920, 1080) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    display.setDevicePixelRatio(dpr);
    display.fill(Qt::black);
    int frame = 0;
    long long inPaint = 0; // of the layer's paint alone, without the painter and the pose's shape
    const auto paint = [&] {
        const double time = scene.timeOf(frame++);
        QPainter painter(&display);
        painter.setClipRect(scene.layer.boundsAt(time).toAlignedRect());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(scene.layer.boundsAt(time), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const long long before = countedAllocations();
        scene.layer.paint(painter, time);
        inPaint += countedAllocations() - before;
    };
    for (int i = 0; i < 30; ++i)
        paint(); // warm-up: every pose once
    inPaint = 0;
    const long long before = countedAllocations();
    for (auto _ : state)
        paint();
    state.counters["allocsPerFrame"] = double(countedAllocations() - before) / double(state.iterations());
    state.counters["allocsInPaint"] = double(inPaint) / double(state.iterations());
}
BENCHMARK(BM_GenieCoverPaint)
    ->ArgNames({"edge", "dpr"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
