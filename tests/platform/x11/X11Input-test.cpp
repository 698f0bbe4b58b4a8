/*
 * Runs the input facility against a live X session and compares what it says with a witness
 * outside it: xdotool or a second X connection. The tests cover reading and warping the pointer,
 * held buttons, drag monitoring and posting keys. Each builds a connection and the displays first,
 * because the input object takes both. The server promises no order between requests of different
 * clients, which is why syncs, flushes and polling stand between the steps.
 */
#include "platform/x11/X11Input.h"

#include "platform/x11/X11Displays.h"

#include "platform/x11/X11Connection.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QStringList>

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform::x11 {
namespace {

using X11InputTest = quayline::test::X11Test;

// Qt's geometry at half the server's pixels: the pointer is read and moved in Qt's logical pixels.
class X11InputAtScaleTwoTest : public quayline::test::X11Test {
public:
    // The scale is set before the session starts and lifted only after it has ended, so the whole
    // session runs under one factor. Both functions are static because gtest calls them without a
    // fixture object, hence the static member.
    static void SetUpTestSuite() {
        s_scale = std::make_unique<quayline::test::ScopedEnvironmentVariable>("QT_SCALE_FACTOR", QByteArray("2"));
        startSession({});
    }
    static void TearDownTestSuite() {
        endSession();
        s_scale.reset();
    }

private:
    static inline std::unique_ptr<quayline::test::ScopedEnvironmentVariable> s_scale;
};

TEST_F(X11InputAtScaleTwoTest, the_pointer_is_read_and_warped_in_logical_pixels) {
    auto connection = std::make_shared<X11Connection>();
    ASSERT_TRUE(connection->isValid());
    const X11Displays displays;
    X11Input input(connection, displays);
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("799")}));
    // 1000 / 2 = 500 and 799 / 2 = 399.5: the odd pixel shows that the logical position keeps its
    // half.
    EXPECT_EQ(input.pointerPosition(), QPointF(500, 399.5));
    ASSERT_TRUE(input.warpPointer(QPointF(100, 50)));
    const auto out = session().run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
    ASSERT_TRUE(out);
    // The way back doubles: (100, 50) becomes (200, 100). The space at the end keeps a y of 1000
    // from matching.
    EXPECT_TRUE(out->startsWith("x:200 y:100 ")) << out->toStdString();
}

TEST_F(X11InputTest, warping_moves_the_core_pointer_as_the_server_reports_it) {
    auto connection = std::make_shared<X11Connection>();
    ASSERT_TRUE(connection->isValid());
    const X11Displays displays;
    X11Input input(connection, displays);
    // Fractions go to the nearest whole pixel: 123.4 to 123 and 56.6 to 57, where cutting off
    // would give 56.
    ASSERT_TRUE(input.warpPointer(QPointF(123.4, 56.6)));
    // The warp has to be handled by the server before the other connection asks, or the reply
    // could still hold the old position.
    connection->sync();
    // Read back through a connection of its own, not the facility.
    X11Connection other;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(other.connection(), xcb_query_pointer(other.connection(), other.rootWindow()), nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->root_x, 123);
    EXPECT_EQ(reply->root_y, 57);
    free(reply);
    EXPECT_EQ(input.pointerPosition(), QPointF(123, 57));
    EXPECT_FALSE(input.isAnyMouseButtonPressed());
    EXPECT_FALSE(input.warpPointer(QPointF(std::nan(""), 0)));
}

// The buttons held on the server (XTest through xdotool): the primary one is the left button alone.
TEST_F(X11InputTest, only_the_left_button_counts_as_the_primary_one) {
    auto connection = std::make_shared<X11Connection>();
    ASSERT_TRUE(connection->isValid());
    const X11Displays displays;
    X11Input input(connection, displays);
    const auto button = [&](const char* action, const char* which) {
        return session()
            .run(QStringLiteral("xdotool"), {QString::fromLatin1(action), QString::fromLatin1(which)})
            .has_value();
    };
    ASSERT_TRUE(button("mousedown", "3"));
    // The two questions differ only while a button other than the left is down, so the right one
    // is pressed first and alone.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return input.isAnyMouseButtonPressed(); }));
    EXPECT_FALSE(input.isPrimaryMouseButtonPressed()) << "the right button";
    ASSERT_TRUE(button("mouseup", "3"));
    ASSERT_TRUE(button("mousedown", "1"));
    EXPECT_TRUE(quayline::test::waitUntil([&] { return input.isPrimaryMouseButtonPressed(); }));
    ASSERT_TRUE(button("mouseup", "1"));
    EXPECT_TRUE(quayline::test::waitUntil([&] { return !input.isAnyMouseButtonPressed(); }));
    EXPECT_FALSE(input.isPrimaryMouseButtonPressed());
}

