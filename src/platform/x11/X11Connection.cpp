#include "platform/x11/X11Connection.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThread>

#include <xcb/res.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

// What the connection's own thread asks of its reader, in a client message to the reader's window
// (neither is zero, which a stray message would most likely carry).
constexpr uint32_t barrier = 1;
constexpr uint32_t stopReading = 2;
// Sent behind a flush's root-list requests, with the flush's number: once the reader sees it, their replies are in
// xcb's queue and every event the server sent before them is in ours.
constexpr uint32_t rootListsRead = 3;
// Queued behind the events before it: afterPendingEvents' work, by its number, runs in its turn.
constexpr uint32_t afterEvents = 4;
// A barrier is answered long before this unless the server hangs.
constexpr auto barrierTimeout = std::chrono::seconds(10);

qint64 localMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The server time an event carries, when its kind carries one.
std::optional<xcb_timestamp_t> timeOf(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t&>(event).time;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_key_press_event_t&>(event).time;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return reinterpret_cast<const xcb_enter_notify_event_t&>(event).time;
    default:
        return std::nullopt;
    }
}

// A root list as cardinals() reads it: nothing for a missing property or another type.
std::optional<QList<uint32_t>> windowsOf(const xcb_get_property_reply_t* answer) {
    if (!answer || answer->type != XCB_ATOM_WINDOW || answer->format != 32) return std::nullopt;
    const int count = xcb_get_property_value_length(answer) / int(sizeof(uint32_t));
    QList<uint32_t> list(count);
    if (count > 0) std::memcpy(list.data(), xcb_get_property_value(answer), size_t(count) * sizeof(uint32_t));
    return list;
}

X11Connection::RootLists rootListsOf(const std::array<Reply<xcb_get_property_reply_t>, 3>& answers) {
    X11Connection::RootLists lists{windowsOf(answers[0].get()), windowsOf(answers[1].get()), std::nullopt};
    if (const auto active = windowsOf(answers[2].get()); active && !active->isEmpty())
        lists.activeWindow = active->first();
    return lists;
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

    // A reply read on any thread can pull events into xcb's queue and leave the socket drained, so a
    // socket watch would miss them; xcb wakes a thread waiting for events in either case.
    m_readerAtom = atom("_QUAYLINE_CONNECTION_READER");
    // Any client can send a message to the reader's window: only ours carry this.
    QRandomGenerator::system()->generate(m_readerSecret.begin(), m_readerSecret.end());
    // Known before a flush asks for them, so that it never waits for the server.
    m_rootListAtoms = {atom("_NET_CLIENT_LIST"), atom("_NET_CLIENT_LIST_STACKING"), atom("_NET_ACTIVE_WINDOW")};
    m_readerWindow = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_readerWindow, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Root property changes keep the server's clock known (serverTime).
    selectInput(m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_reader = std::thread([this] { readEvents(); });
}

X11Connection::~X11Connection() {
    if (m_reader.joinable()) {
        sendToReader(stopReading, 0);
        m_reader.join();
    }
    if (m_ewmh) xcb_ewmh_connection_wipe(m_ewmh.get());
    if (m_connection) xcb_disconnect(m_connection);
}

void X11Connection::sendToReader(uint32_t command, uint32_t argument) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_readerWindow;
    event.type = m_readerAtom;
    event.data.data32[0] = command;
    event.data.data32[1] = argument;
    event.data.data32[2] = m_readerSecret[0];
    event.data.data32[3] = m_readerSecret[1];
    // No mask: the event goes to the window's creator, which is this connection.
    xcb_send_event(m_connection, 0, m_readerWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void X11Connection::readEvents() {
    // Ends when the connection breaks (no event ever again) or when told to stop.
    while (xcb_generic_event_t* raw = xcb_wait_for_event(m_connection)) {
        Event event(raw, &std::free);
        if ((raw->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(*raw);
            if (message.window == m_readerWindow && message.type == m_readerAtom) {
                if (message.format != 32 || message.data.data32[2] != m_readerSecret[0] ||
                    message.data.data32[3] != m_readerSecret[1])
                    continue; // another client's: it neither stops the reader, marks a barrier nor answers a wait
                if (message.data.data32[0] == stopReading) return;
                if (message.data.data32[0] == rootListsRead) {
                    std::lock_guard lock(m_queueLock);
                    m_rootListsSeen = message.data.data32[1];
                    if (!std::exchange(m_deliveryPosted, true))
                        QMetaObject::invokeMethod(
                            this, [this] { deliverQueued(); }, Qt::QueuedConnection);
                    continue;
                }
                if (message.data.data32[0] == barrier) {
                    std::lock_guard lock(m_queueLock);
                    m_barrierSeen = message.data.data32[1];
                    m_queueChanged.notify_all();
                    continue;
                }
                if (message.data.data32[0] != afterEvents) continue;
            }
        }
        if (const auto time = timeOf(*raw)) noteServerTime(*time);
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(event));
        if (!m_deliveryPosted) {
            m_deliveryPosted = true;
            QMetaObject::invokeMethod(
                this, [this] { deliverQueued(); }, Qt::QueuedConnection);
        }
    }
    std::function<void()> broken;
    {
        std::lock_guard lock(m_queueLock);
        m_readerEnded = true;
        m_queueChanged.notify_all();
        broken = m_brokenHandler;
    }
    if (broken) broken();
    QMetaObject::invokeMethod(
        this, [this] { deliverQueued(); }, Qt::QueuedConnection);
}

void X11Connection::setBrokenHandler(std::function<void()> handler) {
    std::lock_guard lock(m_queueLock);
    m_brokenHandler = std::move(handler);
}

void X11Connection::noteServerTime(xcb_timestamp_t time) {
    if (time == XCB_CURRENT_TIME) return;
    if (m_offsetTakenAt.load() < 0 || int32_t(time - m_lastTime.load()) > 0) m_lastTime.store(time);
    const qint64 now = localMilliseconds();
    const uint32_t offset = uint32_t(now) - time; // local minus server, modulo 2^32 as X time wraps
    const qint64 taken = m_offsetTakenAt.load();
    // The smallest offset comes from the event that reached us fastest; one older than ten seconds
    // gives way, so that the two clocks cannot drift apart.
    if (taken < 0 || int32_t(offset - m_clockOffset.load()) < 0 || now - taken > 10000) {
        m_clockOffset.store(offset);
        m_offsetTakenAt.store(now);
    }
}

uint8_t X11Connection::xinputOpcode() {
    if (!m_connection) return 0;
    std::call_once(m_xinputLookup, [this] {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_input_id);
        if (!extension || !extension->present) return;
        auto* version =
            xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
        if (version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1)))
            m_xinputOpcode = extension->major_opcode;
        std::free(version);
    });
    return m_xinputOpcode;
}

