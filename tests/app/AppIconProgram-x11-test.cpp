// The About page's "App Icon" picker of the built `quayline` program on a private X display: the icon the window
// manager reads from the program's windows follows the choice, and Current puts the program's own icon back.

#include "SettingsWindowRun.h"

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

} // namespace
} // namespace quayline::test
