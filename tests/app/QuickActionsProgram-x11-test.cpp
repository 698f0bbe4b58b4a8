// The quick-action slot editor in the built `quayline` program: its row found through the search, its switch used
// where a user sees it, and the stored configuration read from outside.

#include "SettingsWindowRun.h"

namespace quayline::test {
namespace {

TEST_F(SettingsWindowRun, a_slot_edited_in_the_window_is_stored_for_the_dock) {
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    // The section opens its first slot, Open Settings, which the Control Center strip shows by default.
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show in control center"), inside, row));
    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());
    const QRegularExpression hidden(QStringLiteral("\"showsInControlPanel\"\\s*:\\s*false"));
    const auto hiddenCount = [&] {
        return int(storedPreference(configHome(), QStringLiteral("actionButtonConfiguration"))
                       .count(hidden));
    };
    EXPECT_EQ(hiddenCount(), 0);
    ASSERT_TRUE(clickAt(session(), toggle));
    // Only the edited slot changes: one button of three leaves the strip.
    EXPECT_TRUE(waitUntil([&] { return hiddenCount() == 1; }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("actionButtonConfiguration")).toStdString();
    const QString stored = storedPreference(configHome(), QStringLiteral("actionButtonConfiguration"));
    EXPECT_TRUE(stored.contains(QStringLiteral("openSettings"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("quitApp"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("fileTrayInfo"))) << stored.toStdString();
}

// The dock's first stack holding one Quick Actions widget over the default buttons; no profile tile before it.
TEST_F(SettingsWindowRun, the_quick_actions_options_change_the_widgets_face) {
    ASSERT_TRUE(writePreferences(
        configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, "
                                     "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": "
                                     "\"single\", \"widgetInstances\": [{\"id\": \"w1\", \"typeId\": "
                                     "\"controlPanelActions\", \"contentScale\": 1.0}]}']}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QImage atRest = dockAtRest();
    ASSERT_FALSE(atRest.isNull()) << "the dock did not come to rest";
    const QRect pill = pillOf(atRest);
    // The widget's tile: the square at the bar's leading end, once it has stayed the same for two looks with the
    // window open over the lit row.
    const QRect tile(pill.left(), pill.top(), pill.height(), pill.height());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("button backgrounds"), inside, row));
    QImage before, last;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = dockPixels().copy(tile);
            const bool steady = !before.isNull() && before == last;
            last = before;
            return steady;
        },
        helperStartTimeout));
    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());
    ASSERT_TRUE(clickAt(session(), toggle));
    EXPECT_TRUE(waitUntil([&] { return stored("showActionButtonBackgrounds", "False"); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return dockPixels().copy(tile) != before; }, helperStartTimeout))
        << "the widget's face stayed as it was";
}

} // namespace
} // namespace quayline::test
