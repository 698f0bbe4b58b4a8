/*
 * Drives a controller that shows a linked profile while its app is in front and later goes back to
 * the earlier profile. A simulated desktop supplies displays, apps, windows and a clock, and the
 * fixture builds a profile manager on it and borrows the manager's controller. Tests change the
 * frontmost app, let the desktop settle or advance its time, then compare the active profile, the
 * profile on each display and the controller's session. The return options live in the settings
 * store, so they are set before the app switch they should affect. A table at the end covers the
 * choice of the return profile without any desktop.
 */
#include "model/RovOzuviController.h"

#include "core/ScreenIdentity.h"
#include "model/DockProfileManager.h"
#include "model/TrackedWindowsProtocol.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// The window package as the sim's window server shows it: every window, owned by its app.
class SimTrackedWindows final : public TrackedWindowsProtocol {
public:
    // Keeps only a reference, so the desktop must outlive this object.
    explicit SimTrackedWindows(platform::sim::SimDesktop& desktop)
        : m_desktop(desktop) {}

    // Answers before returning, with one entry per window: an app with two windows is listed
    // twice. A window whose owner is not a running app is left out.
    void windowOwnerBundleIds(std::function<void(QStringList)> done) override {
        QStringList owners;
        for (const platform::WindowInfo& window : m_desktop.platform().windowServer().windows())
            if (const auto app = m_desktop.platform().workspace().runningApplication(window.ownerPid))
                owners << app->bundleIdentifier;
        done(owners);
    }
    // The connection is bound to the context, so Qt drops it when the context is destroyed, and
    // the handler is never called after that.
    QMetaObject::Connection subscribeToWindowDisappeared(QObject* context,
                                                         std::function<void(std::uint32_t)> handler) override {
        return QObject::connect(&m_desktop.platform().windowServer(), &platform::WindowServer::windowDestroyed, context,
                                [handler](platform::WindowId id) { handler(id); });
    }

private:
    platform::sim::SimDesktop& m_desktop;
};

// Two displays; Home shown everywhere; Work links the browser; the file viewer is linked to nothing.
class RovOzuviTest : public testing::Test {
protected:
    // Ends with Home active and Work linked to the browser, so bringing pid 100 to the front is
    // what triggers a switch and pid 200 is what leaves it.
    RovOzuviTest() {
        desktop.addDisplay({.name = QStringLiteral("Left"), .frame = {0, 0, 1440, 900}, .serialNumber = 10});
        desktop.addDisplay({.name = QStringLiteral("Right"), .frame = {1440, 0, 1920, 1080}, .serialNumber = 11});
        desktop.addApp(
            {.pid = 100, .bundleIdentifier = QStringLiteral("org.example.browser"), .name = QStringLiteral("Browser")});
        desktop.addApp(
            {.pid = 200, .bundleIdentifier = QStringLiteral("org.example.files"), .name = QStringLiteral("Files")});
        desktop.addApp(
            {.pid = 300, .bundleIdentifier = QStringLiteral("org.example.editor"), .name = QStringLiteral("Editor")});
        SettingsStore::write(SettingsKeys::enableRovOzuvi(), true);

        DockProfileManager::Services services;
        services.trackedWindows = std::make_shared<SimTrackedWindows>(desktop);
        manager = std::make_unique<DockProfileManager>(desktop.platform(), services);
        home = manager->createProfile(QStringLiteral("Home"), {}).id;
        work = manager->createProfile(QStringLiteral("Work"), {}).id;
        manager->setLinkedApps({QStringLiteral("org.example.browser")}, work);
        // Home on the left display by hand, the right one following the active profile.
        SettingsStore::write(SettingsKeys::displayProfileMapping(), {{displayId(0), home}});
        manager->selectProfile(home);
        controller = &manager->rovOzuvi();
    }

    // The mapping is keyed by the stable identifier, not by position, so an index has to be
    // translated first. Index 0 is the left display, 1 the right.
    QString displayId(int index) const {
        const auto& displays = desktop.platform().displays();
        return ScreenIdentity::stableIdentifier(displays, displays.displays().at(index));
    }
    // Left display first, then right. The mapping is read from the store on each call, so the
    // result reflects what has been saved by then.
    QStringList shownProfiles() const {
        const auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
        return {manager->profileForDisplay(displayId(0), mapping).id,
                manager->profileForDisplay(displayId(1), mapping).id};
    }
    // Settling lets the change reach the controller before the test looks at the outcome.
    void bringToFront(pid_t pid) {
        desktop.workspace().setFrontmost(pid);
        desktop.settle();
    }
    // The delay is in seconds. Call it before the linked app comes to the front, because with
    // return off no session is started.
    void enableReturn(double delay = 3.0, bool waitForWindows = false) {
        SettingsStore::write(SettingsKeys::enableRovOzuviReturn(), true);
        SettingsStore::write(SettingsKeys::rovOzuviReturnDelay(), delay);
        SettingsStore::write(SettingsKeys::rovOzuviReturnWaitForLinkedApps(), waitForWindows);
        desktop.settle();
    }