// Another client's left-button drag (XTest through xdotool) as the monitor reports it.
TEST_F(X11InputTest, a_drag_monitor_reports_left_button_drags_and_releases_of_other_clients) {
    auto connection = std::make_shared<X11Connection>();
    ASSERT_TRUE(connection->isValid());
    const X11Displays displays;
    X11Input input(connection, displays);
    EXPECT_FALSE(input.isDragMonitoring());
    int dragged = 0;
    int released = 0;
    // The returned handle keeps the monitoring on until it is reset at the end. The counters its
    // handlers write to are declared earlier and so outlive it.
    auto monitor = input.addGlobalDragMonitor();
    EXPECT_TRUE(input.isDragMonitoring());
    QObject::connect(monitor.get(), &GlobalDragMonitor::leftMouseDragged, [&] { ++dragged; });
    QObject::connect(monitor.get(), &GlobalDragMonitor::leftMouseUp, [&] { ++released; });
    // What the monitor asked of the server must be in effect before xdotool, another client,
    // starts to act.
    connection->sync();
    const auto xdotool = [&](const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    };
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // The press reaches the monitor before the drag moves on (motion is watched from the press on).
    connection->dispatchPendingEvents();
    // Device motion (xdotool's absolute moves are warps, which no device reports).
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("40"), QStringLiteral("30")}));
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("20"), QStringLiteral("10")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(quayline::test::waitUntil([&] { return released == 1; }));
    // Two moves were made, but how many motion events they turn into is left open.
    EXPECT_GE(dragged, 1);

    // Moves without the button and a click in place are no drag.
    dragged = 0;
    released = 0;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300")}));
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("20"), QStringLiteral("20")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // A click in place still reports its release, which marks the end of the sequence to wait for.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return released == 1; }));
    // Handles what has arrived by now, so that a further drag or a second release would show in
    // the counts.
    connection->dispatchPendingEvents();
    EXPECT_EQ(dragged, 0);
    EXPECT_EQ(released, 1);

    monitor.reset();
    EXPECT_FALSE(input.isDragMonitoring()) << "nothing is watched without a monitor";
}

// A window of this process, on a connection of its own, that records the keys the server delivers.
TEST_F(X11InputTest, a_posted_key_reaches_the_focused_window_of_the_process_and_no_other) {
    auto connection = std::make_shared<X11Connection>();
    const X11Displays displays;
    X11Input input(connection, displays);
    // Keys are posted to a process id, not to a window, so the receiver has to belong to this
    // process; its own connection makes it a separate client to the server.
    X11Connection target;
    xcb_connection_t* c = target.connection();
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, target.rootWindow(), 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(c, window);
    // xcb only buffers requests: left unflushed, the window might not appear and the wait for it
    // to become active would run out.
    target.flush();
    QList<xcb_key_press_event_t> keys;
    target.subscribe(XCB_KEY_PRESS, [&](const xcb_generic_event_t& event) {
        keys.append(reinterpret_cast<const xcb_key_press_event_t&>(event));
    });
    // The window manager sets this property some time after the window is mapped, so it is polled.
    // An empty answer equals no window and just keeps the wait going.
    const auto active = [&] {
        return connection->cardinal(connection->rootWindow(), connection->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    };
    ASSERT_TRUE(quayline::test::waitUntil([&] { return active() == window; }));

    EXPECT_FALSE(input.postKey(::getpid() + 100000, QKeyCombination(Qt::ControlModifier, Qt::Key_N)));
    target.dispatchPendingEvents();
    EXPECT_TRUE(keys.isEmpty());

    ASSERT_TRUE(input.postKey(::getpid(), QKeyCombination(Qt::ControlModifier, Qt::Key_N)));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return !keys.isEmpty(); }));
    // The letter, with Control held: read back the keycode's symbol from the server.
    EXPECT_EQ(keys.last().event, window);
    // A bit test and not an equality, so a lock modifier that happens to be on does not matter.
    EXPECT_TRUE(keys.last().state & XCB_MOD_MASK_CONTROL);
    xcb_get_keyboard_mapping_reply_t* mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, keys.last().detail, 1), nullptr);
    ASSERT_NE(mapping, nullptr);
    // The first symbol is the one without Shift. Latin keysyms equal their character codes, so the
    // key reads as 'n' (110), although Qt::Key_N is 78, the capital.
    EXPECT_EQ(xcb_get_keyboard_mapping_keysyms(mapping)[0], xcb_keysym_t('n'));
    free(mapping);
    EXPECT_FALSE(input.postKey(::getpid(), QKeyCombination(Qt::ControlModifier, Qt::Key_F13))); // no such key here
}

} // namespace
} // namespace platform::x11
