/*
 * Reads and moves the pointer, types keys into another process's window, and turns raw XInput 2
 * events into the base class's drag and mouse-down deliveries. Switching a monitor, or a change of
 * the left button while drags are monitored, leads to updatePointerMonitoring(), which works out
 * the event mask anew and keeps one subscription while that mask is non-zero. m_leftHeld ties the
 * parts together: it filters repeated button events and decides whether motion is selected.
 * Position and button queries ask the server each time and work without monitoring.
 */
#include "platform/x11/X11Input.h"

#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform::x11 {

namespace {

struct PointerState {
    QPointF position;
    uint16_t mask = 0;
};

// The position is in device pixels on the root window. No connection and a failed request both
// give nullopt.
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

// The keysym of a letter or digit key (Latin-1 keysyms are the characters themselves).
std::optional<uint32_t> keysymOf(Qt::Key key) {
    // Lower case, because keycodeOf() compares unshifted symbols: Key_C gives 'a' + 2 = 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint32_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint32_t('0' + (key - Qt::Key_0));
    return std::nullopt;
}

// The first keycode whose unshifted symbol is the keysym; 0 when the keyboard has none.
xcb_keycode_t keycodeOf(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_keycode_t first = setup->min_keycode;
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, uint8_t(count)), nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    // The symbols form one flat table with perCode entries to a key, the unshifted one first. With
    // first = 8 and perCode = 7, a match at index 210 is i = 30, keycode 38.
    for (int i = 0; i < count && found == 0 && perCode > 0; ++i)
        if (syms[i * perCode] == keysym) found = xcb_keycode_t(first + i);
    std::free(reply);
    return found;
}

} // namespace

X11Input::X11Input(std::shared_ptr<X11Connection> connection, const Displays& displays)
    : m_connection(std::move(connection))
    , m_displays(displays) {}

X11Input::~X11Input() {
    // A zero token means that no events are selected either, as updatePointerMonitoring() changes
    // the two together.
    if (m_genericToken != 0) {
        m_connection->unsubscribe(m_genericToken);
        selectRawPointerEvents(0);
    }
}

// Our own mask slot (all devices): the key tap's raw key selection on all master devices stays untouched.
void X11Input::selectRawPointerEvents(uint32_t mask) {
    xcb_connection_t* c = m_connection->connection();
    if (!c || m_inputOpcode == 0) return;
    // The request reads the mask words directly behind the head, so both sit in one struct; the 1
    // is the mask's length in 32-bit words. A zero mask deselects.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL, 1}, mask};
    xcb_input_xi_select_events(c, m_connection->rootWindow(), 1, &selection.head);
    xcb_flush(c);
}

constexpr uint32_t buttonMask = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;

void X11Input::setDragMonitoring(bool on) {
    if (on) {
        // A press made before monitoring began sends no event now, so the server is asked. If the
        // button is already down, motion is selected at once and the release counts as a change.
        const auto state = queryPointer(*m_connection);
        m_leftHeld = state && (state->mask & XCB_BUTTON_MASK_1);
    } else {
        m_leftHeld = false;
    }
    updatePointerMonitoring();
}

// The argument is not used: the mask comes from isMouseDownMonitoring(), which must already give
// the new state when this runs.
void X11Input::setMouseDownMonitoring(bool) {
    updatePointerMonitoring();
}

void X11Input::updatePointerMonitoring() {
    xcb_connection_t* c = m_connection->connection();
    if (!c) return;
    m_inputOpcode = m_connection->xinputOpcode();
    if (m_inputOpcode == 0) return;
    // Built from both monitors each time, so ending one keeps what the other needs. Drags alone
    // select press and release, plus motion while the button is held; mouse-downs alone select
    // only presses.
    uint32_t mask = 0;
    if (isDragMonitoring()) mask |= buttonMask | (m_leftHeld ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION : 0u);
    if (isMouseDownMonitoring()) mask |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    // Subscribed before the events are selected, and below unsubscribed only after they are
    // deselected, so none arrives without a handler.
    if (mask != 0 && m_genericToken == 0)
        m_genericToken = m_connection->subscribe(XCB_GE_GENERIC,
                                                 [this](const xcb_generic_event_t& event) { onGenericEvent(&event); });
    selectRawPointerEvents(mask);
    if (mask == 0 && m_genericToken != 0) {
        m_connection->unsubscribe(m_genericToken);
        m_genericToken = 0;
    }
}

