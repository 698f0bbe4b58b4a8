// Cost of painting the dock's elastic background while the magnified row stretches it, as each frame of a sweep
// does: a background of a 20-icon bar (1150 × 64 points, rounded, bordered) at device pixel ratios 1 and 2, at the
// bottom and the left, its stretch changed and the whole of it composed into the window's image. Beside the usual
// drawing (its uniform middle copied), the same background resampled all along, as when it carries an image.

#include "OffscreenBenchmarks.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "dock/windows/ElasticDockBackground.h"
#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void stretchedBackground(benchmark::State& state) {
    const double ratio = double(state.range(0));
    const auto position = state.range(1) ? quayline::DockPosition::left : quayline::DockPosition::bottom;
    const bool copiesMiddle = state.range(2) == 0;
    platform::sim::SimDesktop desktop;
    quayline::ElasticDockBackground background(desktop.platform(), [](const QRectF&) {});
    quayline::ElasticDockBackground::Inputs inputs;
    inputs.position = position;
    inputs.surface.cornerRadius = 16;
    inputs.surface.configuration.borderWidth = 1;
    inputs.surface.configuration.borderOpacity = 1;
    background.setInputs(inputs);
    const bool alongX = quayline::isHorizontal(position);
    background.setSize(alongX ? QSizeF(1150, 64) : QSizeF(64, 1150));
    quayline::ElasticStretchLayerHost& host = background.host();
    if (!copiesMiddle) {
        quayline::ElasticStretchLayerHost::Inputs resampled = host.inputs();
        resampled.uniformBetweenEnds.reset();
        host.refresh(resampled);
    }
    const QPointF origin = alongX ? QPointF(60, 10) : QPointF(10, 60);
    const QSizeF room = alongX ? QSizeF(1270, 84) : QSizeF(84, 1270);
    QImage window((room * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(ratio);
    window.fill(Qt::transparent);
    double leading = 0;
    for (auto _ : state) {
        // A row that grows past both ends by amounts that change every frame.
        leading = leading >= 40 ? 3.3 : leading + 0.7;
        host.applyElasticStretch(leading, 43.3 - leading, position, false);
        QPainter painter(&window);
        background.paint(painter, origin);
    }
}

} // namespace

// device pixel ratio, position (bottom, left), drawing (middle copied, resampled all along)
BENCHMARK(stretchedBackground)
    ->ArgsProduct({{1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"dpr", "left", "resampled"})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
