/*
 * Writes to the clipboard go through Qt, while another program's copy is read over separate xcb
 * connections on worker pools, so the main thread does not wait for a slow owner. Text questions
 * are answered from a cached read that text() starts and clipboardChanged() invalidates. Watching
 * takes another path: an XFixes owner change reaches ownerChanged(), a batch hook starts the
 * settled read, and the result is posted back as contentsChanged. Both paths meet in State, which
 * workers hold weakly and lock briefly, and whose counters tell a result for the latest copy from
 * an outdated one. The destructor stops watching before it clears State's owner, because callbacks
 * and posts use the raw pasteboard pointer.
 */
#include "platform/x11/X11Pasteboard.h"

#include "platform/BlockingCallPool.h"
#include "platform/x11/X11Connection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QThreadPool>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include <thread>

#include <poll.h>

namespace platform::x11 {

namespace {

const QString copiedFilesType = QStringLiteral("x-special/gnome-copied-files");

// Null when the application object is not a QGuiApplication, for instance in a console program, so
// callers check the result before using it.
QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// A blocking round trip. The 0 asks the server to create the atom when it does not exist yet, so
// XCB_ATOM_NONE here means that the request itself failed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

using Clock = std::chrono::steady_clock;

// A requestor window on a connection of its own, which asks the CLIPBOARD's owner for one type at a time.
class SelectionReader {
public:
    // xcb_connect returns a connection object even when it fails, so the error is asked for and
    // the object is still disconnected. Each early return leaves m_valid false, and convert() then
    // answers nothing. An empty display name passes null, which makes xcb use the DISPLAY
    // variable.
    explicit SelectionReader(const QByteArray& displayName)
        : m_owned(xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &m_screenNumber),
                  &xcb_disconnect) {
        xcb_connection_t* c = m_owned.get();
        if (xcb_connection_has_error(c)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
        // xcb lists the screens only through an iterator, so the one that the display name
        // selected is reached by stepping: screen 0 takes no step, screen 2 takes two. Running out
        // of screens leaves rem at 0.
        for (int i = 0; i < m_screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem) return;
        m_selection = atom(c, "CLIPBOARD");
        m_property = atom(c, "QUAYLINE_PASTE");
        m_incr = atom(c, "INCR");
        if (!m_selection || !m_property || !m_incr) return;
        m_window = xcb_generate_id(c);
        // Property changes carry the pieces of an INCR transfer.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, XCB_CW_EVENT_MASK, &mask);
        m_valid = true;
    }

    bool isValid() const { return m_valid && !xcb_connection_has_error(m_owned.get()); }
    xcb_connection_t* connection() const { return m_owned.get(); }
    // The function runs on the reading thread, between waits of at most 50 ms, so it has to be
    // quick and may only touch state that is guarded for that thread. An empty function means that
    // only the deadline ends the wait.
    void setAbandoned(std::function<bool()> abandoned) { m_abandoned = std::move(abandoned); }

    // The selection's owner now.
    xcb_window_t owner() const {
        xcb_connection_t* c = m_owned.get();
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr), &std::free);
        return reply ? reply->owner : XCB_WINDOW_NONE;
    }