uint8_t X11Connection::xfixesFirstEvent() {
    if (!m_connection) return 0;
    std::call_once(m_xfixesLookup, [this] {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
        if (!extension || !extension->present) return;
        // The server answers XFixes requests only after the client said which version it speaks.
        auto* version = xcb_xfixes_query_version_reply(
            m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr);
        if (version) m_xfixesFirstEvent = extension->first_event;
        std::free(version);
    });
    return m_xfixesFirstEvent;
}

xcb_timestamp_t X11Connection::serverTime() const {
    if (m_offsetTakenAt.load() < 0) return XCB_CURRENT_TIME;
    // Never before an event already seen (the last focus change among them), whatever its delay.
    const uint32_t estimate = uint32_t(localMilliseconds()) - m_clockOffset.load();
    const uint32_t last = m_lastTime.load();
    return int32_t(last - estimate) > 0 ? last : estimate;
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

std::optional<QString> X11Connection::textOf(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String) {
    if (!reply || reply->format != 8) return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    if (reply->type == utf8String) return QString::fromUtf8(data, length);
    if (reply->type == XCB_ATOM_STRING) return QString::fromLatin1(data, length);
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

std::optional<pid_t> X11Connection::ownerPid(xcb_window_t window) {
    const std::optional<pid_t> pid = clientPid(window);
    if (!pid) return std::nullopt;
    return m_applicationPids.applicationOf(*pid);
}

bool X11Connection::hasCompositingManager() {
    if (!m_connection) return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screenNumber);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom(name.constData())),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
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
    const xcb_void_cookie_t sent = xcb_send_event(
        m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
    if (type != atom("_NET_ACTIVE_WINDOW")) return;
    std::lock_guard lock(m_activationLock);
    m_pendingActivation = {window, sent.sequence};
}

xcb_window_t X11Connection::pendingActivation() const {
    std::lock_guard lock(m_activationLock);
    return m_pendingActivation.window;
}

void X11Connection::noteActiveWindow(xcb_window_t active, std::optional<uint32_t> lastChange) {
    // Honoured or not, the request has had its answer once another window is made active after it: a window the
    // window manager refused must not come forward with a later activation. A change from before it (one read
    // late, on a loaded machine) is no answer, nor is no active window: a manager may clear the property on its
    // way from one window to the next.
    std::lock_guard lock(m_activationLock);
    const PendingActivation& pending = m_pendingActivation;
    if (pending.window == XCB_WINDOW_NONE) return;
    const bool changedSince = lastChange && int32_t(*lastChange - pending.sequence) >= 0;
    if (active == pending.window || (active != XCB_WINDOW_NONE && changedSince)) m_pendingActivation = {};
}

bool X11Connection::sendSelectInput(xcb_window_t window, uint32_t mask) {
    if (!m_connection || window == XCB_WINDOW_NONE) return false;
    uint32_t combined = 0;
    {
        QMutexLocker locker(&m_lock);
        uint32_t& stored = m_masks[window];
        if ((stored | mask) == stored && stored != 0) return false;
        stored |= mask;
        combined = stored;
    }
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &combined);
    return true;
}

