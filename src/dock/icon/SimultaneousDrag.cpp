/*
 * Tracks a left-button drag from press through moves to release and reports it through two
 * callbacks.
 */
#include "dock/icon/SimultaneousDrag.h"

namespace quayline {

bool SimultaneousDrag::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    if (event.kind == Kind::press && event.button == Qt::LeftButton) {
        m_active = true;
        m_value = {event.position, event.position};
        if (m_onChanged) m_onChanged(m_value);
    } else if (event.kind == Kind::move && m_active && (event.buttons & Qt::LeftButton)) {
        m_value.location = event.position;
        if (m_onChanged) m_onChanged(m_value);
    } else if (event.kind == Kind::release && m_active && event.button == Qt::LeftButton) {
        // Cleared before the callback, so isActive() is already false when onEnded runs; a
        // cancelled gesture reaches no end report.
        m_active = false;
        m_value.location = event.position;
        if (m_onEnded) m_onEnded(m_value);
    }
    return false;
}

} // namespace quayline
