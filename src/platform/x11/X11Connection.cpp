#include "platform/x11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QMutexLocker>
#include <QSocketNotifier>

#include <xcb/res.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::x11 {

namespace {
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}
} // namespace

X11Connection::X11Connection(const QByteArray& displayName) {
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
    m_screenNumber = screenNumber;

    m_ewmh = std::make_unique<xcb_ewmh_connection_t>();
    std::memset(m_ewmh.get(), 0, sizeof(xcb_ewmh_connection_t));
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_connection, m_ewmh.get());
    if (!cookies || xcb_ewmh_init_atoms_replies(m_ewmh.get(), cookies, nullptr) == 0) m_ewmh.reset();

    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { dispatchPendingEvents(); });
    // A reply read on any thread can pull events into xcb's queue and leave the socket drained, so
    // the notifier stays quiet: hand out what is queued before the loop goes to sleep.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { dispatchPendingEvents(); });
}

X11Connection::~X11Connection() {
    m_notifier.reset();
    if (m_ewmh) xcb_ewmh_connection_wipe(m_ewmh.get());
    if (m_connection) xcb_disconnect(m_connection);
}

xcb_atom_t X11Connection::atom(const char* name) {
    if (!m_connection) return XCB_ATOM_NONE;
    const QByteArray key(name);
    {
        QMutexLocker locker(&m_lock);
        const auto found = m_atoms.constFind(key);
        if (found != m_atoms.constEnd()) return found.value();
    }
    auto answer = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), key.constData()), nullptr));
    if (!answer) return XCB_ATOM_NONE;
    QMutexLocker locker(&m_lock);
    m_atoms.insert(key, answer->atom);
    return answer->atom;
}

QByteArray X11Connection::atomName(xcb_atom_t atom) {
    if (!m_connection || atom == XCB_ATOM_NONE) return {};
    auto answer = reply(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    if (!answer) return {};
    return QByteArray(xcb_get_atom_name_name(answer.get()), xcb_get_atom_name_name_length(answer.get()));
}

std::optional<QByteArray> X11Connection::property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                  uint32_t maxLongs) {
    if (!m_connection || window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE) return std::nullopt;
    auto answer = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, maxLongs), nullptr));
    if (!answer || answer->type == XCB_ATOM_NONE) return std::nullopt;
    if (type != XCB_ATOM_ANY && answer->type != type) return std::nullopt;
    const int length = xcb_get_property_value_length(answer.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())), length);
}

std::optional<QList<uint32_t>> X11Connection::cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const auto bytes = this->property(window, property, type);
    if (!bytes) return std::nullopt;
    QList<uint32_t> values(bytes->size() / qsizetype(sizeof(uint32_t)));
    if (!values.isEmpty()) // an empty list has no storage to copy into
        std::memcpy(values.data(), bytes->constData(), size_t(values.size()) * sizeof(uint32_t));
    return values;
}

std::optional<uint32_t> X11Connection::cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const auto values = cardinals(window, property, type);
    if (!values || values->isEmpty()) return std::nullopt;
    return values->first();
}

std::optional<QString> X11Connection::text(xcb_window_t window, xcb_atom_t property) {
    if (const auto utf8 = this->property(window, property, atom("UTF8_STRING"))) return QString::fromUtf8(*utf8);
    if (const auto latin1 = this->property(window, property, XCB_ATOM_STRING)) return QString::fromLatin1(*latin1);
    return std::nullopt;
}

std::optional<pid_t> X11Connection::clientPid(xcb_window_t window) {
    if (!m_connection || window == XCB_WINDOW_NONE) return std::nullopt;
    // A request of an extension the server lacks would close the connection: ask only when it is there.
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (res && res->present) {
        xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto answer = reply(
            xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &wanted), nullptr));
        if (answer)
            for (auto it = xcb_res_query_client_ids_ids_iterator(answer.get()); it.rem > 0;
                 xcb_res_client_id_value_next(&it))
                if (xcb_res_client_id_value_value_length(it.data) >= 1)
                    if (const uint32_t pid = *xcb_res_client_id_value_value(it.data); pid != 0) return pid_t(pid);
    }
    if (const std::optional<uint32_t> pid = cardinal(window, atom("_NET_WM_PID")); pid && *pid != 0) return pid_t(*pid);
    return std::nullopt;
}

void X11Connection::sendRootMessage(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) {
    if (!m_connection) return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void X11Connection::selectInput(xcb_window_t window, uint32_t mask) {
    if (!m_connection || window == XCB_WINDOW_NONE) return;
    uint32_t combined = 0;
    {
        QMutexLocker locker(&m_lock);
        uint32_t& stored = m_masks[window];
        if ((stored | mask) == stored && stored != 0) return;
        stored |= mask;
        combined = stored;
    }
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &combined);
    xcb_flush(m_connection);
}

void X11Connection::forgetWindow(xcb_window_t window) {
    QMutexLocker locker(&m_lock);
    m_masks.remove(window);
}

int X11Connection::subscribe(uint8_t responseType, EventHandler handler) {
    const int token = m_nextToken++;
    m_subscriptions.emplace(token, Subscription{responseType, std::move(handler)});
    return token;
}

void X11Connection::unsubscribe(int token) {
    m_subscriptions.erase(token);
}

void X11Connection::flush() {
    if (m_connection) xcb_flush(m_connection);
}

void X11Connection::sync() {
    if (!m_connection) return;
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void X11Connection::dispatchPendingEvents() {
    if (!m_connection) return;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        Reply<xcb_generic_event_t> event(raw, &std::free);
        const uint8_t type = event->response_type & 0x7f;
        // Handlers may subscribe or unsubscribe while we walk: walk a copy of the tokens.
        std::vector<int> tokens;
        tokens.reserve(m_subscriptions.size());
        for (const auto& [token, subscription] : m_subscriptions)
            if (subscription.responseType == 0 || subscription.responseType == type) tokens.push_back(token);
        for (int token : tokens) {
            const auto found = m_subscriptions.find(token);
            if (found == m_subscriptions.end()) continue;
            EventHandler handler = found->second.handler; // a handler may unsubscribe itself
            handler(*event);
        }
    }
    // Said once: this runs again each time the loop goes to sleep.
    if (xcb_connection_has_error(m_connection) != 0 && m_notifier && m_notifier->isEnabled()) {
        qWarning("X11Connection: the connection to the X server broke");
        m_notifier->setEnabled(false);
    }
}

} // namespace platform::x11
