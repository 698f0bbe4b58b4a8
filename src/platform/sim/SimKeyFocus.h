#pragma once

#include "platform/KeyFocus.h"

namespace platform::sim {

// The keyboard on a simulated desktop: who holds it, scriptable.
class SimKeyFocus : public KeyFocus {
    Q_OBJECT
public:
    bool take(WindowId window) override;
    void giveBack(WindowId window) override;
    std::optional<WindowId> holder() const override { return m_holder; }

    // Scripting: the window that has the keyboard now (ours or another client's); false: take is refused.
    WindowId focusedWindow() const { return m_focused; }
    void setFocusedWindow(WindowId window) { m_focused = window; }
    void setRefuses(bool refuses) { m_refuses = refuses; }

private:
    WindowId m_focused = 0;
    std::optional<WindowId> m_holder;
    WindowId m_previous = 0;
    bool m_refuses = false;
};

} // namespace platform::sim
