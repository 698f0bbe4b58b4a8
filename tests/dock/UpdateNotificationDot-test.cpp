#include "dock/UpdateNotificationDot.h"

#include "core/UpdaterState.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using namespace quayline;

class UpdateNotificationDotTest : public ::testing::Test {
protected:
    UpdateNotificationDotTest() { UpdaterState::setShared(&m_state); }

    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    UpdaterState m_state{m_desktop.platform()};
    QWidget m_button; // the dock's settings button
};

TEST_F(UpdateNotificationDotTest, shows_only_while_an_update_is_available) {
    UpdateNotificationDot dot(&m_button);
    EXPECT_FALSE(dot.isVisibleTo(&m_button));
    m_state.setUpdateStatus(UpdateStatus::available(QStringLiteral("2.0"), {}, {}));
    EXPECT_TRUE(dot.isVisibleTo(&m_button));
    EXPECT_EQ(dot.size(), QSize(8, 8));
    m_state.setUpdateStatus(UpdateStatus::downloading(0));
    EXPECT_FALSE(dot.isVisibleTo(&m_button));
}

TEST_F(UpdateNotificationDotTest, is_a_circle_in_the_accent_colour) {
    m_state.setUpdateStatus(UpdateStatus::available(QStringLiteral("2.0"), {}, {}));
    UpdateNotificationDot dot(&m_button);
    QPalette palette = dot.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 120, 255));
    dot.setPalette(palette);
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dot.render(&image);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0, 120, 255));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

} // namespace