    // The owner's data for `target`, and its type; nothing when it has none, has not handed all of it over by
    // `deadline` (however it splits it into pieces), `abandoned` says so, or it hands over more than `maximumBytes`.
    std::optional<QByteArray> convert(xcb_atom_t target, Clock::time_point deadline, qsizetype maximumBytes,
                                      xcb_atom_t* type = nullptr) {
        // One conversion at a time: every request uses the same window and property, so a second
        // one may start only after the first has returned. The deadline is a point in time rather
        // than a duration, which lets several conversions share one budget.
        if (!isValid()) return std::nullopt;
        xcb_connection_t* c = m_owned.get();
        // take() leaves a property in place when it refuses it as too long, so whatever an earlier
        // conversion left is removed before the owner writes the new answer.
        xcb_delete_property(c, m_window, m_property);
        xcb_convert_selection(c, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(c);
        const auto notified = waitFor(deadline, [&](const xcb_generic_event_t& event) {
            // The top bit of response_type marks events sent by another client. A SelectionNotify
            // comes from the selection's owner that way, so the bit is masked off before
            // comparing.
            if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return 0;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor != m_window) return 0;
            // A notify without a property is the owner's refusal, or the server's answer when
            // nobody owns the selection. Returning -1 ends the wait at once instead of running to
            // the deadline.
            return notify.property == XCB_ATOM_NONE ? -1 : 1;
        });
        if (notified != 1) return std::nullopt;
        xcb_atom_t gotType = XCB_ATOM_NONE;
        // For an INCR transfer this reads only the announcement, and its deletion is the signal
        // for the owner to send the first piece. The property event for the announcement came
        // before the SelectionNotify and was dropped by the wait above, so it cannot be mistaken
        // for a piece.
        auto first = take(maximumBytes, &gotType);
        if (!first) return std::nullopt;
        if (gotType != m_incr) {
            if (type) *type = gotType;
            return first;
        }
        // INCR: deleting the property (done by take) asks for each piece; an empty piece ends it.
        QByteArray whole;
        for (;;) {
            const auto piece = waitFor(deadline, [&](const xcb_generic_event_t& event) {
                // Our own deletions raise property events on this window too, with the state
                // "deleted". Counting only new values keeps the loop from reading a property that
                // the owner has not filled yet.
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return 0;
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == m_window && notify.atom == m_property && notify.state == XCB_PROPERTY_NEW_VALUE
                           ? 1
                           : 0;
            });
            if (piece != 1) return std::nullopt;
            // The limit covers the whole transfer: with a maximum of 100 bytes and 60 received,
            // the next piece may hold 40. At exactly 100 the remainder is 0, which still admits
            // the empty piece that ends the transfer.
            auto data = take(maximumBytes - whole.size(), &gotType);
            if (!data) return std::nullopt;
            if (data->isEmpty()) break;
            whole += *data;
        }
        if (type) *type = gotType;
        return whole;
    }

private:
    // Reads and deletes the property; nothing when it is longer than `maximumBytes` or unreadable.
    std::optional<QByteArray> take(qsizetype maximumBytes, xcb_atom_t* type) {
        // Also the acknowledgement step of INCR: the server deletes the property as part of the
        // same request, but only when the read reached its end.
        if (maximumBytes < 0) return std::nullopt;
        xcb_connection_t* c = m_owned.get();
        // Lengths are asked for in 4-byte words, with one word more than the limit needs. For
        // 65536 bytes that is 16385 words, or 65540 bytes: a value slightly too long is caught by
        // its length below, a longer one by bytes_after. The cap of 2^28 words keeps the cast to
        // 32 bits in range.
        const uint32_t words = uint32_t(std::min<qsizetype>((maximumBytes + 3) / 4 + 1, qsizetype(1) << 28));
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                   nullptr),
            &std::free);
        xcb_flush(c);
        if (!reply || reply->bytes_after > 0) return std::nullopt;
        const int length = xcb_get_property_value_length(reply.get());
        // An INCR announcement is exempt because its bytes are not part of the copy and must not
        // fail a small limit.
        if (length > maximumBytes && reply->type != m_incr) return std::nullopt;
        *type = reply->type;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    }

    // Waits until `match` gives 1 (found) or -1 (refused) for an event, or the deadline passes or the read is
    // abandoned (0).
    template <class Match> int waitFor(Clock::time_point deadline, Match match) {
        // Events for which `match` gives 0 are freed and gone, so a caller has to wait for things
        // in the order in which they arrive.
        xcb_connection_t* c = m_owned.get();
        for (;;) {
            // xcb may already have queued events while it read a reply, and poll() on the socket
            // would not report those. The queue is therefore emptied before each sleep.
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
                if (const int found = match(*event)) return found;
            }
            if (xcb_connection_has_error(c)) return -1;
            if (m_abandoned && m_abandoned()) return 0;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The remainder is cut to whole milliseconds, so less than 1 ms left counts as expired
            // and poll() is not called with a zero or negative timeout, the latter of which would
            // wait without end.
            if (left.count() <= 0) return 0;
            pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
            // Woken now and then to ask whether the read is still wanted.
            ::poll(&descriptor, 1, int(std::min<qint64>(left.count(), m_abandoned ? 50 : left.count())));
        }
    }

    // Has to stay declared before m_owned: xcb_connect writes the number while m_owned is being
    // initialised, and a later declaration would set it back to 0 afterwards.
    int m_screenNumber = 0;
    // Disconnecting also makes the server destroy the requestor window and its property, so
    // neither is released separately.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_owned;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    bool m_valid = false;
    std::function<bool()> m_abandoned;
};

