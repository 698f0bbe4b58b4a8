// Cost of one frame of the shelf's reveal on a dock bar of 20 and 60 items on the simulated desktop: the reveal
// spring's tick, the bar laid out again around the deeper shelf and the shelf's content placed in it; reported
// per frame.

#include "BenchDockBar.h"
#include "OffscreenBenchmarks.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockShelfHook.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "panels/shelf/FooterZoneShelfFactory.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using State = quayline::DockExpansionController::ExpansionState;

// Holds one dock bar and the objects its services point at. The view receives raw pointers to the
// desktop's platform, profiles, controller, router and pager, so these must outlive it.
struct ShelfBar {
    explicit ShelfBar(int items) {
        quayline::DockShelfFactory::install(&factory);
        profiles = benchProfileWithApps(desktop, items, 2560);
        host.resize(2560, 400);
        view = new quayline::DockView(quayline::DockSettings::load(), QStringLiteral("screen-1"), 100000,
                                      quayline::DockView::Callbacks{}, &host);
        pager = factory.makePager();
        view->setServices({.platform = &desktop.platform(),
                           .profileManager = profiles.get(),
                           .expansionController = &controller,
                           .scrollRouter = &router,
                           .shelfPager = pager.get()});
        // Later size changes are followed through the signal. The direct resize after it covers
        // the size the bar already has, which no new signal need announce.
        QObject::connect(view, &quayline::DockView::barSizeChanged, view,
                         [this] { view->resize(view->barSize().toSize()); });
        view->resize(view->barSize().toSize());
        host.show();
    }
    ~ShelfBar() {
        // Deleted by hand although the host is its parent, so that the view goes while the factory
        // is still installed; a deleted child leaves its parent's list, so the host does not
        // delete it again.
        delete view;
        quayline::DockShelfFactory::install(nullptr);
    }
    quayline::FooterZoneShelfFactory factory;
    // Declared ahead of the controller and router, whose initializers take its scheduler and
    // clock; reverse destruction then ends them first.
    platform::sim::SimDesktop desktop;
    std::unique_ptr<quayline::DockProfileManager> profiles;
    quayline::DockExpansionController controller{desktop.platform().scheduler()};
    quayline::DockScrollRouter router{desktop.platform().clock()};
    std::unique_ptr<QObject> pager;
    QWidget host;
    quayline::DockView* view = nullptr;
};

void revealFrame(benchmark::State& state) {
    ShelfBar bar(int(state.range(0)));
    const auto period = bar.desktop.platform().frameClock(QString()).period();
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Written on each pass because the collapse below leaves the speed at 4.0.
        quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), 1.0);
        bar.controller.setState(State::superExpanded);
        // Advancing by zero keeps simulated time still and leaves this call's work outside the
        // measurement.
        bar.desktop.advance(0ms);
        state.ResumeTiming();
        // The first frames of the 0.2-second spring, where the shelf grows every frame.
        for (int frame = 0; frame < 8; ++frame)
            bar.desktop.advance(period);
        frames += 8;
        state.PauseTiming();
        quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), 4.0);
        bar.controller.setState(State::expanded);
        bar.desktop.advance(0ms);
        // The timer has to be running again before the next pass can pause it.
        state.ResumeTiming();
    }
    // Inverted rate, so measured seconds divided by frames: 100 passes make 800 frames, and 8 ms
    // over them gives 10 µs.
    state.counters["perFrame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// The unit applies to the time per pass, which covers eight frames, not to the counter.
BENCHMARK(revealFrame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
