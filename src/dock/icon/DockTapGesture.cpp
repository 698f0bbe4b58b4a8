/*
 * Arms on a left press inside the bounds and runs the tap on a left release that is also inside.
 */
#include "dock/icon/DockTapGesture.h"

namespace quayline {

bool DockTapGesture::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    if (event.button != Qt::LeftButton) return false;
    if (event.kind == Kind::press) {
        m_pressed = isInside(event.position);
        return m_pressed;
    }
    if (event.kind == Kind::release && m_pressed) {
        // A release outside disarms too and is still taken, since its press was.
        m_pressed = false;
        if (isInside(event.position) && m_onTap) m_onTap();
        return true;
    }
    return false;
}

} // namespace quayline
