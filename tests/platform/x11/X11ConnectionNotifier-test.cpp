/*
 * Drives a notifier on one X connection while a second connection plays the foreign client that
 * creates, maps and unmaps override-redirect windows. Events travel through the X server to the
 * notifier, and a QSignalSpy records its signal with three arguments: the notification type, a
 * byte payload holding the window, and the number given at registration. Registrations that must
 * be turned down are checked separately, without any windows.
 */
#include "platform/x11/X11ConnectionNotifier.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11WindowServer.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>

#include <unistd.h>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;
using X11ConnectionNotifierTest = quayline::test::X11Test;

// A window of another client, override-redirect like a toolkit's pop-up menu.
xcb_window_t makeOverrideRedirectWindow(X11Connection& other, const char* type) {
    xcb_connection_t* c = other.connection();
    const xcb_window_t window = xcb_generate_id(c);
    // The values must follow the order of the mask bits, lowest first: the back pixel, then
    // override-redirect.
    const uint32_t values[] = {0x00ff00, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, other.rootWindow(), 50, 50, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    const xcb_atom_t atom = other.atom(type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, other.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &atom);
    other.flush();
    return window;
}

// Copies the four bytes at offset 8 of the payload. Fewer than 12 bytes give 0, which is never a
// created window's id, so a short payload fails the comparison instead of being read past its end.
uint32_t windowIn(const QByteArray& data) {
    uint32_t window = 0;
    if (data.size() >= 12) std::memcpy(&window, data.constData() + 8, sizeof window);
    return window;
}

TEST_F(X11ConnectionNotifierTest, another_clients_pop_up_menu_is_announced_when_mapped_and_unmapped) {
    auto connection = std::make_shared<X11Connection>();
    X11ConnectionNotifier notifier(connection);
    ASSERT_TRUE(notifier.registerNotification(ConnectionNotifier::windowAddedToSpace, 7));
    ASSERT_TRUE(notifier.registerNotification(ConnectionNotifier::windowRemovedFromSpace, 7));
    QSignalSpy spy(&notifier, &ConnectionNotifier::notified);

    X11Connection other;
    const xcb_window_t tooltip = makeOverrideRedirectWindow(other, "_NET_WM_WINDOW_TYPE_TOOLTIP");
    const xcb_window_t menu = makeOverrideRedirectWindow(other, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    // The tooltip is mapped first on purpose: if it were announced, its event would come ahead of
    // the menu's and the first recorded window would be wrong.
    xcb_map_window(other.connection(), tooltip);
    xcb_map_window(other.connection(), menu);
    other.flush();
    ASSERT_TRUE(waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).value<uint32_t>(), uint32_t(ConnectionNotifier::windowAddedToSpace));
    EXPECT_EQ(windowIn(spy.at(0).at(1).toByteArray()), menu);
    EXPECT_EQ(spy.at(0).at(2).value<quintptr>(), quintptr(7));
    // The window server answers for the menu (what it covers is judged from that), though it lists it not.
    const X11Displays displays;
    X11WindowServer server(connection, displays);
    const std::optional<WindowInfo> info = server.window(menu);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->level, WindowLevel::popUpMenu);
    EXPECT_TRUE(info->isOnScreen);
    EXPECT_EQ(info->frame, QRectF(50, 50, 120, 80));
    // Both connections belong to this process, so the foreign client's pid is the test's own.
    EXPECT_EQ(info->ownerPid, ::getpid());
    EXPECT_FALSE(server.windowIds().contains(menu));
    EXPECT_FALSE(server.window(connection->rootWindow()).has_value());

    xcb_unmap_window(other.connection(), tooltip);
    xcb_unmap_window(other.connection(), menu);
    other.flush();
    ASSERT_TRUE(waitUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy.at(1).at(0).value<uint32_t>(), uint32_t(ConnectionNotifier::windowRemovedFromSpace));
    EXPECT_EQ(windowIn(spy.at(1).at(1).toByteArray()), menu);

    // Only the added notification is dropped, so mapping the menu again must leave the count at 2.
    notifier.removeNotification(ConnectionNotifier::windowAddedToSpace, 7);
    xcb_map_window(other.connection(), menu);
    // The map has to reach the server before the notifier's connection collects and dispatches its
    // events; in another order the unchanged count would prove nothing.
    other.sync();
    connection->sync();
    connection->dispatchPendingEvents();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(X11ConnectionNotifierTest, mission_control_notifications_are_refused) {
    X11ConnectionNotifier notifier(std::make_shared<X11Connection>());
    EXPECT_FALSE(notifier.registerNotification(ConnectionNotifier::exposeTransitionBegan, 1));
    EXPECT_FALSE(notifier.registerNotification(ConnectionNotifier::dockExposeStateChanged, 1));
    EXPECT_FALSE(notifier.registerNotification(1328, 1));
}

} // namespace
} // namespace platform::x11