// Parses a text/uri-list body. Its lines end in CR LF, so splitting at LF leaves a CR for
// trimmed() to remove. A '#' comment, a local file URL and a web URL on three lines give a list of
// one; malformed lines are skipped without failing the rest.
QList<QUrl> localFiles(const QByteArray& uriList) {
    QList<QUrl> files;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty()) files.append(url);
    }
    return files;
}

// Whether the window is one of Qt's: every window a client makes carries its connection's resource id base. Read
// from the window in the change itself, since Qt hears that it lost the clipboard on its own connection, maybe later.
bool isQtsWindow(xcb_window_t window) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Without Qt's X11 connection, on another platform plugin for instance, no window can be Qt's,
    // and the copy is treated as another program's.
    if (!connection) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Clearing the bits a client may choose leaves its base. With a mask of 0x1fffff and a base of
    // 0x2400000, window 0x2400007 gives 0x2400000 and matches, while 0x2600007 gives 0x2600000 and
    // does not.
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Shared by the watcher's reads and readContents() of every pasteboard in the process, and apart
// from the pool that text() uses, so that a long transfer here does not hold up a text read.
QThreadPool& watchPool() {
    static QThreadPool& pool = platform::BlockingCallPool::create(2);
    return pool;
}

} // namespace

// Workers hold this through a weak pointer and can outlive the pasteboard; a failed lock() tells
// them to stop. Its fields are used under the mutex once the constructor is done, and the mutex is
// not recursive, so functions that lock it are called after releasing it. `change` follows Qt's
// signal and `ownerChange` the XFixes events; the two are never compared with each other.
struct X11Pasteboard::State {
    std::mutex mutex;
    std::optional<QString> othersText; // what another program's copy held when last read
    quint64 change = 0;                // counts the clipboard's changes; a read answers only for the latest
    bool ours = false;                 // our own copy is on it: Qt's clipboard holds it
    bool current = false;              // othersText was read since the last change
    bool asked = false;                // someone wants the text: later changes are read at once
    bool reading = false;              // one read at a time, on the shared pool: it reads again for later changes

    // The watcher's reads: one at a time, announcing only the latest owner's copy once it settled.
    X11Pasteboard* owner = nullptr; // cleared as the pasteboard goes; posts are made under the mutex
    QSet<QString> concealingTypes;
    // Raised by each owner change and also by stopWatching(). A result is announced only if this
    // still equals the value noted before its read.
    quint64 ownerChange = 0;
    Clock::time_point lastOwnerChange;
    // When the current burst began: set by the first change after a read started and cleared as
    // the next read starts. It limits how long steady changes can put off reading.
    std::optional<Clock::time_point> firstUnreadChange;
    bool ownerIsQt = false; // the latest owner is our own copy
    bool watchReading = false;
    std::shared_ptr<X11Connection> connection; // names the owner's application
};

X11Pasteboard::X11Pasteboard(std::shared_ptr<X11Connection> connection)
    : m_state(std::make_shared<State>())
    , m_connection(std::move(connection)) {
    // Set before the signal is connected and before any worker can see the state, which is why it
    // needs no lock.
    m_state->owner = this;
    if (QClipboard* board = clipboard())
        connect(board, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) clipboardChanged();
        });
}

