#include "panelhost/ChildPanelWindow.h"

#include "kit/PanelKeyboardRequest.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QWindow>

namespace quayline {

// The main panel is depth 0 of the overlay order; the child at depth d is d + 1, right above its backing.
ChildPanelWindow::ChildPanelWindow(platform::Platform& platform, int depth, ChildPanelHost& host, QWidget* parent)
    : FloatingNSWindow(platform, QRectF(), parent, Role::panel, platform::OverlayLayer::panelRank(depth + 1))
    , m_host(host)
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

bool ChildPanelWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click in the child gives it the keyboard, as one in the main panel does.
    if (event->type() == QEvent::MouseButtonPress && watched == windowHandle()) m_host.takeChildKeyboard(*this);
    return FloatingNSWindow::eventFilter(watched, event);
}

bool ChildPanelWindow::event(QEvent* event) {
    if (event->type() == PanelKeyboardRequest::type()) {
        event->setAccepted(m_host.takeChildKeyboard(*this));
        return true;
    }
    return FloatingNSWindow::event(event);
}

} // namespace quayline
