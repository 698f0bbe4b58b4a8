#include "platform/x11/X11KeyFocus.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

X11KeyFocus::X11KeyFocus(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

bool X11KeyFocus::take(WindowId window) {
    if (!m_connection->isValid() || window == 0) return false;
    xcb_connection_t* c = m_connection->connection();
    if (m_holder != window) {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
        // Moving from one of our windows to another keeps the holder from before the first.
        if (!m_holder) m_previous = focus ? focus->focus : 0;
    }
    const xcb_void_cookie_t cookie =
        xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, m_connection->serverTime());
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, cookie), &std::free);
        error)
        return false;
    m_holder = window;
    return true;
}

void X11KeyFocus::giveBack(WindowId window) {
    if (m_holder != window || !m_connection->isValid()) return;
    m_holder.reset();
    xcb_connection_t* c = m_connection->connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    // Someone else took the keyboard meanwhile: it stays there.
    if (!focus || focus->focus != window) return;
    const xcb_window_t previous =
        m_previous > 1 ? xcb_window_t(m_previous) : xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT);
    // A previous holder that is gone by now gives an error: the pointer root takes the keyboard then.
    const xcb_void_cookie_t cookie =
        xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT, previous, m_connection->serverTime());
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, cookie), &std::free);
        error)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, m_connection->serverTime());
    m_connection->flush();
}

} // namespace platform::x11
