// The weather scene's costs. One loop of each kind of sky rendered on the calling thread, as a render task does on
// one core: 48 frames of a calm sky, 100 of rain, snow or a storm, for a square and a wide slot at density 2 (the
// wide one capped at 160 pixels). A magnified row on the dock's 60 Hz frame clock with 20 apps and a weather and a
// clock tile against the same row without them: the main thread's time per frame, the scene renders and the face
// paints during magnification (both must stay 0). And the heap of a bar holding one weather tile: its loop's frames
// and everything else the face takes.

#include "BarHeap.h"
#include "BenchDockBar.h"
#include "OffscreenBenchmarks.h"

#include "dock/bar/DockView.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "widgets/clocks/LoopFrames.h"
#include "widgets/weather/WeatherParticles.h"
#include "widgets/weather/WeatherScene.h"
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherSource.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

void BM_WeatherLoopRender(benchmark::State& state) {
    const auto sky = WeatherSky(state.range(0));
    const QSizeF size(double(state.range(1)), 44);
    const WeatherSource source(sky, std::make_shared<const WeatherParticles>(WeatherParticles::random()));
    std::size_t frames = 0;
    QSize pixels;
    for (auto _ : state) {
        const LoopFrames loop = renderLoopFrames(source, size, 2);
        frames = loop.size();
        pixels = loop.empty() ? QSize() : loop.front().size();
        benchmark::DoNotOptimize(loop.data());
    }
    state.counters["frames"] = double(frames);
    state.counters["loop_MiB"] = double(frames) * pixels.width() * pixels.height() * 4 / (1024.0 * 1024.0);
}
BENCHMARK(BM_WeatherLoopRender)
    ->ArgsProduct({{int(WeatherSky::clearDay), int(WeatherSky::partlyCloudyNight), int(WeatherSky::foggy),
                    int(WeatherSky::heavyRain), int(WeatherSky::snow), int(WeatherSky::storm)},
                   {44, 120}})
    ->ArgNames({"sky", "width"})
    ->Unit(benchmark::kMillisecond);

WidgetStackConfig stackOf(const QString& id, const QString& typeId) {
    WidgetStackConfig stack;
    stack.id = id;
    WidgetInstance widget = WidgetInstance::make(typeId);
    widget.id = id + QStringLiteral("-1");
    stack.widgetInstances = {widget};
    return stack;
}

void collectFaces(const DockNode& node, std::vector<const WidgetStackFaceNode*>& faces) {
    if (const auto* face = dynamic_cast<const WidgetStackFaceNode*>(&node)) faces.push_back(face);
    for (const auto& child : node.children())
        collectFaces(*child, faces);
}

quint64 sceneRenders(const std::vector<const WidgetStackFaceNode*>& faces) {
    quint64 renders = 0;
    for (const WidgetStackFaceNode* face : faces)
        if (auto* weather = dynamic_cast<WeatherWidgetContent*>(&face->face()))
            renders += weather->scene().scene()->view().renderCount();
    return renders;
}

quint64 facePaints(const std::vector<const WidgetStackFaceNode*>& faces) {
    quint64 paints = 0;
    for (const WidgetStackFaceNode* face : faces)
        paints += face->faceRenderCount();
    return paints;
}

