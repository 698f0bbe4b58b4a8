// 10,000 profiles (each pinning two apps without a card tint yet) written from outside while the settings window
// shows Apps & Profiles (simulated desktop, offscreen), then taken away again: the main thread's time from the
// write until the page shows them, per change.
//
//     build/release/bench/profiles-from-outside

#include "OffscreenBenchmarks.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quayline;

// Fills the stored profile list from a few entries to many and back, while a settings page stands
// open on it. The stored list is the only link between the two sides: the loop writes to
// SettingsStore, one processEvents call lets the change arrive, and the page's list is counted to
// prove it did. The kit, the shared profile manager and the page are set up in that order and
// taken down before the kit is uninstalled.
void profilesFromOutside(benchmark::State& state) {
    const int count = int(state.range(0));
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}, .isMain = true});
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                    .displays = &desktop.platform().displays(),
                                    .frontProcess = &desktop.platform().frontProcess()});
    {
        DockProfileManager manager(desktop.platform());
        DockProfileManager::setShared(&manager);
        const std::vector<DockProfile> few = manager.profiles();
        std::vector<DockProfile> many = few;
        for (int i = 0; i < count; ++i) {
            DockProfile profile;
            profile.id = QStringLiteral("P%1").arg(i);
            profile.name = QStringLiteral("Profile %1").arg(i);
            // The first app repeats every 20 profiles, the second is unique: profiles 3 and 23
            // both pin App3, but Own3 and Own23. With 10,000 profiles that makes 10,020 different
            // apps.
            profile.configuration.pinnedItems = {
                DockItem::app(QStringLiteral("org.example.App%1").arg(i % 20), QStringLiteral("App")),
                DockItem::app(QStringLiteral("org.example.Own%1").arg(i), QStringLiteral("Own"))};
            many.push_back(profile);
        }
        DockSettingsPage page(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        page.resize(760, 560);
        page.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            SettingsStore::write(SettingsKeys::dockProfiles(), many);
            QCoreApplication::processEvents();
            if (page.profilesPanel().profileList().count() != int(many.size()))
                state.SkipWithError("the list does not show the profiles");
            // Going back to the short list is not timed, but it has to happen: without it the next
            // round would write the list that is already stored.
            state.PauseTiming();
            SettingsStore::write(SettingsKeys::dockProfiles(), few);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        DockProfileManager::setShared(nullptr);
    }
    tunewell::SettingsKit::uninstall();
}

} // namespace

BENCHMARK(profilesFromOutside)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
