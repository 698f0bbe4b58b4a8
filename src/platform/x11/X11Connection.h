#pragma once

#include "platform/x11/X11ApplicationPids.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/types.h>

namespace platform::x11 {

// The backend's own connection to the X server, apart from Qt's: event masks on other clients'
// windows are per connection, so ours never disturb Qt's. Requests may be made from any thread
// (xcb is thread-safe). One reader thread takes every event off the connection, also those that a
// reply read on another thread pulled in, and posts it to the thread that built the connection,
// where the handlers run: an idle loop wakes for each event.
//
//     X11Connection x;
//     auto token = x.subscribe(XCB_PROPERTY_NOTIFY, [](const xcb_generic_event_t& e) { ... });
//     x.selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
class X11Connection : public QObject {
    Q_OBJECT
public:
    // Connects to DISPLAY (or the given display name); isValid() is false when that fails.
    explicit X11Connection(const QByteArray& displayName = {});
    ~X11Connection() override;
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isValid() const { return m_connection != nullptr; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t rootWindow() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }
    // The EWMH helpers' state (atoms of the _NET_ names already interned); nullptr when not valid.
    xcb_ewmh_connection_t* ewmh() const { return m_ewmh.get(); }

    // Interned once and cached; XCB_ATOM_NONE when not valid.
    xcb_atom_t atom(const char* name);
    QByteArray atomName(xcb_atom_t atom);

    // Property reads; nothing when the window is gone, the property is missing or its type differs.
    std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                       uint32_t maxLongs = 1u << 20);
    std::optional<QList<uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property,
                                             xcb_atom_t type = XCB_ATOM_CARDINAL);
    std::optional<uint32_t> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_CARDINAL);
    // UTF8_STRING first, then STRING (Latin-1).
    std::optional<QString> text(xcb_window_t window, xcb_atom_t property);
    // The text of a property read with either type; nothing for another type, none or an error.
    static std::optional<QString> textOf(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String);
    // The pid of the local client that made the window (XRes, when the server has it), else the window's
    // _NET_WM_PID, which many clients never set; nothing when neither tells.
    std::optional<pid_t> clientPid(xcb_window_t window);
    // The application that owns the window: the clientPid mapped through applicationPids().
    std::optional<pid_t> ownerPid(xcb_window_t window);
    // Whether a compositing manager owns the screen's selection now; a round trip. Any thread.
    bool hasCompositingManager();
    // Kept here because every facility that names a window's owner shares this connection.
    X11ApplicationPids& applicationPids() { return m_applicationPids; }
    const X11ApplicationPids& applicationPids() const { return m_applicationPids; }

    // The X server's time now, for the requests a window manager orders by time (activation, close):
    // the time of the fastest recent event carried forward on the local clock, never before the
    // latest event seen; CurrentTime until a timed event was seen. Any thread.
    xcb_timestamp_t serverTime() const;

    // The major opcode of XInput 2.1 or later, looked up once; 0 when the server lacks it. Any thread.
    uint8_t xinputOpcode();
    // The first event code of XFixes, its version agreed once at the highest this code speaks (a connection
    // keeps the version last asked for, so every user asks here); 0 when the server lacks it. Any thread.
    uint8_t xfixesFirstEvent();

    // A client message to the root window, as EWMH asks of pagers and taskbars.
    void sendRootMessage(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data);
    // The window this connection last asked the window manager to activate, until noteActiveWindow
    // tells of it or of another window made active since; XCB_WINDOW_NONE when none is pending. Any thread.
    xcb_window_t pendingActivation() const;
    // The active window as read, and the sequence of the last change of it this connection has seen (none: no
    // change seen). A change the server made before it had the request is no answer to it, whatever it shows.
    void noteActiveWindow(xcb_window_t active, std::optional<uint32_t> lastChange = std::nullopt);

    // Adds to the events this connection receives from the window (other masks it set are kept).
    void selectInput(xcb_window_t window, uint32_t mask);
    // The same for several windows, sent together.
    void selectInput(const QList<xcb_window_t>& windows, uint32_t mask);
    // Forgets the window's mask (after it was destroyed).
    void forgetWindow(xcb_window_t window);

    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;
    // Every event of the response type (without the sent-event bit) goes to the handler, on the
    // connection's thread. 0 subscribes to every event. Returns a token for unsubscribe.
    int subscribe(uint8_t responseType, EventHandler handler);
    void unsubscribe(int token);

    // Called once, on the reader thread, when the connection breaks (the server went away); the
    // handlers of subscribe() see no event after that. Replaces an earlier one.
    void setBrokenHandler(std::function<void()> handler);

    // Work a facility leaves for after the events delivered together. One flush runs every hook, on the connection's
    // thread, in the order they were added: the facility built first (and so told of each event first) reads first,
    // whichever asked first. Returns a token for removeBatchHook.
    int addBatchHook(std::function<void()> hook);
    void removeBatchHook(int token);
    // Asks for one flush after the events being delivered. The flush first asks for the root lists and runs its hooks
    // when their replies are in, without waiting for them: a server busy freeing a client's 500 windows answers late.
    // Events the server sent after it read the lists wait for the hooks, so that none is missed or read stale; those
    // sent before are delivered meanwhile, into the same flush.
    void requestBatchFlush();
    // The root's client list, stacking order and active window, as one flush's hooks read them: the replies the flush
    // waited for, the same for every hook, so a burst of list changes costs one read, not one per facility. Nothing
    // outside a flush or off the connection's thread (read afresh there).
    struct RootLists {
        std::optional<QList<uint32_t>> clients;  // _NET_CLIENT_LIST
        std::optional<QList<uint32_t>> stacking; // _NET_CLIENT_LIST_STACKING
        std::optional<uint32_t> activeWindow;    // _NET_ACTIVE_WINDOW
    };
    std::optional<RootLists> batchRootLists();
    // How many times the root lists were asked for within flushes.
    int batchRootListReads() const { return m_batchRootListReads; }

    void flush();
    // Round trip: every request so far has been handled by the server.
    void sync();
    // Hands out now every event the server sent before this call (one round trip), on the
    // connection's thread (tests and callers that must not wait for the loop).
    void dispatchPendingEvents();
    // Runs `then` on the connection's thread once every event the server sent before this call has been handed out,
    // without waiting for it here (one round trip); after what is queued when the connection broke. Connection's
    // thread.
    void afterPendingEvents(std::function<void()> then);

