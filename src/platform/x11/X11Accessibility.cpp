/*
 * Presents X11 windows as an accessibility tree of applications, windows and title bar buttons,
 * answering reads from window properties and turning writes and actions into requests to the
 * window manager. An element is a pid plus an id whose low 32 bits are the window and whose high
 * 32 bits are the part, so every call decodes and checks it afresh. Events arrive through
 * dispatch, which passes some straight to the observers and collects the others in flags and lists
 * that dispatchBatch empties once per batch. Window owners are cached in m_clientPids, which both
 * the event path and the queries use under its own lock. Where both locks are held, the observers'
 * lock is taken before the cache's.
 */
#include "platform/x11/X11Accessibility.h"

#include <utility>

#include "platform/Workspace.h"
#include "platform/x11/X11AccessibilityObserver.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowServer.h"

#include <QSet>
#include <QThread>

#include <xcb/res.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>

namespace platform::x11 {

namespace {

// X keeps coordinates and sizes in 16 bits; a larger request is the nearest one it can hold.
constexpr double x11CoordinateMin = -32768;
// Also caps requested widths and heights: a position of 40000 is sent as 32767. Sizes have a
// separate lower bound of 1, tested in setAttribute.
constexpr double x11CoordinateMax = 32767;

// IconicState of ICCCM. The same number is read from WM_STATE in isIconic and sent in
// WM_CHANGE_STATE by iconify.
constexpr uint32_t iconicState = 3;
// Source indication of EWMH. Its place in the message differs by request: first for
// _NET_ACTIVE_WINDOW, second for _NET_CLOSE_WINDOW, fourth for _NET_WM_STATE, and bits 12 and up
// of the flags for _NET_MOVERESIZE_WINDOW.
constexpr uint32_t sourcePager = 2;
constexpr uint32_t gravityNorthWest = 1;

// XCB allocates replies with malloc, so they must go back through free and not delete. A null
// reply is fine in a Reply, since unique_ptr does not call its deleter for null.
template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// A request of an extension the server lacks would close the connection.
bool hasXRes(xcb_connection_t* c) {
    // This data belongs to the connection's own cache and must not be freed, unlike the replies
    // held in Reply.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    return extension && extension->present;
}

// The pid in an XRes reply.
std::optional<pid_t> pidIn(const xcb_res_query_client_ids_reply_t* reply) {
    if (!reply) return std::nullopt;
    // Takes the first id that carries a value other than 0. An entry without a value or with pid 0
    // is passed over, and if nothing is left the caller falls back to the window's property.
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem; xcb_res_client_id_value_next(&it))
        if (xcb_res_client_id_value_value_length(it.data) >= 1)
            if (const uint32_t pid = *xcb_res_client_id_value_value(it.data); pid != 0) return pid_t(pid);
    return std::nullopt;
}

// Signal 0 delivers nothing and just tests whether the process can be reached; EPERM means it
// exists but belongs to another user. The test for a positive pid comes first because kill reads 0
// and negative numbers as process groups, so kill(0, 0) would succeed for the caller's own group.
bool processExists(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Null when the value holds another type, which setAttribute uses to refuse, say, a size written
// to AXPosition.
template <typename T> const T* alternative(const AccessibilityValue& value) {
    return std::get_if<T>(&value);
}

} // namespace

// Registers for the event types that dispatch handles or hands on. Root window events are not
// selected here but in addObserver, so without observers this object does not ask for them.
X11Accessibility::X11Accessibility(std::shared_ptr<X11Connection> connection, const Displays& displays,
                                   Workspace* workspace)
    : m_connection(std::move(connection))
    , m_displays(displays)
    , m_workspace(workspace) {
    // With an unusable connection nothing is registered, and the public calls answer from their
    // own validity checks.
    if (!m_connection->isValid()) return;
    for (uint8_t type : {XCB_PROPERTY_NOTIFY, XCB_CONFIGURE_NOTIFY, XCB_MAP_NOTIFY, XCB_UNMAP_NOTIFY,
                         XCB_DESTROY_NOTIFY, XCB_CREATE_NOTIFY})
        m_subscriptions.push_back(
            m_connection->subscribe(type, [this](const xcb_generic_event_t& event) { dispatch(event); }));
    // The hook runs after events delivered together; dispatch and scheduleObserverChecks request
    // it through requestBatchFlush.
    m_batchToken = m_connection->addBatchHook([this] { dispatchBatch(); });
}

// The callbacks capture this, and the connection is shared and may live longer, so each one has to
// be taken back before the members go.
X11Accessibility::~X11Accessibility() {
    for (int token : m_subscriptions)
        m_connection->unsubscribe(token);
    if (m_batchToken) m_connection->removeBatchHook(m_batchToken);
}

// The first observer makes the root window report property changes (client list, active window)
// and changes of its children (created, destroyed, mapped, configured). If the list runs empty and
// fills again, the same selection is simply made once more.
void X11Accessibility::addObserver(X11AccessibilityObserver* observer) {
    QMutexLocker lock(&m_observersLock);
    if (m_observers.isEmpty() && m_connection->isValid())
        m_connection->selectInput(m_connection->rootWindow(),
                                  XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    m_observers.append(observer);
}

// Takes the lock that dispatch and dispatchBatch hold while they call observers, so a removal from
// another thread waits until the running delivery is over. After it returns, the observer is no
// longer in the list they check before each call.
void X11Accessibility::removeObserver(X11AccessibilityObserver* observer) {
    QMutexLocker lock(&m_observersLock);
    m_observers.removeAll(observer);
}

xcb_timestamp_t X11Accessibility::serverTime() const {
    return m_connection->serverTime();
}

// Sorts events three ways: root property changes and new top-level windows are noted for
// dispatchBatch and stop here, destroyed windows update the owner cache and go on, and everything
// else goes to the observers at once. The mask 0x7f drops the top bit, which marks events sent by
// another client with SendEvent.
void X11Accessibility::dispatch(const xcb_generic_event_t& event) {
    // Changes of the lists and the active window are read once after the events delivered together.
    if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == m_connection->rootWindow()) {
            // A stacking change counts as a focus change, because mainWindowOf falls back to the
            // stacking order when the active window is not the application's. Other root
            // properties are dropped without asking for a batch.
            if (notify.atom == m_connection->atom("_NET_CLIENT_LIST"))
                m_clientListChanged = true;
            else if (notify.atom == m_connection->atom("_NET_ACTIVE_WINDOW") ||
                     notify.atom == m_connection->atom("_NET_CLIENT_LIST_STACKING"))
                m_focusChanged = true;
            else
                return;
            m_rootChangesScheduled = true;
            m_connection->requestBatchFlush();
            return;
        }
    }
    if ((event.response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
        const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
        // A window created and destroyed within one batch is forgotten before dispatchBatch asks
        // for its owner.
        if (!m_created.isEmpty()) m_created.removeAll(gone);
        // Gone, though the window manager may list it a while longer: no owner, and nothing to ask.
        QMutexLocker lock(&m_clientPidsLock);
        // Only an entry that already exists is changed, so windows nobody asked about do not fill
        // the cache. The stored nullopt differs from a missing entry: it means "known to have no
        // owner" and spares clientPids a request.
        if (const auto known = m_clientPids.find(gone); known != m_clientPids.end()) *known = std::nullopt;
    }
    if ((event.response_type & 0x7f) == XCB_CREATE_NOTIFY) {
        // Whose it is is read once for every observer, with the others created in the batch.
        const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        {
            // A new window under an id that was another's.
            QMutexLocker lock(&m_clientPidsLock);
            // The server reuses window ids, so an old pid must go before anyone asks again. This
            // comes ahead of the filter below, since a reused id matters for every kind of window.
            m_clientPids.remove(e.window);
        }
        // Leaves child windows of other windows and override-redirect ones, such as menus and
        // tooltips, which the window manager does not manage.
        if (e.parent != m_connection->rootWindow() || e.override_redirect) return;
        {
            // Without an observer nothing would use the window, so neither the list nor a batch is
            // needed. The lock is released again before the window is noted.
            QMutexLocker lock(&m_observersLock);
            if (m_observers.isEmpty()) return;
        }
        m_created.append(e.window);
        m_connection->requestBatchFlush();
        return;
    }
    // Held for the whole round of calls. A handler that removes an observer takes it again on the
    // same thread.
    QMutexLocker lock(&m_observersLock);
    // Iterates over a copy, since a handler may add or remove observers meanwhile. The live list
    // is asked before each call and compares pointers without following them, so an observer that
    // was deleted and removed is not touched.
    const QList<X11AccessibilityObserver*> observers = m_observers;
    for (X11AccessibilityObserver* observer : observers) {
        // One told earlier may have ended this one.
        if (m_observers.contains(observer)) observer->handleEvent(event);
    }
}

// Makes the next dispatchBatch call checkChangedWindows on the observers. Several calls before
// that batch collapse into one check.
void X11Accessibility::scheduleObserverChecks() {
    m_observerChecksScheduled = true;
    m_connection->requestBatchFlush();
}

// Delivers what dispatch gathered, in a fixed order: created windows first, then changes of the
// lists and focus, then the scheduled checks. An observer thus knows of a new window before it
// hears that the client list changed.
void X11Accessibility::dispatchBatch() {
    // Each flag is cleared as it is read, before any observer runs. Whatever a handler schedules
    // during this batch sets it anew and is kept for the next one instead of being wiped at the
    // end.
    const bool rootChanges = std::exchange(m_rootChangesScheduled, false);
    const bool clientList = std::exchange(m_clientListChanged, false);
    const bool focus = std::exchange(m_focusChanged, false);
    const QList<xcb_window_t> created = std::exchange(m_created, {});
    // Asked once for all observers and before their lock is taken, so waiting for the server here
    // does not hold up addObserver or removeObserver. The result runs parallel to created:
    // creators[i] is the owner of created[i].
    const QList<std::optional<pid_t>> creators = ownerPids(created);
    const bool checks = std::exchange(m_observerChecksScheduled, false);
    QMutexLocker lock(&m_observersLock);
    const QList<X11AccessibilityObserver*> observers = m_observers;
    // Shared by all observers of this batch. Each root property is read when first wanted and then
    // reused, so ten observers cost one read of the client list and see the same state.
    X11RootFacts root(*m_connection);
    if (clientList && !observers.isEmpty()) {
        // What left the list may come back as another client's window.
        const QList<xcb_window_t>& clients = root.clients();
        const QSet<xcb_window_t> listed(clients.cbegin(), clients.cend());
        QMutexLocker pidsLock(&m_clientPidsLock);
        // Also ends the entries of destroyed windows, which are kept as ownerless while the window
        // manager still lists them. If the list could not be read it counts as empty and the whole
        // cache goes; clientPids then fills it again on demand.
        m_clientPids.removeIf([&](const auto& entry) { return !listed.contains(entry.key()); });
    }
    // One told earlier may have ended this one.
    for (X11AccessibilityObserver* observer : observers)
        if (!created.isEmpty() && m_observers.contains(observer)) observer->watchCreated(created, creators);
    for (X11AccessibilityObserver* observer : observers)
        if (rootChanges && m_observers.contains(observer)) observer->handleRootChanges(clientList, focus, root);
    for (X11AccessibilityObserver* observer : observers)
        if (checks && m_observers.contains(observer)) observer->checkChangedWindows();
}

std::optional<AccessibilityElement> X11Accessibility::elementWithIdentifier(pid_t, quint64) {
    // Elements are reached through the client list; there is no id space to probe.
    return std::nullopt;
}

// An unreadable list comes back as an empty one, so callers cannot tell a failure from a desktop
// without windows.
QList<xcb_window_t> X11Accessibility::clientWindows() const {
    return X11WindowServer::readClientList(*m_connection, false).value_or(QList<xcb_window_t>{});
}

// Reads once and keeps the result for the life of this object, a failed read included, as an empty
// list. The reference points into the object, so it must not outlive it; use a new object to see
// later changes.
const QList<xcb_window_t>& X11RootFacts::clients() {
    if (!m_clients) m_clients = X11WindowServer::readClientList(m_connection, false).value_or(QList<xcb_window_t>{});
    return *m_clients;
}

const QList<xcb_window_t>& X11RootFacts::stacking() {
    if (!m_stacking) m_stacking = X11WindowServer::readClientList(m_connection, true).value_or(QList<xcb_window_t>{});
    return *m_stacking;
}

// Prefers the value the connection has already fetched for the current batch and otherwise asks
// the server. A missing property becomes XCB_WINDOW_NONE and is remembered like any other answer.
xcb_window_t X11RootFacts::activeWindow() {
    if (!m_active) {
        const auto lists = m_connection.batchRootLists();
        m_active = (lists ? lists->activeWindow
                          : m_connection.cardinal(m_connection.rootWindow(), m_connection.atom("_NET_ACTIVE_WINDOW"),
                                                  XCB_ATOM_WINDOW))
                       .value_or(XCB_WINDOW_NONE);
    }
    return *m_active;
}

std::optional<pid_t> X11Accessibility::ownerPid(xcb_window_t window) const {
    return m_connection->ownerPid(window);
}

// Like clientPids, but each pid is replaced by that of the application its process belongs to.
// Unknown owners stay nullopt, and the order and length match the input. The cache holds the raw
// pids, so the mapping is applied anew on every call.
QList<std::optional<pid_t>> X11Accessibility::ownerPids(const QList<xcb_window_t>& windows) const {
    QList<std::optional<pid_t>> owners = clientPids(windows);
    const X11ApplicationPids& applications = m_connection->applicationPids();
    for (std::optional<pid_t>& owner : owners)
        if (owner) owner = applications.applicationOf(*owner);
    return owners;
}

// Answers from the cache where it can and asks the server for the rest in one go. All requests are
// sent before the first reply is awaited, so twenty windows cost about one round trip and not
// twenty. The result has one entry per input window, nullopt where no owner is known.
QList<std::optional<pid_t>> X11Accessibility::clientPids(const QList<xcb_window_t>& known) const {
    QList<std::optional<pid_t>> owners(known.size());
    xcb_connection_t* c = m_connection->connection();
    if (!c || known.isEmpty()) return owners;
    QList<xcb_window_t> windows;
    // Positions in the result of the windows still to be asked. For known {A, B, C} with B cached,
    // windows is {A, C} and places is {0, 2}, so the reply for windows[1] is stored in owners[2].
    QList<qsizetype> places;
    {
        // Released before the requests go out, so other threads can use the cache while this one
        // waits for the server.
        QMutexLocker lock(&m_clientPidsLock);
        for (qsizetype i = 0; i < known.size(); ++i) {
            if (const auto found = m_clientPids.constFind(known[i]); found != m_clientPids.cend()) {
                owners[i] = *found;
            } else {
                windows.append(known[i]);
                places.append(i);
            }
        }
    }
    if (windows.isEmpty()) return owners;
    m_clientPidReads += int(windows.size());
    const bool res = hasXRes(c);
    const xcb_atom_t pidAtom = m_connection->atom("_NET_WM_PID");
    std::vector<xcb_res_query_client_ids_cookie_t> clientIds;
    std::vector<xcb_get_property_cookie_t> pids;
    clientIds.reserve(size_t(windows.size()));
    pids.reserve(size_t(windows.size()));
    // The property is requested even where XRes is present, because XRes can give no pid, for
    // instance for a client on another machine. Cookies are stored in window order, which the loop
    // below relies on; clientIds stays empty without XRes.
    for (xcb_window_t window : windows) {
        xcb_res_client_id_spec_t query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        if (res) clientIds.push_back(xcb_res_query_client_ids(c, 1, &query));
        pids.push_back(xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    }
    QList<std::pair<xcb_window_t, std::optional<pid_t>>> found;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Both replies are read, so that none is left behind.
        Reply<xcb_res_query_client_ids_reply_t> ids(
            res ? xcb_res_query_client_ids_reply(c, clientIds[size_t(i)], nullptr) : nullptr);
        Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(c, pids[size_t(i)], nullptr));
        // The server's own answer comes first; _NET_WM_PID is what the client wrote about itself
        // and serves as fallback. It counts only as a 32-bit CARDINAL of at least 4 bytes with a
        // value other than 0.
        std::optional<pid_t> owner = pidIn(ids.get());
        if (!owner && pid && pid->type == XCB_ATOM_CARDINAL && pid->format == 32 &&
            xcb_get_property_value_length(pid.get()) >= 4)
            if (const uint32_t value = *static_cast<const uint32_t*>(xcb_get_property_value(pid.get())); value != 0)
                owner = pid_t(value);
        owners[places[i]] = owner;
        // Kept: a pid, and a window that is gone (its property cannot be read); not a window without a pid yet.
        if (owner || !pid) found.append({windows[i], owner});
    }
    QMutexLocker lock(&m_clientPidsLock);
    for (const auto& [window, owner] : std::as_const(found))
        m_clientPids.insert(window, owner);
    return owners;
}

