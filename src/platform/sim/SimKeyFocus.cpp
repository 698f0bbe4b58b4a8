/*
 * Moves the simulated keyboard focus to a window and back.
 */
#include "platform/sim/SimKeyFocus.h"

namespace platform::sim {

bool SimKeyFocus::take(WindowId window) {
    if (m_refuses) return false;
    // With focus on 5, taking 7 and then 9 keeps 5 as the window to return to.
    if (m_holder != window) m_previous = m_holder ? m_previous : m_focused;
    m_holder = window;
    m_focused = window;
    return true;
}

void SimKeyFocus::giveBack(WindowId window) {
    if (m_holder != window) return;
    m_holder.reset();
    if (m_focused == window) m_focused = m_previous;
}

} // namespace platform::sim
