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
#include <future>

using platform::x11::X11Pasteboard;
using namespace std::chrono_literals;

namespace {

class X11PasteboardTest : public quayline::test::X11Test {
protected:
    // What readText gave, and the longest the event loop went without running a timer meanwhile.
    struct Answer {
        bool answered = false;
        std::optional<QString> text;
        qint64 elapsedMs = 0;
        qint64 longestStallMs = 0;
    };

    Answer read(const X11Pasteboard& pasteboard) {
        QObject context;
        Answer answer;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            answer.longestStallMs = std::max(answer.longestStallMs, sinceTick.restart());
        });
        ticks.start(10);
        pasteboard.readText(&context, [&](std::optional<QString> text) {
            answer.answered = true;
            answer.text = std::move(text);
            answer.elapsedMs = clock.elapsed();
        });
        EXPECT_TRUE(quayline::test::waitUntil([&] { return answer.answered; }, 20s));
        return answer;
    }
};

// An owner of the clipboard on a connection of its own that never answers a request.
class SilentOwner {
public:
    SilentOwner() {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        const char* name = "CLIPBOARD";
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_set_selection_owner(m_connection, m_window, reply->atom, XCB_CURRENT_TIME);
        std::free(reply);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~SilentOwner() { xcb_disconnect(m_connection); }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
};

TEST_F(X11PasteboardTest, reads_the_text_of_the_owner_and_nothing_without_one) {
    X11Pasteboard pasteboard;
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
    Answer none = read(pasteboard);
    EXPECT_EQ(none.text, std::nullopt);

    // Our own copy is served by our own event loop while the read waits for it.
    pasteboard.writeText(QStringLiteral("größer % \"quoted\""));
    Answer own = read(pasteboard);
    EXPECT_EQ(own.text, QStringLiteral("größer % \"quoted\""));

    // A text over the bound is none of ours.
    auto tooLarge = std::async(std::launch::async, [] {
        return X11Pasteboard::readTextBlocking({}, 5s, 8);
    });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return tooLarge.wait_for(0s) == std::future_status::ready; }, 20s));
    EXPECT_EQ(tooLarge.get(), std::nullopt);
}

TEST_F(X11PasteboardTest, an_owner_that_never_answers_costs_the_event_loop_nothing) {
    X11Pasteboard pasteboard;
    const SilentOwner owner;
    const Answer answer = read(pasteboard);
    EXPECT_EQ(answer.text, std::nullopt);
    EXPECT_GE(answer.elapsedMs, X11Pasteboard::readBound.count() - 50);
    EXPECT_LT(answer.elapsedMs, X11Pasteboard::readBound.count() + 3000);
    EXPECT_LT(answer.longestStallMs, 500) << "the event loop waited for the owner";
}

} // namespace
