// Cost of one hover on a dock bar of 60 pinned items on the simulated desktop (card style): the pointer enters
// an icon, its gate activates it after the entry delay, the hover spring runs its frames and the bar repaints
// the hovered cell; then it leaves and the exit step deactivates it. Also the two halves alone: the hover events
// through the gate, and one repaint of the cell.

#include "BenchDockBar.h"
#include "OffscreenBenchmarks.h"
#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

void collectIcons(quayline::DockNode& node, std::vector<quayline::DockIcon*>& icons) {
    if (auto* icon = dynamic_cast<quayline::DockIcon*>(&node)) icons.push_back(icon);
    for (const auto& child : node.children())
        collectIcons(*child, icons);
}

struct Bar {
    explicit Bar(int items) {
        profiles = benchProfileWithApps(desktop, items, 5120);
        quayline::DockSettings settings = quayline::DockSettings::load();
        settings.indicatorStyle = quayline::RunningAppIndicatorStyle::card;
        view = std::make_unique<quayline::DockView>(settings, QStringLiteral("screen-1"), 100000,
                                                    quayline::DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
        desktop.advance(1s);
        collectIcons(view->contentNode(), icons);
        image = QImage(view->barSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    }
    void repaint(const quayline::DockIcon& icon) {
        QPainter painter(&image);
        painter.setClipRect(icon.rootFrame().toAlignedRect().adjusted(-1, -1, 1, 1));
        view->paintBar(painter);
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<quayline::DockProfileManager> profiles;
    std::unique_ptr<quayline::DockView> view;
    std::vector<quayline::DockIcon*> icons;
    QImage image;
};

void hoverOneIcon(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        quayline::DockIcon& icon = *bar.icons[next++ % bar.icons.size()];
        icon.handleHover(true);
        bar.desktop.advance(250ms); // the entry delay and the hover spring's frames
        bar.repaint(icon);
        icon.handleHover(false);
        bar.desktop.advance(250ms);
    }
    state.counters["icons"] = double(bar.icons.size());
}

void hoverEventsThroughTheGate(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        quayline::DockIcon& icon = *bar.icons[next++ % bar.icons.size()];
        icon.handleHover(true);
        icon.handleHover(false);
    }
}

void repaintOneCell(benchmark::State& state) {
    Bar bar(int(state.range(0)));
    quayline::DockIcon& icon = *bar.icons[bar.icons.size() / 2];
    icon.handleHover(true);
    bar.desktop.advance(1s);
    for (auto _ : state)
        bar.repaint(icon);
}

} // namespace

BENCHMARK(hoverOneIcon)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(hoverEventsThroughTheGate)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintOneCell)->Arg(60)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
