// The quayline program with a Pomodoro tile on its bar, under Xvfb: a click starts and pauses the focus session (its
// ring turns red, then faint); a session stored paused, resumed by a click, ends while the program runs with one
// silent "Focus Session Complete" on the desktop's notification server (dunst, on the private bus, watched with
// dbus-monitor) and the tile moves to the break; another program taking the instance out of the stored stacks
// withdraws it from the server.

#include "support/DunstServer.h"
#include "support/OutsidePreferencesEdit.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <optional>

namespace quayline {
namespace {

const QString instanceId = "7A3E1C2B-4D5F-4E6A-8B9C-0D1E2F3A4B5C";
const QColor red(255, 59, 48);
const QColor teal(48, 176, 199);

class PomodoroProgramX11Test : public test::ProgramDockTest {
protected:
    // The program with one Pomodoro tile first on its bar (no profile button before it) and `state` stored for it,
    // the pointer resting on the tile once the bar has settled; the tile's square, or an empty one.
    QRect startWithPomodoro(const QString& state = {}) {
        QString entries = QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                                         "[{\"id\": \"%1\", \"typeId\": \"pomodoro\", \"contentScale\": 1}]}']")
                              .arg(instanceId);
        if (!state.isEmpty()) entries += QStringLiteral(", 'builtInWidget.%1.pomodoro': b'%2'").arg(instanceId, state);
        // Away from the bar, where the last test left it: on a tile, its hover text would be measured with the bar.
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(entries);
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        return tile;
    }
    int tilePixels(const QRect& tile, const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), tile, colour, 30);
    }
    // Paused rather than running: a stored end is a wall-clock moment that a slowly starting program may only see
    // once it has passed, and an end caught up on at launch is not announced. A click resumes it, so the end
    // comes `seconds` after the program took the click.
    static QString pausedFocusWith(double seconds) {
        return QStringLiteral("{\"phase\": \"focus\", \"completedInCycle\": 0, \"countDay\": \"\", "
                              "\"completedToday\": 0, \"pausedRemaining\": %1}")
            .arg(seconds, 0, 'f', 3);
    }
    // dbus-monitor printing the calls `rule` matches, once it is listening (it loses its own name to the bus when it
    // becomes a monitor, and prints that): a call sent earlier would go unseen. What it printed so far is in `out`.
    bool startMonitor(QProcess& monitor, const QString& rule, QByteArray& out) {
        monitor.start("dbus-monitor", {"--address", m_bus.address(), rule});
        return monitor.waitForStarted() && test::waitUntil([&] {
                   out += monitor.readAllStandardOutput();
                   return out.contains("member=NameLost");
               });
    }

    QString m_window;
};

TEST_F(PomodoroProgramX11Test, a_click_starts_the_focus_session_and_another_pauses_it) {
    const QRect tile = startWithPomodoro();
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return tilePixels(tile, red) > 0; })) << "the ready tile's play symbol";
    const int ready = tilePixels(tile, red);
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, red) > ready + 60; })) << "the running ring is red";
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, red) < 10; })) << "paused: a faint ring, a grey symbol";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(PomodoroProgramX11Test, a_stored_session_ends_with_one_silent_notification_and_the_tile_shows_the_break) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    QProcess monitor;
    QByteArray calls;
    ASSERT_TRUE(
        startMonitor(monitor, "type='method_call',interface='org.freedesktop.Notifications',member='Notify'", calls));
    const QRect tile = startWithPomodoro(pausedFocusWith(3));
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return tilePixels(tile, red) < 10; })) << "paused: a faint ring, a grey symbol";
    QElapsedTimer sinceTheClick;
    sinceTheClick.start();
    session().run("xdotool", {"click", "1"});

    const auto notifies = [&] {
        calls += monitor.readAllStandardOutput();
        return calls.count("member=Notify");
    };
    // Within 5 s of its end.
    const auto untilFiveSecondsAfterTheEnd =
        std::chrono::milliseconds(std::max<qint64>(0, 8000 - sinceTheClick.elapsed()));
    ASSERT_TRUE(test::waitUntil([&] { return notifies() >= 1; }, untilFiveSecondsAfterTheEnd))
        << "no Notify within 5 s of the end";
    // The monitor prints a call's header before its arguments, the expiry last.
    ASSERT_TRUE(test::waitUntil([&] {
        notifies();
        return calls.indexOf("int32 ", calls.indexOf("member=Notify")) >= 0;
    })) << calls.toStdString();
    EXPECT_TRUE(calls.contains("\"Focus Session Complete\"")) << calls.toStdString();
    EXPECT_TRUE(calls.contains("\"Time for a short break.\""));
    EXPECT_TRUE(calls.contains("\"suppress-sound\"")) << "the program plays its own sound";
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 1; }));
    // The ready short break: its play symbol in teal.
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, teal) > 10; }));
    EXPECT_EQ(tilePixels(tile, red), 0);

    EXPECT_EQ(notifies(), 1) << "one Notify for one end";
    monitor.terminate();
    monitor.waitForFinished();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(PomodoroProgramX11Test, an_instance_removed_by_another_program_withdraws_its_notification) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    QProcess monitor;
    QByteArray calls;
    ASSERT_TRUE(startMonitor(monitor, "type='method_call',interface='org.freedesktop.Notifications'", calls));
    const QRect tile = startWithPomodoro(pausedFocusWith(3));
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return tilePixels(tile, red) < 10; })) << "paused: a faint ring, a grey symbol";
    session().run("xdotool", {"click", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 1; })) << "the end is shown";

    QString error;
    ASSERT_TRUE(test::editPreferencesOutside(
        m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
        "stacks = records('widgetStackLibrary')\nfor s in stacks: s['widgetInstances'] = []\n"
        "store('widgetStackLibrary', stacks)",
        {}, &error))
        << error.toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return server.displayedCount() == 0; })) << "withdrawn from the server";
    EXPECT_TRUE(test::waitUntil([&] {
        calls += monitor.readAllStandardOutput();
        return calls.contains("member=CloseNotification");
    }));
    monitor.terminate();
    monitor.waitForFinished();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
