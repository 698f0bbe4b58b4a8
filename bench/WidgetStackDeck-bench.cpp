// A widget stack tile's card deck: one page flip of a revealed 3-card deck played over 60 frames on virtual time and
// drawn into an image each frame (cost per frame, and the face paints after warm-up, which must stay 0); and the
// heap that 100 stacks of 3 widgets on a dock bar take per widget beyond its cached face image: the bar built by
// its own builder from the profile, laid out and painted once, so that faces made at the first paint count.

#include "BarHeap.h"
#include "OffscreenBenchmarks.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "model/DockProfileManager.h"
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

// Stands plain coloured faces in for real widgets, so that the deck and the bar are what gets
// measured. Scene supplies the desktop and three modules to both benchmarks: the page flip builds
// one tile directly on Scene's own registry, while the memory run puts the same modules in the
// shared registry and lets a bar resolve them from a profile. Each module makes BenchFace objects,
// and each paint of one adds to this counter. It is never set back to zero, so a reader must take
// the difference between two moments.
long long facePaints = 0;

class BenchFace final : public BuiltInWidgetFace {
public:
    explicit BenchFace(QColor colour)
        : m_colour(colour) {}
    // The circle is inset by 4 on each side: a face 64 wide gets one from 4 to 60.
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

// Anything that tile() returns was given pointers to desktop and registry, so a Scene must outlive
// its tiles; declare it before them.
struct Scene {
    Scene() {
        for (BenchModule& module : modules)
            registry.registerModule(module);
    }

    // Ids are unique across tiles: tile 7 is "bench-7" and holds "w7-0" to "w7-2", one widget per
    // module in array order. No profile is involved, as the stack is handed over already resolved.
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
        // Keeps the size the view chose but moves it to the origin, because the image it is
        // painted into is only as large as the frame.
        view->setFrame({QPointF(0, 0), view->frame().size()});
        return view;
    }

    platform::sim::SimDesktop desktop;
    // Catalogue ids, so the dock's own shared registry takes them.
    BenchModule modules[3] = {{QStringLiteral("timer"), Qt::darkRed},
                              {QStringLiteral("stopwatch"), Qt::darkGreen},
                              {QStringLiteral("dayProgress"), Qt::darkBlue}};
    BuiltInWidgetRegistry registry;
};

void paint(const DockNode& node, QImage& image) {
    // The image is reused from frame to frame, so the last frame has to be wiped before
    // translucent or moving cards are drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node.paintTree(painter);
}

void BM_WidgetStackDeckPageFlip(benchmark::State& state) {
    Scene scene;
    std::unique_ptr<WidgetStackView> view = scene.tile(0);
    // The argument is the device pixel ratio. A 64 by 64 tile at ratio 2 gets a 128 by 128 image,
    // and the painter still works in the tile's own coordinates.
    const double dpr = double(state.range(0));
    QImage image((view->frame().size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // Warm-up: the deck revealed under the pointer, every card drawn once.
    view->deck()->pointerChanged(true);
    scene.desktop.advance(1s);
    paint(*view, image);
    // Plays one flip to its end. The integer division gives steps of 16,666,666 ns, so 60 frames
    // cover 999,999,960 ns of virtual time, just under a second. The clock moves before each
    // paint, so the first frame drawn already shows one step of movement.
    const auto flip = [&](int page) {
        view->selectWidget(page, true, 0, true);
        for (int frame = 0; frame < 60; ++frame) {
            scene.desktop.scheduler().advance(std::chrono::nanoseconds(1'000'000'000 / 60));
            paint(*view, image);
        }
    };
    // Takes each move the timed loop will make, forwards and backwards, and ends on page 0, where
    // that loop starts. The count is read only after this, so first-time face paints stay out of
    // it.
    for (int page : {1, 2, 1, 0})
        flip(page);
    const long long paintsAfterWarmUp = facePaints;
    int page = 0;
    int step = 1;
    long long frames = 0;
    for (auto _ : state) {
        // Turns round at either end, so pages run 1, 2, 1, 0, 1 and so on: at page 2 with step 1
        // the next would be 3, so step becomes -1 and the page 1. A flip thus always goes to a
        // neighbouring card.
        if (page + step < 0 || page + step > 2) step = -step;
        page += step;
        flip(page);
        frames += 60;
    }
    // Rate and invert together give seconds per frame: 600 frames in 0.3 s are 2,000 a second,
    // inverted to 0.0005 s.
    state.counters["frame_us"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A total over all timed flips, not a figure per frame, so even a single stray repaint shows.
    state.counters["face_repaints_after_warmup"] = double(facePaints - paintsAfterWarmUp);
}
BENCHMARK(BM_WidgetStackDeckPageFlip)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WidgetStackMemoryPerInstance(benchmark::State& state) {
    Scene scene;
    // The dock's tiles resolve through the shared registry.
    for (const BenchModule& module : scene.modules)
        if (!BuiltInWidgetRegistry::registerSharedModule(module)) {
            state.SkipWithError("a bench module has no catalogue id");
            return;
        }
    constexpr int stacks = 100;
    scene.desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
    DockProfileManager profiles(scene.desktop.platform());
    std::vector<WidgetStackConfig> library;
    std::vector<DockItem> pinned;
    for (int number = 0; number < stacks; ++number) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("bench-%1").arg(number);
        for (int i = 0; i < 3; ++i) {
            WidgetInstance widget = WidgetInstance::make(scene.modules[i].id());
            widget.id = QStringLiteral("w%1-%2").arg(number).arg(i);
            stack.widgetInstances.push_back(widget);
        }
        library.push_back(stack);
        // A pin carries just the stack's id; the widgets are in the library entry with the same
        // id, so the two lists must agree.
        pinned.push_back(DockItem::widgetStackReference(stack.id));
    }
    profiles.setWidgetStackLibrary(library);
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);

    // The same bar without the stacks: what the dock takes of its own.
    profiles.replacePinnedItems(profiles.activeProfileId(), {});
    // Measured with the library still set and only the pins gone, so that subtracting it leaves
    // what the pinned tiles add.
    const double emptyBar = measureBarHeap(scene.desktop.platform(), profiles).bytes;
    profiles.replacePinnedItems(profiles.activeProfileId(), pinned);

    double perInstance = 0;
    double imageBytes = 0;
    int facesMade = 0;
    for (auto _ : state) {
        // Each iteration measures afresh and overwrites the figures, so the counters report the
        // last of the three.
        const BarHeap heap = measureBarHeap(scene.desktop.platform(), profiles);
        facesMade = int(heap.faces.size());
        imageBytes = heap.cachedBytes / (3.0 * stacks);
        // Shared among 300 widgets, three in each of 100 stacks: a growth of 600,000 bytes reads
        // as 2,000. The 3.0 keeps the division in floating point.
        perInstance = (heap.bytes - emptyBar) / (3.0 * stacks);
    }
    // The shared registry outlasts this function but the modules end with scene, so it is emptied
    // while they still exist.
    BuiltInWidgetRegistry::clearShared();
    state.counters["bytes_per_instance"] = perInstance;
    state.counters["cached_image_bytes_per_instance"] = imageBytes;
    state.counters["faces_made"] = facesMade;
}
BENCHMARK(BM_WidgetStackMemoryPerInstance)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