// The mutex decides the race with a worker about to post. Either the post is made first, and Qt
// discards it along with the destroyed receiver, or the worker finds `owner` null and posts
// nothing.
X11Pasteboard::~X11Pasteboard() {
    stopWatching();
    std::lock_guard lock(m_state->mutex);
    m_state->owner = nullptr;
}

void X11Pasteboard::clipboardChanged() {
    const QClipboard* board = clipboard();
    const bool ours = board && board->ownsClipboard();
    bool read = false;
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->change;
        m_state->ours = ours;
        m_state->current = false;
        m_state->othersText.reset();
        // Until text() has been asked once, another program's copy is not transferred, only marked
        // as unread.
        read = m_state->asked && !ours;
    }
    if (read) startRead(m_state);
}

void X11Pasteboard::startRead(const std::shared_ptr<State>& state) {
    {
        std::lock_guard lock(state->mutex);
        // The exchange comes last on purpose: `reading` is set only when a worker is really going
        // to start. When one is already running, it notices the raised counter itself and reads
        // again.
        if (state->ours || state->current || std::exchange(state->reading, true)) return;
    }
    // Another program answers the read (for up to readBound): never on Qt's pool, which painting waits for.
    static QThreadPool& reads = platform::BlockingCallPool::create(1);
    reads.start([weak = std::weak_ptr<State>(state)] {
        for (;;) {
            quint64 readFor = 0;
            // The strong reference ends before the blocking read, so a slow owner does not keep
            // the state alive after the pasteboard has gone.
            if (const std::shared_ptr<State> held = weak.lock()) {
                std::lock_guard lock(held->mutex);
                if (held->ours) {
                    held->reading = false;
                    return;
                }
                readFor = held->change;
            } else {
                return;
            }
            std::optional<QString> text = readTextBlocking({}, readBound, maximumTextBytes);
            const std::shared_ptr<State> held = weak.lock();
            if (!held) return;
            std::lock_guard lock(held->mutex);
            // If the counter was 5 when the read began and is 6 now, the text may belong to either
            // copy, so it is dropped and the loop reads again for 6. A failed read is stored as
            // well: it counts as current, and the owner is not asked again until the next change.
            if (held->change == readFor) {
                held->othersText = std::move(text);
                held->current = true;
                held->reading = false;
                return;
            }
        }
    });
}

void X11Pasteboard::writeText(const QString& text) {
    if (QClipboard* board = clipboard()) board->setText(text, QClipboard::Clipboard);
}

void X11Pasteboard::writeURLs(const QList<QUrl>& urls) {
    QClipboard* board = clipboard();
    if (!board) return;
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setUrls(urls);
    const QByteArray copied = copiedFilesPayload(urls);
    // When the payload is the bare word "copy", the second format is left off and the URLs stand
    // alone.
    if (copied != "copy") data->setData(copiedFilesType, copied);
    board->setMimeData(data, QClipboard::Clipboard);
}

// Does not wait for another program. The first question about a foreign copy usually returns
// nothing and starts the read, and a later call finds the result.
std::optional<QString> X11Pasteboard::text() const {
    const QClipboard* board = clipboard();
    if (!board) return std::nullopt;
    // Our own copy is read in the process; another's as it was read off the main thread.
    if (board->ownsClipboard()) {
        const QMimeData* data = board->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasText()) return std::nullopt;
        return data->text();
    }
    {
        std::lock_guard lock(m_state->mutex);
        // Stays set from here on, so later foreign copies are read as they arrive and not at the
        // next question.
        m_state->asked = true;
        if (m_state->current) return m_state->othersText;
    }
    // Read now for the next question: this one gets what was there before, which is nothing once it changed.
    startRead(m_state);
    std::lock_guard lock(m_state->mutex);
    return m_state->othersText;
}

