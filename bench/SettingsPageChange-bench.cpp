// The settings window's page changes over stored data of an unusual size (simulated desktop, offscreen): a 50 MB
// profile name, a 50 MB stack name, or 10,000 profiles. `pageChange`: one page made as the window's page switch
// makes it, laid out at the window's page size, shown and deleted; `stackClick`: a click on another row of the
// Stacks page until its editor shows that stack. Each should stay within 100 ms. `stackClicksInARow`: 50 clicks
// alternating between two rows over 10,000 profiles, each until its editor shows the stack and the loop has run once
// more: the first, last and slowest click, and what the clicks leave behind (objects under the page, resident
// memory), which should stay flat.
//
//     build/release/bench/settings-page-change

#include "OffscreenBenchmarks.h"
#include "ProcessFigures.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/pages/WidgetStackDetailEditor.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "settingswindow/window/SettingsView.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace quayline;

constexpr qsizetype fiftyMegabytes = 50 * 1000 * 1000;

enum class Shape { longProfileName, longStackName, manyProfiles };

// A new user's profile and stacks, with one of them made unusual.
void storeShape(Shape shape) {
    std::vector<DockProfile> profiles{DockProfile::builtInDefault()};
    std::vector<WidgetStackConfig> stacks = WidgetStackConfig::defaultStacks();
    // Every stack placed in the first profile, so that each row asks where it is shown.
    for (const WidgetStackConfig& stack : stacks)
        profiles.front().configuration.pinnedItems.push_back(DockItem::widgetStackReference(stack.id));
    switch (shape) {
    case Shape::longProfileName: {
        DockProfile named = DockProfile::builtInDefault();
        named.id = QStringLiteral("long");
        named.name = QString(fiftyMegabytes, u'W');
        profiles.push_back(named);
        break;
    }
    case Shape::longStackName:
        stacks.front().name = QString(fiftyMegabytes, u'W');
        break;
    case Shape::manyProfiles:
        for (int i = 0; i < 10000; ++i) {
            DockProfile profile;
            profile.id = QStringLiteral("P%1").arg(i);
            profile.name = QStringLiteral("Profile %1").arg(i);
            profile.configuration.pinnedItems = {
                DockItem::app(QStringLiteral("org.example.App%1").arg(i % 20), QStringLiteral("App"))};
            profiles.push_back(profile);
        }
        break;
    }
    SettingsStore::write(SettingsKeys::dockProfiles(), profiles);
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), stacks);
}

// The window's world for one run: a display, the kit, a profile manager over the stored shape.
class PageWorld {
public:
    explicit PageWorld(Shape shape) {
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        storeShape(shape);
        desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}, .isMain = true});
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .displays = &desktop.platform().displays(),
                                        .frontProcess = &desktop.platform().frontProcess()});
        manager = std::make_unique<DockProfileManager>(desktop.platform());
        DockProfileManager::setShared(manager.get());
        services = {.platform = &desktop.platform(),
                    .livePreview = WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}})};
    }
    ~PageWorld() {
        DockProfileManager::setShared(nullptr);
        manager.reset();
        tunewell::SettingsKit::uninstall();
    }

    QWidget* showPage(qint64 page) const {
        QWidget* built = SettingsView::makePage(page, nullptr, services);
        built->resize(760, 560);
        if (built->layout()) built->layout()->activate();
        built->show();
        QCoreApplication::processEvents();
        return built;
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> manager;
    SettingsWindowServices services;
};

