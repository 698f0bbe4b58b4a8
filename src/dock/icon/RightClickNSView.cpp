/*
 * Claims right-button presses inside its bounds and runs the action if there is one; a press
 * counts as handled even without an action.
 */
#include "dock/icon/RightClickNSView.h"

namespace quayline {

bool RightClickNSView::hitTest(const DockPointerEvent& event) const {
    return event.kind == DockPointerEvent::Kind::press && event.button == Qt::RightButton && isInside(event.position);
}

bool RightClickNSView::pointerEvent(const DockPointerEvent& event) {
    if (!hitTest(event)) return false;
    if (m_action) m_action();
    return true;
}

} // namespace quayline
