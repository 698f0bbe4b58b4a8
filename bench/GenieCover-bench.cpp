// Per-frame cost of the genie cover with 96 strips: the cut that the cover needs without a compositing
// manager (row spans of the funnel, and for comparison Qt's region of its outline polygon and the union of
// every strip's polygon), and the paint of the strips' bounds into a display-sized image. Frames step
// through the play at 60 a second.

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
    Scene() {
        QImage window(700, 900, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::darkCyan);
        const GenieEffect effect{QRectF(300, 0, 700, 900), QRectF(700, 1040, 48, 48), GenieEffect::Edge::bottom, 0.4};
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

void BM_GenieCoverPaint(benchmark::State& state) {
    Scene scene;
    QImage display(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    display.fill(Qt::black);
    int frame = 0;
    for (auto _ : state) {
        const double time = scene.timeOf(frame++);
        QPainter painter(&display);
        painter.setClipRect(scene.layer.boundsAt(time).toAlignedRect());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(scene.layer.boundsAt(time), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        scene.layer.paint(painter, time);
    }
}
BENCHMARK(BM_GenieCoverPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
