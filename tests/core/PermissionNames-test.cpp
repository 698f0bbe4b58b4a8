#include "core/PermissionNames.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionNames, names_the_permissions_and_opens_their_panes) {
    EXPECT_EQ(quayline::accessibilityPermissionName(), "Accessibility");
    EXPECT_EQ(quayline::screenRecordingPermissionName(), "Screen Recording");

    platform::sim::SimDesktop desktop;
    const QString pane = QStringLiteral("com.apple.preference.security?Privacy_Microphone");
    quayline::openSystemSettingsPane(desktop.platform(), pane);
    EXPECT_EQ(static_cast<platform::sim::SimPermissions&>(desktop.platform().permissions()).openedPanes(),
              QStringList{pane});
}

} // namespace
