#include "platform/x11/X11OverlayLayer.h"

#include "platform/x11/X11Connection.h"

#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include <xcb/xfixes.h>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;
using X11OverlayLayerTest = quayline::test::X11Test;

TEST_F(X11OverlayLayerTest, a_raised_layer_keeps_its_windows_above_and_on_every_desktop) {
    auto connection = std::make_shared<X11Connection>();
    X11OverlayLayer layers(connection);
    ASSERT_TRUE(layers.isAvailable());
    QWidget panel;
    panel.setGeometry(50, 50, 200, 100);
    panel.show();
    const auto window = WindowId(panel.winId());
    const xcb_atom_t netWmState = connection->atom("_NET_WM_STATE");
    const xcb_atom_t above = connection->atom("_NET_WM_STATE_ABOVE");
    const auto states = [&] {
        return connection->cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
    };
    ASSERT_TRUE(waitUntil([&] {
        return connection->cardinal(window, connection->atom("WM_STATE"), connection->atom("WM_STATE")) == 1u;
    }));

    const SpaceId layer = layers.createLayer();
    ASSERT_NE(layer, 0u);
    ASSERT_TRUE(layers.addWindows(layer, {window}));
    EXPECT_FALSE(states().contains(above));

    ASSERT_TRUE(layers.setLevel(layer, 100));
    // openbox shows "on every desktop" as desktop 0xFFFFFFFF rather than the sticky state.
    const xcb_atom_t desktop = connection->atom("_NET_WM_DESKTOP");
    EXPECT_TRUE(
        waitUntil([&] { return states().contains(above) && connection->cardinal(window, desktop) == 0xFFFFFFFFu; }));

    ASSERT_TRUE(layers.setLevel(layer, 0));
    EXPECT_TRUE(waitUntil([&] { return !states().contains(above); }));
    EXPECT_FALSE(layers.setLevel(layer + 1, 100));
}

TEST_F(X11OverlayLayerTest,
       an_unmanaged_window_is_placed_just_below_a_managed_ones_frame_before_and_after_it_is_mapped) {
    auto connection = std::make_shared<X11Connection>();
    X11OverlayLayer layers(connection);
    quayline::test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    QWidget dock;
    dock.setGeometry(0, 500, 600, 60);
    dock.show();
    const auto dockWindow = WindowId(dock.winId());
    // The window manager gives it a frame, which is the sibling of unmanaged windows.
    ASSERT_TRUE(waitUntil([&] { return probe.topLevelOf(dockWindow) != dockWindow; }));
    const quint32 dockFrame = probe.topLevelOf(dockWindow);
    const auto justBelowDock = [&](WindowId window) {
        const QList<quint32> order = probe.stackingOrder();
        return order.indexOf(window) >= 0 && order.value(order.indexOf(window) + 1) == dockFrame;
    };

    // Placed before it is first mapped, it never shows above the dock.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setGeometry(0, 0, 800, 600);
    const auto coverWindow = WindowId(cover.winId());
    layers.stackBelow(coverWindow, dockWindow);
    EXPECT_TRUE(justBelowDock(coverWindow));
    cover.show();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(coverWindow); }));
    EXPECT_TRUE(justBelowDock(coverWindow));

    // Another window placed there pushes it down; placed again, it is back just below the dock.
    QWidget other(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    other.setGeometry(100, 100, 100, 100);
    other.show();
    const auto otherWindow = WindowId(other.winId());
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(otherWindow); }));
    layers.stackBelow(otherWindow, dockWindow);
    EXPECT_TRUE(justBelowDock(otherWindow));
    layers.stackBelow(coverWindow, dockWindow);
    EXPECT_TRUE(justBelowDock(coverWindow));
    const QList<quint32> order = probe.stackingOrder();
    EXPECT_LT(order.indexOf(otherWindow), order.indexOf(coverWindow));
}