void pageChange(benchmark::State& state, Shape shape, qint64 page) {
    test::TemporarySettingsStore store;
    PageWorld world(shape);
    for (auto _ : state) {
        delete world.showPage(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A left click in the middle of `target`, as the window system delivers one.
void click(QWidget& target) {
    const QPointF centre = QRectF(target.rect()).center();
    const QPointF global = target.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
}

void stackClick(benchmark::State& state, Shape shape) {
    test::TemporarySettingsStore store;
    PageWorld world(shape);
    std::unique_ptr<QWidget> page(world.showPage(1));
    auto* section = page->findChild<WidgetsSettingsSection*>();
    auto* list = section ? section->findChild<tunewell::SettingsItemList*>() : nullptr;
    if (!list || list->items().size() < 2) {
        state.SkipWithError("the Stacks page lists no two stacks");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        const QString id = list->items().at(row);
        click(*list->rowContent(row)->parentWidget());
        auto* editor = section->findChild<WidgetStackDetailEditor*>();
        while (!editor || editor->config().id != id || !editor->isVisible()) {
            QCoreApplication::processEvents();
            editor = section->findChild<WidgetStackDetailEditor*>();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

constexpr qint64 appsAndProfiles = 0;
constexpr qint64 stacks = 1;
constexpr qint64 controlCenter = 2;
constexpr qint64 placementAndHiding = 4;
constexpr qint64 shortcuts = 8;

// One click on the other of the first two rows until the editor shows its stack and the loop has run once more;
// its milliseconds.
double clickOtherRow(WidgetsSettingsSection& section, tunewell::SettingsItemList& list, int& row) {
    row = 1 - row;
    const QString id = list.items().at(row);
    QElapsedTimer clicked;
    clicked.start();
    click(*list.rowContent(row)->parentWidget());
    auto* editor = section.findChild<WidgetStackDetailEditor*>();
    while (!editor || editor->config().id != id || !editor->isVisible()) {
        QCoreApplication::processEvents();
        editor = section.findChild<WidgetStackDetailEditor*>();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return double(clicked.nsecsElapsed()) / 1e6;
}

void stackClicksInARow(benchmark::State& state) {
    test::TemporarySettingsStore store;
    PageWorld world(Shape::manyProfiles);
    std::unique_ptr<QWidget> page(world.showPage(stacks));
    auto* section = page->findChild<WidgetsSettingsSection*>();
    auto* list = section ? section->findChild<tunewell::SettingsItemList*>() : nullptr;
    if (!list || list->items().size() < 2) {
        state.SkipWithError("the Stacks page lists no two stacks");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        const double residentBefore = processResidentMiB();
        const qsizetype objectsBefore = page->findChildren<QObject*>().size();
        std::vector<double> clicks;
        for (int i = 0; i < 50; ++i)
            clicks.push_back(clickOtherRow(*section, *list, row));
        state.counters["firstClickMs"] = clicks.front();
        state.counters["lastClickMs"] = clicks.back();
        state.counters["slowestClickMs"] = *std::max_element(clicks.begin(), clicks.end());
        state.counters["objectsLeft"] = double(page->findChildren<QObject*>().size() - objectsBefore);
        state.counters["residentGrowthMiB"] = processResidentMiB() - residentBefore;
    }
}

} // namespace

BENCHMARK_CAPTURE(pageChange, longProfileName / appsAndProfiles, Shape::longProfileName, appsAndProfiles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longProfileName / stacks, Shape::longProfileName, stacks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longProfileName / controlCenter, Shape::longProfileName, controlCenter)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longProfileName / placementAndHiding, Shape::longProfileName, placementAndHiding)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longProfileName / shortcuts, Shape::longProfileName, shortcuts)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longStackName / stacks, Shape::longStackName, stacks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, longStackName / appsAndProfiles, Shape::longStackName, appsAndProfiles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, manyProfiles / stacks, Shape::manyProfiles, stacks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, manyProfiles / appsAndProfiles, Shape::manyProfiles, appsAndProfiles)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pageChange, manyProfiles / placementAndHiding, Shape::manyProfiles, placementAndHiding)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stackClick, longStackName, Shape::longStackName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stackClick, manyProfiles, Shape::manyProfiles)->Unit(benchmark::kMillisecond);
BENCHMARK(stackClicksInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
