// The widget stack editor of the built program's Stacks page, on a private display: a widget added through the
// add-widget sheet and the stack's first widget removed from its tile's menu are what the stack on the dock shows.

#include "widgets/clocks/StackOptionsRun.h"

namespace quayline::test {
namespace {

class WidgetStackEditorRun : public StackOptionsRun {
protected:
    // The chosen widget's tile in the editor column of `shot` (the window's inside), the one plate stroked in the
    // accent under the stack's sample desktop (whose sample icons may be blue too).
    static QRect chosenTile(const QImage& shot, int columnLeft) {
        int desktopBottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            int sample = 0;
            for (int x = columnLeft; x < shot.width(); x += 2)
                sample += isSampleDesktop(shot.pixel(x, y));
            if (sample >= 100) desktopBottom = y;
        }
        if (desktopBottom < 0) return {};
        // The tiles row lies in the card under the size control and its footnote.
        const QRect found = accentIn(shot, QRect(columnLeft, desktopBottom + 60, 240, 200));
        return found.width() >= 30 && found.height() >= 30 && found.width() <= 80 ? found : QRect();
    }
    // "Show Desktop" added through the add-widget sheet, whose tile stands right of the `chosen` tile (in `inside`):
    // with `byReturn` by the search's Return, else by a click on its card.
    void addShowDesktopBeside(const QRect& inside, const QRect& chosen, bool byReturn = false) {
        // The add tile stands right of the clock's, as large as it, 14 points on.
        ASSERT_NO_FATAL_FAILURE(addShowDesktopThroughTheSheet(
            inside.topLeft() + chosen.center() + QPoint(chosen.width() + 14, 0), byReturn));
        ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(QLatin1String("showDesktop")); }, helperStartTimeout))
            << storedStacks().toStdString();
    }
    // "Remove" of the `tile`'s menu (its last entry), until the stored stack no longer holds the type.
    void removeTheWidgetOf(const QRect& inside, const QRect& tile, const QString& typeId) {
        ASSERT_TRUE(clickAt(session(), inside.topLeft() + tile.center(), 3));
        const auto menuOpen = [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (isPopupMenu(session(), window)) return true;
            return false;
        };
        ASSERT_TRUE(waitUntil(menuOpen, helperStartTimeout)) << "the tile's menu did not open";
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
        // The library is stored as JSON texts inside the property list: the type's quotes may stand escaped.
        const QString quoted = u'"' + typeId + u'"';
        const QString escaped = QStringLiteral("\\\"") + typeId + QStringLiteral("\\\"");
        ASSERT_TRUE(waitUntil([&] { return !storedStacks().contains(quoted) && !storedStacks().contains(escaped); },
                              helperStartTimeout))
            << storedStacks().toStdString();
    }
};

TEST_F(WidgetStackEditorRun, a_widget_added_and_the_first_removed_in_the_editor_is_what_the_docks_stack_shows) {
    ASSERT_NO_FATAL_FAILURE(launchWithWidget(QStringLiteral("clock")));
    const QRect tile = firstTile();
    ASSERT_FALSE(tile.isEmpty()) << "the dock did not come to rest";
    const QImage clock = settledTile(tile);
    ASSERT_FALSE(clock.isNull());

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const int columnLeft = row.left() + 276;
    const QRect chosen =
        settledLook([&] { return chosenTile(grabFramebuffer(session()).copy(inside), columnLeft); });
    ASSERT_FALSE(chosen.isEmpty()) << "the clock's tile is not shown chosen";

    ASSERT_NO_FATAL_FAILURE(addShowDesktopBeside(inside, chosen));
    ASSERT_NO_FATAL_FAILURE(removeTheWidgetOf(inside, chosen, QStringLiteral("clock")));
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));

    // The stack on the dock now shows the show-desktop face where the clock was.
    int differing = -1;
    EXPECT_TRUE(waitUntil([&] { return (differing = differingPixels(settledTile(tile), clock)) > 20; },
                          helperStartTimeout))
        << "the tile still shows the clock (" << differing << " pixels differ)";
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

TEST_F(WidgetStackEditorRun, return_in_the_add_widget_search_adds_the_widget_it_found) {
    ASSERT_NO_FATAL_FAILURE(launchWithWidget(QStringLiteral("clock")));
    ASSERT_FALSE(firstTile().isEmpty()) << "the dock did not come to rest";
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const QRect chosen =
        settledLook([&] { return chosenTile(grabFramebuffer(session()).copy(inside), row.left() + 276); });
    ASSERT_FALSE(chosen.isEmpty()) << "the clock's tile is not shown chosen";
    ASSERT_NO_FATAL_FAILURE(addShowDesktopBeside(inside, chosen, true));
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

TEST_F(WidgetStackEditorRun, a_stack_made_of_show_desktop_in_the_editor_and_switched_on_for_the_profile_joins_the_dock) {
    // A stack of the library that no profile shows, holding a clock.
    ASSERT_TRUE(writePreferences(
        configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, 'widgetStackLibrary': "
                                     "['{\"id\": \"desk\", \"slotSize\": \"single\", \"widgetInstances\": "
                                     "[{\"id\": \"w1\", \"typeId\": \"clock\", \"contentScale\": 1.0}]}']}")));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = pillOf(dockAtRest()).width();
    ASSERT_GT(before, 0);

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(
        openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const int columnLeft = row.left() + 276;
    const QRect chosen =
        settledLook([&] { return chosenTile(grabFramebuffer(session()).copy(inside), columnLeft); });
    ASSERT_FALSE(chosen.isEmpty()) << "the clock's tile is not shown chosen";
    ASSERT_NO_FATAL_FAILURE(addShowDesktopBeside(inside, chosen));
    ASSERT_NO_FATAL_FAILURE(removeTheWidgetOf(inside, chosen, QStringLiteral("clock")));
    // The profile's switch, the first under the tiles, at the foot of the window.
    const QRect column(QPoint(columnLeft, chosen.bottom() + 40), QPoint(row.right(), chosen.bottom() + 41));
    const QList<QPoint> switches =
        settledLook([&] { return switchesBelow(grabFramebuffer(session()).copy(inside), column); });
    ASSERT_FALSE(switches.isEmpty()) << "no profile switch under the tiles";
    const auto profileHoldsDesk = [&] {
        const QString profiles = storedPreference(configHome(), QStringLiteral("dockProfiles"));
        return profiles.contains(QLatin1String("\"desk\"")) || profiles.contains(QLatin1String("\\\"desk\\\""));
    };
    ASSERT_FALSE(profileHoldsDesk()) << "a profile showed the stack from the start";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + switches.front()));
    ASSERT_TRUE(waitUntil(profileHoldsDesk, helperStartTimeout)) << "the profile does not show the stack";
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));
    // The bar grows by the stack's slot.
    int after = 0;
    EXPECT_TRUE(waitUntil([&] { return (after = pillOf(dockAtRest()).width()) > before + 20; }, helperStartTimeout))
        << "the bar was " << before << " pixels wide and is " << after;
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

} // namespace
} // namespace quayline::test
