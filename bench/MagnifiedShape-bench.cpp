// Cost of one magnified frame of a whole dock window on the simulated desktop, without a compositing manager (the
// window's bounding shape follows what the bar draws past its background, pixel by pixel) and with one (the window
// is drawn whole and has no shape to follow), for 20 and 60 pinned apps: the pointer sweeps 7 points a frame along
// the settled, magnified bar, and each frame runs the bar's clock (targets, springs, layers, the shape) and paints
// the window. The goal: the shape keeps a frame well within 16 ms. Reports the shape's rectangles per frame.

#include "BenchDockBar.h"
#include "OffscreenBenchmarks.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockView.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/WindowMouseTracker.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimOverlayLayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr double screenWidth = 4096;

struct DockWindow {
    DockWindow(int items, bool compositor) {
        profiles = benchProfileWithApps(desktop, items, screenWidth);
        quayline::DockProfileManager::setShared(profiles.get());
        desktop.overlayLayer().setCompositingManager(compositor);
        const platform::DisplayInfo screen = desktop.platform().displays().displays().value(0);
        const QRectF frame(0, 0, screenWidth, 220);
        window = std::make_unique<quayline::FloatingNSWindow>(desktop.platform(), frame);
        auto* tracker = new quayline::WindowMouseTracker();
        quayline::DockContainerView::Inputs inputs;
        inputs.screen = screen;
        inputs.screenIdentifier = quayline::ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen);
        container = new quayline::DockContainerView(desktop.platform(), std::move(inputs), tracker);
        window->setContentView(tracker);
        window->setFrame(frame, true);
        container->setGeometry(tracker->rect());
        window->orderFrontRegardless();
        desktop.advance(1s);
        coordinator = container->dockView().magnificationCoordinator();
    }
    ~DockWindow() {
        window.reset();
        quayline::DockProfileManager::setShared(nullptr);
    }
    void frame() { desktop.advance(coordinator->frameClock().period()); }
    int shapeRects() const {
        const auto rects = desktop.overlayLayer().boundingRegion(platform::WindowId(window->winId()));
        return rects ? int(rects->size()) : 0;
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<quayline::DockProfileManager> profiles;
    std::unique_ptr<quayline::FloatingNSWindow> window;
    quayline::DockContainerView* container = nullptr;
    quayline::MagnificationCoordinator* coordinator = nullptr;
};

void magnifiedWindowFrame(benchmark::State& state) {
    DockWindow dock(int(state.range(0)), state.range(1) != 0);
    if (!dock.coordinator || dock.coordinator->slots().empty()) {
        state.SkipWithError("no magnification on the bar");
        return;
    }
    if (dock.window->isTranslucent() != (state.range(1) != 0)) {
        state.SkipWithError("the window does not follow the compositing manager");
        return;
    }
    const auto& slots = dock.coordinator->slots();
    const double first = slots.front().centerAxis;
    const double last = slots.back().centerAxis;
    double x = (first + last) / 2;
    double step = 7;
    dock.coordinator->updatePointerPosition(x);
    for (int i = 0; i < 60; ++i)
        dock.frame();
    const auto move = [&] {
        x += step;
        if (x > last || x < first) step = -step;
        dock.coordinator->updatePointerPosition(x);
        dock.frame();
    };
    for (int i = 0; i < 2 * int((last - first) / 7); ++i)
        move(); // warm-up: every raster and picture at its size
    long long rects = 0;
    for (auto _ : state) {
        move();
        rects += dock.shapeRects();
    }
    state.counters["shapeRects"] = double(rects) / double(state.iterations());
}

} // namespace

BENCHMARK(magnifiedWindowFrame)
    ->ArgNames({"icons", "compositor"})
    ->ArgsProduct({{20, 60}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