private:
    using Event = std::unique_ptr<xcb_generic_event_t, void (*)(void*)>;

    void readEvents();    // the reader thread
    void deliverQueued(); // the connection's thread
    // afterPendingEvents' work up to the given number, in order; all of it when none is given.
    void runAfterEvents(std::optional<uint32_t> upTo);
    // A flush: asks for the root lists and wakes the loop once their replies are in (the reader sees a message sent
    // behind them); finishBatch runs the hooks with them.
    void startBatch();
    bool pollRootListReplies(); // true once all are in; never waits
    void finishBatch();
    void runBatchHooks(std::optional<RootLists> lists);
    void sendToReader(uint32_t command, uint32_t argument);
    void noteServerTime(xcb_timestamp_t time);
    bool sendSelectInput(xcb_window_t window, uint32_t mask); // true when a request went out

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    int m_screenNumber = 0;
    std::unique_ptr<xcb_ewmh_connection_t> m_ewmh;
    std::once_flag m_xinputLookup;
    uint8_t m_xinputOpcode = 0;
    std::once_flag m_xfixesLookup;
    uint8_t m_xfixesFirstEvent = 0;

    // The reader: its own unmapped window takes the messages that stop it or mark a barrier.
    xcb_window_t m_readerWindow = XCB_WINDOW_NONE;
    xcb_atom_t m_readerAtom = XCB_ATOM_NONE;
    std::array<uint32_t, 2> m_readerSecret{};
    std::thread m_reader;
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<Event> m_queue;
    bool m_deliveryPosted = false;
    bool m_readerEnded = false;
    uint32_t m_barrierAsked = 0; // the connection's thread
    uint32_t m_barrierSeen = 0;
    uint32_t m_rootListsAsked = 0; // the connection's thread
    uint32_t m_rootListsSeen = 0;
    std::map<uint32_t, std::function<void()>> m_afterEvents; // by the number sent to the reader; connection's thread
    uint32_t m_afterEventsAsked = 0;
    bool m_brokenReported = false;
    std::function<void()> m_brokenHandler; // under m_queueLock

    std::atomic<uint32_t> m_clockOffset{0};  // local milliseconds minus server time, modulo 2^32
    std::atomic<qint64> m_offsetTakenAt{-1}; // local milliseconds of that sample; -1: none yet
    std::atomic<uint32_t> m_lastTime{0};     // the latest event time seen
    struct PendingActivation {
        xcb_window_t window = XCB_WINDOW_NONE;
        uint32_t sequence = 0; // of its request
    };
    mutable std::mutex m_activationLock;
    PendingActivation m_pendingActivation; // under m_activationLock

    X11ApplicationPids m_applicationPids;

    QMutex m_lock; // atoms and masks, which any thread may touch
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<xcb_window_t, uint32_t> m_masks;

    struct Subscription {
        uint8_t responseType;
        EventHandler handler;
    };
    std::map<int, Subscription> m_subscriptions;
    int m_nextToken = 1;
    std::map<int, std::function<void()>> m_batchHooks;
    bool m_batchFlushPosted = false;
    bool m_inBatchFlush = false;
    std::optional<RootLists> m_batchRootLists;
    int m_batchRootListReads = 0;
    // The flush waiting for its root lists: their requests and the replies taken so far.
    struct PendingRootLists {
        std::array<xcb_get_property_cookie_t, 3> cookies{};
        std::array<std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>, 3> answers{
            {{nullptr, &std::free}, {nullptr, &std::free}, {nullptr, &std::free}}};
        std::array<bool, 3> received{};
        uint32_t number = 0; // told to the reader behind the requests
    };
    std::optional<PendingRootLists> m_pendingRootLists;
    std::array<xcb_atom_t, 3> m_rootListAtoms{}; // _NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW
};

} // namespace platform::x11
