/*
 * Checks that the dot follows the shared UpdaterState, showing while an update is available and
 * hiding once the download starts, and that it paints a filled circle. The fixture installs its
 * own state as the shared one, and the tests change that state and then read the dot's visibility,
 * frame or pixels.
 */
#include "dock/UpdateNotificationDot.h"

#include "core/UpdaterState.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using namespace quayline;

class UpdateNotificationDotTest : public ::testing::Test {
protected:
    UpdateNotificationDotTest() { UpdaterState::setShared(&m_state); }
    // Runs before the members are destroyed, so the shared pointer is cleared while m_state still
    // exists and never dangles into the next test.
    ~UpdateNotificationDotTest() override { UpdaterState::setShared(nullptr); }

    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    // Built from m_desktop, so it must stay declared after it.
    UpdaterState m_state{m_desktop.platform()};
    DockNode m_button; // the dock's profile button
};

TEST_F(UpdateNotificationDotTest, shows_only_while_an_update_is_available_and_repaints_its_button) {
    auto& dot = m_button.emplaceChild<UpdateNotificationDot>();
    int repaints = 0;
    m_button.setUpdateHook([&](const QRectF&) { ++repaints; });
    EXPECT_TRUE(dot.isHidden());
    m_state.setUpdateStatus(UpdateStatus::available(QStringLiteral("2.0"), {}, {}));
    EXPECT_FALSE(dot.isHidden());
    EXPECT_EQ(dot.frame().size(), QSizeF(8, 8));
    EXPECT_GT(repaints, 0);
    m_state.setUpdateStatus(UpdateStatus::downloading(0));
    EXPECT_TRUE(dot.isHidden());
}

TEST_F(UpdateNotificationDotTest, is_a_circle_in_the_accent_colour) {
    // Set before the dot exists: the dot must pick up a status already in place, not just later
    // changes.
    m_state.setUpdateStatus(UpdateStatus::available(QStringLiteral("2.0"), {}, {}));
    UpdateNotificationDot dot;
    dot.setColor(QColor(0, 120, 255));
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    dot.paintTree(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0, 120, 255));
    // The circle has radius 4 about (4, 4). Even the nearest point of this pixel, (1, 1), is about
    // 4.24 away, so antialiasing leaves it fully clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

} // namespace
