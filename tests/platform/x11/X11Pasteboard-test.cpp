#include "platform/x11/X11Pasteboard.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <atomic>
#include <future>
#include <thread>

using platform::x11::X11Pasteboard;
using namespace std::chrono_literals;

namespace {

class X11PasteboardTest : public quayline::test::X11Test {};

// Another program's copy, served on a connection of its own: the text `text` as UTF8_STRING, or no answer at all.
class OtherOwner {
public:
    explicit OtherOwner(std::optional<QByteArray> text)
        : m_text(std::move(text)) {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_utf8 = atom("UTF8_STRING");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_server = std::thread([this] { serve(); });
    }
    ~OtherOwner() {
        m_stop = true;
        m_server.join();
        xcb_disconnect(m_connection);
    }
    int requests() const { return m_requests; }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }
    void serve() {
        while (!m_stop) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                ++m_requests;
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                if (m_text && request->target == m_utf8) {
                    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                        m_utf8, 8, uint32_t(m_text->size()), m_text->constData());
                    xcb_selection_notify_event_t notify{};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = request->property;
                    xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify));
                    xcb_flush(m_connection);
                }
            }
            std::free(event);
        }
    }

    std::optional<QByteArray> m_text;
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_server;
};

// How long the longest of `calls` took.
template <typename Call>
qint64 longestMs(int calls, Call call) {
    qint64 longest = 0;
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer clock;
        clock.start();
        call();
        longest = std::max(longest, clock.elapsed());
    }
    return longest;
}

TEST_F(X11PasteboardTest, another_programs_copy_is_read_off_the_main_thread_and_our_own_at_once) {
    X11Pasteboard pasteboard;
    {
        const OtherOwner owner(QByteArray("größer % \"quoted\""));
        ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
        EXPECT_TRUE(quayline::test::waitUntil(
            [&] { return pasteboard.text() == QStringLiteral("größer % \"quoted\""); }, 20s));
        // Read once, kept while the clipboard stays.
        const int requests = owner.requests();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pasteboard.text(), QStringLiteral("größer % \"quoted\""));
        EXPECT_EQ(owner.requests(), requests);
    }
    pasteboard.writeText(QStringLiteral("ours"));
    EXPECT_EQ(pasteboard.text(), QStringLiteral("ours"));

    // A text over the bound is none of ours.
    const OtherOwner large(QByteArray(64, 'x'));
    auto tooLarge = std::async(std::launch::async, [] { return X11Pasteboard::readTextBlocking({}, 5s, 8); });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return tooLarge.wait_for(0s) == std::future_status::ready; }, 20s));
    EXPECT_EQ(tooLarge.get(), std::nullopt);
}

TEST_F(X11PasteboardTest, an_owner_that_never_answers_costs_the_main_thread_nothing) {
    X11Pasteboard pasteboard;
    const OtherOwner silent(std::nullopt);
    ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
    EXPECT_LT(longestMs(20, [&] { EXPECT_EQ(pasteboard.text(), std::nullopt); }), 100);
    ASSERT_TRUE(quayline::test::waitUntil([&] { return silent.requests() > 0; }, 20s)) << "the owner was asked";
    EXPECT_LT(longestMs(20, [&] { EXPECT_EQ(pasteboard.text(), std::nullopt); }), 100);
    // The read gives up within its bound.
    QElapsedTimer clock;
    clock.start();
    auto unanswered = std::async(std::launch::async, [] { return X11Pasteboard::readTextBlocking({}, 1s, 1024); });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return unanswered.wait_for(0s) == std::future_status::ready; }, 20s));
    EXPECT_EQ(unanswered.get(), std::nullopt);
    EXPECT_GE(clock.elapsed(), 950);
}

} // namespace