QList<std::optional<X11WindowServer::WindowFacts>>
X11Accessibility::windowFacts(const QList<xcb_window_t>& windows) const {
    return X11WindowServer::readWindowFacts(*m_connection, m_displays.devicePixels(), windows);
}

bool X11Accessibility::isRunning(pid_t pid) const {
    return m_connection->applicationPids().isApplication(pid) || processExists(pid);
}

// Both sides of the comparison are application pids, so asking with the pid of a helper process
// finds the windows of the whole application. A window with an unknown owner matches no pid. The
// order is that of the client list.
QList<xcb_window_t> X11Accessibility::clientWindowsOf(pid_t pid) const {
    QList<xcb_window_t> windows;
    const QList<xcb_window_t> clients = clientWindows();
    const pid_t application = m_connection->applicationPids().applicationOf(pid);
    const QList<std::optional<pid_t>> owners = ownerPids(clients);
    for (qsizetype i = 0; i < clients.size(); ++i)
        if (owners[i] == application) windows.append(clients[i]);
    return windows;
}

// Costs a round trip: the server answers with an error for an unknown id, which arrives here as a
// null reply. The window may still vanish right afterwards, so later reads need their own failure
// paths.
bool X11Accessibility::windowExists(xcb_window_t window) const {
    xcb_connection_t* c = m_connection->connection();
    if (!c || window == XCB_WINDOW_NONE) return false;
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply != nullptr;
}

