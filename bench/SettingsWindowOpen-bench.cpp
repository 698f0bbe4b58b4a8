// "Settings..." on a private Xvfb with openbox and the real backend, for a user past onboarding, on a built page
// (the argument: 2 Control Center, 9 About): from the call that opens the settings window to the end of its first
// painted frame, at the first opening of the run (counter "first_ms") and at the openings after a close (p50 and
// max of the later ones), and the resident memory that the 100 openings and closes after the first leave behind,
// counted from once the first has its search catalog (counter "resident_growth_kib"), then that of each further
// hundred ("resident_growth_2nd100_kib" …), which tells caches filling once from growth that goes on;
// "heap_growth_kib" is the allocator's share of the first figure. Run one page per process
// (--benchmark_filter=/2/ or /9/): the catalog and the fonts are loaded once per run.

#include "NoAppActions.h"
#include "XvfbBench.h"
#include "platform/Platform.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/window/SettingsWindow.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using quayline::bench::FirstFrameProbe;
using quayline::bench::percentile;
using quayline::test::waitUntil;

quayline::test::XvfbSession* xvfb = nullptr;

double residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

// One "Settings..." to its first frame, in milliseconds; none when nothing painted.
std::optional<double> openToFirstFrame(int page) {
    QElapsedTimer call;
    call.start();
    quayline::openSettingsWindow(page, false);
    const std::int64_t inCall = call.nsecsElapsed();
    tunewell::SettingsWindow* window = quayline::settingsWindowManager()->window();
    // Nothing ran between the call's return and the probe: its start continues the call's clock.
    FirstFrameProbe probe(*window);
    probe.start();
    if (!waitUntil([&] { return probe.elapsedNs().has_value(); }, 10s)) return std::nullopt;
    return double(inCall + *probe.elapsedNs()) / 1e6;
}

void closeWindow() {
    quayline::settingsWindowManager()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settingsToFirstPaint(benchmark::State& state) {
    if (!xvfb || !xvfb->isRunning()) return state.SkipWithError("no Xvfb");
    quayline::test::PrivatePreferencesFolder folder;
    quayline::test::TemporarySettingsStore store;
    const std::unique_ptr<platform::Platform> desktop =
        platform::Platform::create(platform::Backend::x11, folder.fileLocations());
    tunewell::SettingsKit::install({.scheduler = &desktop->scheduler(),
                                    .displays = &desktop->displays(),
                                    .frontProcess = &desktop->frontProcess()});
    NoAppActions actions;
    quayline::setAppActions(&actions);
    quayline::setSettingsWindowServices({.platform = desktop.get()});
    quayline::SettingsStore::write(quayline::SettingsKeys::hasCompletedOnboarding(), true);
    const int page = int(state.range(0));

    std::optional<double> first;
    std::vector<double> later;
    // Resident and heap KiB after the first opening and after each hundred since.
    std::vector<double> resident;
    std::vector<double> heap;
    for (auto _ : state) {
        const std::optional<double> ms = openToFirstFrame(page);
        if (!ms) {
            state.SkipWithError("the settings window painted no frame");
            break;
        }
        state.SetIterationTime(*ms / 1000);
        if (!first) {
            first = ms;
        } else {
            later.push_back(*ms);
        }
        closeWindow();
        // The search catalog, built once per run for the first opening, is in before the first count.
        if (later.empty()) (void)quayline::SettingsSearchCatalog::items();
        if (later.size() % 100 == 0) {
            ::malloc_trim(0);
            resident.push_back(residentKiB());
            heap.push_back(double(::mallinfo2().uordblks) / 1024);
        }
    }
    quayline::setAppActions(nullptr);
    quayline::setSettingsWindowServices({});
    tunewell::SettingsKit::uninstall();
    if (!first || later.empty()) return;
    state.counters["first_ms"] = *first;
    state.counters["later_p50_ms"] = percentile(later, 0.50);
    state.counters["later_max_ms"] = *std::max_element(later.begin(), later.end());
    const char* const hundreds[] = {"resident_growth_kib", "resident_growth_2nd100_kib", "resident_growth_3rd100_kib",
                                    "resident_growth_4th100_kib", "resident_growth_5th100_kib"};
    for (std::size_t i = 1; i < resident.size() && i <= std::size(hundreds); ++i)
        state.counters[hundreds[i - 1]] = resident[i] - resident[i - 1];
    if (heap.size() > 1) state.counters["heap_growth_kib"] = heap[1] - heap[0];
}
BENCHMARK(settingsToFirstPaint)->Arg(2)->Arg(9)->Iterations(501)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return quayline::bench::runOnPrivateXvfb(argc, argv, {}, xvfb, [] {});
}
