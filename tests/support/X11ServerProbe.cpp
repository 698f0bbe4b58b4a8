/*
 * Asks an X server about its windows and keys over a separate xcb connection, and turns its events
 * into Event values and startup messages. A query sends a request, blocks for the reply and takes
 * a null reply as no answer. Watching selects events on a window and ties the connection's socket
 * to drain(), which empties xcb's queue into the handler and the message list. Waiting for a reply
 * can also move events into that queue, leaving the socket with nothing to signal, so a caller
 * that needs them at once uses drain() or roundTrip().
 */
#include "support/X11ServerProbe.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quayline::test {

namespace {

// xcb allocates replies, events and errors with malloc, so they must go back through free, not
// delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

// The atom of `name`; 0 when the server did not answer.
quint32 internAtom(xcb_connection_t* connection, const char* name) {
    // The 0 asks the server to create the atom when nobody has used the name yet, so a 0 result
    // means a failed request, not an unknown name.
    const auto atom =
        reply(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr));
    return atom ? atom->atom : 0;
}

} // namespace

// xcb_connect returns a connection object even when it fails, so the error state is what tells
// success, and the destructor can disconnect in either case.
X11ServerProbe::X11ServerProbe(const QString& display)
    : m_connection(xcb_connect(display.toLatin1().constData(), nullptr)) {
    if (xcb_connection_has_error(m_connection)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // The extension data belongs to the connection and must not be freed. The server assigns event
    // numbers at run time, and the shape notification is the extension's first; m_shapeEvent stays
    // 0 without the extension.
    if (const xcb_query_extension_reply_t* shape = xcb_get_extension_data(m_connection, &xcb_shape_id);
        shape && shape->present)
        m_shapeEvent = shape->first_event;
}

X11ServerProbe::~X11ServerProbe() {
    // The notifier watches the connection's file descriptor, so it must go before the disconnect
    // closes that descriptor.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

bool X11ServerProbe::isValid() const {
    return !xcb_connection_has_error(m_connection);
}

bool X11ServerProbe::hasSelectionOwner(const char* selection) const {
    if (!isValid()) return false;
    const quint32 atom = internAtom(m_connection, selection);
    if (!atom) return false;
    const auto owner =
        reply(xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

std::optional<QList<QRect>> X11ServerProbe::shapeRectangles(quint32 window, ShapeKind kind) const {
    const uint8_t shapeKind = kind == ShapeKind::input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
    // For an unknown window the server sends an error in place of the reply, which shows up here
    // as null.
    const auto answer = reply(xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, window, shapeKind), nullptr));
    if (!answer) return std::nullopt;
    QList<QRect> rects;
    const xcb_rectangle_t* boxes = xcb_shape_get_rectangles_rectangles(answer.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(answer.get()); ++i)
        rects.append(QRect(boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height));
    return rects;
}

QList<quint32> X11ServerProbe::stackingOrder() const {
    const auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // The children lie inside the reply's memory, so they are copied before it is freed.
    return QList<quint32>(children, children + xcb_query_tree_children_length(tree.get()));
}

// Climbs parent by parent until the next one up is the root. For a client inside a frame, the
// first pass moves to the frame and the second stops there. The root itself, or a window the
// server does not know, comes back unchanged.
quint32 X11ServerProbe::topLevelOf(quint32 window) const {
    quint32 current = window;
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, current), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root) break;
        current = tree->parent;
    }
    return current;
}

