// The quayline program with a running timer on its bar: at its end the desktop's notification server (dunst, on
// the private bus) shows "Timer Finished", and a click on the finished tile withdraws it. With no server the timer
// only chimes, and the program says so once.

#include "support/DunstServer.h"
#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <optional>

namespace quayline {
namespace {

const QString instanceId = "5D1C2F7A-3B4E-4C6D-9E8F-0A1B2C3D4E5F";
// Seconds from the Unix epoch to the preferences' reference date (2001-01-01).
constexpr double referenceDateOffset = 978307200;

class TimerNotificationProgramX11Test : public test::ProgramDockTest {
protected:
    // The program with one timer tile first on its bar, running a five-minute timer that ends `secondsLeft` from
    // now; the drawn bar, or none.
    std::optional<QRect> launchWithRunningTimer(double secondsLeft) {
        const double endsAt =
            double(QDateTime::currentMSecsSinceEpoch()) / 1000 - referenceDateOffset + secondsLeft;
        const QString window = launch(
            QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": \"default-now-playing\", "
                           "\"slotSize\": \"single\", \"widgetInstances\": [{\"id\": \"%1\", \"typeId\": \"timer\", "
                           "\"contentScale\": 1}]}'], 'builtInWidget.%1.timer': "
                           "b'{\"duration\": 300, \"endsAt\": %2}'")
                .arg(instanceId)
                .arg(endsAt, 0, 'f', 3));
        if (window.isEmpty()) return std::nullopt;
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), window, bar, screen)) return std::nullopt;
        return bar;
    }

    // Whether the program's list of waiting notifications holds the timer's.
    bool timerNotificationWaits() const {
        QFile file(m_folder.fileLocations().productSupportDirectory() + "/ScheduledNotifications.json");
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains(("quayline.focus.timer." + instanceId).toUtf8());
    }
    QPoint firstTile(const QRect& bar) const { return {bar.left() + bar.height() / 2, bar.center().y()}; }
    bool click(const QPoint& at) {
        return session()
            .run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"})
            .has_value();
    }
};

TEST_F(TimerNotificationProgramX11Test, the_end_of_a_timer_shows_a_notification_that_a_click_on_the_tile_withdraws) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    const std::optional<QRect> bar = launchWithRunningTimer(10);
    ASSERT_TRUE(bar);
    EXPECT_EQ(server.displayedCount(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 1; }, test::helperStartTimeout));

    // A click on the finished timer resets it, which withdraws its notification.
    // No profile button: the tile is the bar's first square.
    ASSERT_TRUE(click(firstTile(*bar)));
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 0; }));
    const auto closed = server.history();
    ASSERT_TRUE(closed);
    ASSERT_EQ(closed->size(), 1);
    EXPECT_EQ(closed->first().summary, "Timer Finished");
    EXPECT_EQ(closed->first().body, "Your 5 min timer is done.");
    EXPECT_EQ(closed->first().appName, "Quayline Pro");
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(TimerNotificationProgramX11Test, a_timer_started_before_the_notification_server_comes_is_shown_by_it) {
    const std::optional<QRect> bar = launchWithRunningTimer(30);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(test::waitUntil([&] { return timerNotificationWaits(); }));
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    EXPECT_EQ(server.displayedCount(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 1; }, std::chrono::seconds(60)));
    const QStringList said = QString::fromUtf8(m_program.readAllStandardError()).split('\n');
    EXPECT_EQ(said.filter("notification server").size(), 1) << said.join('\n').toStdString();
}

TEST_F(TimerNotificationProgramX11Test, a_timer_paused_while_no_notification_server_runs_leaves_nothing_to_show) {
    const std::optional<QRect> bar = launchWithRunningTimer(300);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(test::waitUntil([&] { return timerNotificationWaits(); }));
    // A click on the running timer pauses it: its notification is withdrawn although no server would show it.
    ASSERT_TRUE(click(firstTile(*bar)));
    ASSERT_TRUE(test::waitUntil([&] { return !timerNotificationWaits(); }));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(TimerNotificationProgramX11Test, without_a_notification_server_the_timer_only_chimes_and_says_so_once) {
    test::PrivateSoundServer sounds;
    if (!sounds.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
    test::ScopedEnvironmentVariable address("PULSE_SERVER", sounds.address());
    ASSERT_TRUE(launchWithRunningTimer(10));
    // The chime is the program's first sound: its event sounds reach the sound server at the end.
    ASSERT_TRUE(test::waitUntil([&] { return sounds.pactl({"list", "clients"}).contains("Quayline Pro"); },
                                test::helperStartTimeout));
    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(10000));
    const QStringList said = QString::fromUtf8(m_program.readAllStandardError()).split('\n');
    EXPECT_EQ(said.filter("notification server").size(), 1) << said.join('\n').toStdString();
}

} // namespace
} // namespace quayline
