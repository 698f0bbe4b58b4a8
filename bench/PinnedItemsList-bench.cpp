// A profile of 200 pinned items on the simulated desktop (offscreen): the time to build its list in the open
// pinned items editor (and of 2,000, as another program may write, where a row's lookup of its item must not grow
// with the list), and the time from a reorder until the list has redrawn, with the rows it built anew.
// `pinnedEditorOpen`: Edit over a profile of 10,000 and 100,000 unknown apps and Done again, each open within 100 ms,
// with the row widgets it holds and the resident memory it keeps once closed. `pinnedEditorScroll`: the open list
// over 10,000 items paged down to its end, each page within 100 ms, with the row widgets standing at the end.
//
//     build/release/bench/pinned-items-list

#include "OffscreenBenchmarks.h"
#include "ProcessFigures.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockPinnedItemRow.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>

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

// The big profile pins apps that no desktop entry names, as a file from another machine does.
std::vector<DockProfile> profilesWithUnknownApps(int count) {
    std::vector<DockProfile> profiles = profilesWithMany(0);
    for (int i = 0; i < count; ++i)
        profiles.back().configuration.pinnedItems.push_back(
            DockItem::app(QStringLiteral("org.example.Unknown%1").arg(i), QStringLiteral("Unknown %1").arg(i)));
    return profiles;
}

double millisecondsSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs `body` with the page shown over its own desktop and manager holding `profiles`, the pinned items editor open
// unless `closed`.
template <typename Body>
void withPage(benchmark::State& state, const std::vector<DockProfile>& profiles, Body body, bool closed = false) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}, .isMain = true});
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                    .displays = &desktop.platform().displays(),
                                    .frontProcess = &desktop.platform().frontProcess()});
    SettingsStore::write(SettingsKeys::dockProfiles(), profiles);
    {
        DockProfileManager manager(desktop.platform());
        DockProfileManager::setShared(&manager);
        DockSettingsPage page(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        page.resize(900, 1200);
        page.show();
        if (!closed) page.editDoneToggle();
        QCoreApplication::processEvents();
        body(page);
        DockProfileManager::setShared(nullptr);
    }
    tunewell::SettingsKit::uninstall();
    (void)state;
}

void pinnedListBuild(benchmark::State& state) {
    const int count = int(state.range(0));
    withPage(state, profilesWithMany(count), [&state, count](DockSettingsPage& page) {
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
    withPage(state, profilesWithMany(usualCount), [&state](DockSettingsPage& page) {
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

void pinnedEditorOpen(benchmark::State& state) {
    const int count = int(state.range(0));
    withPage(
        state, profilesWithUnknownApps(count),
        [&state, count](DockSettingsPage& page) {
            page.setProfileListSelection(QStringLiteral("big"));
            QCoreApplication::processEvents();
            tunewell::SettingsItemList& list = page.profilesPanel().pinnedItemList();
            const double residentBefore = processResidentMiB();
            double slowest = 0;
            double rowWidgets = 0;
            for (auto _ : state) {
                QElapsedTimer opened;
                opened.start();
                page.editDoneToggle(); // Edit
                QCoreApplication::processEvents();
                list.repaint();
                slowest = std::max(slowest, millisecondsSince(opened));
                if (list.items().size() != count) state.SkipWithError("the list does not show the items");
                state.PauseTiming();
                rowWidgets = double(list.findChildren<DockPinnedItemRow*>().size());
                page.editDoneToggle(); // Done
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                state.ResumeTiming();
            }
            state.counters["slowestOpenMs"] = slowest;
            state.counters["rowWidgets"] = rowWidgets;
            state.counters["residentKeptMiB"] = processResidentMiB() - residentBefore;
        },
        true);
}

void pinnedEditorScroll(benchmark::State& state) {
    constexpr int count = 10000;
    withPage(state, profilesWithUnknownApps(count), [&state](DockSettingsPage& page) {
        tunewell::SettingsItemList& list = page.profilesPanel().pinnedItemList();
        page.setProfileListSelection(QStringLiteral("big"));
        QCoreApplication::processEvents();
        QScrollBar& bar = *list.scrollArea()->verticalScrollBar();
        const double residentBefore = processResidentMiB();
        double slowest = 0;
        int pages = 0;
        for (auto _ : state) {
            bar.setValue(0);
            QCoreApplication::processEvents();
            while (bar.value() < bar.maximum()) {
                QElapsedTimer paged;
                paged.start();
                bar.setValue(bar.value() + bar.pageStep());
                QCoreApplication::processEvents();
                // As the program's loop lets go of the rows scrolled away.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                list.repaint();
                slowest = std::max(slowest, millisecondsSince(paged));
                ++pages;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.counters["pages"] = pages;
        state.counters["slowestPageMs"] = slowest;
        state.counters["rowWidgets"] = double(list.findChildren<DockPinnedItemRow*>().size());
        state.counters["residentGrowthMiB"] = processResidentMiB() - residentBefore;
    });
}

} // namespace

BENCHMARK(pinnedEditorOpen)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(pinnedEditorScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(pinnedListBuild)->Arg(usualCount)->Arg(2000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(pinnedListReorder)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
