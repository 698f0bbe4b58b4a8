// From the dock's decision to show an xterm icon's preview panel to the panel window's first painted frame, with
// every window's picture cached by an earlier open: a real dock bar on a private Xvfb with openbox, 3 and 20 xterms
// of one application. The clock starts when the cell hands its panel to the host (`showPanel`, the same call the
// cell's preview request makes) and stops when the first expose or update of the mapped panel window that painted
// any of its widgets has been handled, the flush to the X server included. The panel is closed and unmapped
// between opens. p50 and p99 are counters, in milliseconds.

#include "XtermDock.h"
#include "XvfbBench.h"

#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using quayline::bench::FirstFrameProbe;
using quayline::bench::percentile;
using quayline::bench::XtermDock;
using quayline::test::waitUntil;

// The server of runOnPrivateXvfb; the dock goes before it.
quayline::test::XvfbSession* xvfb = nullptr;
std::unique_ptr<XtermDock> dock;

// What keeps the measurement from starting; empty when the dock shows `count` cached windows.
QString prepare(int count, AppStateIconView*& cell) {
    if (!xvfb->isRunning()) return QStringLiteral("no Xvfb: ") + xvfb->errorMessage();
    if (!dock) dock = std::make_unique<XtermDock>(*xvfb);
    cell = dock->error().isEmpty() ? dock->cellWithWindows(count) : nullptr;
    if (!cell) return dock->error();
    if (!dock->pointAt(*cell)) return QStringLiteral("xdotool did not move the pointer");
    if (!dock->cacheCaptures(*cell, count)) return QStringLiteral("the captures were not cached");
    return {};
}

void openToFirstFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    AppStateIconView* cell = nullptr;
    if (const QString error = prepare(count, cell); !error.isEmpty())
        return state.SkipWithError(error.toStdString().c_str());
    FirstFrameProbe probe(dock->panels());
    std::vector<double> milliseconds;
    std::vector<double> showMilliseconds; // the host's show itself, before the window system's part
    for (auto _ : state) {
        probe.start();
        cell->previewRequest().showPanel(std::nullopt);
        showMilliseconds.push_back(double(probe.sinceStartNs()) / 1e6);
        if (!waitUntil([&] { return probe.elapsedNs().has_value(); }, 10s)) {
            state.SkipWithError("the panel painted no frame");
            break;
        }
        const double seconds = double(*probe.elapsedNs()) / 1e9;
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000);
        const DockLiveWindowPreviewPanel* previews = dock->shownPreviews();
        if (!previews || previews->cards().size() != count) {
            state.SkipWithError("a card is missing");
            break;
        }
        if (!dock->close()) {
            state.SkipWithError("the panel window stayed mapped");
            break;
        }
    }
    if (milliseconds.empty()) return;
    state.counters["p50_ms"] = percentile(milliseconds, 0.50);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["max_ms"] = *std::max_element(milliseconds.begin(), milliseconds.end());
    state.counters["show_p50_ms"] = percentile(showMilliseconds, 0.50);
    state.counters["show_p99_ms"] = percentile(showMilliseconds, 0.99);
}
BENCHMARK(openToFirstFrame)->Arg(3)->Arg(20)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return quayline::bench::runOnPrivateXvfb(argc, argv, {}, xvfb, [] { dock.reset(); });
}
