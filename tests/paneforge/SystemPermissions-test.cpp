/*
 * Checks how the accessibility and screen capture grants are read, cached and requested, against a
 * simulated desktop. A test sets a grant in the simulation, runs a refresh until the desktop
 * settles, then reads the stored pair, the change signal and the simulation's counters. Screen
 * capture can also be asked about through a static function, which keeps a grant it has seen until
 * the next refresh.
 */
#include "paneforge/SystemPermissions.h"

#include "paneforge/HeadlessMode.h"
#include "paneforge/LogLines.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace paneforge {
namespace {

class SystemPermissionsTest : public ::testing::Test {
protected:
    // Headless mode is static state that outlives the fixture; left on, it would make the tests
    // that follow see screen capture denied.
    ~SystemPermissionsTest() override { HeadlessMode::setActive(false); }

    platform::sim::SimPermissions& grants() { return desktop.permissions(); }
    // Runs a refresh to its end: the system was asked and the answer reached the main thread.
    void refreshAndWait(SystemPermissions& permissions) {
        permissions.refresh();
        desktop.settle();
    }

    platform::sim::SimDesktop desktop;
};

TEST_F(SystemPermissionsTest, refresh_publishes_only_a_changed_pair) {
    grants().setAccessibilityTrusted(false);
    SystemPermissions permissions(desktop.platform());
    EXPECT_EQ(permissions.currentState(), (PermissionState{false, true}));
    EXPECT_EQ(SystemPermissions::shared(), &permissions);
    QSignalSpy changes(&permissions, &SystemPermissions::currentStateChanged);
    // Both refreshes find the starting pair {false, true} again, so the spy stays at 0; the flip
    // below then yields exactly one signal.
    refreshAndWait(permissions);
    refreshAndWait(permissions);
    EXPECT_EQ(changes.count(), 0);

    grants().setAccessibilityTrusted(true);
    refreshAndWait(permissions);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(permissions.currentState().allGranted());
}

TEST_F(SystemPermissionsTest, a_revoked_screen_capture_grant_is_noticed_at_the_next_refresh) {
    SystemPermissions permissions(desktop.platform());
    EXPECT_TRUE(SystemPermissions::hasScreenRecordingPermission());
    // Read after the grant was seen, so an unchanged count later proves that the answer came from
    // the cache.
    const int checks = grants().screenCaptureChecks();
    grants().setScreenCaptureAllowed(false);
    EXPECT_TRUE(SystemPermissions::hasScreenRecordingPermission()) << "a seen grant is kept until refresh";
    EXPECT_EQ(grants().screenCaptureChecks(), checks) << "and answered without asking";
    refreshAndWait(permissions);
    EXPECT_FALSE(SystemPermissions::hasScreenRecordingPermission());
    EXPECT_FALSE(permissions.currentState().screenCaptureGranted);

    grants().setScreenCaptureAllowed(true);
    EXPECT_TRUE(SystemPermissions::hasScreenRecordingPermission()) << "a refusal is asked again";
}

TEST_F(SystemPermissionsTest, headless_mode_denies_screen_capture_and_skips_its_request) {
    test::LogLines log;
    HeadlessMode::setActive(true);
    SystemPermissions permissions(desktop.platform());
    EXPECT_FALSE(permissions.currentState().screenCaptureGranted);
    refreshAndWait(permissions);
    EXPECT_FALSE(permissions.currentState().screenCaptureGranted);
    EXPECT_FALSE(SystemPermissions::hasScreenRecordingPermission());
    // Headless mode has to stop both halves of a request, the prompt and the settings pane, which
    // are checked separately below.
    permissions.requestScreenRecording();
    EXPECT_EQ(grants().screenCapturePrompts(), 0);
    EXPECT_TRUE(grants().openedPanes().isEmpty());
    EXPECT_TRUE(log.lines().contains("DEBUG requestScreenRecording skipped — headless mode is active | "));
}

TEST_F(SystemPermissionsTest, requests_prompt_and_open_their_pane_while_open_settings_only_opens_it) {
    SystemPermissions permissions(desktop.platform());
    permissions.openSettings(SystemPermissions::PermissionType::screenRecording);
    EXPECT_EQ(grants().screenCapturePrompts(), 0);
    permissions.requestAccessibility();
    permissions.requestScreenRecording();
    EXPECT_EQ(grants().accessibilityPrompts(), 1);
    EXPECT_EQ(grants().screenCapturePrompts(), 1);
    // The first entry comes from openSettings, which prompted nothing; the other two come from the
    // requests, in call order, each of which prompts and opens its pane.
    EXPECT_EQ(grants().openedPanes(), (QStringList{"com.apple.preference.security?Privacy_ScreenCapture",
                                                   "com.apple.preference.security?Privacy_Accessibility",
                                                   "com.apple.preference.security?Privacy_ScreenCapture"}));
}

} // namespace
} // namespace paneforge
