// A widget stack tile's card deck: one page flip of a revealed 3-card deck played over 60 frames on virtual time and
// drawn into an image each frame (cost per frame, and the face paints after warm-up, which must stay 0); and the
// heap that 100 stacks of 3 widgets on a dock take per widget, before any face is drawn into its cached image.

#include "OffscreenBenchmarks.h"

#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackView.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

long long facePaints = 0;

class BenchFace final : public BuiltInWidgetFace {
public:
    explicit BenchFace(QColor colour)
        : m_colour(colour) {}
    void paint(QPainter& painter, const QSizeF& size) override {
        ++facePaints;
        painter.fillRect(QRectF(QPointF(0, 0), size), m_colour);
        painter.setPen(Qt::white);
        painter.drawEllipse(QRectF(QPointF(4, 4), size - QSizeF(8, 8)));
    }

private:
    QColor m_colour;
};

class BenchModule final : public BuiltInWidgetModule {
public:
    BenchModule(QString id, QColor colour)
        : m_id(std::move(id))
        , m_colour(colour) {}
    QString id() const override { return m_id; }
    QString name() const override { return m_id; }
    QString symbol() const override { return QStringLiteral("square"); }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext&) const override {
        return std::make_unique<BenchFace>(m_colour);
    }

private:
    QString m_id;
    QColor m_colour;
};

struct Scene {
    Scene() {
        for (BenchModule& module : modules)
            registry.registerModule(module);
    }

    std::unique_ptr<WidgetStackView> tile(int number) const {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        for (int i = 0; i < 3; ++i) {
            WidgetInstance widget = WidgetInstance::make(modules[i].id());
            widget.id = QStringLiteral("w%1-%2").arg(number).arg(i);
            stack.widgetInstances.push_back(widget);
        }
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        in.registry = &registry;
        auto view = std::make_unique<WidgetStackView>(std::move(in));
        view->setFrame({QPointF(0, 0), view->frame().size()});
        return view;
    }

    platform::sim::SimDesktop desktop;
    BenchModule modules[3] = {{QStringLiteral("benchA"), Qt::darkRed},
                              {QStringLiteral("benchB"), Qt::darkGreen},
                              {QStringLiteral("benchC"), Qt::darkBlue}};
    BuiltInWidgetRegistry registry;
};

void paint(const DockNode& node, QImage& image) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node.paintTree(painter);
}

void BM_WidgetStackDeckPageFlip(benchmark::State& state) {
    Scene scene;
    std::unique_ptr<WidgetStackView> view = scene.tile(0);
    const double dpr = double(state.range(0));
    QImage image((view->frame().size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // Warm-up: the deck revealed under the pointer, every card drawn once.
    view->deck()->pointerChanged(true);
    scene.desktop.advance(1s);
    paint(*view, image);
    const auto flip = [&](int page) {
        view->selectWidget(page, true, 0, true);
        for (int frame = 0; frame < 60; ++frame) {
            scene.desktop.scheduler().advance(std::chrono::nanoseconds(1'000'000'000 / 60));
            paint(*view, image);
        }
    };
    for (int page : {1, 2, 1, 0})
        flip(page);
    const long long paintsAfterWarmUp = facePaints;
    int page = 0;
    int step = 1;
    long long frames = 0;
    for (auto _ : state) {
        if (page + step < 0 || page + step > 2) step = -step;
        page += step;
        flip(page);
        frames += 60;
    }
    state.counters["frame_us"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["face_repaints_after_warmup"] = double(facePaints - paintsAfterWarmUp);
}
BENCHMARK(BM_WidgetStackDeckPageFlip)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WidgetStackMemoryPerInstance(benchmark::State& state) {
    Scene scene;
    double perInstance = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        std::vector<std::unique_ptr<WidgetStackView>> tiles;
        for (int i = 0; i < 100; ++i)
            tiles.push_back(scene.tile(i));
        const size_t after = mallinfo2().uordblks;
        perInstance = double(after - before) / 300.0;
        state.PauseTiming();
        tiles.clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_instance"] = perInstance;
}
BENCHMARK(BM_WidgetStackMemoryPerInstance)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
