// Cost of one leave-to-dismiss poll of a shown panel on the simulated desktop, with two child panels open: the
// pointer read and converted, the panel's window frame, the anchor band, the hover predicate and the child panel
// frames. With the pointer in the panel (the pending check is cancelled, nothing scheduled) and outside everything
// once the wait has begun (nothing scheduled either).

#include "OffscreenBenchmarks.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelMouseTracker.h"
#include "panelhost/PanelTrackingHost.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

struct TwoChildPanelsHost final : quayline::PanelTrackingHost {
    bool within = false;
    bool isShowingPanel() const override { return true; }
    bool mouseIsWithinPanel() const override { return within; }
    void setMouseIsWithinPanel(bool value) override { within = value; }
    bool isWindowDragActive() const override { return false; }
    bool isFileDragActive() const override { return false; }
    void setFileDragActive(bool) override {}
    bool shouldValidate() const override { return false; }
    std::optional<QRectF> visibleChildPanelsFrame() const override { return QRectF(600, 150, 400, 250); }
    QList<QRectF> visibleChildPanelFrames() const override {
        return {QRectF(600, 200, 200, 200), QRectF(800, 150, 200, 200)};
    }
};

struct ShownPanel {
    ShownPanel() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        auto* content = new QWidget;
        content->setFixedSize(200, 100);
        container = std::make_unique<quayline::DismissalContainer>(
            desktop.platform(),
            quayline::DismissalContainer::Inputs{.anchorRect = QRectF(480, 20, 48, 48),
                                                 .isAnchorStillHovered = [] { return false; },
                                                 .onDismiss = [] {}},
            content);
        container->setTrackingHost(&host);
        container->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        container->setGeometry(400, 900 - 300, 200, 100);
        container->show();
        desktop.advance(200ms);
    }
    platform::sim::SimDesktop desktop;
    TwoChildPanelsHost host;
    std::unique_ptr<quayline::DismissalContainer> container;
};

void pointerInPanel(benchmark::State& state) {
    ShownPanel panel;
    panel.desktop.input().setPointerPosition({500, 650});
    quayline::PanelMouseTrackingNSView& tracker = *panel.container->tracker();
    for (auto _ : state)
        tracker.pollNow();
    if (!panel.host.within) state.SkipWithError("the pointer did not count as within");
}
BENCHMARK(pointerInPanel);

void pointerOutsideEverything(benchmark::State& state) {
    ShownPanel panel;
    panel.desktop.input().setPointerPosition({100, 100});
    quayline::PanelMouseTrackingNSView& tracker = *panel.container->tracker();
    tracker.pollNow(); // the wait begins; later polls find nothing to do
    for (auto _ : state)
        tracker.pollNow();
    if (panel.host.within) state.SkipWithError("the pointer counted as within");
}
BENCHMARK(pointerOutsideEverything);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
