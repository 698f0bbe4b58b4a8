#include "platform/x11/X11Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

X11Pasteboard::X11Pasteboard() {
    if (QClipboard* board = clipboard())
        connect(board, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) Q_EMIT changed();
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

void X11Pasteboard::readText(QObject* context, std::function<void(std::optional<QString>)> done) const {
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([receiver, done = std::move(done)]() mutable {
        std::optional<QString> text = readTextBlocking({}, readBound, maximumTextBytes);
        if (!receiver) return;
        QMetaObject::invokeMethod(
            receiver.data(), [done = std::move(done), text = std::move(text)] { done(text); }, Qt::QueuedConnection);
    });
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