QList<QUrl> X11Pasteboard::urls() const {
    // Only our own copy's: another program's would be read on the main thread.
    const QClipboard* board = clipboard();
    if (!board || !board->ownsClipboard()) return {};
    const QMimeData* data = board->mimeData(QClipboard::Clipboard);
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

// Uses nothing of Qt's clipboard and opens a connection for each call, so it can run on any
// thread. `bound` limits the wait for the owner, counted after the connection is set up. An empty
// text comes back as an empty string, whereas a refusal, a timeout or an oversized text gives
// nullopt.
std::optional<QString> X11Pasteboard::readTextBlocking(const QByteArray& displayName, std::chrono::milliseconds bound,
                                                       qsizetype maximumBytes) {
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber), &xcb_disconnect);
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection)) return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) return std::nullopt;
    const xcb_atom_t selection = atom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t property = atom(connection, "QUAYLINE_PASTE");
    if (!selection || !utf8 || !property) return std::nullopt;
    const xcb_window_t window = xcb_generate_id(connection);
    // No event mask is needed: the SelectionNotify is sent to the window's own client regardless,
    // and property changes matter only to INCR transfers, which are not followed here.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, 0, nullptr);
    xcb_convert_selection(connection, window, selection, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) continue;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != window) continue;
            if (notify->property == XCB_ATOM_NONE) return std::nullopt; // no text on it, or no owner
            // One property read of the bound and a little more: a larger text, or one handed over in pieces
            // (INCR), is more than we take.
            const uint32_t words = uint32_t((maximumBytes + 3) / 4 + 1);
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(
                    connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                    nullptr),
                &std::free);
            // An INCR announcement has its own type, so the comparison with UTF8_STRING turns it
            // away together with any other unexpected encoding.
            if (!reply || reply->type != utf8 || reply->format != 8 || reply->bytes_after > 0) return std::nullopt;
            const int length = xcb_get_property_value_length(reply.get());
            if (length > maximumBytes) return std::nullopt;
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        }
        if (xcb_connection_has_error(connection)) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, int(left.count()));
    }
}

void X11Pasteboard::writeData(const QString& type, const QByteArray& data) {
    QClipboard* board = clipboard();
    if (!board) return;
    auto* mime = new QMimeData;
    mime->setData(type, data);
    board->setMimeData(mime, QClipboard::Clipboard);
}

void X11Pasteboard::writeDataWithFiles(const QString& type, const QByteArray& data, const QList<QUrl>& files) {
    QClipboard* board = clipboard();
    if (!board) return;
    // Both forms go into one object, since a second setMimeData call would replace the first and
    // not add to it.
    auto* mime = new QMimeData;
    mime->setData(type, data);
    mime->setUrls(files);
    const QByteArray copied = copiedFilesPayload(files);
    if (copied != "copy") mime->setData(copiedFilesType, copied);
    board->setMimeData(mime, QClipboard::Clipboard);
}

void X11Pasteboard::startWatching(const QSet<QString>& concealingTypes) {
    {
        // Updated even when watching already runs, so a repeated call changes the types that the
        // next read uses without subscribing twice.
        std::lock_guard lock(m_state->mutex);
        m_state->concealingTypes = concealingTypes;
    }
    if (m_watchToken) return;
    if (!m_connection) m_connection = std::make_shared<X11Connection>();
    X11Connection& x = *m_connection;
    // Without a valid connection or XFixes the token stays 0: nothing is watched, and a later call
    // tries again.
    if (!x.isValid()) return;
    const uint8_t firstEvent = x.xfixesFirstEvent();
    if (!firstEvent) return;
    const xcb_atom_t selection = x.atom("CLIPBOARD");
    m_clipboardAtom = selection;
    // The callback captures `this`, so the subscription must end before the pasteboard does. A
    // change to no owner means an emptied clipboard and is not reported as a copy.
    m_watchToken = x.subscribe(uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY), [this, selection](const auto& event) {
        const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (notify.selection != selection || notify.owner == XCB_WINDOW_NONE) return;
        ownerChanged(notify.owner);
    });
    // Told after the other facilities' work for the events delivered with the copy: the application in front is
    // then the one the desktop had in front when the copy was made, not the one before it.
    m_copyNoticeHook = x.addBatchHook([this] {
        // The hook also runs for batches that brought no copy, hence the flag. Several owner
        // changes within one batch give a single notice.
        if (!std::exchange(m_copyNoticePending, false)) return;
        Q_EMIT otherProgramCopied();
        startWatchRead(m_state);
    });
    // Only a new owner is asked for. The clipboard being lost because its owner closed a window or
    // disconnected raises no event here.
    xcb_xfixes_select_selection_input(x.connection(), x.rootWindow(), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    x.flush();
}

