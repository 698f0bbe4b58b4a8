/*
 * Finds and activates windows by reading the properties that an EWMH window manager keeps on the
 * root window and on its clients. Each public query first calls connect, which opens the display
 * and interns the atoms that later reads index by enum value. Property reads go through cardinals,
 * which turns a missing or mistyped property into an empty optional, so callers treat a vanished
 * window like one without the property. Windows are searched from the top of the stacking order
 * down.
 */
#include "platform/x11/XcbHoldDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {

constexpr uint32_t sourcePager = 2; // EWMH: the request comes from a pager, obey it
// Pixels. A window narrower or lower than this is passed over by topWindow; one of exactly 50 by
// 50 still counts.
constexpr uint32_t minimumSide = 50;

// xcb allocates replies with malloc and leaves them to the caller, so they need free and not
// delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Indexed by the header's Atom enum, so both must keep the same order. The assertion in connect
// compares only their lengths and does not notice two swapped entries.
constexpr const char* atomNames[] = {
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_PID",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_BELOW",
    "_NET_WM_WINDOW_OPACITY",
};

} // namespace

XcbHoldDesktop::~XcbHoldDesktop() {
    if (m_connection) xcb_disconnect(m_connection);
}

bool XcbHoldDesktop::connect() {
    // The outcome of the first attempt stands for the life of the object, so a failed display is
    // not tried again on each call.
    if (m_triedToConnect) return m_connection != nullptr;
    m_triedToConnect = true;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, and that object still has to be
    // released with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen that the display name selects; running out of screens before that counts
    // as a failure.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    m_root = screens.data->root;
    static_assert(std::size(atomNames) == atomCount);
    xcb_intern_atom_cookie_t cookies[atomCount];
    // All requests go out before the first reply is awaited, so the names cost about one round
    // trip instead of one each.
    for (int i = 0; i < atomCount; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    for (int i = 0; i < atomCount; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        // An atom that could not be interned stays NONE, and reads of that property then yield
        // nothing.
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return true;
}

std::optional<std::vector<uint32_t>> XcbHoldDesktop::cardinals(xcb_window_t window, xcb_atom_t property,
                                                               xcb_atom_t type) {
    // The length is counted in 32-bit units, so at most 65536 values are read; a longer property
    // is cut there.
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 1u << 16);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    // A property that is absent answers with type NONE and format 0, so this test covers it as
    // well as one of another type.
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + count);
}

std::optional<uint32_t> XcbHoldDesktop::cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const std::optional<std::vector<uint32_t>> values = cardinals(window, property, type);
    if (!values || values->empty()) return std::nullopt;
    return values->front();
}

std::vector<uint32_t> XcbHoldDesktop::stackingOrder() {
    return cardinals(m_root, m_atoms[netClientListStacking], XCB_ATOM_WINDOW).value_or(std::vector<uint32_t>{});
}

std::optional<int32_t> XcbHoldDesktop::frontProcessID() {
    if (!connect()) return std::nullopt;
    const std::optional<uint32_t> active = cardinal(m_root, m_atoms[netActiveWindow], XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE) return std::nullopt;
    const std::optional<uint32_t> pid = cardinal(*active, m_atoms[netWmPid]);
    // Any client can write this property, so zero and values that do not fit a positive int32_t
    // are refused before the cast.
    if (!pid || *pid == 0 || *pid > uint32_t(INT32_MAX)) return std::nullopt;
    return int32_t(*pid);
}

bool XcbHoldDesktop::makeFront(int32_t pid, uint32_t window) {
    if (pid <= 0 || !connect()) return false;
    const std::vector<uint32_t> stacking = stackingOrder();
    xcb_window_t target = XCB_WINDOW_NONE;
    // Only a managed window of that very process: never activate a stale or foreign id.
    if (window != 0 && std::find(stacking.begin(), stacking.end(), window) != stacking.end() &&
        cardinal(window, m_atoms[netWmPid]) == uint32_t(pid))
        target = window;
    // Without a usable requested window, the topmost window of the process is taken: the list runs
    // bottom to top and is read backwards. A window without a pid gives an empty optional, which
    // equals no pid.
    for (auto it = stacking.crbegin(); target == XCB_WINDOW_NONE && it != stacking.crend(); ++it)
        if (cardinal(*it, m_atoms[netWmPid]) == uint32_t(pid)) target = *it;
    if (target == XCB_WINDOW_NONE) return false;

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = m_atoms[netActiveWindow];
    message.data.data32[0] = sourcePager;
    // No user event stands behind the request, so it carries no real timestamp, and the next field
    // names no active window of the requester.
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;
    // The event goes to the root window with the substructure masks because that is where a window
    // manager listens for such requests.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // True means the request was written to the connection; whether the window manager follows it
    // is not known here.
    return xcb_flush(m_connection) > 0;
}

// Sends the attribute and geometry requests together to save a round trip. A window destroyed in
// the meantime gives no reply and counts as not shown.
bool XcbHoldDesktop::isOrdinaryShownWindow(xcb_window_t window) {
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(m_connection, window);
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(m_connection, window);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_connection, geometryCookie, nullptr));
    // Viewable is stricter than mapped: it also requires every ancestor to be mapped.
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    if (geometry->width < minimumSide || geometry->height < minimumSide) return false;

    // The normal layer only: no desktop or dock windows, nothing kept above or below the others.
    for (uint32_t type : cardinals(window, m_atoms[netWmWindowType], XCB_ATOM_ATOM).value_or(std::vector<uint32_t>{}))
        if (type == m_atoms[netWmWindowTypeDesktop] || type == m_atoms[netWmWindowTypeDock]) return false;
    for (uint32_t state : cardinals(window, m_atoms[netWmState], XCB_ATOM_ATOM).value_or(std::vector<uint32_t>{}))
        if (state == m_atoms[netWmStateHidden] || state == m_atoms[netWmStateAbove] ||
            state == m_atoms[netWmStateBelow])
            return false;
    // An absent opacity is opaque.
    const std::optional<uint32_t> opacity = cardinal(window, m_atoms[netWmWindowOpacity]);
    return !opacity || *opacity > 0;
}

std::optional<HoldTarget> XcbHoldDesktop::topWindow(int32_t excludedPid) {
    if (!connect()) return std::nullopt;
    const std::vector<uint32_t> stacking = stackingOrder();
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const std::optional<uint32_t> pid = cardinal(*it, m_atoms[netWmPid]);
        // Windows with no usable pid are skipped, since the result must name a process. This costs
        // one request, so it comes before the several that the next test makes.
        if (!pid || *pid == 0 || *pid > uint32_t(INT32_MAX) || int32_t(*pid) == excludedPid) continue;
        if (!isOrdinaryShownWindow(*it)) continue;
        return HoldTarget{int32_t(*pid), *it};
    }
    return std::nullopt;
}

} // namespace platform::x11
