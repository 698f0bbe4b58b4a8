#include "platform/x11/X11OverlayLayer.h"

#include "platform/x11/X11Connection.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QWidget>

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

} // namespace
} // namespace platform::x11
