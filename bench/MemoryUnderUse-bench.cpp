// Resident memory of a real dock bar on a private Xvfb with openbox, under use that fills its picture caches:
// 1,000 preview cycles over an app's ten xterms (the panel opened, every card's picture in, the panel closed, the
// pictures taken anew once half a second old), then 200 more xterm windows opened and closed, ten at a time. Counters,
// in MiB: the resident set once it settled after the first cycle (first round), after the last, and the growth between.
//
//     build/release/bench/memory-under-use

#include "XtermDock.h"
#include "XvfbBench.h"

#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <unistd.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using quayline::bench::XtermDock;
using quayline::test::waitUntil;

quayline::test::XvfbSession* xvfb = nullptr;
std::unique_ptr<XtermDock> dock;

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The resident set once the event loop has been idle a moment: what a round left behind, not what it still does.
double settledMiB() {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return residentMiB();
}

XtermDock* startedDock() {
    if (!xvfb->isRunning()) return nullptr;
    // Opens capture the windows anew, as once the pictures are older than their lifetime.
    if (!dock) dock = std::make_unique<XtermDock>(*xvfb, 0.5);
    return dock->error().isEmpty() ? dock.get() : nullptr;
}

// One hover cycle: the panel shows every card with its picture (each capture asked for, as a long strip's cards
// off screen ask for none), then closes.
bool previewCycle(XtermDock& bar, AppStateIconView& cell, int count) {
    return bar.cacheCaptures(cell, count);
}

void hoverPreviewCycles(benchmark::State& state) {
    constexpr int windows = 10;
    const int cycles = int(state.range(0));
    XtermDock* bar = startedDock();
    AppStateIconView* cell = bar ? bar->cellWithWindows(windows) : nullptr;
    if (!cell || !bar->pointAt(*cell))
        return state.SkipWithError(bar ? bar->error().toStdString().c_str() : "no dock on Xvfb");
    for (auto _ : state) {
        if (!previewCycle(*bar, *cell, windows)) return state.SkipWithError("a preview cycle did not finish");
        const double first = settledMiB();
        double peak = first;
        for (int cycle = 1; cycle < cycles; ++cycle) {
            if (!previewCycle(*bar, *cell, windows)) return state.SkipWithError("a preview cycle did not finish");
            if (cycle % 100 == 0) peak = std::max(peak, residentMiB());
        }
        const double last = settledMiB();
        state.counters["first_MiB"] = first;
        state.counters["last_MiB"] = last;
        state.counters["peak_MiB"] = std::max(peak, last);
        state.counters["growth_MiB"] = last - first;
    }
}
BENCHMARK(hoverPreviewCycles)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// How many windows the dock's window package holds whose title begins with `prefix`.
int trackedWithTitle(const XtermDock& bar, const QString& prefix) {
    int count = 0;
    for (const paneforge::CapturedWindow& window : bar.facade().allWindows())
        if (window.title && window.title->startsWith(prefix)) ++count;
    return count;
}

// Ten xterms each round, tracked by the dock's window package, then ended until none of them is left.
bool windowsRound(XtermDock& bar, int round) {
    const QString prefix = QStringLiteral("Bench round %1 ").arg(round);
    std::vector<QProcess*> clients;
    for (int i = 0; i < 10; ++i) {
        QProcess* client =
            xvfb->startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), prefix + QString::number(i)});
        if (!client) return false;
        clients.push_back(client);
    }
    const bool tracked = waitUntil([&] { return trackedWithTitle(bar, prefix) == 10; }, 30s);
    for (QProcess* client : clients)
        client->terminate();
    for (QProcess* client : clients)
        client->waitForFinished(5000);
    const bool gone = waitUntil([&] { return trackedWithTitle(bar, prefix) == 0; }, 30s);
    return tracked && gone;
}

void windowsOpenedAndClosed(benchmark::State& state) {
    const int rounds = int(state.range(0)) / 10;
    XtermDock* bar = startedDock();
    if (!bar) return state.SkipWithError("no dock on Xvfb");
    for (auto _ : state) {
        if (!windowsRound(*bar, 0)) return state.SkipWithError("a round of windows was not tracked");
        const double first = settledMiB();
        for (int round = 1; round < rounds; ++round)
            if (!windowsRound(*bar, round)) return state.SkipWithError("a round of windows was not tracked");
        const double last = settledMiB();
        state.counters["first_MiB"] = first;
        state.counters["last_MiB"] = last;
        state.counters["growth_MiB"] = last - first;
    }
}
BENCHMARK(windowsOpenedAndClosed)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return quayline::bench::runOnPrivateXvfb(argc, argv, {}, xvfb, [] { dock.reset(); });
}