void X11Input::onGenericEvent(const void* event) {
    const auto& generic = *static_cast<const xcb_ge_generic_event_t*>(event);
    // Other extensions send generic events too, and event type numbers have a meaning only within
    // their own extension.
    if (generic.extension != m_inputOpcode) return;
    switch (generic.event_type) {
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
        const auto& raw = *static_cast<const xcb_input_raw_button_press_event_t*>(event);
        const bool pressed = generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS;
        // Buttons 4 to 7 are the wheel; the master device repeats its slaves' presses.
        if (pressed && isMouseDownMonitoring() && (raw.detail <= 3 || raw.detail > 7) && raw.deviceid == raw.sourceid)
            deliverMouseDown();
        if (raw.detail != 1 || !isDragMonitoring()) return;
        // The master device repeats its slaves' events: act on the first of each.
        if (pressed == m_leftHeld) return;
        // Set before the call below, which reads it to add or drop motion.
        m_leftHeld = pressed;
        // Motion matters only during a drag: an idle pointer's moves wake nothing.
        updatePointerMonitoring();
        if (!pressed) deliverLeftMouseUp();
        return;
    }
    case XCB_INPUT_RAW_MOTION:
        // Motion queued before the deselection took effect can still arrive after the release; the
        // flag drops it.
        if (m_leftHeld && isDragMonitoring()) deliverLeftMouseDragged();
        return;
    default:
        return;
    }
}

std::optional<QPointF> X11Input::pointerPosition() const {
    // Counted before the query, so a failed attempt counts as well.
    ++m_pointerQueries;
    const auto state = queryPointer(*m_connection);
    if (!state) return std::nullopt;
    return m_displays.devicePixels().toLogical(state->position);
}

bool X11Input::isAnyMouseButtonPressed() const {
    const auto state = queryPointer(*m_connection);
    // The mask also carries modifier keys and locks; without this filter a held Shift would pass
    // for a button.
    constexpr uint16_t buttons =
        XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return state && (state->mask & buttons) != 0;
}

bool X11Input::isPrimaryMouseButtonPressed() const {
    const auto state = queryPointer(*m_connection);
    return state && (state->mask & XCB_BUTTON_MASK_1) != 0;
}

bool X11Input::warpPointer(QPointF logical) {
    xcb_connection_t* c = m_connection->connection();
    if (!c || !std::isfinite(logical.x()) || !std::isfinite(logical.y())) return false;
    const QPointF point = m_displays.devicePixels().toDevice(logical);
    // The protocol's coordinates are 16-bit: 40000 becomes 32767, and 99.6 rounds to 100. NaN
    // would pass through the clamp, hence the finite check above.
    const auto clamp = [](double v) { return int16_t(std::lround(std::clamp(v, -32768.0, 32767.0))); };
    // With the root as destination the coordinates are absolute, not an offset from the pointer.
    // The checked form lets the server's error be waited for and returned as false.
    xcb_void_cookie_t cookie = xcb_warp_pointer_checked(c, XCB_WINDOW_NONE, m_connection->rootWindow(), 0, 0, 0, 0,
                                                        clamp(point.x()), clamp(point.y()));
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

// The checks and keycode lookups all come before the first fake press, so a false return has typed
// nothing and leaves no modifier down. True means the events were sent, not that the process acted
// on them.
bool X11Input::postKey(pid_t pid, QKeyCombination key) {
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    if (!c || pid <= 0) return false;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) return false;
    // XTest types into whatever holds the focus: only into the process's own window.
    const auto active = x.cardinal(x.rootWindow(), x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A window whose owner is unknown compares unequal to any pid and is refused too.
    if (!active || *active == XCB_WINDOW_NONE || x.ownerPid(*active) != pid) return false;
    const auto keysym = keysymOf(key.key());
    if (!keysym) return false;
    std::vector<xcb_keycode_t> modifiers;
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    for (const auto& [modifier, sym] : {std::pair{Qt::ControlModifier, 0xffe3u}, std::pair{Qt::ShiftModifier, 0xffe1u},
                                        std::pair{Qt::AltModifier, 0xffe9u}, std::pair{Qt::MetaModifier, 0xffebu}}) {
        if (!held.testFlag(modifier)) continue;
        const xcb_keycode_t code = keycodeOf(c, sym);
        if (code == 0) return false;
        modifiers.push_back(code);
    }
    const xcb_keycode_t code = keycodeOf(c, *keysym);
    if (code == 0) return false;
    const auto fake = [&](uint8_t type, xcb_keycode_t detail) {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    };
    // Modifiers go down first and come up last, in reverse: Control+Shift+V presses Control,
    // Shift, V and releases V, Shift, Control.
    for (xcb_keycode_t modifier : modifiers)
        fake(XCB_KEY_PRESS, modifier);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    // The fake events may still sit in xcb's output buffer until this sends them.
    x.flush();
    return true;
}

} // namespace platform::x11