void X11Connection::selectInput(xcb_window_t window, uint32_t mask) {
    if (sendSelectInput(window, mask)) xcb_flush(m_connection);
}

void X11Connection::selectInput(const QList<xcb_window_t>& windows, uint32_t mask) {
    bool sent = false;
    for (xcb_window_t window : windows)
        sent = sendSelectInput(window, mask) || sent;
    if (sent) xcb_flush(m_connection);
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

int X11Connection::addBatchHook(std::function<void()> hook) {
    const int token = m_nextToken++;
    m_batchHooks.emplace(token, std::move(hook));
    return token;
}

void X11Connection::removeBatchHook(int token) {
    m_batchHooks.erase(token);
}

void X11Connection::requestBatchFlush() {
    // A flush waiting for its lists runs after the events delivered meanwhile: it covers this request too.
    if (m_pendingRootLists) return;
    if (std::exchange(m_batchFlushPosted, true)) return;
    QMetaObject::invokeMethod(
        this, [this] { startBatch(); }, Qt::QueuedConnection);
}

void X11Connection::startBatch() {
    m_batchFlushPosted = false;
    bool readerEnded = true;
    if (m_connection) {
        std::lock_guard lock(m_queueLock);
        readerEnded = m_readerEnded;
    }
    if (readerEnded) { // nothing would report the replies
        runBatchHooks(std::nullopt);
        return;
    }
    ++m_batchRootListReads;
    // Not emplace(): clang before 18 takes a nested struct with member initializers for one it cannot make bare.
    m_pendingRootLists = PendingRootLists{};
    m_pendingRootLists->number = ++m_rootListsAsked;
    for (size_t i = 0; i < m_pendingRootLists->cookies.size(); ++i)
        m_pendingRootLists->cookies[i] =
            xcb_get_property(m_connection, 0, m_root, m_rootListAtoms[i], XCB_ATOM_WINDOW, 0, 1u << 20);
    sendToReader(rootListsRead, m_pendingRootLists->number);
}

bool X11Connection::pollRootListReplies() {
    PendingRootLists& pending = *m_pendingRootLists;
    for (size_t i = 0; i < pending.cookies.size(); ++i) {
        if (pending.received[i]) continue;
        void* raw = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(m_connection, pending.cookies[i].sequence, &raw, &error) == 0) return false;
        std::free(error);
        pending.answers[i].reset(static_cast<xcb_get_property_reply_t*>(raw));
        pending.received[i] = true;
    }
    return true;
}

void X11Connection::finishBatch() {
    PendingRootLists pending = std::move(*m_pendingRootLists);
    m_pendingRootLists.reset();
    bool complete = true;
    for (size_t i = 0; i < pending.cookies.size(); ++i)
        if (!pending.received[i]) {
            xcb_discard_reply(m_connection, pending.cookies[i].sequence);
            complete = false;
        }
    // Only a connection that broke leaves one out; the hooks then read for themselves.
    runBatchHooks(complete ? std::optional<RootLists>(rootListsOf(pending.answers)) : std::nullopt);
}

void X11Connection::runBatchHooks(std::optional<RootLists> lists) {
    // A hook may remove others, or ask for the next flush.
    std::vector<int> tokens;
    tokens.reserve(m_batchHooks.size());
    for (const auto& entry : m_batchHooks)
        tokens.push_back(entry.first);
    m_inBatchFlush = true;
    m_batchRootLists = std::move(lists);
    for (int token : tokens) {
        const auto found = m_batchHooks.find(token);
        if (found == m_batchHooks.end()) continue;
        const std::function<void()> hook = found->second;
        hook();
    }
    m_inBatchFlush = false;
    m_batchRootLists.reset();
}