// Another client (mutter, as it takes in an override-redirect window) writes the dock's states without ABOVE: the
// dock puts its own back, keeping what the other wrote. One that keeps rewriting them is answered once a second.
TEST_F(X11OverlayLayerTest, a_dock_puts_back_the_states_another_client_drops_once_a_second_at_most) {
    auto connection = std::make_shared<X11Connection>();
    X11OverlayLayer layers(connection);
    QWidget dock;
    dock.setGeometry(0, 500, 600, 60);
    const auto window = WindowId(dock.winId());
    layers.prepareDockWindow(window);
    dock.show();
    X11Connection other;
    ASSERT_TRUE(other.isValid());
    const xcb_atom_t netWmState = connection->atom("_NET_WM_STATE");
    const xcb_atom_t above = connection->atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t sticky = connection->atom("_NET_WM_STATE_STICKY");
    const xcb_atom_t hidden = connection->atom("_NET_WM_STATE_HIDDEN");
    const auto states = [&] {
        return connection->cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
    };
    const auto rewrite = [&] {
        const uint32_t written[] = {hidden, sticky};
        xcb_change_property(other.connection(), XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32, 2,
                            written);
        other.flush();
    };
    ASSERT_TRUE(waitUntil([&] { return states().contains(above); }));
    rewrite();
    // Read on the writer's own connection, after its write and before our event loop runs again: the dock answers
    // from that loop, so a wait for the dropped state could find it already put back.
    ASSERT_FALSE(other.cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>{above}).contains(above))
        << "the other client's write never landed";
    EXPECT_TRUE(waitUntil([&] { return states().contains(above); })) << "the dropped state was not put back";
    EXPECT_TRUE(states().contains(hidden)) << "what the other client wrote is kept";

    // 2.5 s of rewrites every 20 ms: each time ABOVE is back before the next rewrite is one answer of the dock's.
    int answers = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until) {
        if (states().contains(above)) ++answers;
        rewrite();
        QEventLoop pace;
        QTimer::singleShot(20, &pace, &QEventLoop::quit);
        pace.exec();
    }
    EXPECT_LE(answers, 4);
    EXPECT_TRUE(waitUntil([&] { return states().contains(above); })) << "not put back once the rewrites ended";
}

// A session of its own, as the test starts and ends a compositing manager.
using X11CompositingManagerTest = quayline::test::X11Test;

TEST_F(X11CompositingManagerTest, a_compositing_manager_that_starts_or_stops_is_told_of_once_each_time) {
    auto connection = std::make_shared<X11Connection>();
    X11OverlayLayer layers(connection);
    QList<bool> told;
    QObject::connect(&layers, &OverlayLayer::compositingManagerChanged, [&](bool running) { told.append(running); });
    ASSERT_FALSE(layers.hasCompositingManager());
    ASSERT_TRUE(session().startCompositor());
    EXPECT_TRUE(waitUntil([&] { return told == QList<bool>{true}; }));
    EXPECT_TRUE(layers.hasCompositingManager());
    ASSERT_TRUE(session().stopCompositor());
    EXPECT_TRUE(waitUntil([&] { return told == QList<bool>{true, false}; }));
    EXPECT_FALSE(layers.hasCompositingManager());
}

// A window made between a manager's start and its notice is made from the server's answer.
TEST_F(X11CompositingManagerTest, the_server_is_asked_before_the_start_is_heard) {
    auto connection = std::make_shared<X11Connection>();
    X11OverlayLayer layers(connection);
    ASSERT_FALSE(layers.queryCompositingManager());
    ASSERT_TRUE(session().startCompositor(quayline::test::XvfbSession::EventLoop::waits));
    EXPECT_FALSE(layers.hasCompositingManager()) << "the notice is not handled yet";
    EXPECT_TRUE(layers.queryCompositingManager());
    EXPECT_TRUE(waitUntil([&] { return layers.hasCompositingManager(); }));
    ASSERT_TRUE(session().stopCompositor(quayline::test::XvfbSession::EventLoop::waits));
    EXPECT_FALSE(layers.queryCompositingManager());
}

TEST_F(X11CompositingManagerTest, a_layer_that_is_gone_leaves_the_shared_connection_hearing_no_selection_changes) {
    auto connection = std::make_shared<X11Connection>();
    std::make_unique<X11OverlayLayer>(connection).reset();
    const uint8_t firstEvent = connection->xfixesFirstEvent();
    ASSERT_NE(firstEvent, 0);
    int heard = 0;
    const int token =
        connection->subscribe(uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY), [&](const auto&) { ++heard; });
    ASSERT_TRUE(session().startCompositor());
    connection->sync();
    connection->dispatchPendingEvents();
    EXPECT_EQ(heard, 0);
    connection->unsubscribe(token);
}

} // namespace
} // namespace platform::x11
