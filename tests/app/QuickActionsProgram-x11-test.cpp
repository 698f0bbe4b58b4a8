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

} // namespace
} // namespace quayline::test