std::optional<X11Connection::RootLists> X11Connection::batchRootLists() {
    if (!m_connection || !m_inBatchFlush || QThread::currentThread() != thread()) return std::nullopt;
    if (m_batchRootLists) return m_batchRootLists;
    // The flush could not read them ahead (the connection broke): read once, for every hook.
    ++m_batchRootListReads;
    xcb_get_property_cookie_t cookies[3];
    for (size_t i = 0; i < 3; ++i)
        cookies[i] = xcb_get_property(m_connection, 0, m_root, m_rootListAtoms[i], XCB_ATOM_WINDOW, 0, 1u << 20);
    std::array<Reply<xcb_get_property_reply_t>, 3> answers{
        reply(xcb_get_property_reply(m_connection, cookies[0], nullptr)),
        reply(xcb_get_property_reply(m_connection, cookies[1], nullptr)),
        reply(xcb_get_property_reply(m_connection, cookies[2], nullptr))};
    m_batchRootLists = rootListsOf(answers);
    return m_batchRootLists;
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
    {
        // Everything the server sent before the barrier is in our queue once the reader saw it.
        std::unique_lock lock(m_queueLock);
        if (!m_readerEnded) {
            const uint32_t asked = ++m_barrierAsked;
            lock.unlock();
            sendToReader(barrier, asked);
            lock.lock();
            m_queueChanged.wait_for(lock, barrierTimeout,
                                    [&] { return m_readerEnded || int32_t(m_barrierSeen - asked) >= 0; });
        }
    }
    deliverQueued();
}

void X11Connection::afterPendingEvents(std::function<void()> then) {
    if (!then) return;
    if (!m_connection) {
        QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
        return;
    }
    bool readerEnded = false;
    {
        std::lock_guard lock(m_queueLock);
        readerEnded = m_readerEnded;
    }
    const uint32_t number = ++m_afterEventsAsked;
    m_afterEvents.emplace(number, std::move(then));
    if (readerEnded) {
        QMetaObject::invokeMethod(
            this, [this] { deliverQueued(); }, Qt::QueuedConnection);
        return;
    }
    sendToReader(afterEvents, number);
}

void X11Connection::runAfterEvents(std::optional<uint32_t> upTo) {
    while (!m_afterEvents.empty() && (!upTo || int32_t(*upTo - m_afterEvents.begin()->first) >= 0)) {
        const std::function<void()> then = std::move(m_afterEvents.begin()->second);
        m_afterEvents.erase(m_afterEvents.begin());
        then();
    }
}

void X11Connection::deliverQueued() {
    {
        std::lock_guard lock(m_queueLock);
        m_deliveryPosted = false;
    }
    // One at a time: a handler that dispatches again continues in order, not around us.
    for (;;) {
        Event event(nullptr, &std::free);
        bool readerEnded = false;
        bool listsBehindQueue = false;
        {
            std::lock_guard lock(m_queueLock);
            readerEnded = m_readerEnded;
            // xcb takes in a whole read at once: the replies can be in while events sent before them still wait in
            // xcb's queue for the reader. Once it has seen the message sent behind them, every earlier event is ours.
            listsBehindQueue = m_pendingRootLists && int32_t(m_rootListsSeen - m_pendingRootLists->number) >= 0;
            // An event the server sent after it began reading the lists may be missing from them: it waits for the
            // flush's hooks, and what it asks for goes into the next flush.
            if (!m_queue.empty() &&
                (!m_pendingRootLists ||
                 int32_t(m_queue.front()->full_sequence - m_pendingRootLists->cookies.front().sequence) < 0)) {
                event = std::move(m_queue.front());
                m_queue.pop_front();
            }
        }
        if (!event) {
            // Every event is out, or the next waits for the flush: its hooks run once its replies are in.
            if (!m_pendingRootLists || !(readerEnded || (listsBehindQueue && pollRootListReplies()))) break;
            finishBatch();
            continue;
        }
        // Only our own messages to the reader's window reach the queue (the reader drops the others).
        if (const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(*event);
            (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message.window == m_readerWindow &&
            message.type == m_readerAtom) {
            runAfterEvents(message.data.data32[1]);
            continue;
        }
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
    bool ended = false;
    {
        std::lock_guard lock(m_queueLock);
        ended = m_readerEnded;
    }
    // Nothing more will come to wait for.
    if (ended) runAfterEvents(std::nullopt);
    if (ended && !m_brokenReported && xcb_connection_has_error(m_connection) != 0) {
        m_brokenReported = true;
        qWarning("X11Connection: the connection to the X server broke");
    }
}

} // namespace platform::x11
