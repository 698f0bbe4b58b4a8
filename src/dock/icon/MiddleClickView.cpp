/*
 * Accepts middle-button presses inside the bounds and answers true for them even when no action is
 * set; other events get false.
 */
#include "dock/icon/MiddleClickView.h"

namespace quayline {

bool MiddleClickView::hitTest(const DockPointerEvent& event) const {
    return event.kind == DockPointerEvent::Kind::press && event.button == Qt::MiddleButton && isInside(event.position);
}

bool MiddleClickView::pointerEvent(const DockPointerEvent& event) {
    if (!hitTest(event)) return false;
    if (m_action) m_action();
    return true;
}

} // namespace quayline