void X11Pasteboard::stopWatching() {
    if (!m_watchToken) return;
    m_connection->unsubscribe(std::exchange(m_watchToken, 0));
    m_connection->removeBatchHook(std::exchange(m_copyNoticeHook, 0));
    m_copyNoticePending = false;
    if (m_connection->isValid()) {
        xcb_xfixes_select_selection_input(m_connection->connection(), m_connection->rootWindow(), m_clipboardAtom, 0);
        m_connection->flush();
    }
    std::lock_guard lock(m_state->mutex);
    ++m_state->ownerChange; // a read under way announces nothing
}

void X11Pasteboard::ownerChanged(unsigned owner) {
    // Our own copy is seen already: Qt's clipboard holds it.
    const bool ours = isQtsWindow(owner);
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->ownerChange;
        m_state->ownerIsQt = ours;
        m_state->lastOwnerChange = Clock::now();
        // Kept at the first change of the burst, while lastOwnerChange moves with each one; the
        // reader needs both to work out when to start.
        if (!m_state->firstUnreadChange) m_state->firstUnreadChange = m_state->lastOwnerChange;
        m_state->connection = m_connection;
    }
    if (ours) return;
    m_copyNoticePending = true;
    m_connection->requestBatchFlush();
}

// Blocks, so it is called from the workers. The owner's window is noted before the transfers
// begin, and ownerPid keeps its default when the window names no process.
PasteboardContents X11Pasteboard::readOwnedContents(const std::shared_ptr<X11Connection>& connection,
                                                    const QSet<QString>& concealingTypes,
                                                    const std::function<bool()>& abandoned) {
    unsigned owner = XCB_WINDOW_NONE;
    PasteboardContents contents =
        readContentsBlocking({}, concealingTypes, transferBound, maximumContentBytes, abandoned, &owner);
    if (connection && connection->isValid() && owner != XCB_WINDOW_NONE)
        if (const std::optional<pid_t> pid = connection->ownerPid(owner)) contents.ownerPid = *pid;
    return contents;
}