    // Members are destroyed in reverse order: the manager goes first, then the desktop it refers
    // to, and the store last. The controller pointer is borrowed from the manager and is valid
    // only as long as that lives.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> manager;
    RovOzuviController* controller = nullptr;
    QString home;
    QString work;
};

TEST_F(RovOzuviTest, a_linked_app_in_front_shows_its_profile_on_every_display_without_a_session_when_return_is_off) {
    bringToFront(100);
    EXPECT_EQ(shownProfiles(), (QStringList{work, work}));
    EXPECT_EQ(manager->activeProfileId(), work);
    EXPECT_FALSE(controller->session());

    // The file viewer links nothing: nothing changes.
    bringToFront(200);
    desktop.advance(10s);
    EXPECT_EQ(shownProfiles(), (QStringList{work, work}));
}

TEST_F(RovOzuviTest, returns_to_the_previous_profile_and_display_mapping_after_the_delay) {
    enableReturn();
    // Holds just the left display's entry for Home; the right display has none.
    const auto mappingBefore = SettingsStore::read(SettingsKeys::displayProfileMapping());
    bringToFront(100);
    ASSERT_TRUE(controller->session());
    EXPECT_EQ(controller->session()->previousProfileId, home);
    EXPECT_EQ(shownProfiles(), (QStringList{work, work}));

    bringToFront(200);
    // Reported once per display: the second report finds the return pending.
    controller->handleFrontmostAppChange(desktop.workspace().runningApplication(200));
    // 2.9 s is just short of the 3 s delay, and the further 0.2 s takes the clock to 3.1 s. The
    // second report must therefore neither restart the countdown nor cancel it.
    desktop.advance(2900ms);
    EXPECT_EQ(manager->activeProfileId(), work);
    desktop.advance(200ms);
    EXPECT_EQ(manager->activeProfileId(), home);
    // Comparing the mapping itself catches what the shown profiles cannot: an entry for Home left
    // on the right display would look the same there.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), mappingBefore);
    EXPECT_EQ(shownProfiles(), (QStringList{home, home}));
    EXPECT_FALSE(controller->session());
}

TEST_F(RovOzuviTest, bringing_the_linked_app_back_within_the_delay_cancels_the_return) {
    enableReturn();
    bringToFront(100);
    bringToFront(200);
    desktop.advance(1s);
    bringToFront(100);
    desktop.advance(10s);
    EXPECT_EQ(shownProfiles(), (QStringList{work, work}));
    ASSERT_TRUE(controller->session());
    // Only the pending task is gone. The session stays, still holding the profile to go back to.
    EXPECT_FALSE(controller->session()->returnTask);
}

TEST_F(RovOzuviTest, waits_for_the_linked_apps_windows_to_be_gone_then_returns_after_the_delay) {
    enableReturn(3.0, true);
    const platform::WindowId window = desktop.addWindow({.ownerPid = 100, .title = QStringLiteral("Page")});
    // The file viewer is not linked to Work, so its open window must not hold up the return.
    desktop.addWindow({.ownerPid = 200, .title = QStringLiteral("Folder")});
    bringToFront(100);
    bringToFront(200);
    // Ten times the delay passes without a return, because the countdown does not begin while the
    // browser still has a window.
    desktop.advance(30s);
    EXPECT_EQ(shownProfiles(), (QStringList{work, work}));

    // The 3 s count from here and not from the moment the browser left the front: 2.9 s later Work
    // is still active.
    desktop.windowServer().removeWindow(window);
    desktop.settle();
    desktop.advance(2900ms);
    EXPECT_EQ(manager->activeProfileId(), work);
    desktop.advance(200ms);
    EXPECT_EQ(shownProfiles(), (QStringList{home, home}));
}

TEST_F(RovOzuviTest, a_negative_delay_returns_at_once) {
    // A negative delay acts as no delay, so the settling inside bringToFront is enough and the
    // clock is not advanced.
    enableReturn(-5);
    bringToFront(100);
    bringToFront(200);
    EXPECT_EQ(manager->activeProfileId(), home);
}

