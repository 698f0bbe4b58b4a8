#include "platform/x11/X11Input.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::x11 {

namespace {

struct PointerState {
    QPointF position;
    uint16_t mask = 0;
};

std::optional<PointerState> queryPointer(const X11Connection& connection) {
    xcb_connection_t* c = connection.connection();
    if (!c) return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection.rootWindow()), nullptr);
    if (!reply) return std::nullopt;
    PointerState state{QPointF(reply->root_x, reply->root_y), reply->mask};
    std::free(reply);
    return state;
}

} // namespace

X11Input::X11Input(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

std::optional<QPointF> X11Input::pointerPosition() const {
    const auto state = queryPointer(*m_connection);
    if (!state) return std::nullopt;
    return state->position;
}

bool X11Input::isAnyMouseButtonPressed() const {
    const auto state = queryPointer(*m_connection);
    constexpr uint16_t buttons =
        XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return state && (state->mask & buttons) != 0;
}

bool X11Input::warpPointer(QPointF point) {
    xcb_connection_t* c = m_connection->connection();
    if (!c || !std::isfinite(point.x()) || !std::isfinite(point.y())) return false;
    const auto clamp = [](double v) { return int16_t(std::lround(std::clamp(v, -32768.0, 32767.0))); };
    xcb_void_cookie_t cookie = xcb_warp_pointer_checked(c, XCB_WINDOW_NONE, m_connection->rootWindow(), 0, 0, 0, 0,
                                                        clamp(point.x()), clamp(point.y()));
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

} // namespace platform::x11