void X11Pasteboard::startWatchRead(const std::shared_ptr<State>& state) {
    {
        std::lock_guard lock(state->mutex);
        // One worker serves all changes. A running one compares ownerChange after its read and
        // goes round again, so a second would only repeat the transfer.
        if (std::exchange(state->watchReading, true)) return;
    }
    watchPool().start([weak = std::weak_ptr<State>(state)] {
        for (;;) {
            // A burst of changes is read once: when the owner has stayed a while, or the burst has gone on long.
            quint64 readFor = 0;
            QSet<QString> concealing;
            std::shared_ptr<X11Connection> connection;
            for (;;) {
                const std::shared_ptr<State> held = weak.lock();
                if (!held) return;
                std::unique_lock lock(held->mutex);
                // Our own copy took the clipboard while the worker waited, so there is nothing
                // foreign left to announce.
                if (held->ownerIsQt) {
                    held->watchReading = false;
                    return;
                }
                const Clock::time_point now = Clock::now();
                // Whichever comes first. Were settleDelay 100 ms and burstLimit 500 ms, a single
                // change at 0 would be read at 100, while changes every 80 ms would keep moving
                // the first term and be read at 500.
                const Clock::time_point due =
                    std::min(held->lastOwnerChange + settleDelay,
                             held->firstUnreadChange.value_or(held->lastOwnerChange) + burstLimit);
                if (now >= due) {
                    readFor = held->ownerChange;
                    concealing = held->concealingTypes;
                    connection = held->connection;
                    held->firstUnreadChange.reset();
                    break;
                }
                // Released before sleeping, otherwise ownerChanged() would block the thread that
                // delivers the events. Sleeping at most 50 ms at a time lets a newer change or the
                // end of the pasteboard be noticed soon.
                lock.unlock();
                std::this_thread::sleep_for(std::min<Clock::duration>(due - now, std::chrono::milliseconds(50)));
            }
            // A copy a newer one replaced while it still trickles in is given up after the usual bound.
            const Clock::time_point started = Clock::now();
            // A newer change alone does not end the transfer; readBound must have passed too. It
            // locks the state's mutex, so the read below has to run with that mutex released.
            const auto superseded = [weak, readFor, started] {
                const std::shared_ptr<State> held = weak.lock();
                if (!held) return true;
                std::lock_guard lock(held->mutex);
                return held->ownerChange != readFor && Clock::now() - started >= readBound;
            };
            PasteboardContents contents = readOwnedContents(connection, concealing, superseded);
            const std::shared_ptr<State> held = weak.lock();
            if (!held) return;
            std::lock_guard lock(held->mutex);
            if (held->ownerChange != readFor) continue; // changed again meanwhile: read the newer copy
            held->watchReading = false;
            // The post is made while the mutex is held, which keeps the destructor from finishing
            // between the test of `owner` and its use.
            if (X11Pasteboard* owner = held->owner)
                QMetaObject::invokeMethod(
                    owner,
                    [owner, readFor, contents = std::move(contents)] {
                        {
                            std::lock_guard lock(owner->m_state->mutex);
                            // Checked again on delivery, because another change or stopWatching()
                            // may have come while the call sat in the event queue.
                            if (owner->m_state->ownerChange != readFor) return;
                        }
                        if (owner->isWatching()) Q_EMIT owner->contentsChanged(contents);
                    },
                    Qt::QueuedConnection);
            return;
        }
    });
}

// Reads our own copy straight from Qt's data, without a transfer. Unlike the read of a foreign
// copy it fills in files, image and text together, and the image is the first listed format that
// imageTypes() contains.
PasteboardContents X11Pasteboard::ownContents() const {
    PasteboardContents contents;
    const QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data) return contents;
    contents.types = data->formats();
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) contents.fileURLs.append(url);
    for (const QString& type : contents.types)
        if (imageTypes().contains(type)) {
            contents.imageType = type;
            contents.imageData = data->data(type);
            break;
        }
    if (data->hasText()) {
        contents.text = data->text();
        contents.types.prepend(textType());
    }
    return contents;
}

// `done` runs later from the event loop, even for our own copy, so a caller never sees it run
// inside this call. It is not called at all when the pasteboard is destroyed first.
void X11Pasteboard::readContents(const QSet<QString>& concealingTypes,
                                 std::function<void(const PasteboardContents&)> done) {
    if (const QClipboard* board = clipboard(); board && board->ownsClipboard()) {
        // The contents are gathered here, in the capture, so the answer shows the clipboard as it
        // was at the call and not at delivery.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), contents = ownContents()] { done(contents); }, Qt::QueuedConnection);
        return;
    }
    if (!m_connection) m_connection = std::make_shared<X11Connection>();
    watchPool().start([weak = std::weak_ptr<State>(m_state), connection = m_connection, concealingTypes,
                       done = std::move(done)]() mutable {
        PasteboardContents contents = readOwnedContents(connection, concealingTypes, {});
        const std::shared_ptr<State> held = weak.lock();
        if (!held) return;
        std::lock_guard lock(held->mutex);
        if (X11Pasteboard* owner = held->owner)
            QMetaObject::invokeMethod(
                owner, [done = std::move(done), contents = std::move(contents)] { done(contents); },
                Qt::QueuedConnection);
    });
}