std::optional<QRectF> X11Accessibility::frame(xcb_window_t window) const {
    return X11WindowServer::readFrame(*m_connection, m_displays.devicePixels(), window);
}

std::optional<QString> X11Accessibility::title(xcb_window_t window) const {
    return X11WindowServer::readTitle(*m_connection, window);
}

bool X11Accessibility::isIconic(xcb_window_t window) const {
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    // The property WM_STATE has the type WM_STATE, hence the same atom twice. Its first number is
    // the state; a window without the property counts as not iconic.
    const auto state = m_connection->cardinals(window, wmState, wmState);
    return state && !state->isEmpty() && state->first() == iconicState;
}

bool X11Accessibility::isFullScreen(xcb_window_t window) const {
    const auto states = m_connection->cardinals(window, m_connection->atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    return states && states->contains(m_connection->atom("_NET_WM_STATE_FULLSCREEN"));
}

// One direction is enough: a window maximized only vertically reads as maximized, although
// setAttribute writes both directions together.
bool X11Accessibility::isMaximized(xcb_window_t window) const {
    const auto states = m_connection->cardinals(window, m_connection->atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    return states && (states->contains(m_connection->atom("_NET_WM_STATE_MAXIMIZED_VERT")) ||
                      states->contains(m_connection->atom("_NET_WM_STATE_MAXIMIZED_HORZ")));
}

xcb_window_t X11Accessibility::activeWindow() const {
    return X11RootFacts(*m_connection).activeWindow();
}

// The active window wins if it belongs to the application. Otherwise nullopt is returned when the
// application has no windows, when all of them are iconified, or when the stacking order cannot be
// read.
std::optional<xcb_window_t> X11Accessibility::mainWindowOf(pid_t pid) const {
    const QList<xcb_window_t> own = clientWindowsOf(pid);
    if (own.isEmpty()) return std::nullopt;
    const xcb_window_t active = activeWindow();
    if (own.contains(active)) return active;
    // Otherwise the application's frontmost window that is not iconified.
    const auto stacking = X11WindowServer::readClientList(*m_connection, true);
    if (!stacking) return std::nullopt;
    // _NET_CLIENT_LIST_STACKING runs from bottom to top, so it is walked backwards. For {A, B, C}
    // with C iconified and all three owned by the application, the result is B.
    for (auto it = stacking->crbegin(); it != stacking->crend(); ++it)
        if (own.contains(*it) && !isIconic(*it)) return *it;
    return std::nullopt;
}

// The list doubles as the test for whether a button exists: windowAttribute, buttonAttribute and
// performAction look their element up in it. The zoom button stands for full screen, so it depends
// on that action and not on the maximize ones.
QList<AccessibilityElement> X11Accessibility::buttonsOf(pid_t pid, xcb_window_t window) const {
    // A window without _NET_WM_ALLOWED_ACTIONS allows everything.
    const auto allowed = m_connection->cardinals(window, m_connection->atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM);
    const auto allows = [&](const char* action) { return !allowed || allowed->contains(m_connection->atom(action)); };
    QList<AccessibilityElement> buttons;
    if (allows("_NET_WM_ACTION_CLOSE")) buttons.append(element(pid, window, Part::closeButton));
    if (allows("_NET_WM_ACTION_MINIMIZE")) buttons.append(element(pid, window, Part::minimizeButton));
    if (allows("_NET_WM_ACTION_FULLSCREEN")) buttons.append(element(pid, window, Part::zoomButton));
    return buttons;
}

AccessibilityResult X11Accessibility::copyAttribute(const AccessibilityElement& element, const QString& attribute,
                                                    AccessibilityValue* value) {
    // The value is emptied before any check and written only on the way to success, so after a
    // failure the caller finds monostate and not an old result.
    if (!value) return AccessibilityResult::illegalArgument;
    *value = std::monostate{};
    if (!m_connection->isValid() || xcb_connection_has_error(m_connection->connection()))
        return AccessibilityResult::cannotComplete;
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (element.isApplication()) return applicationAttribute(element, attribute, value);
    // The low half of the id is the window, the high half the part. The part is a cast of raw bits
    // and may match no enumerator, which the last return takes care of.
    const auto window = xcb_window_t(element.id & 0xffffffffu);
    const auto part = Part(element.id >> 32);
    if (!windowExists(window)) return AccessibilityResult::invalidElement;
    if (part == Part::window) return windowAttribute(element, window, attribute, value);
    if (part == Part::closeButton || part == Part::minimizeButton || part == Part::zoomButton)
        return buttonAttribute(element, window, part, attribute, value);
    return AccessibilityResult::invalidElement;
}

AccessibilityResult X11Accessibility::applicationAttribute(const AccessibilityElement& element,
                                                           const QString& attribute, AccessibilityValue* value) {
    if (!isRunning(element.pid)) return AccessibilityResult::invalidElement;
    // Any process of an application stands for all of its windows, which name the application.
    const pid_t pid = m_connection->applicationPids().applicationOf(element.pid);
    // Qualified because the parameter named element hides the member function.
    const auto windowElement = [&](xcb_window_t w) { return X11Accessibility::element(pid, w); };
    if (attribute == QLatin1String("AXRole")) {
        *value = QStringLiteral("AXApplication");
    } else if (attribute == QLatin1String("AXWindows") || attribute == QLatin1String("AXChildren")) {
        QList<AccessibilityElement> windows;
        for (xcb_window_t w : clientWindowsOf(pid))
            windows.append(windowElement(w));
        *value = windows;
    } else if (attribute == QLatin1String("AXFocusedWindow")) {
        const xcb_window_t active = activeWindow();
        if (active == XCB_WINDOW_NONE || ownerPid(active) != pid) return AccessibilityResult::noValue;
        *value = windowElement(active);
    } else if (attribute == QLatin1String("AXMainWindow")) {
        const auto main = mainWindowOf(pid);
        if (!main) return AccessibilityResult::noValue;
        *value = windowElement(*main);
    } else if (attribute == QLatin1String("AXFrontmost")) {
        const xcb_window_t active = activeWindow();
        *value = active != XCB_WINDOW_NONE && ownerPid(active) == pid;
    } else if (attribute == QLatin1String("AXHidden")) {
        // Without a workspace, or for an application it does not know, the answer is "not hidden"
        // and not an error.
        const std::optional<RunningApp> app = m_workspace ? m_workspace->runningApplication(pid) : std::nullopt;
        *value = app && app->isHidden;
    } else if (attribute == QLatin1String("AXTitle")) {
        const QList<xcb_window_t> windows = clientWindowsOf(pid);
        if (windows.isEmpty()) return AccessibilityResult::noValue;
        // WM_CLASS is "instance\0class\0"; the class names the application.
        const auto wmClass = m_connection->property(windows.first(), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        // The bytes "xterm\0XTerm\0" split into "xterm", "XTerm" and an empty part, so index 1 is
        // the class. An unreadable property gives an empty list and ends in noValue. The first
        // listed window speaks for the application.
        const QList<QByteArray> parts = wmClass ? wmClass->split('\0') : QList<QByteArray>{};
        if (parts.size() < 2 || parts[1].isEmpty()) return AccessibilityResult::noValue;
        *value = QString::fromLocal8Bit(parts[1]);
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

AccessibilityResult X11Accessibility::windowAttribute(const AccessibilityElement& element, xcb_window_t window,
                                                      const QString& attribute, AccessibilityValue* value) {
    if (attribute == QLatin1String("AXRole")) {
        *value = QStringLiteral("AXWindow");
    } else if (attribute == QLatin1String("AXSubrole")) {
        const auto types = m_connection->cardinals(window, m_connection->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        // The property may list several types in order of preference, and just the first is looked
        // at: {UTILITY, NORMAL} gives AXFloatingWindow. Without a type, a window that is transient
        // for another is taken as a dialog, any other as a standard window.
        const xcb_atom_t type = types && !types->isEmpty() ? types->first() : xcb_atom_t(XCB_ATOM_NONE);
        const bool transient = m_connection->cardinal(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).has_value();
        if (type == m_connection->atom("_NET_WM_WINDOW_TYPE_DIALOG") || (type == XCB_ATOM_NONE && transient))
            *value = QStringLiteral("AXDialog");
        else if (type == XCB_ATOM_NONE || type == m_connection->atom("_NET_WM_WINDOW_TYPE_NORMAL"))
            *value = QStringLiteral("AXStandardWindow");
        else if (type == m_connection->atom("_NET_WM_WINDOW_TYPE_UTILITY") ||
                 type == m_connection->atom("_NET_WM_WINDOW_TYPE_TOOLBAR"))
            *value = QStringLiteral("AXFloatingWindow");
        else
            *value = QStringLiteral("AXUnknown");
    } else if (attribute == QLatin1String("AXTitle")) {
        const auto text = title(window);
        if (!text) return AccessibilityResult::noValue;
        *value = *text;
    } else if (attribute == QLatin1String("AXPosition") || attribute == QLatin1String("AXSize") ||
               attribute == QLatin1String("AXFrame")) {
        const auto rect = frame(window);
        // The window existed when copyAttribute checked, so a frame that cannot be read is
        // reported as a window that has gone since.
        if (!rect) return AccessibilityResult::invalidElement;
        if (attribute == QLatin1String("AXPosition"))
            *value = rect->topLeft();
        else if (attribute == QLatin1String("AXSize"))
            *value = rect->size();
        else
            *value = *rect;
    } else if (attribute == QLatin1String("AXMinimized")) {
        *value = isIconic(window);
    } else if (attribute == QLatin1String("AXFullScreen")) {
        *value = isFullScreen(window);
    } else if (attribute == QLatin1String("AXMaximized")) {
        *value = isMaximized(window);
    } else if (attribute == QLatin1String("AXFocused")) {
        *value = activeWindow() == window;
    } else if (attribute == QLatin1String("AXMain")) {
        *value = mainWindowOf(element.pid) == window;
    } else if (attribute == QLatin1String("AXParent")) {
        *value = applicationElement(element.pid);
    } else if (attribute == QLatin1String("AXChildren")) {
        *value = buttonsOf(element.pid, window);
    } else if (attribute == QLatin1String("AXCloseButton") || attribute == QLatin1String("AXMinimizeButton") ||
               attribute == QLatin1String("AXZoomButton")) {
        const Part part = attribute == QLatin1String("AXCloseButton")      ? Part::closeButton
                          : attribute == QLatin1String("AXMinimizeButton") ? Part::minimizeButton
                                                                           : Part::zoomButton;
        const AccessibilityElement button = X11Accessibility::element(element.pid, window, part);
        // A button whose action the window does not allow is reported as having no value, in step
        // with AXChildren, which leaves it out.
        if (!buttonsOf(element.pid, window).contains(button)) return AccessibilityResult::noValue;
        *value = button;
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

AccessibilityResult X11Accessibility::buttonAttribute(const AccessibilityElement& element, xcb_window_t window,
                                                      Part part, const QString& attribute, AccessibilityValue* value) {
    // Allowed actions can change after the element was handed out, so a button that is no longer
    // offered becomes invalid. This is also why AXEnabled can be a constant: a button that passes
    // this check is an allowed one.
    if (!buttonsOf(element.pid, window).contains(element)) return AccessibilityResult::invalidElement;
    if (attribute == QLatin1String("AXRole")) {
        *value = QStringLiteral("AXButton");
    } else if (attribute == QLatin1String("AXSubrole")) {
        *value = part == Part::closeButton      ? QStringLiteral("AXCloseButton")
                 : part == Part::minimizeButton ? QStringLiteral("AXMinimizeButton")
                                                : QStringLiteral("AXZoomButton");
    } else if (attribute == QLatin1String("AXParent")) {
        *value = X11Accessibility::element(element.pid, window);
    } else if (attribute == QLatin1String("AXEnabled")) {
        *value = true;
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    return AccessibilityResult::success;
}

void X11Accessibility::activate(xcb_window_t window) {
    // A pager's request: openbox restores an iconified window, raises and focuses it. A stale time
    // would be refused as older than the last focus change, CurrentTime is no time at all.
    m_connection->sendRootMessage(window, m_connection->atom("_NET_ACTIVE_WINDOW"),
                                  {sourcePager, serverTime(), activeWindow(), 0, 0});
}

// There is no matching message for the way back; setAttribute restores an iconified window through
// activate.
void X11Accessibility::iconify(xcb_window_t window) {
    m_connection->sendRootMessage(window, m_connection->atom("WM_CHANGE_STATE"), {iconicState, 0, 0, 0, 0});
}

// The action is 0 to remove, 1 to add and 2 to toggle, as EWMH defines it. One message can carry
// two states, and an absent second one is sent as 0.
void X11Accessibility::changeState(xcb_window_t window, uint32_t action, const char* state, const char* secondState) {
    m_connection->sendRootMessage(
        window, m_connection->atom("_NET_WM_STATE"),
        {action, m_connection->atom(state), secondState ? m_connection->atom(secondState) : 0, sourcePager, 0});
}

AccessibilityResult X11Accessibility::setApplicationHidden(pid_t pid, bool hidden) {
    // Hiding is the workspace's (it iconifies every window and keeps the app's hidden flag). A write
    // that cannot reach it has not happened: "cannot complete" is the failure callers see.
    Workspace* workspace = m_workspace.data();
    if (!workspace || !workspace->runningApplication(pid)) return AccessibilityResult::cannotComplete;
    // On the workspace's own thread the outcome is known at once and returned. From another thread
    // the call is queued, so success there means only that it was handed over, and the later
    // result of hide or unhide is dropped.
    if (QThread::currentThread() == workspace->thread())
        return (hidden ? workspace->hide(pid) : workspace->unhide(pid)) ? AccessibilityResult::success
                                                                        : AccessibilityResult::cannotComplete;
    // Workspace operations belong to its thread; waiting for it here could wait on a thread that
    // waits for this queue.
    QMetaObject::invokeMethod(
        workspace,
        [workspace = QPointer<Workspace>(workspace), pid, hidden] {
            if (!workspace) return;
            hidden ? workspace->hide(pid) : workspace->unhide(pid);
        },
        Qt::QueuedConnection);
    return AccessibilityResult::success;
}

// Success means that the request was sent, not that the window manager followed it; callers learn
// the outcome by reading the attribute again or from an observer. For applications AXHidden is the
// one attribute that can be written, and the buttons have none.
AccessibilityResult X11Accessibility::setAttribute(const AccessibilityElement& element, const QString& attribute,
                                                   const AccessibilityValue& value) {
    if (!m_connection->isValid() || xcb_connection_has_error(m_connection->connection()))
        return AccessibilityResult::cannotComplete;
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (element.isApplication()) {
        if (!isRunning(element.pid)) return AccessibilityResult::invalidElement;
        if (attribute != QLatin1String("AXHidden")) return AccessibilityResult::attributeUnsupported;
        const auto hidden = booleanValue(value);
        if (!hidden) return AccessibilityResult::illegalArgument;
        return setApplicationHidden(element.pid, *hidden);
    }
    const auto window = xcb_window_t(element.id & 0xffffffffu);
    if (Part(element.id >> 32) != Part::window) return AccessibilityResult::attributeUnsupported;
    if (!windowExists(window)) return AccessibilityResult::invalidElement;

    if (attribute == QLatin1String("AXMinimized")) {
        const auto minimized = booleanValue(value);
        if (!minimized) return AccessibilityResult::illegalArgument;
        // Restoring is asked for only when the window is iconified, since activate would otherwise
        // raise and focus a window that is already visible.
        if (*minimized)
            iconify(window);
        else if (isIconic(window))
            activate(window);
    } else if (attribute == QLatin1String("AXFullScreen")) {
        const auto fullScreen = booleanValue(value);
        if (!fullScreen) return AccessibilityResult::illegalArgument;
        changeState(window, *fullScreen ? 1 : 0, "_NET_WM_STATE_FULLSCREEN");
    } else if (attribute == QLatin1String("AXMaximized")) {
        // Both ways at once: a manager that is asked one way at a time may restore the frame in between.
        const auto maximized = booleanValue(value);
        if (!maximized) return AccessibilityResult::illegalArgument;
        changeState(window, *maximized ? 1 : 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    } else if (attribute == QLatin1String("AXMain") || attribute == QLatin1String("AXFocused")) {
        const auto on = booleanValue(value);
        if (!on) return AccessibilityResult::illegalArgument;
        // Writing false is accepted and does nothing, as there is no request here for giving up
        // the focus.
        if (*on) activate(window);
    } else if (attribute == QLatin1String("AXPosition") || attribute == QLatin1String("AXSize")) {
        // For a resize this supplies the width of the decorations; for a move it just confirms
        // that the window can still be read.
        const auto current = frame(window);
        if (!current) return AccessibilityResult::invalidElement;
        const DevicePixels pixels = m_displays.devicePixels();
        // Gravity north-west: x and y place the frame's outer corner; width and height are the client's.
        uint32_t flags = gravityNorthWest | (sourcePager << 12);
        std::array<uint32_t, 5> data{0, 0, 0, 0, 0};
        if (const QPointF* point = alternative<QPointF>(value); point && attribute == QLatin1String("AXPosition")) {
            flags |= (1u << 8) | (1u << 9);
            const QPointF device = pixels.toDevice(*point);
            // Tested before clamping, because a NaN passes through clamp unchanged and has no
            // meaningful integer value.
            if (!std::isfinite(device.x()) || !std::isfinite(device.y())) return AccessibilityResult::illegalArgument;
            // A position left of the origin is legal on X; -5 travels as 0xfffffffb, the same 32
            // bits read as signed at the other end.
            data[1] = uint32_t(qRound(std::clamp(device.x(), x11CoordinateMin, x11CoordinateMax)));
            data[2] = uint32_t(qRound(std::clamp(device.y(), x11CoordinateMin, x11CoordinateMax)));
        } else if (const QSizeF* size = alternative<QSizeF>(value); size && attribute == QLatin1String("AXSize")) {
            const QRectF client = [&] {
                xcb_connection_t* c = m_connection->connection();
                Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
                return g ? QRectF(0, 0, g->width, g->height) : QRectF();
            }();
            const QSizeF deviceFrame = pixels.toDevice(*current).size();
            const QSizeF wanted = pixels.toDevice(QRectF(current->topLeft(), *size)).size();
            // The caller gives the size of the whole frame while the request takes the client's,
            // so the decorations are subtracted. With a frame of 810 by 630 around a client of 800
            // by 600, a wanted 1010 by 830 device pixels becomes 1000 by 800.
            const double extraWidth = deviceFrame.width() - client.width();
            const double extraHeight = deviceFrame.height() - client.height();
            // X has no windows of zero width or height, so a frame too small to leave the client
            // one pixel is refused and not rounded up.
            if (!std::isfinite(wanted.width()) || !std::isfinite(wanted.height()) || wanted.width() - extraWidth < 1 ||
                wanted.height() - extraHeight < 1)
                return AccessibilityResult::illegalArgument;
            flags |= (1u << 10) | (1u << 11);
            data[3] = uint32_t(qRound(std::min(wanted.width() - extraWidth, x11CoordinateMax)));
            data[4] = uint32_t(qRound(std::min(wanted.height() - extraHeight, x11CoordinateMax)));
        } else {
            return AccessibilityResult::illegalArgument;
        }
        data[0] = flags;
        m_connection->sendRootMessage(window, m_connection->atom("_NET_MOVERESIZE_WINDOW"), data);
    } else {
        return AccessibilityResult::attributeUnsupported;
    }
    // XCB buffers requests; without this the message could sit in the buffer until something else
    // is sent. The return paths above for refused values leave before any request is made.
    m_connection->flush();
    return AccessibilityResult::success;
}

// Windows know AXRaise and buttons know AXPress; an application has no actions at all. As with
// setAttribute, success reports a request sent and not its effect.
AccessibilityResult X11Accessibility::performAction(const AccessibilityElement& element, const QString& action) {
    if (!m_connection->isValid() || xcb_connection_has_error(m_connection->connection()))
        return AccessibilityResult::cannotComplete;
    if (element.pid <= 0) return AccessibilityResult::invalidElement;
    if (element.isApplication())
        return isRunning(element.pid) ? AccessibilityResult::actionUnsupported : AccessibilityResult::invalidElement;
    const auto window = xcb_window_t(element.id & 0xffffffffu);
    const auto part = Part(element.id >> 32);
    if (!windowExists(window)) return AccessibilityResult::invalidElement;
    switch (part) {
    case Part::window:
        if (action != QLatin1String("AXRaise")) return AccessibilityResult::actionUnsupported;
        activate(window);
        break;
    case Part::closeButton:
    case Part::minimizeButton:
    case Part::zoomButton:
        if (action != QLatin1String("AXPress")) return AccessibilityResult::actionUnsupported;
        // The element may date from a time when the action was still allowed, so the window's
        // current actions decide.
        if (!buttonsOf(element.pid, window).contains(element)) return AccessibilityResult::invalidElement;
        // Closing is a request to the window manager and does not destroy the window here. The
        // timestamp comes before the source in this message, the reverse of _NET_ACTIVE_WINDOW.
        if (part == Part::closeButton)
            m_connection->sendRootMessage(window, m_connection->atom("_NET_CLOSE_WINDOW"),
                                          {serverTime(), sourcePager, 0, 0, 0});
        else if (part == Part::minimizeButton)
            iconify(window);
        else
            changeState(window, 2, "_NET_WM_STATE_FULLSCREEN"); // toggle
        break;
    // Reached when the high half of the id matches no known part, since it is cast from raw bits.
    default:
        return AccessibilityResult::invalidElement;
    }
    m_connection->flush();
    return AccessibilityResult::success;
}

// Decodes the id without asking the server, so success does not say that the window still exists.
// Applications and buttons are refused, and windowID is then left as it was.
AccessibilityResult X11Accessibility::windowID(const AccessibilityElement& element, uint32_t* windowID) {
    if (!windowID) return AccessibilityResult::illegalArgument;
    if (element.pid <= 0 || element.isApplication() || Part(element.id >> 32) != Part::window)
        return AccessibilityResult::illegalArgument;
    *windowID = uint32_t(element.id & 0xffffffffu);
    return AccessibilityResult::success;
}

// A null result pointer is allowed. On failure the returned pointer is null and the reason goes to
// result: cannotComplete for an unusable connection, invalidElement for a process that is not
// running. The observer gets the pid as given, not mapped to its application.
std::unique_ptr<AccessibilityObserver> X11Accessibility::createObserver(pid_t pid, AccessibilityResult* result) {
    const auto fail = [&](AccessibilityResult reason) {
        if (result) *result = reason;
        return std::unique_ptr<AccessibilityObserver>();
    };
    if (!m_connection->isValid()) return fail(AccessibilityResult::cannotComplete);
    if (!isRunning(pid)) return fail(AccessibilityResult::invalidElement);
    if (result) *result = AccessibilityResult::success;
    return std::make_unique<X11AccessibilityObserver>(*this, pid);
}

} // namespace platform::x11
