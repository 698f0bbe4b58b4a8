// The Control Center with 40 pinned apps and 30 running apps of two windows each: from building the drawer to its
// first painted frame (layout included), and its first frame alone. Offscreen, on the simulated desktop with the
// window service over it.

#include "OffscreenBenchmarks.h"

#include "model/DrawerAppKeys.h"
#include "panels/control/ControlPanelDrawer.h"
#include "panels/control/RunningAppsList.h"
#include "panels/control/RunningAppsSection.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/WindowServiceStack.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/VolumeController.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using namespace quayline;

constexpr int pinnedCount = 40;
constexpr int runningCount = 30;

// Sets up the simulated desktop, the settings and the window service that both benchmarks below
// share, then hands out drawers through make(). The constructor works in a fixed order: settings
// first, then apps and windows, then the service that runs over them.
struct DrawerWorld {
    DrawerWorld() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        std::vector<DockItem> items;
        for (int i = 0; i < pinnedCount; ++i)
            items.push_back(
                DockItem::app(QStringLiteral("com.example.pinned%1").arg(i), QStringLiteral("Pinned %1").arg(i)));
        SettingsStore::write(SettingsKeys::drawerApps(), items);
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        // Each running app gets its own pid from 2000 up and two windows, shifted so that no two
        // frames coincide: app 3's second window lies at x = 40 + 3 * 10 = 70, y = 40 + 1 * 20 =
        // 60.
        for (int i = 0; i < runningCount; ++i) {
            platform::RunningApp app;
            app.pid = 2000 + i;
            app.bundleIdentifier = QStringLiteral("com.example.running%1").arg(i);
            app.name = QStringLiteral("Running %1").arg(i);
            desktop.addApp(app);
            for (int w = 0; w < 2; ++w) {
                platform::WindowInfo window;
                window.ownerPid = app.pid;
                window.title = QStringLiteral("Document %1-%2").arg(i).arg(w);
                window.frame = QRectF(40 + i * 10, 40 + w * 20, 640, 480);
                window.isOnScreen = true;
                desktop.addWindow(window);
            }
        }
        // Started once all apps and windows are in place, and settled here, so that this start-up
        // work falls outside the timed loops.
        test::startWindowService(desktop.platform(), facade, service);
        desktop.settle();
    }
    // The body of a destructor runs before the members are destroyed, so the service stops while
    // the desktop it was started on still exists.
    ~DrawerWorld() { test::stopWindowService(facade, service); }

    // The drawer gets plain pointers to the service, the platform, audio and volume, all of which
    // this struct keeps. It must therefore be gone before the DrawerWorld is; both benchmarks
    // declare it after `w`, which ensures that.
    std::unique_ptr<ControlPanelDrawer> make() {
        ControlPanelDrawerSource source;
        source.quaylineService = service.get();
        source.onDismiss = [] {};
        return std::make_unique<ControlPanelDrawer>(ControlPanelDrawer::Services{&desktop.platform(), &audio, &volume},
                                                    std::move(source));
    }

    // Declared first because audio and volume are constructed from its platform. Members are
    // destroyed in reverse order, so the desktop also goes last.
    platform::sim::SimDesktop desktop;
    AudioDeviceManager audio{desktop.platform()};
    VolumeController volume{desktop.platform()};
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
};

void paint(QWidget& drawer, QImage& image) {
    drawer.resize(drawer.sizeHint());
    // The image is allocated anew only when the drawer's size changed, so repeated frames of one
    // size reuse its memory.
    if (image.size() != drawer.size()) image = QImage(drawer.size(), QImage::Format_ARGB32_Premultiplied);
    // DrawChildren without DrawWindowBackground leaves the drawer's own background out, so pixels
    // of an earlier frame would show through without this fill.
    image.fill(Qt::transparent);
    drawer.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// Build, layout and the first frame.
void drawerOpen(benchmark::State& state) {
    DrawerWorld w;
    QImage image;
    for (auto _ : state) {
        std::unique_ptr<ControlPanelDrawer> drawer = w.make();
        drawer->show();
        paint(*drawer, image);
        benchmark::DoNotOptimize(image.constBits());
        // Reading the counter, destroying the drawer and delivering the events still queued stay
        // out of the time. Each pass then starts without the previous drawer.
        state.PauseTiming();
        state.counters["runningApps"] = double(drawer->runningApps()->list().entries().size());
        drawer.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(drawerOpen)->Unit(benchmark::kMillisecond);

// A frame of the drawer once it is up.
void drawerFrame(benchmark::State& state) {
    DrawerWorld w;
    std::unique_ptr<ControlPanelDrawer> drawer = w.make();
    drawer->show();
    QImage image;
    // This untimed first frame sizes the drawer and allocates the image, so the loop measures
    // rendering alone. The loop doesn't clear the image either; each frame is drawn over the last.
    paint(*drawer, image);
    for (auto _ : state) {
        drawer->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(drawerFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
