/*
 * Turns pointer events into hover, press and trigger callbacks. A left press inside the bounds
 * arms the button, and the next left release disarms it, triggering only if it is inside too.
 * Cancelling the gesture disarms it without a trigger.
 */
#include "kit/PressableButtonStyle.h"

namespace quayline {

void PressableButtonStyle::setPressed(bool pressed) {
    // Lets cancelGesture() run at any time: without a press in progress, no callback fires.
    if (pressed == m_pressed) return;
    m_pressed = pressed;
    if (m_inputs.isPressed) m_inputs.isPressed(pressed);
    if (m_inputs.onChange) m_inputs.onChange();
}

bool PressableButtonStyle::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::enter:
    case Kind::leave: {
        const bool hovered = event.kind == Kind::enter;
        if (hovered == m_hovered) return false;
        m_hovered = hovered;
        if (m_inputs.isHovered) m_inputs.isHovered(hovered);
        if (m_inputs.onChange) m_inputs.onChange();
        return false;
    }
    case Kind::press:
        if (event.button != Qt::LeftButton || !isInside(event.position)) return false;
        setPressed(true);
        return true;
    case Kind::release: {
        if (event.button != Qt::LeftButton || !m_pressed) return false;
        // The press ends before the trigger, so onTrigger already finds scale() back at 1.
        setPressed(false);
        if (isInside(event.position) && m_inputs.onTrigger) m_inputs.onTrigger();
        return true;
    }
    default:
        return false;
    }
}

} // namespace quayline
