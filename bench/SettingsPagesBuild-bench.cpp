// One settings page as the window's page switch builds it (simulated desktop, offscreen): made, laid out at the
// window's page size and shown, then deleted. Time per page, one row per page; each should stay within 50 ms.

#include "OffscreenBenchmarks.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppearanceSettingsPage.h"
#include "settingswindow/PreviewsSettingsPage.h"
#include "settingswindow/RerideSettingsPage.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/FileTraySettingsPage.h"
#include "settingswindow/pages/GeneralSettingsPage.h"
#include "settingswindow/pages/InteractionsSettingsPage.h"
#include "settingswindow/pages/SetupSettingsPage.h"
#include "settingswindow/window/SettingsView.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>
#include <QLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quayline;

// The new user's stacks with the first one's widgets replaced by a weather widget set to a chosen place, so that
// the Stacks page opens on the weather's options with its location row.
void storeWeatherFirst() {
    std::vector<WidgetStackConfig> stacks = WidgetStackConfig::defaultStacks();
    WidgetInstance weather = WidgetInstance::make(QStringLiteral("weather"));
    weather.builtInSettings = BuiltInWidgetSettings(WeatherSettings{.useCurrentLocation = false});
    stacks.front().widgetInstances = {weather};
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), stacks);
}

// `profiles`: that many stored profiles of 20 pinned apps each. With stored profiles or `withManager`, the page
// works on a profile manager of its own (the widget pages edit its stack library: a new user's four stacks).
// `withWindowService`: the pages get a window service of their own, as the previews and Reride pages need.
void BM_SettingsPageBuild(benchmark::State& state, qint64 page, int profiles = 0, bool withManager = false,
                          void (*prepare)() = nullptr, bool withWindowService = false) {
    test::TemporarySettingsStore store;
    // A returning user's: the Setup page opens no sheet of its own.
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    if (prepare) prepare();
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                    .displays = &desktop.platform().displays(),
                                    .frontProcess = &desktop.platform().frontProcess()});
    std::vector<DockProfile> stored;
    for (int index = 0; index < profiles; ++index) {
        DockProfile profile = DockProfile::builtInDefault();
        if (index > 0) profile.id = profile.name = QStringLiteral("Profile %1").arg(index);
        for (int app = 0; app < 20; ++app)
            profile.configuration.pinnedItems.push_back(
                DockItem::app(QStringLiteral("org.example.App%1").arg(app), QStringLiteral("App %1").arg(app)));
        stored.push_back(profile);
    }
    if (profiles > 0) SettingsStore::write(SettingsKeys::dockProfiles(), stored);
    std::unique_ptr<DockProfileManager> manager;
    if (profiles > 0 || withManager)
        DockProfileManager::setShared((manager = std::make_unique<DockProfileManager>(desktop.platform())).get());
    std::unique_ptr<QuaylineService> windowService;
    if (withWindowService) windowService = std::make_unique<QuaylineService>(desktop.platform());
    // The stack rows and the stack editor draw their faces live, as in the program.
    const SettingsWindowServices services{
        .platform = &desktop.platform(),
        .quaylineService = windowService.get(),
        .livePreview = WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}})};
    for (auto _ : state) {
        QWidget* built = SettingsView::makePage(page, nullptr, services);
        built->resize(760, 560);
        if (built->layout()) built->layout()->activate();
        built->show();
        QCoreApplication::processEvents();
        delete built;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    tunewell::SettingsKit::uninstall();
    if (manager) DockProfileManager::setShared(nullptr);
}
BENCHMARK_CAPTURE(BM_SettingsPageBuild, placementAndHiding, qint64(GeneralSettingsPage::pageID))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, appearance, qint64(AppearanceSettingsPage::pageID))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, setup, qint64(SetupSettingsPage::pageID))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, interactions, qint64(InteractionsSettingsPage::pageID))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, stacks, qint64(1), 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, trash, qint64(16), 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, stacksOnWeatherOptions, qint64(1), 0, true, storeWeatherFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, shelf, qint64(FileTraySettingsPage::pageID))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, windowPreviews, qint64(PreviewsSettingsPage::dockPreviewsPageID), 0, false,
                  nullptr, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, windowSwitcher, qint64(PreviewsSettingsPage::windowSwitcherPageID), 0, false,
                  nullptr, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, sharedStyle, qint64(PreviewsSettingsPage::sharedPageID), 0, false, nullptr,
                  true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, reride, qint64(RerideSettingsPage::pageID), 0, false, nullptr, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsPageBuild, appsAndProfiles, qint64(DockSettingsPage::pageID), 3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
