#include "platform/x11/X11Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThreadPool>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include <poll.h>

namespace platform::x11 {

namespace {

const QString copiedFilesType = QStringLiteral("x-special/gnome-copied-files");

QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace

struct X11Pasteboard::State {
    std::mutex mutex;
    std::optional<QString> othersText; // what another program's copy held when last read
    quint64 change = 0;                // counts the clipboard's changes; a read answers only for the latest
    bool ours = false;                 // our own copy is on it: Qt's clipboard holds it
    bool current = false;              // othersText was read since the last change
    bool asked = false;                // someone wants the text: later changes are read at once
    bool reading = false;              // one read at a time, on the shared pool: it reads again for later changes
};

X11Pasteboard::X11Pasteboard()
    : m_state(std::make_shared<State>()) {
    if (QClipboard* board = clipboard())
        connect(board, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) clipboardChanged();
        });
}

X11Pasteboard::~X11Pasteboard() = default;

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
        read = m_state->asked && !ours;
    }
    if (read) startRead(m_state);
}

void X11Pasteboard::startRead(const std::shared_ptr<State>& state) {
    {
        std::lock_guard lock(state->mutex);
        if (state->ours || state->current || std::exchange(state->reading, true)) return;
    }
    QThreadPool::globalInstance()->start([weak = std::weak_ptr<State>(state)] {
        for (;;) {
            quint64 readFor = 0;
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
    auto* data = new QMimeData;
    data->setUrls(urls);
    const QByteArray copied = copiedFilesPayload(urls);
    if (copied != "copy") data->setData(copiedFilesType, copied);
    board->setMimeData(data, QClipboard::Clipboard);
}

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
            if (!reply || reply->type != utf8 || reply->format != 8 || reply->bytes_after > 0) return std::nullopt;
            const int length = xcb_get_property_value_length(reply.get());
            if (length > maximumBytes) return std::nullopt;
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        }
        if (xcb_connection_has_error(connection)) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, int(left.count()));
    }
}

} // namespace platform::x11
