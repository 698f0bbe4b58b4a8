/*
 * Runs the stored action on a matching press, and takes that press even when no action is set.
 */
#include "dock/icon/ButtonPressView.h"

namespace quayline {

bool ButtonPressView::hitTest(const DockPointerEvent& event) const {
    return event.kind == DockPointerEvent::Kind::press && event.button == m_button && isInside(event.position);
}

bool ButtonPressView::pointerEvent(const DockPointerEvent& event) {
    if (!hitTest(event)) return false;
    if (m_action) m_action();
    return true;
}

} // namespace quayline
