// A profile of 200 pinned items on the simulated desktop (offscreen): the time to build its list in the open
// pinned items editor (and of 2,000, as another program may write, where a row's lookup of its item must not grow
// with the list), and the time from a reorder until the list has redrawn, with the rows it built anew.
//
//     build/release/bench/pinned-items-list

#include "OffscreenBenchmarks.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace quayline;

constexpr int usualCount = 200;

std::vector<DockProfile> profilesWithMany(int count) {
    DockProfile big;
    big.id = QStringLiteral("big");
    big.name = QStringLiteral("Big");
    for (int i = 0; i < count; ++i)
        big.configuration.pinnedItems.push_back(
            i % 2 ? DockItem::folder(QStringLiteral("/home/me/f%1").arg(i), QStringLiteral("Folder %1").arg(i))
                  : DockItem::app(QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i)));
    DockProfile small;
    small.id = QStringLiteral("default");
    small.name = QStringLiteral("Default");
    return {small, big};
}

// Runs `body` with the page shown over its own desktop and manager, the pinned items editor open.
template <typename Body> void withPage(benchmark::State& state, int count, Body body) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}, .isMain = true});
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                    .displays = &desktop.platform().displays(),
                                    .frontProcess = &desktop.platform().frontProcess()});
    SettingsStore::write(SettingsKeys::dockProfiles(), profilesWithMany(count));
    {
        DockProfileManager manager(desktop.platform());
        DockProfileManager::setShared(&manager);
        DockSettingsPage page(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        page.resize(900, 1200);
        page.show();
        page.editDoneToggle();
        QCoreApplication::processEvents();
        body(page);
        DockProfileManager::setShared(nullptr);
    }
    tunewell::SettingsKit::uninstall();
    (void)state;
}

void pinnedListBuild(benchmark::State& state) {
    const int count = int(state.range(0));
    withPage(state, count, [&state, count](DockSettingsPage& page) {
        tunewell::SettingsItemList& list = page.profilesPanel().pinnedItemList();
        for (auto _ : state) {
            page.setProfileListSelection(QStringLiteral("big"));
            QCoreApplication::processEvents();
            list.repaint();
            if (list.items().size() != count) state.SkipWithError("the list does not show the items");
            state.PauseTiming();
            page.setProfileListSelection(QStringLiteral("default"));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    });
}

void pinnedListReorder(benchmark::State& state) {
    withPage(state, usualCount, [&state](DockSettingsPage& page) {
        tunewell::SettingsItemList& list = page.profilesPanel().pinnedItemList();
        page.setProfileListSelection(QStringLiteral("big"));
        QCoreApplication::processEvents();
        const int built = list.rowBuilds();
        for (auto _ : state) {
            // The first item to the end, as a drag over the list does.
            page.movePinnedItems({0}, usualCount);
            QCoreApplication::processEvents();
            list.repaint();
        }
        state.counters["rowsBuilt"] = double(list.rowBuilds() - built);
    });
}

} // namespace

BENCHMARK(pinnedListBuild)->Arg(usualCount)->Arg(2000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(pinnedListReorder)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
