/*
 * Checks the switch that sends minimized windows into the dock, the warning that goes with it and
 * the note on permissions. The warning needs two things at once: this switch on, and the simulated
 * system dock set to minimize into the app icon. Tests change the dock or the permissions from
 * outside and then call refresh() through becomeActive, which is when the toggle must pick the
 * change up.
 */
#include "settingswindow/MinimizeIntoDockToggle.h"

#include "platform/PlistValue.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/InteractionsSettingsPage.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPermissionNote.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class MinimizeIntoDockToggleTest : public ::testing::Test {
protected:
    // Launched before each test body, so that preferences are set on a running dock.
    MinimizeIntoDockToggleTest() { desktop.systemDock().launch(); }
    void setNativePreference(const platform::PlistValue& value) {
        desktop.systemDock().setPreference(QStringLiteral("minimize-to-application"), value);
    }
    // What the application does when the user comes back to it.
    static void becomeActive(MinimizeIntoDockToggle& toggle) { toggle.refresh(); }

    test::TemporarySettingsStore store;
    // Declared ahead of the toggles, which are locals of the tests and so are gone before the
    // platform they use.
    platform::sim::SimDesktop desktop;
};

TEST_F(MinimizeIntoDockToggleTest, the_warning_shows_only_while_the_switch_is_on_and_the_dock_takes_minimized_windows) {
    setNativePreference(platform::PlistValue(true));
    MinimizeIntoDockToggle toggle(desktop.platform());
    // The preference was set before the toggle was built, so it must be read on construction. It
    // is not enough for the warning while the switch is off.
    EXPECT_TRUE(toggle.minimizesIntoAppIcon());
    EXPECT_FALSE(toggle.showsNativeSettingWarning()) << "off: no warning";
    toggle.toggle().click();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::minimizeWindowsIntoDock()));
    EXPECT_TRUE(toggle.showsNativeSettingWarning());

    // Turned off in the system's own settings, seen when the application becomes active again.
    setNativePreference(platform::PlistValue(false));
    becomeActive(toggle);
    EXPECT_FALSE(toggle.showsNativeSettingWarning());
}

TEST_F(MinimizeIntoDockToggleTest, a_missing_or_non_boolean_dock_preference_counts_as_off) {
    // Nothing has been set yet. The integer 1 and the text "YES" that follow could both pass for
    // true in a loose conversion, but a real boolean is required.
    EXPECT_FALSE(MinimizeIntoDockToggle::readMinimizeToApplication(desktop.platform()));
    setNativePreference(platform::PlistValue(std::int64_t(1)));
    EXPECT_FALSE(MinimizeIntoDockToggle::readMinimizeToApplication(desktop.platform()));
    setNativePreference(platform::PlistValue(QStringLiteral("YES")));
    EXPECT_FALSE(MinimizeIntoDockToggle::readMinimizeToApplication(desktop.platform()));
}

TEST_F(MinimizeIntoDockToggleTest, both_permissions_are_listed_with_their_state_whether_or_not_the_switch_is_on) {
    desktop.permissions().setScreenCaptureAllowed(false);
    MinimizeIntoDockToggle toggle(desktop.platform());
    const auto& permissions = toggle.permissionNote().permissions();
    ASSERT_EQ(permissions.size(), 2u);
    EXPECT_TRUE(permissions[0].isGranted);
    EXPECT_EQ(permissions[1].name, QStringLiteral("Screen Recording"));
    EXPECT_FALSE(permissions[1].isGranted);
    // Denied before the toggle was built and granted after, so both the first reading and the one
    // on refresh are covered.
    desktop.permissions().setScreenCaptureAllowed(true);
    becomeActive(toggle);
    // The list is fetched anew, since refresh() may have replaced what the earlier reference
    // pointed to.
    EXPECT_TRUE(toggle.permissionNote().permissions()[1].isGranted);
}

TEST_F(MinimizeIntoDockToggleTest, the_interactions_page_marks_the_switch_for_search_and_the_new_badge) {
    InteractionsSettingsPage page(desktop.platform());
    // The page sets these marks, so the test asks the switch that sits in the page and not one
    // built alone.
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&page.minimizeIntoDock()),
              QStringLiteral("interactions.minimizeIntoDock"));
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&page.minimizeIntoDock()), QStringLiteral("interactions.minimizeIntoDock"));
}

} // namespace
} // namespace quayline
