// Cost of one magnified frame of a dock bar composed in full, for 20, 60 and 120 pinned icons at device pixel
// ratios 1 and 2 on the offscreen platform: the pointer moves 7 points along the settled, magnified bar, one
// frame of the bar's clock runs (targets, springs, layer transforms) and the whole bar is painted, with the
// room above it where magnified icons grow. Reports the
// time per icon and the heap allocations per frame after warm-up, counted by a replaced operator new: all of them,
// and those of the bar alone (without opening the painter on the image, which a widget's paint event does too).
// Beside the plain bar: a row that overflows a bar a third of its length (it scrolls, and its ends fade through
// the overflow mask), and a bar whose icons are drawn grey (keyboard navigation over icons without previews).

#include "BenchDockBar.h"
#include "CountedAllocations.h"
#include "OffscreenBenchmarks.h"
#include "dock/bar/DockView.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

enum class Variant { plain, overflowing, grey };

// Every keyboard-focusable icon under `node` drawn grey, as navigation does to those without previews.
void greyIcons(quayline::DockNode& node) {
    if (auto* icon = dynamic_cast<quayline::KeyboardFocusableIcon*>(&node)) {
        quayline::KeyboardFocusableIcon::Inputs inputs = icon->inputs();
        inputs.isPreviewable = false;
        icon->setInputs(inputs);
        icon->navigationChanged({true, std::nullopt, true}, false);
    }
    for (const auto& child : node.children())
        greyIcons(*child);
}

const quayline::ScrollableDockIconsRow* rowOf(const quayline::DockNode& node) {
    if (const auto* row = dynamic_cast<const quayline::ScrollableDockIconsRow*>(&node)) return row;
    for (const auto& child : node.children())
        if (const auto* row = rowOf(*child)) return row;
    return nullptr;
}

struct Bar {
    Bar(int items, double ratio, Variant variant) {
        profiles = benchProfileWithApps(desktop, items, 8192);
        quayline::DockSettings settings = quayline::DockSettings::load();
        // A row that scrolls rather than shrinking its icons.
        if (variant == Variant::overflowing) settings.forceIdealIconSize = true;
        const double rowLength = variant == Variant::overflowing ? items * 56.0 / 3 : 100000;
        view = std::make_unique<quayline::DockView>(settings, QStringLiteral("screen-1"), rowLength,
                                                    quayline::DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
        desktop.advance(1s);
        if (variant == Variant::grey) greyIcons(view->contentNode());
        coordinator = view->magnificationCoordinator();
        // The bar with the room above it that magnified icons grow into, as the dock window holds it.
        const quayline::ScrollableDockIconsRow* row = rowOf(view->contentNode());
        headroom = row ? row->magnificationHeadroom() : 0;
        const QSize pixels = ((view->barSize() + QSizeF(0, headroom)) * ratio).toSize();
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        count = items;
    }
    void compose() {
        image.fill(Qt::transparent);
        const long long opening = countedAllocations();
        QPainter painter(&image);
        painterAllocations += countedAllocations() - opening;
        painter.translate(0, headroom);
        view->paintBar(painter);
    }
    // One frame of the bar's clock on virtual time.
    void frame() {
        auto& timeline = desktop.scheduler().time();
        timeline.advanceTo(timeline.now() + coordinator->frameClock().period());
        coordinator->stepFrame();
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<quayline::DockProfileManager> profiles;
    std::unique_ptr<quayline::DockView> view;
    quayline::MagnificationCoordinator* coordinator = nullptr;
    QImage image;
    double headroom = 0;
    int count = 0;
    long long painterAllocations = 0;
};

bool overflows(const quayline::DockNode& node) {
    if (const auto* row = dynamic_cast<const quayline::ScrollableDockIconsRow*>(&node))
        return row->isScrollEnabled() && row->overflowMask();
    for (const auto& child : node.children())
        if (overflows(*child)) return true;
    return false;
}

void magnifiedFrame(benchmark::State& state) {
    const auto variant = Variant(state.range(2));
    Bar bar(int(state.range(0)), double(state.range(1)), variant);
    if (!bar.coordinator || bar.coordinator->slots().empty()) {
        state.SkipWithError("no magnification on the bar");
        return;
    }
    if (variant == Variant::overflowing && !overflows(bar.view->contentNode())) {
        state.SkipWithError("the row does not overflow");
        return;
    }
    const auto& slots = bar.coordinator->slots();
    const double first = slots.front().centerAxis;
    const double last = slots.back().centerAxis;
    // Settled under the pointer in the middle of the bar, then swept back and forth 7 points a frame.
    double x = (first + last) / 2;
    double step = 7;
    bar.coordinator->updatePointerPosition(x);
    for (int i = 0; i < 60; ++i)
        bar.frame();
    const auto move = [&] {
        x += step;
        if (x > last || x < first) step = -step;
        bar.coordinator->updatePointerPosition(x);
        bar.frame();
        bar.compose();
    };
    for (int i = 0; i < 2 * int((last - first) / 7) + 60; ++i)
        move(); // warm-up: every raster and buffer at its size
    const long long before = countedAllocations();
    const long long painterBefore = bar.painterAllocations;
    for (auto _ : state)
        move();
    const long long allocated = countedAllocations() - before;
    const double frames = double(state.iterations());
    state.counters["allocsPerFrame"] = double(allocated) / frames;
    state.counters["barAllocsPerFrame"] = double(allocated - (bar.painterAllocations - painterBefore)) / frames;
    state.counters["perIcon"] = benchmark::Counter(double(state.iterations() * bar.count),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// icons, device pixel ratio, variant (plain, overflowing row, grey icons)
BENCHMARK(magnifiedFrame)
    ->ArgsProduct({{20, 60, 120}, {1, 2}, {int(Variant::plain), int(Variant::overflowing), int(Variant::grey)}})
    ->ArgNames({"icons", "dpr", "variant"})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
