// Settings rows of the built `quayline` program on a private X display, each change seen where it acts: the About
// page's "App Icon" picker on the icon the window manager reads from the program's windows, and "Hide on Dock
// Profiles" on the running apps the dock shows.

#include "SettingsWindowRun.h"

#include <QScopeGuard>

namespace quayline::test {
namespace {

TEST_F(SettingsWindowRun, v1_release_replaces_the_windows_icon_and_current_restores_it) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("app icon"), inside, row, &settingsWindow));
    ASSERT_NE(settingsWindow, 0u);
    const auto icon = [&] { return xprop(settingsWindow, {"_NET_WM_ICON"}); };
    const QString own = icon();
    ASSERT_TRUE(own.contains(QLatin1String("Icon (32 x 32)"))) << own.left(200).toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));

    // The menu at the row's trailing end opens on the chosen option; the next one down is "V1 Release".
    const QPoint menu = inside.topLeft() + QPoint(row.right() - 50, row.center().y());
    const auto menuOpen = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), window);
                window != settingsWindow && isPopupMenu(session(), window) && geometry && geometry->frame.width() >= 60)
                return true;
        return false;
    };
    const auto chooseWith = [&](const char* key, const char* stored) {
        ASSERT_TRUE(clickAt(session(), menu));
        ASSERT_TRUE(waitUntil([&] { return menuOpen(); }, helperStartTimeout)) << "no menu opened";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QLatin1String(key), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return this->stored("appIconSelection", stored); }, helperStartTimeout))
            << storedPreference(configHome(), QStringLiteral("appIconSelection")).toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(chooseWith("Down", "v1"));
    QString v1;
    EXPECT_TRUE(waitUntil([&] { return (v1 = icon()) != own && v1.contains(QLatin1String("Icon (32 x 32)")); },
                          helperStartTimeout))
        << "the window carries no other icon: " << v1.left(200).toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseWith("Up", "current"));
    EXPECT_TRUE(waitUntil([&] { return icon() == own; }, helperStartTimeout))
        << "Current left another icon than the program's own";
}

// An unpinned running terminal on the dock, then the dock's one profile ticked in "Hide on Dock Profiles": the
// terminal leaves the dock.
TEST_F(SettingsWindowRun, a_profile_ticked_in_hide_on_dock_profiles_hides_the_unpinned_running_apps_there) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableMagnification': False}")));
    XvfbSession::StartedClient terminal = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("30x8+10+40")});
    ASSERT_NE(terminal.process, nullptr) << session().errorMessage().toStdString();
    const auto endTerminal = qScopeGuard([&] {
        terminal.process->kill();
        terminal.process->waitForFinished(5000);
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    int before = 0;
    ASSERT_TRUE(waitUntil([&] { return (before = pillOf(dockAtRest()).width()) > 0; }, helperStartTimeout));

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("hide on dock profiles"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const auto popoverOpen = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto geometry = geometryOf(session(), window);
                window != settingsWindow && isPopupMenu(session(), window) && geometry && geometry->frame.width() >= 200)
                return true;
        return false;
    };
    // The button "None" at the row's trailing end; the popover takes the keys on its first profile.
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 40, row.center().y())));
    ASSERT_TRUE(waitUntil(popoverOpen, helperStartTimeout)) << "no popover opened";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("runningAppsExcludedProfileIds")).contains(u'\''); },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("runningAppsExcludedProfileIds")).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitUntil([&] { return !popoverOpen(); }, helperStartTimeout));
    ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
    ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    int now = before;
    EXPECT_TRUE(waitUntil([&] { return (now = pillOf(dockAtRest()).width()) < before - 20; }, helperStartTimeout))
        << "the dock stayed " << now << " wide, " << before << " before";
}

} // namespace
} // namespace quayline::test
