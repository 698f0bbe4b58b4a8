#include "panels/host/ChildPanelWindow.h"

namespace quayline {

ChildPanelWindow::ChildPanelWindow(platform::Platform& platform, int depth, QWidget* parent)
    : FloatingNSWindow(platform, QRectF(), parent)
    , m_depth(depth) {
    // Above full-screen windows and out of the window manager's hands, so a child opened later maps on top.
    setCoversFullScreen(true);
}

void ChildPanelWindow::setAppearance(std::optional<platform::ColorScheme> appearance) {
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    update();
}

} // namespace quayline
