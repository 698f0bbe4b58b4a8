/*
 * Checks the conversion between top-left and bottom-left coordinates, and the lookup of screens,
 * on a simulated desktop. The displays reference is taken once and sees later changes to the
 * desktop, so each test can add displays or switch the main one and ask again.
 */
#include "paneforge/windowserver/ScreenCoordinates.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"

#include <gtest/gtest.h>

using paneforge::ScreenCoordinates;
using platform::DisplayInfo;

namespace {

// The name built here is also the key by which setMainDisplay picks a display.
DisplayInfo display(quint32 number, QRectF frame, QString uuid = {}) {
    DisplayInfo info;
    info.name = QStringLiteral("display %1").arg(number);
    info.displayID = number;
    info.frame = frame;
    info.uuid = uuid;
    return info;
}

TEST(ScreenCoordinatesTest, FlipsAroundThePrimaryScreen) {
    platform::sim::SimDesktop desktop;
    const platform::Displays& displays = desktop.platform().displays();
    EXPECT_EQ(ScreenCoordinates::primaryScreenHeight(displays), 0);
    // With no display the height counts as 0, so y becomes 0 - 20 - 40 = -60.
    EXPECT_EQ(ScreenCoordinates::flip(displays, QRectF(10, 20, 30, 40)), QRectF(10, -60, 30, 40));

    desktop.addDisplay(display(1, {0, 0, 1440, 900})).addDisplay(display(2, {1440, 0, 1920, 1080}, "UUID-TWO"));
    EXPECT_EQ(ScreenCoordinates::primaryScreenHeight(displays), 900);
    const QRectF rect(100, 50, 300, 200);
    // The flipped y is height - y - rect height: 900 - 50 - 200 = 650. Flipping twice gives the
    // rectangle back; a point has no height, so 100 becomes 800.
    EXPECT_EQ(ScreenCoordinates::flip(displays, rect), QRectF(100, 650, 300, 200));
    EXPECT_EQ(ScreenCoordinates::flip(displays, ScreenCoordinates::flip(displays, rect)), rect);
    EXPECT_EQ(ScreenCoordinates::flipPoint(displays, QPointF(5, 100)), QPointF(5, 800));

    desktop.displays().setMainDisplay(QStringLiteral("display 2"));
    EXPECT_EQ(ScreenCoordinates::primaryScreenHeight(displays), 1080);
}

TEST(ScreenCoordinatesTest, FindsAScreenByNumberOrUuid) {
    platform::sim::SimDesktop desktop;
    desktop.addDisplay(display(1, {0, 0, 1440, 900})).addDisplay(display(2, {1440, 0, 1920, 1080}, "UUID-TWO"));
    const platform::Displays& displays = desktop.platform().displays();
    // One string is matched against both number and UUID, so "2" and "UUID-TWO" find the same
    // display.
    EXPECT_EQ(ScreenCoordinates::screen(displays, "2")->name, "display 2");
    EXPECT_EQ(ScreenCoordinates::screen(displays, "UUID-TWO")->name, "display 2");
    EXPECT_EQ(ScreenCoordinates::screen(displays, "1")->name, "display 1");
    EXPECT_FALSE(ScreenCoordinates::screen(displays, "3"));
    EXPECT_FALSE(ScreenCoordinates::screenDisplayUUID(displays.displays().at(0)));
    EXPECT_EQ(ScreenCoordinates::screenDisplayUUID(displays.displays().at(1)), "UUID-TWO");
    EXPECT_FALSE(ScreenCoordinates::screenDisplayID(DisplayInfo{}));
}

} // namespace
