#include "kit/DrawerActionRow.h"
#include "panels/action/ActionPanelRows.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace quayline {
namespace {

// Another client of the server, reading the clipboard as a file manager does: it asks the owner to convert the
// selection to a type and reads the answer from a property of its own window.
class ClipboardReader {
public:
    ClipboardReader()
        : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        xcb_flush(m_connection);
    }
    ~ClipboardReader() { xcb_disconnect(m_connection); }

    // The clipboard's content of that type; nothing when the owner does not offer it.
    std::optional<QByteArray> read(const char* type) {
        const xcb_atom_t clipboard = atom("CLIPBOARD");
        const xcb_atom_t target = atom(type);
        const xcb_atom_t property = atom("QUAYLINE_TEST_CLIPBOARD");
        // The application takes the selection on its own connection, which it may not have flushed yet.
        if (!test::waitUntil([&] { return owner(clipboard) != XCB_NONE; }, std::chrono::milliseconds(10000)))
            return std::nullopt;
        xcb_convert_selection(m_connection, m_window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        std::optional<xcb_atom_t> answered;
        // The owner is this test's own application: its event loop must run to answer.
        const bool notified = test::waitUntil(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                    if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                        answered = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
                    std::free(event);
                }
                return answered.has_value();
            },
            std::chrono::milliseconds(10000));
        if (!notified || *answered == XCB_NONE) return std::nullopt;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, true, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (!reply) return std::nullopt;
        QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

private:
    xcb_window_t owner(xcb_atom_t selection) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
        const xcb_window_t window = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        return window;
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, false, qstrlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_NONE;
};

class CopyFileX11Test : public test::X11PlatformTest {};

TEST_F(CopyFileX11Test, copy_file_offers_the_file_to_file_managers_on_the_real_clipboard) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report one.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    const QUrl url = QUrl::fromLocalFile(path);
    bool dismissed = false;
    std::unique_ptr<DrawerActionRow> row(ActionPanelRows::copyFileRow(*m_platform, url, {}, [&] { dismissed = true; }));
    row->trigger();
    EXPECT_TRUE(dismissed);

    ClipboardReader reader;
    const std::optional<QByteArray> uris = reader.read("text/uri-list");
    ASSERT_TRUE(uris);
    EXPECT_EQ(uris->trimmed(), url.toEncoded());
    EXPECT_EQ(reader.read("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());

    // Copy Path leaves the plain path, and no file.
    std::unique_ptr<DrawerActionRow> pathRow(ActionPanelRows::copyPathRow(*m_platform, url, {}, {}));
    pathRow->trigger();
    EXPECT_EQ(reader.read("UTF8_STRING"), QFile::encodeName(path));
    EXPECT_TRUE(reader.read("text/uri-list").value_or(QByteArray()).isEmpty()) << "no file any more";
}

} // namespace
} // namespace quayline
