// One tick of the panel host following a magnified dock icon, on the simulated desktop: the magnification pass
// tells the host its transforms advanced, the host asks for the icon's magnified frame, works out the panel's new
// frame beside the live dock and moves its window (no animation while the dock magnifies live), with the cross-axis
// shift kept and two child panels open. The magnification stands in for the dock's coordinator and costs next to
// nothing, so the figure is the host's own, the window system's move of the offscreen window included.

#include "OffscreenBenchmarks.h"
#include "core/ScreenIdentity.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"

#include <QObject>
#include <QUuid>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// A dock that keeps magnifying while the panel shows; each pass grows the icon by another step, always above the
// dock background, so every tick moves the panel.
class LiveMagnification final : public QObject, public MagnificationPopoverRegistry {
public:
    QUuid registerPopover(bool keepsLive) override {
        live = keepsLive;
        return QUuid::createUuid();
    }
    void unregisterPopover(const QUuid&) override { live = false; }
    void setOnTransformsAdvanced(std::function<void()> callback) override {
        onTransformsAdvanced = std::move(callback);
    }
    QRectF magnifiedAnchorFrame(const QString&, const QRectF& rect) const override {
        const double grow = 2 + double(step % 24); // up and down the magnification, never the same twice in a row
        return rect.adjusted(-grow / 2, 0, grow / 2, grow);
    }
    bool hasFrozenLivePopovers() const override { return live; }

    std::function<void()> onTransformsAdvanced;
    int step = 0;
    bool live = false;
};

QWidget* sizedContent(int width, int height) {
    auto* content = new QWidget;
    content->setFixedSize(width, height);
    return content;
}

void followMagnifiedAnchorTick(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay({.name = "Built-in",
                        .frame = {0, 0, 1440, 900},
                        .visibleFrame = {0, 0, 1440, 875},
                        .isMain = true,
                        .displayID = 1});
    const platform::DisplayInfo screen = *desktop.platform().displays().mainDisplay();
    PanelCoordinator panels(desktop.platform());
    panels.dockBackgroundFrames[ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen)] = {400, 4, 640,
                                                                                                            50};
    LiveMagnification dock;
    PanelCoordinator::ShowRequest shown;
    shown.id = QStringLiteral("app-3");
    shown.content = new DismissalContainer(desktop.platform(), {}, sizedContent(320, 240));
    shown.anchorRect = {500, 10, 56, 56};
    shown.screen = screen;
    shown.magnificationCoordinator = &dock;
    shown.keepsMagnificationLive = true;
    panels.show(std::move(shown));
    desktop.settle();
    desktop.advance(500ms);
    panels.presentChildPanel(0, sizedContent(200, 160));
    panels.presentChildPanel(1, sizedContent(200, 160));
    desktop.settle();
    if (!dock.onTransformsAdvanced || !panels.isOnScreen()) return state.SkipWithError("the panel does not follow");
    for (auto _ : state) {
        ++dock.step;
        dock.onTransformsAdvanced();
    }
    const QRect last = panels.geometry();
    ++dock.step;
    dock.onTransformsAdvanced();
    if (panels.geometry() == last) state.SkipWithError("the panel does not move with its icon");
    if (panels.isFrameAnimating()) state.SkipWithError("a live dock's panel animated");
    panels.hide(false, true);
}
BENCHMARK(followMagnifiedAnchorTick);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
