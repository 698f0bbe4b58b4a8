// One opening and closing of the settings kit's window with a root view of seventeen tabs in five groups and a
// page of forty rows (offscreen, simulated displays): time per cycle, and after 100 cycles the content widgets
// still alive (counter "alive"; every close must destroy its content, so 0).

#include "OffscreenBenchmarks.h"
#include "platform/sim/SimDesktop.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsView.h"
#include "tunewell/SettingsWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

QList<tunewell::SettingsTab> seventeenTabs() {
    QList<tunewell::SettingsTab> tabs;
    const QStringList groups = {"General", "Dock", "Panels", "Widgets", "About"};
    // Integer division spreads the 17 tabs over the five groups in unbroken runs of 4, 3, 4, 3 and
    // 3: tab 3 gives 15 / 17 = 0, tab 4 gives 20 / 17 = 1, and tab 16 gives 80 / 17 = 4, the last
    // valid index.
    for (int i = 0; i < 17; ++i)
        tabs.append({.id = i,
                     .title = QStringLiteral("Page %1").arg(i),
                     .icon = QStringLiteral("gearshape"),
                     .color = QColor(0x35, 0x84, 0xe4),
                     .group = groups.at(i * groups.size() / 17)});
    return tabs;
}

// The desktop is declared first because the kit holds pointers into it; at the end the manager
// goes before the kit is uninstalled.
void BM_SettingsWindowOpenAndClose(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 2560, 1440}});
    tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                    .displays = &desktop.platform().displays(),
                                    .frontProcess = &desktop.platform().frontProcess()});
    const QList<tunewell::SettingsTab> tabs = seventeenTabs();
    // A QPointer turns null once its widget is destroyed, so this list can be counted later
    // without keeping any content alive. The factory below captures it and the tabs by reference,
    // so both must outlive the manager.
    QList<QPointer<QWidget>> contents;
    auto manager = std::make_unique<tunewell::SettingsWindowManager>(
        QStringLiteral("Settings"), true,
        [&] {
            // The page builder ignores the id it is given, so whichever tab is opened costs the
            // same forty labels.
            auto* root = new tunewell::SimpleSettingsView(0, tabs, {900, 600}, 20, 220, nullptr, [](qint64) {
                auto* page = new QWidget;
                auto* rows = new QVBoxLayout(page);
                for (int row = 0; row < 40; ++row)
                    rows->addWidget(new QLabel(QStringLiteral("Setting %1").arg(row)));
                return page;
            });
            contents.append(root);
            return root;
        },
        QSize(900, 600), QSize(760, 520));
    int cycles = 0;
    for (auto _ : state) {
        manager->show();
        manager->close();
        // No event loop runs between iterations, so pending deleteLater calls are carried out
        // here, inside the measured cycle.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++cycles;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counted before the manager is reset, since its own teardown could otherwise hide content
    // that a close had left behind.
    state.counters["alive"] =
        double(std::count_if(contents.cbegin(), contents.cend(), [](const auto& c) { return !c.isNull(); }));
    state.counters["cycles"] = cycles;
    manager.reset();
    tunewell::SettingsKit::uninstall();
}
BENCHMARK(BM_SettingsWindowOpenAndClose)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
