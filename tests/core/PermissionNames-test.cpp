/*
 * Checks the fixed permission names and how a settings page is opened on a simulated desktop. The
 * table-driven part first asks systemSettingsRoute for a route, using the simulated panes and a
 * callback that tells which programs are installed, and then passes that route to
 * openSystemSettingsRoute. SimPermissions records the opened panes, which is how the tests see the
 * effect.
 */
#include "core/PermissionNames.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"

#include <gtest/gtest.h>

#include <optional>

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

// The desktop's panes (as its settings offer them), the installed programs, and the route a settings page takes.
struct RouteCase {
    const char* name;
    // An empty list and nullopt are distinct values here, and the test hands either to
    // setSettingsPanes unchanged.
    std::optional<QStringList> panes;
    QStringList installed;
    const char* pane;
    // Filled as {pane, program}; a default-made route, with both empty, stands for "nothing opens
    // this page".
    quayline::SystemSettingsRoute route;
};

class SystemSettingsRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(SystemSettingsRouteTest, takes_the_pane_else_a_program_else_nothing) {
    platform::sim::SimDesktop desktop;
    auto& permissions = static_cast<platform::sim::SimPermissions&>(desktop.platform().permissions());
    permissions.setSettingsPanes(GetParam().panes);
    const QStringList installed = GetParam().installed;
    const QString pane = QLatin1String(GetParam().pane);
    const quayline::SystemSettingsRoute route =
        quayline::systemSettingsRoute(permissions, pane, [&](const QString& id) { return installed.contains(id); });
    EXPECT_EQ(route, GetParam().route);
    // The expected value is worked out from the table, so opens() must be true as soon as either
    // half of the route is set.
    EXPECT_EQ(route.opens(), !GetParam().route.pane.isEmpty() || !GetParam().route.program.isEmpty());
    quayline::openSystemSettingsRoute(desktop.platform(), route);
    // A route to a program must leave the record of panes empty; "InstalledProgram" would fail
    // here if the pane were opened as well.
    EXPECT_EQ(permissions.openedPanes(), route.pane.isEmpty() ? QStringList{} : QStringList{pane});
}

// In "InstalledProgram", systemsettings comes first in the installed list but blueman-manager is
// expected, so the order of that list does not decide. "Nothing" has a program installed, but not
// one that shows the storage page.
INSTANTIATE_TEST_SUITE_P(
    Pages, SystemSettingsRouteTest,
    testing::Values(
        // A desktop whose settings have the page (GNOME's network and Bluetooth panels) opens it there.
        RouteCase{"PaneOfTheSettings", QStringList{quayline::networkSettingsPane}, {"nm-connection-editor"},
                  quayline::networkSettingsPane, {quayline::networkSettingsPane, {}}},
        // Another desktop: the first installed program that shows the page.
        RouteCase{"InstalledProgram", QStringList{}, {"systemsettings", "blueman-manager"},
                  quayline::bluetoothSettingsPane, {{}, QStringLiteral("blueman-manager")}},
        RouteCase{"DiskUsageProgram", QStringList{}, {"gnome-disks"}, quayline::storageSettingsPane,
                  {{}, QStringLiteral("gnome-disks")}},
        // Nothing to open it: no route, so nothing offers it.
        RouteCase{"Nothing", QStringList{}, {"blueman-manager"}, quayline::storageSettingsPane, {}},
        RouteCase{"UnknownPage", QStringList{}, {"blueman-manager"}, "com.example.none", {}}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

} // namespace