TEST_F(RovOzuviTest, a_profile_chosen_by_hand_meanwhile_is_never_undone) {
    enableReturn();
    bringToFront(100);
    // The first profile is neither Home nor Work, so both a wrong return and a missed choice would
    // show in the active profile.
    manager->assignProfileToAllScreens(manager->profiles().front().id);
    bringToFront(200);
    desktop.advance(10s);
    EXPECT_EQ(manager->activeProfileId(), manager->profiles().front().id);
    EXPECT_FALSE(controller->session());
}

TEST_F(RovOzuviTest, switching_the_return_off_ends_the_session_and_cancels_the_pending_return) {
    enableReturn();
    bringToFront(100);
    bringToFront(200);
    // Written while the return is still pending; settling lets the controller notice the change.
    SettingsStore::write(SettingsKeys::enableRovOzuviReturn(), false);
    desktop.settle();
    EXPECT_FALSE(controller->session());
    desktop.advance(10s);
    // Ending the session does not itself restore anything: Work stays active.
    EXPECT_EQ(manager->activeProfileId(), work);
}

TEST_F(RovOzuviTest, the_earlier_enabled_profile_wins_a_shared_link_and_a_disabled_one_never_counts) {
    const QString early = manager->profiles().front().id; // "default", first in the list
    manager->setLinkedApps({QStringLiteral("org.example.editor")}, early);
    // The editor is now linked to two profiles, and list order decides between them.
    manager->setLinkedApps({QStringLiteral("org.example.editor"), QStringLiteral("org.example.browser")}, work);
    EXPECT_EQ(controller->linkedProfile(QStringLiteral("org.example.editor"))->id, early);
    // Profiles start out enabled, so one toggle disables this one and the link passes to Work.
    manager->toggleProfileEnabled(early);
    EXPECT_EQ(controller->linkedProfile(QStringLiteral("org.example.editor"))->id, work);
}

// The return target rule.

DockProfile profile(const char* id, bool enabled = true) {
    // Only the id and the enabled flag are set; the other members keep their defaults.
    DockProfile made;
    made.id = QString::fromLatin1(id);
    made.isEnabled = enabled;
    return made;
}

// One row of the rule: nullopt in either id means that no such profile is given, and nullopt as
// expected means that there is nothing to return to.
struct ReturnChoice {
    const char* name;
    std::optional<QString> returnProfileId;
    std::optional<QString> previousProfileId;
    std::vector<DockProfile> profiles;
    std::optional<QString> expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name on
// failure instead of its raw bytes.
void PrintTo(const ReturnChoice& row, std::ostream* out) {
    *out << row.name;
}

class ReturnProfileChoiceTest : public testing::TestWithParam<ReturnChoice> {};

TEST_P(ReturnProfileChoiceTest, picks_among_the_enabled_profiles_only) {
    const ReturnChoice& row = GetParam();
    EXPECT_EQ(RovOzuviController::chooseReturnProfileId(row.returnProfileId, row.previousProfileId, row.profiles),
              row.expected);
}

// Candidates are tried in order: the return profile, the previous one, then the first enabled in
// the list. With b and c given but a, b and c disabled, both ids fail, a is passed over and d is
// chosen. Row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rule, ReturnProfileChoiceTest,
    testing::Values(
        ReturnChoice{"return_profile_wins_over_previous", "b", "c", {profile("a"), profile("b"), profile("c")}, "b"},
        ReturnChoice{
            "disabled_return_profile_gives_previous", "b", "c", {profile("a"), profile("b", false), profile("c")}, "c"},
        ReturnChoice{"deleted_return_profile_gives_previous", "gone", "c", {profile("a"), profile("c")}, "c"},
        ReturnChoice{"both_disabled_give_first_enabled",
                     "b",
                     "c",
                     {profile("a", false), profile("b", false), profile("c", false), profile("d")},
                     "d"},
        ReturnChoice{"neither_given_gives_first_enabled",
                     std::nullopt,
                     std::nullopt,
                     {profile("a", false), profile("b"), profile("c")},
                     "b"},
        ReturnChoice{"none_enabled_gives_none", "a", "b", {profile("a", false), profile("b", false)}, std::nullopt},
        ReturnChoice{"no_profiles_give_none", std::nullopt, std::nullopt, {}, std::nullopt}),
    [](const testing::TestParamInfo<ReturnChoice>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