// Viewable is stricter than mapped: a mapped window with an unmapped ancestor does not count.
bool X11ServerProbe::isViewable(quint32 window) const {
    const auto attributes =
        reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11ServerProbe::isOverrideRedirect(quint32 window) const {
    const auto attributes =
        reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->override_redirect;
}

// Finds a key by trying to grab it and seeing whether the server refuses. The first keycode that
// carries the keysym decides; a keysym on no key gives false, the same as a free key.
bool X11ServerProbe::isKeyGrabbed(quint32 keysym, quint16 modifiers) const {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's one-byte count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = reply(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) return false;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i) {
        if (keysyms[i] != keysym) continue;
        // The table is flat, with a fixed number of keysyms for each keycode. With 7 per keycode
        // and a lowest keycode of 8, index 15 belongs to keycode 8 + 15 / 7 = 10.
        const auto keycode = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        // Let go in the same batch, before the answer is read: a grab of ours held over a round trip could refuse
        // the program's own grab that comes meanwhile. An ungrab leaves another client's grab alone.
        const xcb_void_cookie_t grab =
            xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_ungrab_key(m_connection, keycode, m_root, modifiers);
        // The check waits for the server's verdict and gives null when the grab succeeded. Only an
        // access error means that another client holds the key; other errors count as not held.
        xcb_generic_error_t* error = xcb_request_check(m_connection, grab);
        const bool held = error && error->error_code == XCB_ACCESS;
        std::free(error);
        return held;
    }
    return false;
}

std::optional<QRect> X11ServerProbe::rootGeometry(quint32 window) const {
    const auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry) return std::nullopt;
    // A window's own x and y are relative to its parent, which may be a manager's frame, so its
    // origin is translated to the root instead.
    const auto origin = reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!origin) return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QImage X11ServerProbe::screenImage() const {
    const auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    if (!geometry) return {};
    const auto image = reply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    // The code below reads 4 bytes per pixel. A 1280 by 720 screen must therefore bring at least
    // 3686400 bytes; a screen with smaller pixels gives a null image.
    if (!image || xcb_get_image_data_length(image.get()) < geometry->width * geometry->height * 4) return {};
    // This image only wraps the reply's bytes; the copy below is what outlives the reply.
    QImage picture(xcb_get_image_data(image.get()), geometry->width, geometry->height, geometry->width * 4,
                   QImage::Format_RGB32);
    // The fourth byte of a depth-24 pixel is undefined.
    QImage copy = picture.copy();
    // Sets the top byte of each pixel, so 0x00336699 becomes 0xff336699 and equal colours compare
    // equal.
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return copy;
}

void X11ServerProbe::watch(quint32 window) {
    if (!isValid()) return;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    // Replaces the whole core event mask this connection has on the window; other clients' masks
    // stay as they are.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // Shape events are not part of the core mask and need the extension's own request.
    if (m_shapeEvent) xcb_shape_select_input(m_connection, window, 1);
    // A round trip: the selections are in force before anything this returns to.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // One notifier serves the whole connection, whichever watch function runs first.
    if (!m_notifier) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
}

void X11ServerProbe::watchStartupMessages() {
    if (!isValid()) return;
    // The atoms are needed before the first message comes, because drain() skips startup messages
    // while they are 0.
    m_startupBegin = internAtom(m_connection, "_NET_STARTUP_INFO_BEGIN");
    m_startupMore = internAtom(m_connection, "_NET_STARTUP_INFO");
    // The messages go to the root window with the property-change mask.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // As in watch(), this replaces the connection's mask on that window, so the two calls on the
    // root would undo each other's selection.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!m_notifier) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
}

// The focus itself is of no interest. The server handles a connection's requests in order, so once
// this reply is here, the events caused by earlier requests are in xcb's queue for drain().
void X11ServerProbe::roundTrip() {
    if (!isValid()) return;
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    drain();
}

// Meant to be polled: each call looks for the answer first and asks again if there is none, so the
// reply to one ask is found by a later call.
bool X11ServerProbe::managerAnsweredFrameExtents() {
    if (!isValid()) return false;
    // The window is made once, never mapped, and kept, since the answer is a property set on it.
    if (!m_askingWindow) {
        m_requestFrameExtents = internAtom(m_connection, "_NET_REQUEST_FRAME_EXTENTS");
        m_frameExtents = internAtom(m_connection, "_NET_FRAME_EXTENTS");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_askingWindow = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_askingWindow, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    const auto extents = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_askingWindow, m_frameExtents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // The answer is four 32-bit values, and the length counts bytes: 4 * 4 = 16. A missing
    // property has format 0.
    if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) return true;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = m_askingWindow;
    ask.type = m_requestFrameExtents;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    // No reply is awaited here, so without the flush the request could stay in the output buffer.
    xcb_flush(m_connection);
    return false;
}

