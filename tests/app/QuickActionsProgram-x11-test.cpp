// The quick-action slot editor in the built `quayline` program: its row found through the search, its switch and
// tiles used where a user sees them, the stored configuration read from outside, the dock's Quick Actions widget
// following, and its Shortcuts listing ended with the program.

#include "SettingsWindowRun.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QFile>

#include <functional>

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

// The dock's first stack holding one Quick Actions widget over the default buttons, no profile tile before it.
bool writeQuickActionsStack(const QString& configHome) {
    return writePreferences(configHome, QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, "
                                                       "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", "
                                                       "\"slotSize\": \"single\", \"widgetInstances\": [{\"id\": "
                                                       "\"w1\", \"typeId\": \"controlPanelActions\", "
                                                       "\"contentScale\": 1.0}]}']}"));
}

// What `look` shows once it has stayed the same for two looks; null if it never settles.
QImage steadyPixels(const std::function<QImage()>& look) {
    QImage now, last;
    const bool settled = waitUntil(
        [&] {
            now = look();
            const bool steady = !now.isNull() && now == last;
            last = now;
            return steady;
        },
        helperStartTimeout);
    return settled ? now : QImage();
}

TEST_F(SettingsWindowRun, the_quick_actions_options_change_the_widgets_face) {
    ASSERT_TRUE(writeQuickActionsStack(configHome()));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QImage atRest = dockAtRest();
    ASSERT_FALSE(atRest.isNull()) << "the dock did not come to rest";
    const QRect pill = pillOf(atRest);
    // The widget's tile: the square at the bar's leading end, once it has stayed the same for two looks with the
    // window open over the lit row.
    const QRect tile(pill.left(), pill.top(), pill.height(), pill.height());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("button backgrounds"), inside, row));
    const QImage before = steadyPixels([&] { return dockPixels().copy(tile); });
    ASSERT_FALSE(before.isNull());
    const QPoint toggle = inside.topLeft() + QPoint(row.right() - 26, row.center().y());
    ASSERT_TRUE(clickAt(session(), toggle));
    EXPECT_TRUE(waitUntil([&] { return stored("showActionButtonBackgrounds", "False"); }, helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return dockPixels().copy(tile) != before; }, helperStartTimeout))
        << "the widget's face stayed as it was";
}

// The slot editor opens on the first slot, Open Settings, whose gear the widget draws first. "Empty", the last
// tile of the action grid's bottom row, stands just above the lit "Show in Control Center" row: the rows between
// them (the launch item, the Shortcut) show only for their own actions.
TEST_F(SettingsWindowRun, a_slot_emptied_in_the_editor_leaves_the_quick_actions_widget_on_the_dock) {
    ASSERT_TRUE(writeQuickActionsStack(configHome()));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QImage atRest = dockAtRest();
    ASSERT_FALSE(atRest.isNull()) << "the dock did not come to rest";
    const QRect pill = pillOf(atRest);
    const QRect tile(pill.left(), pill.top(), pill.height(), pill.height());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show in control center"), inside, row));
    const QImage before = steadyPixels([&] { return dockPixels().copy(tile); });
    ASSERT_FALSE(before.isNull());
    const auto storedButtons = [&] {
        return storedPreference(configHome(), QStringLiteral("actionButtonConfiguration"));
    };
    // The tiles are 50 points high, 16 above the row: the middle of the last one.
    const QPoint empty = inside.topLeft() + QPoint(row.right() - 40, row.top() - 16 - 25);
    ASSERT_TRUE(clickAt(session(), empty));
    // Only the first slot changes: it holds no action now, and the others keep theirs.
    EXPECT_TRUE(waitUntil([&] { return storedButtons().contains(QStringLiteral("\"none\"")); }, helperStartTimeout))
        << storedButtons().toStdString();
    EXPECT_FALSE(storedButtons().contains(QStringLiteral("openSettings"))) << storedButtons().toStdString();
    EXPECT_TRUE(storedButtons().contains(QStringLiteral("quitApp"))) << storedButtons().toStdString();
    EXPECT_TRUE(waitUntil([&] { return differingPixels(dockPixels().copy(tile), before) > 20; }, helperStartTimeout))
        << "the widget still shows the gear";
}

// A Shortcuts tool that never ends, in place of the system's: it is running while the slot editor shows, and
// gone once the program has quit from its status menu.
TEST_F(SettingsWindowRun, the_shortcuts_listing_that_never_ends_is_stopped_when_the_program_quits) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString pidFile = tools.filePath(QStringLiteral("listing.pid"));
    const QString tool = tools.filePath(QStringLiteral("shortcuts"));
    {
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 3600\n").arg(pidFile).toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const ScopedEnvironmentVariable listing("QUAYLINE_SHORTCUTS_PROGRAM", tool.toUtf8());
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show in control center"), inside, row));

    // The listing's pid, once the tool has written it; its process runs the endless sleep.
    const auto listingPid = [&]() -> qint64 {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    };
    const auto runs = [](qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        // "pid (comm) state ...": a zombie has ended.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
    };
    qint64 pid = 0;
    ASSERT_TRUE(waitUntil([&] { return (pid = listingPid()) > 0 && runs(pid); }, helperStartTimeout))
        << "the listing did not start";
    ASSERT_TRUE(waitUntil([&] {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith("sleep");
    }, helperStartTimeout));

    ASSERT_NO_FATAL_FAILURE(chooseFromTheTray(3)); // "Quit Quayline Pro"
    ASSERT_TRUE(m_quayline.waitForFinished(int(helperStartTimeout.count()))) << "the program did not quit";
    EXPECT_EQ(m_quayline.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(waitUntil([&] { return !runs(pid); }, helperStartTimeout)) << "the listing " << pid << " still runs";
    if (runs(pid)) ::kill(pid_t(pid), SIGKILL);
}

} // namespace
} // namespace quayline::test
