#include "panels/host/ChildPanelWindow.h"

#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

namespace quayline {

// The main panel is depth 0 of the overlay order; the child at depth d is d + 1, right above its backing.
ChildPanelWindow::ChildPanelWindow(platform::Platform& platform, int depth, QWidget* parent)
    : FloatingNSWindow(platform, QRectF(), parent, Role::panel, platform::OverlayLayer::panelRank(depth + 1))
    , m_overlayLayer(&platform.overlayLayer())
    , m_depth(depth) {}

ChildPanelWindow::~ChildPanelWindow() {
    // A record still held by pending work may go only with the platform, after its overlay layer.
    if (m_overlayLayer) m_overlayLayer->releasePanelWindow(platform::WindowId(winId()));
}

void ChildPanelWindow::setAppearance(std::optional<platform::ColorScheme> appearance) {
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    update();
}

} // namespace quayline
