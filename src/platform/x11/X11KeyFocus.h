#pragma once

#include "platform/KeyFocus.h"

#include <memory>

namespace platform::x11 {

class X11Connection;

// SetInputFocus on our own connection with the latest server time; the window that had the focus gets it back
// (the pointer root when none had it). The window manager sees focus go to a window it does not manage and
// keeps its active window.
class X11KeyFocus : public KeyFocus {
    Q_OBJECT
public:
    explicit X11KeyFocus(std::shared_ptr<X11Connection> connection);

    bool take(WindowId window) override;
    void giveBack(WindowId window) override;
    std::optional<WindowId> holder() const override { return m_holder; }

private:
    std::shared_ptr<X11Connection> m_connection;
    std::optional<WindowId> m_holder;
    WindowId m_previous = 0;
};

} // namespace platform::x11