// A bar of 20 apps, with a weather and a clock tile after them or without.
struct Bar {
    explicit Bar(bool withTiles) {
        profiles = benchProfileWithApps(desktop, 20, 8192);
        if (withTiles) {
            std::vector<WidgetStackConfig> library = profiles->widgetStackLibrary();
            std::vector<DockItem> pinned;
            for (int i = 0; i < 20; ++i)
                pinned.push_back(DockItem::app(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
            for (const WidgetStackConfig& stack : {stackOf(QStringLiteral("weather-stack"), QStringLiteral("weather")),
                                                   stackOf(QStringLiteral("clock-stack"), QStringLiteral("clock"))}) {
                library.push_back(stack);
                pinned.push_back(DockItem::widgetStackReference(stack.id));
            }
            profiles->setWidgetStackLibrary(library);
            profiles->replacePinnedItems(profiles->activeProfileId(), pinned);
        }
        view = std::make_unique<DockView>(DockSettings::load(), QStringLiteral("screen-1"), 100000,
                                          DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
        desktop.advance(1s);
        coordinator = view->magnificationCoordinator();
        image = QImage((view->barSize() + QSizeF(0, 80)).toSize() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        compose();
        desktop.settle(); // the scene's loop drawn
        collectFaces(view->contentNode(), faces);
    }
    void compose() {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(0, 80);
        view->paintBar(painter);
    }
    void frame() {
        auto& timeline = desktop.scheduler().time();
        timeline.advanceTo(timeline.now() + coordinator->frameClock().period());
        coordinator->stepFrame();
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<DockView> view;
    MagnificationCoordinator* coordinator = nullptr;
    std::vector<const WidgetStackFaceNode*> faces;
    QImage image;
};

void BM_MagnifiedRowWithWeatherAndClock(benchmark::State& state) {
    Bar bar(state.range(0) != 0);
    if (!bar.coordinator || bar.coordinator->slots().empty()) {
        state.SkipWithError("no magnification on the bar");
        return;
    }
    const auto& slots = bar.coordinator->slots();
    const double first = slots.front().centerAxis;
    const double last = slots.back().centerAxis;
    double x = first;
    double step = 7;
    const auto move = [&] {
        x += step;
        if (x > last || x < first) step = -step;
        bar.coordinator->updatePointerPosition(x);
        bar.frame();
        bar.compose();
    };
    for (int i = 0; i < 2 * int((last - first) / 7) + 60; ++i)
        move(); // warm-up: every face image at its largest density
    const quint64 rendersBefore = sceneRenders(bar.faces);
    const quint64 paintsBefore = facePaints(bar.faces);
    for (auto _ : state)
        move();
    state.counters["frame_us"] = benchmark::Counter(double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["scene_renders"] = double(sceneRenders(bar.faces) - rendersBefore);
    state.counters["face_paints_per_frame"] = double(facePaints(bar.faces) - paintsBefore) / state.iterations();
    state.counters["tiles"] = double(bar.faces.size());
}
BENCHMARK(BM_MagnifiedRowWithWeatherAndClock)->Arg(0)->Arg(1)->ArgName("tiles")->Unit(benchmark::kMicrosecond);

// A bar of a weather tile and a show-desktop tile against one of two weather tiles, their loops drawn: one loop's
// frames, and the rest of what a weather face takes beyond a plain face in the same slot (less its frames; the first
// weather tile pays for what the process keeps once, such as the pool's thread and the gradient tables).
void BM_WeatherFaceHeap(benchmark::State& state) {
    double frameBytes = 0;
    double otherBytes = 0;
    // One render thread, so a second tile's loop is not charged with a second thread's own heap.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    for (auto _ : state) {
        const auto measure = [&](const QString& secondType, double* frames) {
            platform::sim::SimDesktop desktop;
            std::unique_ptr<DockProfileManager> profiles = benchProfileWithApps(desktop, 1, 8192);
            std::vector<WidgetStackConfig> library;
            std::vector<DockItem> pinned;
            for (const QString& type : {QStringLiteral("weather"), secondType}) {
                library.push_back(stackOf(QStringLiteral("stack-%1").arg(library.size()), type));
                pinned.push_back(DockItem::widgetStackReference(library.back().id));
            }
            profiles->setWidgetStackLibrary(library);
            profiles->replacePinnedItems(profiles->activeProfileId(), pinned);
            const size_t before = mallinfo2().uordblks;
            auto view = std::make_unique<DockView>(DockSettings::load(), QStringLiteral("screen-1"), 100000,
                                                   DockView::Callbacks{});
            view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
            view->show(); // tiles draw their loops once seen
            QImage bar(view->barSize().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
            bar.setDevicePixelRatio(2);
            bar.fill(Qt::transparent);
            {
                QPainter painter(&bar);
                view->paintBar(painter);
            }
            std::vector<const WidgetStackFaceNode*> faces;
            collectFaces(view->contentNode(), faces);
            const auto allSeen = [&] {
                return std::all_of(faces.begin(), faces.end(),
                                   [](const WidgetStackFaceNode* face) { return face->face().visibility().isVisible(); });
            };
            QDeadlineTimer deadline(10000);
            // Without the dock's frame registry no face finds its window by itself.
            for (const WidgetStackFaceNode* face : faces) face->face().visibility().attach(view->windowHandle());
            while (!allSeen() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            desktop.settle();
            const size_t after = mallinfo2().uordblks;
            double cached = 0;
            *frames = 0;
            for (const WidgetStackFaceNode* face : faces) {
                cached += double(face->designSize().width() * 2) * face->designSize().height() * 2 * 4;
                if (auto* weather = dynamic_cast<WeatherWidgetContent*>(&face->face()))
                    if (const auto& loop = weather->scene().scene()->view().frames())
                        for (const QImage& frame : *loop)
                            *frames += double(frame.sizeInBytes());
            }
            return double(after - before) - double(bar.sizeInBytes()) - cached - *frames;
        };
        double oneLoop = 0;
        double twoLoops = 0;
        const double one = measure(QStringLiteral("showDesktop"), &oneLoop);
        const double two = measure(QStringLiteral("weather"), &twoLoops);
        frameBytes = twoLoops - oneLoop;
        otherBytes = two - one;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    state.counters["frames_MiB"] = frameBytes / (1024.0 * 1024.0);
    state.counters["other_KiB"] = otherBytes / 1024.0;
}
BENCHMARK(BM_WeatherFaceHeap)->Iterations(3)->Unit(benchmark::kMillisecond);

// One weather face on its own, its loop drawn: what it holds beyond its frames, and the same for a bare scene.
void BM_WeatherFaceAlone(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    // Scenes draw their loops once seen: every face and scene here is on a shown window.
    QWindow window;
    window.resize(48, 48);
    window.show();
    const auto seen = [&](WidgetVisibilityView& visibility) {
        visibility.attach(&window);
        QDeadlineTimer deadline(10000);
        while (!visibility.isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    const auto warm = std::make_unique<WeatherWidgetContent>(desktop.platform(), WeatherWidgetContent::Inputs{{48, 48}},
                                                             WeatherWidgetContent::Source{});
    seen(warm->visibility());
    desktop.settle();
    double faceBytes = 0;
    double sceneBytes = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        auto face = std::make_unique<WeatherWidgetContent>(desktop.platform(), WeatherWidgetContent::Inputs{{48, 48}},
                                                           WeatherWidgetContent::Source{});
        seen(face->visibility());
        desktop.settle();
        double frames = 0;
        for (const QImage& frame : *face->scene().scene()->view().frames())
            frames += double(frame.sizeInBytes());
        faceBytes = double(mallinfo2().uordblks - before) - frames;
        before = mallinfo2().uordblks;
        WidgetVisibilityView visibility;
        seen(visibility);
        auto scene = std::make_unique<WeatherScene>(desktop.platform().clock(), desktop.platform().scheduler(),
                                                    visibility, WeatherCondition::clear, true, QSizeF(48, 48));
        desktop.settle();
        sceneBytes = double(mallinfo2().uordblks - before) - frames;
    }
    state.counters["face_KiB"] = faceBytes / 1024.0;
    state.counters["scene_KiB"] = sceneBytes / 1024.0;
}
BENCHMARK(BM_WeatherFaceAlone)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