// Asks in stages so that as little as possible is transferred: the list of types, then at most the
// file list and one of image or text. Whatever fails leaves its fields empty, and what was learned
// before it is still returned.
PasteboardContents X11Pasteboard::readContentsBlocking(const QByteArray& displayName,
                                                       const QSet<QString>& concealingTypes,
                                                       std::chrono::milliseconds bound, qsizetype maximumBytes,
                                                       const std::function<bool()>& abandoned, unsigned* owner) {
    PasteboardContents contents;
    SelectionReader reader(displayName);
    if (!reader.isValid()) return contents;
    reader.setAbandoned(abandoned);
    xcb_connection_t* c = reader.connection();
    if (owner) *owner = reader.owner();
    // One deadline for everything read of this copy, however its owner hands it over.
    const Clock::time_point deadline = Clock::now() + bound;
    xcb_atom_t type = XCB_ATOM_NONE;
    const auto targets = reader.convert(atom(c, "TARGETS"), deadline, 64 * 1024, &type);
    if (!targets || type != XCB_ATOM_ATOM) return contents;
    QList<xcb_atom_t> atoms;
    // Each atom takes 4 bytes, and an incomplete one at the end is ignored: 10 bytes give two
    // atoms. memcpy is used because the byte array promises no alignment for 32-bit values.
    for (qsizetype at = 0; at + 4 <= targets->size(); at += 4) {
        xcb_atom_t value;
        std::memcpy(&value, targets->constData() + at, 4);
        if (value != XCB_ATOM_NONE) atoms.append(value);
    }
    // All requests go out before the first reply is awaited, so 20 types cost about one round trip
    // instead of 20.
    QList<xcb_get_atom_name_cookie_t> cookies;
    for (xcb_atom_t value : atoms)
        cookies.append(xcb_get_atom_name(c, value));
    QHash<QString, xcb_atom_t> byName;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
            xcb_get_atom_name_reply(c, cookies[i], nullptr), &std::free);
        if (!reply) continue;
        const QString name =
            QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        // The first atom of a name wins. Skipped entries mean that positions in contents.types
        // need not match those in `atoms`, which is why atoms are looked up by name below.
        if (byName.contains(name)) continue;
        contents.types.append(name);
        byName.insert(name, atoms[i]);
    }
    // Decided from the names alone, before any content is requested: a concealed copy returns its
    // types and nothing else.
    for (const QString& name : contents.types)
        if (concealingTypes.contains(name)) return PasteboardContents{contents.types, {}, {}, {}, {}, {}};

    if (byName.contains(fileListType()))
        if (const auto list = reader.convert(byName.value(fileListType()), deadline, maximumBytes))
            contents.fileURLs = localFiles(*list);
    // Files take precedence over image and text. A list without a single local file falls through
    // to those.
    if (!contents.fileURLs.isEmpty()) return contents;
    qsizetype imageAt = -1;
    for (qsizetype i = 0; i < contents.types.size() && imageAt < 0; ++i)
        if (imageTypes().contains(contents.types[i])) imageAt = i;
    const qsizetype textAt = contents.types.indexOf(textType());
    // The order in which the owner lists its types decides. An image at 3 and text at 5 gives the
    // image, text at 2 and an image at 4 gives the text; only the chosen one is transferred.
    if (imageAt >= 0 && (textAt < 0 || textAt > imageAt)) {
        if (const auto image = reader.convert(byName.value(contents.types[imageAt]), deadline, maximumBytes)) {
            contents.imageType = contents.types[imageAt];
            contents.imageData = *image;
        }
        return contents;
    }
    if (textAt >= 0)
        if (const auto text = reader.convert(byName.value(textType()), deadline, maximumBytes))
            contents.text = QString::fromUtf8(*text);
    return contents;
}

} // namespace platform::x11