void X11ServerProbe::flushApplicationConnection() {
    // The interface is null when the application does not run on X11. The flush only writes and
    // does not wait for the server.
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
}

void X11ServerProbe::drain() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        // Takes ownership at once, so that the event is freed on each way out of the loop body,
        // the early continues included.
        const auto event = reply(raw);
        // The top bit marks events sent by another client: 0xa1 becomes 0x21, a client message.
        // Errors arrive in the same queue as type 0, which is why the shape branch also checks
        // that m_shapeEvent is set.
        const uint8_t type = raw->response_type & 0x7f;
        const auto eventOf = [](Event::Type type, quint32 window) {
            Event made;
            made.type = type;
            made.window = window;
            return made;
        };
        std::optional<Event> heard;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(raw);
            const bool begins = m_startupBegin && message->type == m_startupBegin;
            if (message->format != 8 || (!begins && (!m_startupMore || message->type != m_startupMore))) continue;
            QByteArray& parts = m_startupParts[message->window];
            // A new beginning discards an unfinished message from the same window.
            if (begins) parts.clear();
            // Each message carries 20 bytes, and a nul ends the text. A text of 45 bytes comes as
            // 20, 20 and 5, with the nul at index 5 of the third part; a text of exactly 20 needs
            // a second part that starts with the nul.
            const QByteArray part(reinterpret_cast<const char*>(message->data.data8), 20);
            const qsizetype end = part.indexOf('\0');
            parts += part.left(end < 0 ? part.size() : end);
            if (end >= 0) m_startupMessages << QString::fromUtf8(m_startupParts.take(message->window));
            continue;
        }
        if (type == XCB_MAP_NOTIFY) {
            heard = eventOf(Event::Type::map, reinterpret_cast<xcb_map_notify_event_t*>(raw)->window);
        } else if (type == XCB_UNMAP_NOTIFY) {
            heard = eventOf(Event::Type::unmap, reinterpret_cast<xcb_unmap_notify_event_t*>(raw)->window);
        } else if (type == XCB_EXPOSE) {
            const auto* expose = reinterpret_cast<xcb_expose_event_t*>(raw);
            heard = eventOf(Event::Type::expose, expose->window);
            // For an expose event the extents are the area to repaint, in window coordinates.
            heard->extents = QRect(expose->x, expose->y, expose->width, expose->height);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            // The server sends this for moves and resizes too, so a restack event does not prove
            // that the stacking changed.
            heard = eventOf(Event::Type::restack, reinterpret_cast<xcb_configure_notify_event_t*>(raw)->window);
        } else if (m_shapeEvent && type == m_shapeEvent) {
            const auto* shape = reinterpret_cast<xcb_shape_notify_event_t*>(raw);
            // ShapeKind has no value for the clip shape, so its changes are not reported.
            if (shape->shape_kind == XCB_SHAPE_SK_CLIP) continue;
            heard = eventOf(Event::Type::shape, shape->affected_window);
            heard->kind = shape->shape_kind == XCB_SHAPE_SK_INPUT ? ShapeKind::input : ShapeKind::bounding;
            heard->shaped = shape->shaped;
            heard->extents = QRect(shape->extents_x, shape->extents_y, shape->extents_width, shape->extents_height);
        }
        // Without a handler the event is dropped, so onEvent() belongs before watch(). The handler
        // must leave the probe alive, because the loop polls the connection again.
        if (heard && m_handler) m_handler(*heard);
    }
}

} // namespace quayline::test
